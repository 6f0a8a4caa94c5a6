#include "absorption/abs_file.h"

#include <cmath>

#include "files/number_text.h"
#include "files/records.h"
#include "files/run_error.h"

namespace lumo {

std::string abs_file_bytes(const Workspace& ws) {
    RecordWriter w;
    w.number(ws.Alfa_Inicio).number(static_cast<double>(ws.Alfa_Fin)).end_record();
    w.number(ws.Ener_Min).number(ws.Ener_Max).end_record();
    w.number(ws.Alfa_Max).number(0.0).end_record();
    for (int i = static_cast<int>(ws.Alfa_Inicio); i <= ws.Alfa_Fin; ++i)
        w.number(ws.Energia(i)).number(ws.Alfa(i)).end_record();
    return w.bytes();
}

namespace {

double whole(double v) {
    if (v != std::floor(v)) throw RunError(13);
    return v;
}

}  // namespace

AbsFile parse_abs_file(const std::string& bytes) {
    RecordReader r(bytes);
    AbsFile f;
    try {
        f.inicio = whole(r.number());
        f.fin = whole(r.number());
        // A range with no point, or one beyond the tables, would be taken now and fail in every
        // plot and in Salvar later: the file is refused at its first line.
        if (f.inicio > f.fin || f.inicio < 1 || f.fin > kMaxPuntos) {
            RunError e(9);
            e.line = 1;
            throw e;
        }
        f.ener_min = r.number();
        f.ener_max = r.number();
        f.alfa_max = r.number();
        r.number();
        for (double i = f.inicio; i <= f.fin; ++i) {
            f.energia.push_back(to_float(r.number()));
            f.alfa.push_back(r.number());
        }
    } catch (RunError& e) {
        if (e.line == 0) e.line = r.line();
        throw;
    }
    return f;
}

namespace {

void store_points(Workspace& ws, const AbsFile& f) {
    ws.Alfa_Inicio = f.inicio;
    ws.Alfa_Fin = to_int16(f.fin);
    for (std::size_t k = 0; k < f.alfa.size(); ++k) {
        const int i = static_cast<int>(f.inicio) + static_cast<int>(k);
        ws.Energia(i) = f.energia[k];
        ws.Alfa(i) = f.alfa[k];
    }
}

}  // namespace

void store_abs_file(Workspace& ws, const AbsFile& f) {
    store_points(ws, f);
    ws.Ener_Min = f.ener_min;
    ws.Ener_Max = f.ener_max;
    ws.Alfa_Max = f.alfa_max;
}

void load_abs_points(Workspace& ws, const AbsFile& f) {
    const float ener_max = to_float(f.ener_max);
    store_points(ws, f);
    ws.Ener_Min_Fichero = f.ener_min;
    ws.Ener_Max_Fichero = ener_max;
}

}  // namespace lumo
