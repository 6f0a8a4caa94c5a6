/*
 * Builds the film table record by record: the header of column names, then λ, E and the results at
 * each point, with empty fields where a result is missing.
 */
#include "film/film_table.h"

#include <optional>

#include "files/records.h"

namespace lumo {

std::string film_table_bytes(const std::vector<double>& lambda_nm, const FilmResult& result) {
    RecordWriter out;
    for (const char* name : {"lambda (nm)", "E (eV)", "T_M", "T_m", "n", "alfa (cm^-1)"})
        out.text(name);
    out.end_record();
    const auto field = [&out](const std::optional<double>& v) {
        if (v)
            out.number(*v);
        else
            out.empty();
    };
    for (std::size_t i = 0; i < lambda_nm.size(); ++i) {
        out.number(lambda_nm[i]).number(kFilmEvNm / lambda_nm[i]);
        // A result vector shorter than the wavelengths gives empty fields rather than a read past
        // its end.
        field(i < result.envelope_max.size() ? result.envelope_max[i] : std::nullopt);
        field(i < result.envelope_min.size() ? result.envelope_min[i] : std::nullopt);
        // The index holds plain doubles, so each value is wrapped in an optional to use the same
        // field writer.
        field(i < result.index.size() ? std::optional<double>(result.index[i]) : std::nullopt);
        field(i < result.alpha_cm.size() ? result.alpha_cm[i] : std::nullopt);
        out.end_record();
    }
    return out.bytes();
}

}  // namespace lumo
