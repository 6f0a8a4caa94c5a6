#include "acquisition/scan.h"

#include <cmath>
#include <limits>

#include "acquisition/scan_ratio.h"
#include "acquisition/scan_settings.h"
#include "acquisition/timer_rule.h"
#include "files/number_text.h"

namespace lumo {

namespace {

using Notice = ScanState::Notice;

void say(ScanContext& c, const std::string& title, const std::string& text) {
    c.ws.Titulo_Mensaje = title;
    c.prompter.message(c.ws.Titulo_Mensaje, text, Buttons::Ok);
}

// Shows the scan's notices in turn. One that falls due while another is open (the
// answers of the instrument keep coming while a message waits for the user) is shown
// when that one has closed, by the step that opened it.
void flush_notices(ScanContext& c) {
    ScanState& s = c.scan;
    if (s.notice_open) return;
    s.notice_open = true;
    struct Reopen {
        ScanState& s;
        ~Reopen() { s.notice_open = false; }
    } reopen{s};
    while (!s.notices.empty()) {
        const Notice n = std::move(s.notices.front());
        s.notices.pop_front();
        switch (n.kind) {
            case Notice::Kind::Message:
                say(c, n.title, n.text);
                break;
            case Notice::Kind::Motor:
                c.window.show_motor_warning();
                break;
            case Notice::Kind::Caption:
                c.window.set_caption(n.text);
                break;
        }
    }
}

// A notice of the scan, shown by flush_notices at the end of the step that gave it: a
// message box runs the window's events while it is open (the ticks and answers that come
// meanwhile among them), so it may only open once the scan's state is whole again.
void notify(ScanContext& c, Notice::Kind kind, std::string title = {}, std::string text = {}) {
    c.scan.notices.push_back(Notice{kind, std::move(title), std::move(text)});
}

bool is_hpib(double detector) {
    return detector == kDetectorHpibBC || detector == kDetectorHpibLCK;
}

// Runs `work` where the instrument work runs and `then` on the window's thread after it.
void post(ScanContext& c, std::function<void()> work, std::function<void(ScanContext&)> then) {
    ++c.scan.in_flight;
    ScanContext* here = &c;  // only used when the answer comes back at once
    std::function<void()> back = [deliver = c.deliver, here, then = std::move(then)] {
        const std::function<void(ScanContext&)> step = [&then](ScanContext& now) {
            --now.scan.in_flight;
            then(now);
        };
        if (deliver)
            deliver(step);
        else
            step(*here);
    };
    if (c.worker != nullptr) {
        c.worker->post(std::move(work), std::move(back));
    } else {
        work();
        back();
    }
}

std::shared_ptr<InstrumentSession> session_of(ScanContext& c) {
    if (!c.scan.session)
        c.scan.session = std::make_shared<InstrumentSession>(c.hpib, c.card_driver, c.clock);
    return c.scan.session;
}

// The connection that the scan's preparation opened, closed after whatever work is
// still on its way.
void close_hpib(ScanContext& c) {
    ScanState& s = c.scan;
    if (!s.connection_wanted) return;
    s.connection_wanted = false;
    auto session = session_of(c);
    auto status = std::make_shared<std::optional<std::int16_t>>();
    post(
        c, [session, status] { *status = session->close(); },
        [status](ScanContext& now) {
            if (*status) now.scan.Estado_HPIB = **status;
            now.scan.hpib_open = false;
        });
}

// The answer of Lanzar's preparation: the window's variables, and the first failing
// call told (once: a reading that then fails for the same reason is not told again).
void prepared(ScanContext& c, std::uint64_t run, const PrepareAnswer& answer) {
    ScanState& s = c.scan;
    s.Estado_HPIB = answer.last_status;
    if (answer.opened) {
        s.Manejador_HPIB = answer.handle;
        s.hpib_open = true;
    }
    if (run != s.run || answer.failed_call.empty()) return;
    s.told.insert(answer.no_reading
                      ? answer.no_reading->reason
                      : hpib_failure(answer.failed_status, HpibFault::None, 0).reason);
    notify(c, Notice::Kind::Message, "AVISO",
           hpib_status_message(answer.failed_call, answer.failed_status));
    flush_notices(c);
}

// factor x (r x sign): the product r x sign is a 32-bit float, and so is the
// result (RunError 6 when it does not fit one).
float point_value(const Workspace& ws, float r) {
    const float signed_reading = r * static_cast<float>(ws.Signo_Detector);
    return to_float(ws.Factor_Amplificador * static_cast<double>(signed_reading));
}

std::string point_x_text(const Workspace& ws, int i) {
    return number_text(ws.Lon1 + (i - 1) * (ws.Lon2 - ws.Lon1) / ws.Num_Puntos);
}

void show_point(ScanContext& c, int i) {
    c.window.show_readout(point_x_text(c.ws, i), number_text(c.ws.Espectro(i)));
    c.window.paint_plot();
}

// A point without a reading: 0 stored, the read-out says so, and the plot marks it.
void fail_point(ScanContext& c, int i) {
    c.ws.Espectro(i) = 0;
    c.scan.failed.insert(i);
    c.window.show_readout(point_x_text(c.ws, i), "fallo");
    c.window.mark_failed(i);
}

void store_answer(ScanContext& c, std::uint64_t run, const PointAnswer& answer);

void request_point(ScanContext& c) {
    Workspace& ws = c.ws;
    ScanState& s = c.scan;
    PointRequest request;
    request.detector = ws.Tipo_Detector;
    request.mode = ws.Modo_Espectro;
    request.card_handle = c.card.Manejador_Tarjeta;
    request.channel = c.card.Canal_Traza1;
    request.gain_code = c.card.Config_Canal.gain_code();
    request.trigger_mode = c.card.Modo_Disparo;
    s.reading_pending = true;
    s.pending_point = static_cast<int>(ws.Punto_Actual);
    s.pending_since_s = c.clock.seconds();
    auto session = session_of(c);
    auto answer = std::make_shared<PointAnswer>();
    post(
        c, [session, request, answer] { *answer = session->read(request); },
        [run = s.run, answer](ScanContext& now) { reading_arrived(now, run, *answer); });
}

// `text` cut or padded with blanks to 80 characters, as Informar_Error_Tarjeta keeps it.
std::string card_message_of(const std::string& text) {
    std::string out = text;
    out.resize(kCardMessageLength, ' ');
    return out;
}

void stop_after_failures(ScanContext& c, int i, const Reading& why) {
    c.ws.Punto_Actual = i + 1;  // point i was taken (and failed)
    stop_scan(c);
    c.window.set_caption(kCaptionStopped);
    c.window.scan_ended(false, why.stop_reason);
    notify(c, Notice::Kind::Message, "AVISO",
           "Barrido detenido en el punto " + bare_text(static_cast<std::int64_t>(i)) + " de " +
               bare_text(c.ws.Num_Puntos) + ": " + why.stop_reason);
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
    ScanState& s = c.scan;
    if (!scan_can_start(c)) return false;
    // A connection still open from a scan that Lanzar restarts.
    close_hpib(c);
    ++s.run;
    s.reading_pending = false;
    s.owed = 0;
    s.failed.clear();
    s.failures_in_a_row = 0;
    s.told.clear();
    s.slower_than_sweep = false;
    s.seconds_per_point = 0;
    s.session = std::make_shared<InstrumentSession>(c.hpib, c.card_driver, c.clock);
    if (is_hpib(ws.Tipo_Detector)) {
        s.Direccion_HPIB = ws.Tipo_Detector == kDetectorHpibBC ? kHpibAddressBC : kHpibAddressLCK;
        s.connection_wanted = true;
        auto answer = std::make_shared<PrepareAnswer>();
        post(
            c,
            [session = s.session, detector = ws.Tipo_Detector, answer] {
                *answer = session->prepare(detector);
            },
            [run = s.run, answer](ScanContext& now) { prepared(now, run, *answer); });
    }
    ws.Estado_Barrido = 1;
    ws.Punto_Actual = 1;
    // The sweep starts when the user closes the message: no tick before that. Whatever the
    // scan has to say meanwhile (a failed preparation) waits until it is closed.
    c.reloj.set_enabled(false);
    c.ws.Titulo_Mensaje = kStartTitle;
    Answer answer = Answer::Ok;
    {
        s.notice_open = true;
        struct Reopen {
            ScanState& s;
            ~Reopen() { s.notice_open = false; }
        } reopen{s};
        answer = c.prompter.message(c.ws.Titulo_Mensaje, kStartMessage, Buttons::OkCancel);
    }
    flush_notices(c);
    if (answer != Answer::Ok) {  // Cancel or Escape: nothing starts
        ws.Estado_Barrido = 0;
        ++s.run;
        close_hpib(c);
        return false;
    }
    s.sweep_start_s = c.clock.seconds();
    c.reloj.start_schedule(
        scan_period_ms(ws.interval_from_duration, ws.Duracion, ws.Num_Puntos, c.reloj.interval()));
    c.window.set_caption(kCaptionScanning);
    return true;
}

void scan_tick(ScanContext& c) {
    if (c.ws.Estado_Barrido != 1) {  // a tick left over after the scan ended
        c.reloj.set_enabled(false);
        return;
    }
    if (c.scan.reading_pending) {  // the instrument is slower than the sweep
        ++c.scan.owed;
        return;
    }
    request_point(c);
}

void reading_arrived(ScanContext& c, std::uint64_t run, const PointAnswer& answer) {
    store_answer(c, run, answer);
    flush_notices(c);
}

namespace {

void store_answer(ScanContext& c, std::uint64_t run, const PointAnswer& answer) {
    Workspace& ws = c.ws;
    ScanState& s = c.scan;
    if (run != s.run || !s.reading_pending || ws.Estado_Barrido != 1) return;  // abandoned
    s.reading_pending = false;
    if (answer.hpib_status) s.Estado_HPIB = *answer.hpib_status;
    if (answer.card_code) {
        c.card.Codigo_Error_Tarjeta = *answer.card_code;
        c.card.Peticion_Lectura = answer.card_request;
        if (*answer.card_code != 0) c.card.Mensaje_Tarjeta = card_message_of(answer.card_message);
    }
    const int i = s.pending_point;
    s.seconds_per_point = c.clock.seconds() - s.pending_since_s;
    s.slower_than_sweep = s.owed > 0;
    if (answer.inputs > 0) {
        const bool traces = answer.inputs == 2;
        const Reading* failure = nullptr;
        for (int k = 0; k < answer.inputs && failure == nullptr; ++k)
            if (!answer.input[static_cast<std::size_t>(k)].ok)
                failure = &answer.input[static_cast<std::size_t>(k)];
        const Reading& r1 = answer.input[0];
        const Reading& r2 = answer.input[1];
        if (failure == nullptr && traces) {
            // The two input dots stand at the height of the point before this answer.
            ws.Traza1(i) = point_value(ws, r1.value);
            c.window.set_plot_colour(kColourInput1);
            c.window.paint_plot();
            ws.Traza2(i) = point_value(ws, r2.value);
            c.window.set_plot_colour(kColourInput2);
            c.window.paint_plot();
            ws.Espectro(i) = scan_ratio(ws.Traza1(i), ws.Traza2(i));
            c.window.set_plot_colour(kColourRatio);
            show_point(c, i);
        } else if (failure == nullptr) {
            ws.Espectro(i) = point_value(ws, r1.value);
            show_point(c, i);
        } else {
            if (traces) {
                ws.Traza1(i) = r1.ok ? point_value(ws, r1.value) : 0.0f;
                ws.Traza2(i) = 0;
            }
            fail_point(c, i);
        }
        if (failure == nullptr) {
            s.failures_in_a_row = 0;
            s.failed.erase(i);
        }
        c.window.point_stored(i, traces, failure != nullptr);
        if (failure != nullptr) {
            const Reading why = *failure;
            if (++s.failures_in_a_row >= kFailuresThatStop) return stop_after_failures(c, i, why);
            if (s.told.insert(why.reason).second) {
                const bool card = answer.card_code.has_value();
                notify(c, Notice::Kind::Message, card ? "Error!!" : "AVISO",
                       why.reason + " en el punto " + bare_text(static_cast<std::int64_t>(i)) +
                           kFailureCounted);
            }
        }
    }
    advance_scan(c);
    if (ws.Estado_Barrido == 1 && !s.reading_pending && s.owed > 0) {
        --s.owed;
        request_point(c);
    }
}

}  // namespace

void advance_scan(ScanContext& c) {
    Workspace& ws = c.ws;
    if (ws.Estado_Barrido != 1) return;  // stopped meanwhile (a message was open)
    ws.Punto_Actual = ws.Punto_Actual + 1;
    if (!(ws.Punto_Actual > ws.Num_Puntos)) return;
    c.reloj.set_enabled(false);
    ws.Estado_Barrido = 0;
    ws.Estado_Salvado = kUnsaved;
    c.scan.owed = 0;
    close_hpib(c);
    c.window.scan_ended(true, "");
    notify(c, Notice::Kind::Message, "INFORMACION", kEndMessage);
    if (ws.Tipo_Detector == kDetectorCard) notify(c, Notice::Kind::Motor);  // the card stays open
    notify(c, Notice::Kind::Caption, {}, kCaptionUnsaved);
    flush_notices(c);  // the scan has ended: nothing left half done
}

void stop_scan(ScanContext& c) {
    Workspace& ws = c.ws;
    ScanState& s = c.scan;
    c.reloj.set_enabled(false);
    ws.Estado_Barrido = 0;
    s.owed = 0;
    if (s.reading_pending) {
        // The reading in progress is abandoned: its point has no reading, and its answer,
        // whenever it comes, is not stored.
        s.reading_pending = false;
        const int i = s.pending_point;
        fail_point(c, i);
        c.window.point_stored(i, false, true);
        ws.Punto_Actual = i + 1;
    }
    ++s.run;
    close_hpib(c);
}

}  // namespace lumo
