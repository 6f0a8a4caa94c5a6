// The main window's scan and scan-settings commands.
#include "ui/Lumo.h"

namespace lumo {

void Lumo::Menu_Lanzar_Click() {}
void Lumo::Menu_Detener_Click() {}
void Lumo::Reloj_Timer() {}
void Lumo::Menu_Condiciones_Click() {}
void Lumo::Menu_NumeroPuntos_Click() {}
void Lumo::Tipo_Espectro_Click() {}
void Lumo::Ajuste_Parametros_Click() {}
void Lumo::Prueba_Barrido_Click() {}
void Lumo::Menu_Comprobacion_Click() {}
void Lumo::Signo_Senal_Click() {}
void Lumo::Factor_Escala_Click() {}
void Lumo::Tarjeta_HPIB_Click() {}
void Lumo::HPIB_LCK_Click() {}
void Lumo::Tarjeta_PCL_Click() {}
void Lumo::Prueba_Click() {}

}  // namespace lumo
