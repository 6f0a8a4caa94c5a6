// The absorption spectrum file (.ABS), written by "Salvar" of the absorption window and read
// by its "Cargar" and by the main window's "Ver espectros en disco". Records in the written
// form of the program's text files (CR LF, fields by commas, numbers bare):
//   line 1   Alfa_Inicio, Alfa_Fin          the point range (whole numbers)
//   line 2   Ener_Min, Ener_Max             the energy axis, eV
//   line 3   Alfa_Max, 0                    the α axis top, cm⁻¹; the 0 is read and dropped
//   then     Energia(i), Alfa(i)            one line a point, i = Alfa_Inicio..Alfa_Fin;
//                                           Energia with 32-bit digits, Alfa with 15
// A range without points (Alfa_Inicio > Alfa_Fin) is written as three lines and refused by the
// reader: the window's Salvar does not write one.
#pragma once

#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace lumo {

struct AbsFile {
    double inicio = 0;
    double fin = 0;
    double ener_min = 0, ener_max = 0;
    double alfa_max = 0;
    std::vector<float> energia;  // point inicio first
    std::vector<double> alfa;
};

// The bytes of the file for the workspace's absorption spectrum.
std::string abs_file_bytes(const Workspace& ws);

// Reads a whole .ABS file before anything is taken from it. RunError 13 for a field that is
// not a number or an index that is not whole, RunError 9 for a range that is empty
// (Alfa_Inicio > Alfa_Fin) or reaches outside 1..5000, RunError 62 for a file shorter than its
// range says, RunError 6 for an energy beyond a 32-bit float; each with the line at which
// reading stopped (RunError::line).
AbsFile parse_abs_file(const std::string& bytes);

// "Ver espectros en disco": the file's range, limits, Alfa_Max and points into the workspace.
void store_abs_file(Workspace& ws, const AbsFile& f);

// "Cargar": the range and points into the workspace, the limits into Ener_Min_Fichero and
// Ener_Max_Fichero (32-bit); Alfa_Max and the window's limits stay.
void load_abs_points(Workspace& ws, const AbsFile& f);

}  // namespace lumo
