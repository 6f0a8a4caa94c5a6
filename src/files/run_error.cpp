/*
 * Maps run-time error numbers to the Spanish descriptions the users know and builds RunError
 * values from them. The one-number constructor looks its text up here, while the two-argument form
 * keeps a caller's own text. what() hands back the stored description, so a handler that catches
 * std::exception shows the same words.
 */
#include "files/run_error.h"

#include <utility>

namespace lumo {

std::string standard_description(int number) {
    switch (number) {
        case 5:
            return "Llamada a procedimiento o argumento no válidos";
        case 6:
            return "Desbordamiento";
        case 9:
            return "Subíndice fuera del intervalo";
        case 11:
            return "División por cero";
        case 13:
            return "No coinciden los tipos";
        case 52:
            return "Nombre o número de archivo incorrecto";
        case 53:
            return "No se ha encontrado el archivo";
        case 55:
            return "El archivo ya está abierto";
        case 57:
            return "Error de E/S en dispositivo";
        case 61:
            return "Disco lleno";
        case 62:
            return "La entrada se ha pasado del final del archivo";
        case 64:
            return "Nombre de archivo incorrecto";
        case 70:
            return "Permiso denegado";
        case 71:
            return "El disco no está preparado";
        case 75:
            return "Error de acceso a la ruta o el archivo";
        case 76:
            return "No se ha encontrado la ruta de acceso";
        // Every number without a case of its own lands here, 0 and negatives included, and gets
        // the general description.
        default:
            return "Error definido por la aplicación o por el objeto";
    }
}

RunError::RunError(int n) : number(n), description(standard_description(n)) {}

RunError::RunError(int n, std::string d) : number(n), description(std::move(d)) {}

// The pointer stays valid only while this RunError lives and its description is left unchanged.
const char* RunError::what() const noexcept { return description.c_str(); }

}  // namespace lumo
