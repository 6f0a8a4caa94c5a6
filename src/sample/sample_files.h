// The two text files of the sample analysis, in the written-record form (bare numbers, CR LF
// line ends, no header and no count). Each holds Num_Max_Pedidos lines, as many as the last
// run asked for, whether or not all were marked: entries the run did not reach keep the
// values of earlier runs (0 in a fresh program). A count of 0 or less gives an empty file.
//
//   Interference maxima ("Salvar Máximos"): line i is Lon_Maximos(i) in nm ("600").
//   Peak tracking ("Salvar"): line i is Sigue_Magnitud(i), Sigue_Lon(i) in nm and
//   Sigue_Int(i) ("300,694.2,5.1").
//
// The bytes are built whole before any file is touched; write them with
// write_file_replacing, so an existing file stays whole until the new one is complete.
#pragma once

#include <string>

#include "workspace/workspace.h"

namespace lumo {

// The filter of the save dialog of both files.
inline constexpr const char* kSampleFileFilter =
    "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC";

std::string maxima_file_bytes(const Workspace& ws);
std::string tracking_file_bytes(const Workspace& ws);

}  // namespace lumo
