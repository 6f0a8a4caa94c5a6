/*
 * Sets the workspace's start-up values and makes the two date stamps, one for the information slot
 * and one for file names. file_name_stamp reorders a date only when it is exactly two digits,
 * slash, two digits, slash, four digits. It does not check that the day or month is in range, so
 * "99/99/0000" becomes "0000-99-99".
 */
#include "workspace/workspace.h"

namespace lumo {

void set_start_values(Workspace& ws) {
    ws.Estado_Barrido = 0;
    ws.Modo_Espectro = 1;
    ws.Factor_Amplificador = 1;
    ws.Signo_Detector = +1;
    ws.Modo_Seleccion = 1;
    ws.Estado_Salvado = kSaved;
    ws.Modo_Presion = 1;
    ws.Num_Puntos = 500;
    ws.Lon1 = 0;
    // With Num_Puntos 500 and this range, the workspace's rule puts point i at i - 1 nm.
    ws.Lon2 = 500;
    ws.Num_Medida = 1;
    ws.Factor_Pres_Membrana = 3.25f;
}

std::string date_stamp(const std::string& short_date, const std::string& time_of_day) {
    return short_date + " (" + time_of_day + ")";
}

std::string file_name_stamp(const std::string& short_date, const std::string& time_of_day) {
    const std::string& d = short_date;
    const auto digits = [&d](std::size_t from, std::size_t count) {
        for (std::size_t k = from; k < from + count; ++k)
            if (d[k] < '0' || d[k] > '9') return false;
        return true;
    };
    // The size test comes first, so the index checks that follow never read past the text;
    // "1/2/2026" or "31-12-2026" stay as given.
    const bool laboratory_form = d.size() == 10 && d[2] == '/' && d[5] == '/' && digits(0, 2) &&
                                 digits(3, 2) && digits(6, 4);
    const std::string date =
        laboratory_form ? d.substr(6, 4) + "-" + d.substr(3, 2) + "-" + d.substr(0, 2) : d;
    return date + " " + time_of_day;
}

}  // namespace lumo
