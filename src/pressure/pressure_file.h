// The table of pressure measurements and its .PRE file.
//
// The table lives in the workspace: slots 1..100 of Pres_Membrana (bar, empty for a slot
// never filled) and Presion_Medida (kbar), and Num_Medida, the slot the next measurement
// fills (101 once the table is full).
//
// A .PRE file holds one record per slot, "number,membrane,pressure" with CR LF, written
// for slots 1..Num_Medida (at most 100), so its last record is normally the empty slot of
// the next measurement ("4,,0"); reading it back leaves Num_Medida at that slot again.
// Records numbered 1, 2, 7 fill those slots and leave Num_Medida at 7. A file whose last
// record is slot 100 with a membrane pressure is a full table: Num_Medida becomes 101, so
// the next measurement does not overwrite slot 100.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace lumo {

// The slots a save writes and a plot draws: 1..Num_Medida, at most 100 (none below 1).
int pressure_slots_in_use(const Workspace& ws);

// The bytes of the .PRE file for the table in the workspace.
std::string pressure_file_bytes(const Workspace& ws);

// Salvar_Presiones: writes the table to `path`, replacing the file only once the new one is
// whole. RunError on failure (file_io.h).
void Salvar_Presiones(const Workspace& ws, const std::string& path);

struct PressureRecord {
    int number = 0;                  // slot, 1..100
    std::optional<double> membrana;  // bar
    float presion = 0;               // kbar
};

// Reads every record of a .PRE file and checks it: at least one record; a number 1..100
// (a fraction is rounded as the 16-bit slot number takes it); a membrane field that is a
// number or empty; a pressure that is a number (empty reads as 0). The first fault raises
// its RunError (62 for a file without records, 13 for a field that is not a number, 9 for a
// slot outside 1..100, 6 for a number beyond its type) and sets `line` to the line where
// reading stopped.
std::vector<PressureRecord> read_pressure_records(const std::string& bytes, int& line);

// Cargar_Presiones: reads `path` whole and checks every record before anything changes; then
// fills the slots it names and sets Num_Medida as described above. After any error (raised
// as a RunError, with `line` set as above; 0 when the file could not be read) the table and
// Num_Medida are as they were.
void Cargar_Presiones(Workspace& ws, const std::string& path, int& line);

}  // namespace lumo
