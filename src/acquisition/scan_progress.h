// The texts of the main window's status line while a scan runs and after it:
//
//   Punto 123 de 500 · 24 % · quedan 15 min 5 s     after each stored point
//   Barrido detenido en el punto 123 de 500         after Detener
//   Barrido completo: 500 puntos                    after the end of the scan
//
// The percentage is that of the points stored, rounded down. The time left is that
// of the points still to come at the present tick period (the timer interval plus
// the 20 ms that the timer rule sets aside per tick), rounded up to whole seconds:
// the last point is taken that long after the one just stored. It reads "42 s"
// under a minute, "15 min 5 s" under an hour and "2 h 3 min 0 s" beyond.
//
// Failed readings (reading.h) are counted after the point, and named at the end:
//
//   Punto 62 de 100 · 3 lecturas fallidas · 62 % · quedan 8 s
//   Barrido completo: 100 puntos, 61 lecturas fallidas (40–100)
//   Barrido detenido en el punto 45 de 100, 5 lecturas fallidas (41–45)
//
// When the instrument answers more slowly than the sweep asks (a tick came while a
// reading was pending), the time left is that of the instrument's own pace, the points
// still to come at the time the last one took:
//
//   Punto 62 de 100 · 62 % · el instrumento es más lento que el barrido: quedan 1 min 3 s
//
// When the scan journal could not be written, " · Sin copia de seguridad en disco:
// <reason>" follows every text of that scan, so the user knows the scan has no copy
// on disk until it is saved.
#pragma once

#include <set>
#include <string>

namespace lumo {

std::string progress_text(int stored, int total, int period_ms);
std::string stopped_text(int stored, int total);
std::string finished_text(int total);

// The same with the scan's failed points and pace.
struct ScanProgress {
    int stored = 0;  // the point just taken (stored or failed)
    int total = 0;
    std::size_t failed = 0;
    double period_ms = 0;          // of the ticks
    bool slower = false;           // the instrument is slower than the sweep
    double seconds_per_point = 0;  // the time the last point's readings took
};
std::string progress_text(const ScanProgress& progress);
std::string finished_text(int total, const std::set<int>& failed);
std::string stopped_text(int stored, int total, const std::set<int>& failed);
std::string no_backup_text(const std::string& reason);  // "Sin copia de seguridad en disco: ..."

// The time as the status line gives it: "42 s", "15 min 5 s", "2 h 3 min 0 s".
std::string time_left_text(long long seconds);

}  // namespace lumo
