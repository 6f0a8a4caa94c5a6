/*
 * Moves spectra between the workspace and the spectrum-file record. spectrum_record writes the
 * points with their own range and the info texts. store_spectrum_read copies a read file's fields
 * into the workspace and sets the acquisition timer when text 9 yields a usable duration.
 */
#include "operations/asc_workspace.h"

#include "acquisition/timer_rule.h"
#include "operations/own_range.h"

namespace lumo {

SpectrumRecord spectrum_record(const Workspace& ws) {
    SpectrumRecord r;
    r.num_puntos = ws.Num_Puntos;
    const SpectrumRange own = spectrum_range(ws);  // the points' own range, not a zoomed window
    r.lon1 = own.lon1;
    r.lon2 = own.lon2;
    for (int i = 1; i <= ws.Num_Puntos; ++i) r.values.push_back(ws.Espectro(i));
    for (int k = 0; k < kInfoTexts; ++k) r.texts.push_back(ws.Datos_Info(k));
    return r;
}

std::string spectrum_file_bytes(const Workspace& ws) {
    return spectrum_record_bytes(spectrum_record(ws));
}

void write_intensities(RecordWriter& out, double num_puntos, const PointArray& values) {
    // The int counter is compared with a double, so a fractional num_puntos writes points up to
    // its floor: 2.5 writes points 1 and 2.
    for (int i = 1; i <= num_puntos; ++i) out.number(values(i)).end_record();
}

std::optional<ScanTiming> timing_from_slot9(const std::string& slot9, double num_puntos) {
    try {
        const std::optional<double> duracion = duration_of_slot9(slot9);
        if (!duracion) return std::nullopt;
        ScanTiming t;
        t.duracion = *duracion;
        t.intervalo = timer_interval(t.duracion, num_puntos);
        if (!usable_interval(t.intervalo)) return std::nullopt;
        return t;
    } catch (const RunError&) {
        // A duration beyond a double, or an interval beyond 32 bits: the timer cannot take it.
        return std::nullopt;
    }
}

std::optional<ScanTiming> loaded_timing(const SpectrumFileRead& read) {
    // Timing comes only from a complete read that gave a point count, because the timer interval
    // is derived from that count.
    if (!read.complete() || !read.num_puntos) return std::nullopt;
    return timing_from_slot9(read.texts[9], *read.num_puntos);
}

std::optional<ScanTiming> store_spectrum_read(Workspace& ws, const SpectrumFileRead& read) {
    if (read.error) return std::nullopt;
    // The count and Lon1_Aux are stored only when the read supplied them; otherwise the workspace
    // keeps its old values.
    if (read.num_puntos) ws.Num_Puntos = *read.num_puntos;
    if (read.lon1) ws.Lon1_Aux = *read.lon1;
    int i = 1;
    for (float v : read.points) ws.Espectro(i++) = v;
    int k = 0;
    for (const std::string& t : read.texts) ws.Datos_Info(k++) = t;
    const std::optional<ScanTiming> timing = loaded_timing(read);
    if (timing) {
        ws.Duracion = timing->duracion;
        ws.Intervalo_Reloj = timing->intervalo;
        ws.interval_from_duration = true;
    }
    return timing;
}

}  // namespace lumo
