#include "acquisition/scan.h"

#include <cmath>
#include <limits>

#include "acquisition/scan_ratio.h"
#include "acquisition/scan_settings.h"
#include "acquisition/timer_rule.h"
#include "files/number_text.h"

namespace lumo {

namespace {

void say(ScanContext& c, const std::string& title, const std::string& text) {
    c.ws.Titulo_Mensaje = title;
    c.prompter.message(c.ws.Titulo_Mensaje, text, Buttons::Ok);
}

// Stores the status of an HP-IB call; the first non-zero one of the scan is
// reported, and the scan goes on whatever the bus does.
void note_status(ScanContext& c, const char* call, std::int16_t status) {
    c.scan.Estado_HPIB = status;
    if (status == 0 || c.scan.hpib_status_reported) return;
    c.scan.hpib_status_reported = true;
    say(c, "AVISO", hpib_status_message(call, status));
}

void close_hpib(ScanContext& c) {
    if (!c.scan.hpib_open) return;
    c.scan.hpib_open = false;
    note_status(c, "HpibClose", c.hpib.HpibClose(c.scan.Manejador_HPIB));
}

void send(ScanContext& c, const std::string& text) {
    note_status(c, "HpibOutputs",
                c.hpib.HpibOutputs(c.scan.Manejador_HPIB, c.scan.Direccion_HPIB, text,
                                   static_cast<std::int32_t>(text.size())));
}

// Sends the query of input k (1 or 2) of the instrument in use and reads its
// answer. A failed reading leaves 0.
float query(ScanContext& c, int input) {
    const bool lock_in = c.ws.Tipo_Detector == kDetectorHpibLCK;
    send(c, lock_in ? (input == 1 ? "X1" : "X2") : (input == 1 ? "?1" : "?2"));
    float r = 0;
    note_status(c, "HpibEnter", c.hpib.HpibEnter(c.scan.Manejador_HPIB, c.scan.Direccion_HPIB, r));
    return r;
}

// factor x (r x sign): the product r x sign is a 32-bit float, and so is the
// result (RunError 6 when it does not fit one).
float point_value(const Workspace& ws, float r) {
    const float signed_reading = r * static_cast<float>(ws.Signo_Detector);
    return to_float(ws.Factor_Amplificador * static_cast<double>(signed_reading));
}

void show_point(ScanContext& c, int i) {
    const Workspace& ws = c.ws;
    c.window.show_readout(number_text(ws.Lon1 + (i - 1) * (ws.Lon2 - ws.Lon1) / ws.Num_Puntos),
                          number_text(ws.Espectro(i)));
    c.window.paint_plot();
}

bool is_hpib(double detector) {
    return detector == kDetectorHpibBC || detector == kDetectorHpibLCK;
}

// Returns false when the card refused the reading (reported; nothing stored).
bool read_card(ScanContext& c, float& r) {
    CardState& card = c.card;
    float Lectura_Tarjeta = 0;
    {
        ScopedAddress address(c.card_driver, Lectura_Tarjeta);
        ReadingRecord& p = card.Peticion_Lectura;
        p.set_channel(card.Canal_Traza1);
        p.set_gain_code(card.Config_Canal.gain_code());
        p.set_trigger_mode(card.Modo_Disparo);
        p.set_value_address(address.token());
        card.Codigo_Error_Tarjeta = c.card_driver.DRV_AIVoltageIn(card.Manejador_Tarjeta, p);
    }
    if (card.Codigo_Error_Tarjeta != 0) {
        Informar_Error_Tarjeta(card, c.card_driver, c.ws, c.prompter);
        return false;
    }
    r = Lectura_Tarjeta;
    return true;
}

}  // namespace

std::string hpib_status_message(const std::string& call, std::int16_t status) {
    return "Error del bus HP-IB en " + call + ":" + Texto_Estado_HPIB(status) + "(estado" +
           number_text(status) + "). El barrido continúa.";
}

bool scan_can_start(ScanContext& c) {
    const double d = c.ws.Tipo_Detector;
    if (!(is_hpib(d) || d == kDetectorCard || d == kDetectorPrueba)) {
        say(c, "AVISO", kNoDetector);
        return false;
    }
    if (!valid_num_puntos(c.ws.Num_Puntos)) {
        say(c, "AVISO", kNumPuntosRefusal);
        return false;
    }
    return true;
}

bool start_scan(ScanContext& c) {
    Workspace& ws = c.ws;
    if (!scan_can_start(c)) return false;
    // A connection still open from a scan that Lanzar restarts.
    close_hpib(c);
    c.scan.hpib_status_reported = false;
    if (is_hpib(ws.Tipo_Detector)) {
        const std::int16_t opened = c.hpib.HpibOpen(kHpibSelectCode, c.scan.Manejador_HPIB);
        c.scan.hpib_open = opened == 0;
        note_status(c, "HpibOpen", opened);
        note_status(c, "HpibReset", c.hpib.HpibReset(c.scan.Manejador_HPIB, kHpibSelectCode));
        if (ws.Tipo_Detector == kDetectorHpibBC) {
            c.scan.Direccion_HPIB = kHpibAddressBC;
            note_status(c, "HpibClear", c.hpib.HpibClear(c.scan.Manejador_HPIB, kHpibSelectCode));
            send(c, "MR;I4;W25");
        } else {
            c.scan.Direccion_HPIB = kHpibAddressLCK;
        }
    }
    ws.Estado_Barrido = 1;
    ws.Punto_Actual = 1;
    // The sweep starts when the user closes the message: no tick before that.
    c.reloj.set_enabled(false);
    say(c, kStartTitle, kStartMessage);
    c.scan.sweep_start_s = c.clock.seconds();
    c.reloj.start_schedule(
        scan_period_ms(ws.interval_from_duration, ws.Duracion, ws.Num_Puntos, c.reloj.interval()));
    c.window.set_caption(kCaptionScanning);
    return true;
}

void scan_tick(ScanContext& c) {
    Workspace& ws = c.ws;
    if (ws.Estado_Barrido != 1) {  // a tick left over after the scan ended
        c.reloj.set_enabled(false);
        return;
    }
    const int i = static_cast<int>(ws.Punto_Actual);
    const double detector = ws.Tipo_Detector;
    bool stored = true;
    if (is_hpib(detector) && ws.Modo_Espectro == 1) {
        ws.Espectro(i) = point_value(ws, query(c, 1));
        show_point(c, i);
    } else if (is_hpib(detector) && ws.Modo_Espectro == 2) {
        // The two input dots stand at the height of the point before this tick.
        ws.Traza1(i) = point_value(ws, query(c, 1));
        c.window.set_plot_colour(kColourInput1);
        c.window.paint_plot();
        ws.Traza2(i) = point_value(ws, query(c, 2));
        c.window.set_plot_colour(kColourInput2);
        c.window.paint_plot();
        ws.Espectro(i) = scan_ratio(ws.Traza1(i), ws.Traza2(i));
        c.window.set_plot_colour(kColourRatio);
        show_point(c, i);
    } else if (detector == kDetectorCard) {
        float r = 0;
        if (!read_card(c, r)) return;  // the same point is tried again at the next tick
        ws.Espectro(i) = point_value(ws, r);
        show_point(c, i);
    } else if (detector == kDetectorPrueba) {
        ws.Espectro(i) = point_value(ws, 3.0f);
        show_point(c, i);
    } else {
        stored = false;  // no reading
    }
    if (stored) c.window.point_stored(i, is_hpib(detector) && ws.Modo_Espectro == 2);
    advance_scan(c);
}

void advance_scan(ScanContext& c) {
    Workspace& ws = c.ws;
    ws.Punto_Actual = ws.Punto_Actual + 1;
    if (!(ws.Punto_Actual > ws.Num_Puntos)) return;
    c.reloj.set_enabled(false);
    close_hpib(c);
    say(c, "INFORMACION", kEndMessage);
    ws.Estado_Barrido = 0;
    ws.Estado_Salvado = kUnsaved;
    if (ws.Tipo_Detector == kDetectorCard) c.window.show_motor_warning();  // the card stays open
    c.window.set_caption(kCaptionUnsaved);
}

void stop_scan(ScanContext& c) {
    c.reloj.set_enabled(false);
    c.ws.Estado_Barrido = 0;
    close_hpib(c);
}

}  // namespace lumo
