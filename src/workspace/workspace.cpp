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
    ws.Lon2 = 500;
    ws.Num_Medida = 1;
    ws.Factor_Pres_Membrana = 3.25f;
}

std::string date_stamp(const std::string& short_date, const std::string& time_of_day) {
    return short_date + " (" + time_of_day + ")";
}

}  // namespace lumo
