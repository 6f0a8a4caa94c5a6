#include "energy/peak_file.h"

#include "energy/peak_fit.h"
#include "files/file_io.h"
#include "files/records.h"

namespace lumo {

FileRequest peak_file_request(const std::string& last_name) {
    return file_request(true, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC",
                        last_name);
}

std::string peak_file_bytes(const Workspace& ws) {
    RecordWriter out;
    for (const Peak& p : table_peaks(ws))
        out.number(p.energia).number(p.altura).number(static_cast<float>(p.anchura)).end_record();
    return out.bytes();
}

void Escribir_Parametros_Picos(const Workspace& ws, const std::string& path) {
    write_file_replacing(path, peak_file_bytes(ws));
}

}  // namespace lumo
