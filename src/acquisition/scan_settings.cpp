#include "acquisition/scan_settings.h"

#include "acquisition/timer_rule.h"
#include "files/number_text.h"
#include "workspace/workspace.h"

namespace lumo {

bool valid_num_puntos(double n) { return n >= 1 && n <= kMaxPuntos; }

std::string interval_refusal(std::int32_t ms, double n) {
    return "Intervalo de reloj no válido:" + number_text(ms) + " ms. Para" + number_text(n) +
           " puntos la duración del barrido debe ser de al menos" + number_text(least_duration(n)) +
           " s.";
}

}  // namespace lumo
