/*
 * Writes and reads the .PRE table of pressure measurements. pressure_file_bytes walks slots
 * 1..pressure_slots_in_use and writes each as number, membrane pressure (an empty field when
 * unset) and pressure. Cargar_Presiones reads the whole file and lets read_pressure_records check
 * every record into a list; only then does it write slots and Num_Medida, so a fault leaves the
 * workspace untouched.
 */
#include "pressure/pressure_file.h"

#include <algorithm>

#include "files/file_io.h"
#include "files/number_text.h"
#include "files/records.h"

namespace lumo {

namespace {
constexpr int kSlots = kMaxEntradas;
// A .PRE file of 100 records takes under 4 kB.
constexpr FileKind kPressureFile{"de datos", std::size_t{1} << 20};
}  // namespace

// A full table (Num_Medida 101) writes 100 slots, and a Num_Medida of 0 or below writes none.
int pressure_slots_in_use(const Workspace& ws) { return std::clamp<int>(ws.Num_Medida, 0, kSlots); }

std::string pressure_file_bytes(const Workspace& ws) {
    RecordWriter w;
    const int last = pressure_slots_in_use(ws);
    for (int i = 1; i <= last; ++i) {
        w.number(static_cast<double>(i));
        if (const auto& m = ws.Pres_Membrana(i))
            w.number(*m);
        else
            w.empty();
        w.number(ws.Presion_Medida(i));
        w.end_record();
    }
    return w.bytes();
}

void Salvar_Presiones(const Workspace& ws, const std::string& path) {
    write_file_replacing(path, pressure_file_bytes(ws));
}

std::vector<PressureRecord> read_pressure_records(const std::string& bytes, int& line) {
    RecordReader r(bytes);
    std::vector<PressureRecord> out;
    try {
        // The first record is read before eof is tested, so a list that is returned always holds
        // at least one record. Cargar_Presiones relies on this at records.back().
        do {
            PressureRecord rec;
            const std::int16_t n = to_int16(r.number());
            // The slot is checked here, before it can index the workspace arrays.
            if (n < 1 || n > kSlots) throw RunError(9);
            rec.number = n;
            const std::string membrana = r.text();
            // An empty membrane field leaves membrana empty, as a slot never filled.
            if (!membrana.empty()) {
                rec.membrana = exact_text_value(membrana);
                if (!rec.membrana) throw RunError(13);
            }
            rec.presion = to_float(r.number());
            out.push_back(rec);
        } while (!r.eof());
    } catch (const RunError&) {
        // The line where reading stopped is recorded, then the same error goes on to the caller.
        line = r.line();
        throw;
    }
    return out;
}

void Cargar_Presiones(Workspace& ws, const std::string& path, int& line) {
    line = 0;
    const std::string bytes = read_file(path, kPressureFile);
    const std::vector<PressureRecord> records = read_pressure_records(bytes, line);
    // Records are applied in file order, so a slot named twice keeps its last record.
    for (const PressureRecord& rec : records) {
        ws.Pres_Membrana(rec.number) = rec.membrana;
        ws.Presion_Medida(rec.number) = rec.presion;
    }
    const PressureRecord& last = records.back();
    // A last record "4,,0" leaves Num_Medida at 4. A last record of slot 100 with a membrane
    // pressure gives 101.
    ws.Num_Medida = static_cast<std::int16_t>(last.number == kSlots && last.membrana ? kSlots + 1
                                                                                     : last.number);
}

}  // namespace lumo
