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
// When the scan journal could not be written, " · Sin copia de seguridad en disco:
// <reason>" follows every text of that scan, so the user knows the scan has no copy
// on disk until it is saved.
#pragma once

#include <string>

namespace lumo {

std::string progress_text(int stored, int total, int period_ms);
std::string stopped_text(int stored, int total);
std::string finished_text(int total);
std::string no_backup_text(const std::string& reason);  // "Sin copia de seguridad en disco: ..."

// The time as the status line gives it: "42 s", "15 min 5 s", "2 h 3 min 0 s".
std::string time_left_text(long long seconds);

}  // namespace lumo
