#include "acquisition/scan_progress.h"

#include <algorithm>
#include <cstdint>

#include "files/number_text.h"

namespace lumo {

namespace {
std::string whole(long long v) { return bare_text(static_cast<std::int64_t>(v)); }
}  // namespace

std::string time_left_text(long long seconds) {
    seconds = std::max(seconds, 0LL);
    if (seconds < 60) return whole(seconds) + " s";
    const long long s = seconds % 60;
    const long long minutes = seconds / 60;
    if (minutes < 60) return whole(minutes) + " min " + whole(s) + " s";
    return whole(minutes / 60) + " h " + whole(minutes % 60) + " min " + whole(s) + " s";
}

std::string progress_text(int stored, int total, int period_ms) {
    const long long to_come = std::max(0, total - stored);
    const long long left_ms = to_come * std::max(period_ms, 0);
    const long long percent = total > 0 ? 100LL * std::clamp(stored, 0, total) / total : 0;
    return "Punto " + whole(stored) + " de " + whole(total) + " · " + whole(percent) +
           " % · quedan " + time_left_text((left_ms + 999) / 1000);
}

std::string stopped_text(int stored, int total) {
    return "Barrido detenido en el punto " + whole(stored) + " de " + whole(total);
}

std::string finished_text(int total) { return "Barrido completo: " + whole(total) + " puntos"; }

std::string no_backup_text(const std::string& reason) {
    return "Sin copia de seguridad en disco: " + reason;
}

}  // namespace lumo
