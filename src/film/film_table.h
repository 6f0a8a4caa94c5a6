// The table of the film window's "Salvar": one record per point of the analysed range, in the
// written-record form of the laboratory's files (Windows-1252, CR LF, fields by commas,
// numbers bare with a period), under one header record of quoted column names, which a
// spreadsheet takes as the column titles:
//   "lambda (nm)","E (eV)","T_M","T_m","n","alfa (cm^-1)"
//   1000,1.23984,.918318,.612,2.63,-1.2
// λ; E = 1239.84 / λ; the envelopes (an empty field outside the extremes); n of the Cauchy
// fit; α (an empty field where the transmittance gives none).
#pragma once

#include <string>
#include <vector>

#include "film/film_analysis.h"

namespace lumo {

inline constexpr const char* kFilmTableFilter =
    "Todos los ficheros(*.*)|*.*|Tablas de texto(*.TXT)|*.TXT";

std::string film_table_bytes(const std::vector<double>& lambda_nm, const FilmResult& result);

}  // namespace lumo
