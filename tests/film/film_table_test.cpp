// The table of the film window's "Salvar": a header record of column names, then one record a
// point, empty fields where a value does not exist, in the laboratory's record form.
#include "film/film_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumo {
namespace {

TEST(FilmTable, OneRecordAPointUnderTheColumnNames) {
    FilmResult r;
    r.envelope_max = {std::nullopt, 0.918318};
    r.envelope_min = {std::nullopt, 0.5625};
    r.index = {2.65, 2.6};
    r.alpha_cm = {12500.5, std::nullopt};
    const std::string bytes = film_table_bytes({600, 1239.84}, r);
    EXPECT_EQ(bytes,
              "\"lambda (nm)\",\"E (eV)\",\"T_M\",\"T_m\",\"n\",\"alfa (cm^-1)\"\r\n"
              "600,2.0664,,,2.65,12500.5\r\n"
              "1239.84,1,.918318,.5625,2.6,\r\n");
}

TEST(FilmTable, AnEmptyRangeIsTheHeaderAlone) {
    EXPECT_EQ(film_table_bytes({}, FilmResult{}),
              "\"lambda (nm)\",\"E (eV)\",\"T_M\",\"T_m\",\"n\",\"alfa (cm^-1)\"\r\n");
}

}  // namespace
}  // namespace lumo
