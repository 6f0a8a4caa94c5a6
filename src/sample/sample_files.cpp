/*
 * Builds each sample file in memory with RecordWriter, one record per entry 1..Num_Max_Pedidos; a
 * count of 0 or less skips the loop.
 */
#include "sample/sample_files.h"

#include "files/records.h"

namespace lumo {

std::string maxima_file_bytes(const Workspace& ws) {
    RecordWriter out;
    for (int i = 1; i <= ws.Num_Max_Pedidos; ++i) out.number(ws.Lon_Maximos(i)).end_record();
    return out.bytes();
}

std::string tracking_file_bytes(const Workspace& ws) {
    RecordWriter out;
    for (int i = 1; i <= ws.Num_Max_Pedidos; ++i)
        out.number(ws.Sigue_Magnitud(i))
            .number(ws.Sigue_Lon(i))
            .number(ws.Sigue_Int(i))
            .end_record();
    return out.bytes();
}

}  // namespace lumo
