/*
 * Builds the status-line texts of a scan. time_left_text formats a count of seconds, and both
 * progress_text overloads work out the percentage and time left and pass the seconds to it. The
 * stopped and finished texts can have the failed points appended through failures_named.
 */
#include "acquisition/scan_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "acquisition/reading.h"
#include "files/number_text.h"

namespace lumo {

namespace {
std::string whole(long long v) { return bare_text(static_cast<std::int64_t>(v)); }
}  // namespace

std::string time_left_text(long long seconds) {
    // Negative input is shown as "0 s". For 3785 s: s = 5 and minutes = 63, giving "1 h 3 min 5
    // s".
    seconds = std::max(seconds, 0LL);
    if (seconds < 60) return whole(seconds) + " s";
    const long long s = seconds % 60;
    const long long minutes = seconds / 60;
    if (minutes < 60) return whole(minutes) + " min " + whole(s) + " s";
    return whole(minutes / 60) + " h " + whole(minutes % 60) + " min " + whole(s) + " s";
}

std::string progress_text(int stored, int total, int period_ms) {
    const long long to_come = std::max(0, total - stored);
    // The time left is the points to come times the period. Adding 999 rounds up to whole seconds:
    // 2 points at 1020 ms make 2040 ms, which gives 3 s.
    const long long left_ms = to_come * std::max(period_ms, 0);
    // stored is clamped into 0..total before the division, so the percentage stays within 0..100
    // and is rounded down; a total of 0 gives 0 %.
    const long long percent = total > 0 ? 100LL * std::clamp(stored, 0, total) / total : 0;
    return "Punto " + whole(stored) + " de " + whole(total) + " · " + whole(percent) +
           " % · quedan " + time_left_text((left_ms + 999) / 1000);
}

std::string stopped_text(int stored, int total) {
    return "Barrido detenido en el punto " + whole(stored) + " de " + whole(total);
}

std::string finished_text(int total) { return "Barrido completo: " + whole(total) + " puntos"; }

std::string progress_text(const ScanProgress& p) {
    const long long to_come = std::max(0, p.total - p.stored);
    const long long percent = p.total > 0 ? 100LL * std::clamp(p.stored, 0, p.total) / p.total : 0;
    std::string text = "Punto " + whole(p.stored) + " de " + whole(p.total);
    if (p.failed > 0) text += " · " + failed_readings_text(p.failed);
    text += " · " + whole(percent) + " % · ";
    // When slower, each point takes the larger of the last point's measured time and the tick
    // period.
    const double each_ms =
        p.slower ? std::max(p.seconds_per_point * 1000, p.period_ms) : std::max(p.period_ms, 0.0);
    const double left_ms = static_cast<double>(to_come) * each_ms;
    const long long seconds =
        std::isfinite(left_ms) ? static_cast<long long>(std::ceil(left_ms / 1000 - 1e-9)) : 0;
    if (p.slower) text += "el instrumento es más lento que el barrido: ";
    return text + "quedan " + time_left_text(seconds);
}

namespace {
std::string failures_named(const std::set<int>& failed) {
    if (failed.empty()) return "";
    return ", " + failed_readings_text(failed.size()) + " (" + point_list_text(failed) + ")";
}
}  // namespace

std::string finished_text(int total, const std::set<int>& failed) {
    return finished_text(total) + failures_named(failed);
}

std::string stopped_text(int stored, int total, const std::set<int>& failed) {
    return stopped_text(stored, total) + failures_named(failed);
}

std::string no_backup_text(const std::string& reason) {
    return "Sin copia de seguridad en disco: " + reason;
}

}  // namespace lumo
