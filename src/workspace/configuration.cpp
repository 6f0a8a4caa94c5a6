/*
 * Writes the configuration file. The three numbers go first, each as a record ending with CR LF.
 * Any keyed lines that followed them in the old file are read back and appended, so rewriting the
 * numbers keeps the keys.
 */
#include "workspace/configuration.h"

#include <filesystem>
#include <system_error>

#include "files/file_io.h"
#include "files/records.h"
#include "files/run_error.h"
#include "workspace/settings_keys.h"

namespace lumo {

std::string configuration_bytes(double tiempo_fijo, double factor_barrido, float intervalo_fijo) {
    RecordWriter out;
    out.number(tiempo_fijo).end_record();
    out.number(factor_barrido).end_record();
    out.number(intervalo_fijo).end_record();
    return out.bytes();
}

void create_parent_folder(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) return;
    std::error_code error;
    // An existing folder needs nothing. The error_code overloads keep these calls from throwing.
    if (std::filesystem::is_directory(folder, error)) return;
    std::filesystem::create_directories(folder, error);
    if (!error) return;
    // Permission and read-only errors become 75; every other failure becomes 76.
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system)
        throw RunError(75);
    throw RunError(76);
}

void Escribir_Configuracion(const std::string& path, double tiempo_fijo, double factor_barrido,
                            float intervalo_fijo) {
    if (path.empty()) throw RunError(52);
    create_parent_folder(path);
    // The keyed settings after the three numbers (settings_keys.h) stay as they are.
    std::string keys;
    // The keys are read before the file is replaced so that they survive. A missing or unreadable
    // file leaves `keys` empty.
    try {
        keys = lines_after_values(read_file(path, kConfigurationFile));
    } catch (const RunError&) {
        // no file yet, or none readable: the three numbers alone
    }
    write_file_replacing(path,
                         configuration_bytes(tiempo_fijo, factor_barrido, intervalo_fijo) + keys);
}

}  // namespace lumo
