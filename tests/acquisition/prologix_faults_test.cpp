// A Prologix-type adapter that misbehaves as lab hardware does, played by the adapter
// emulator on loopback: late, flooding, silent, overloaded, garbled, or ending its
// answers with EOI alone. Whatever it does from point 4 on, each point of the spectrum
// is its own reading (the reading the same bus gives without the adapter in between)
// or a failed point; the points before the fault are intact in the spectrum and the
// journal; the user is told once, the end says what happened, and the next Lanzar
// reads again.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "acquisition/journal_file.h"
#include "acquisition/reading.h"
#include "acquisition/scan_journal.h"
#include "files/file_io.h"
#include "support/adapter_scan.h"
#include "support/temp_folder.h"
#include "ui/scan_steps.h"

namespace lumo {
namespace {

using test::Adapter;
using test::AdapterWindow;

constexpr int kPoints = 10;
const std::string kCounted = "; los siguientes fallos iguales se cuentan en la línea de estado";

void set_points(AdapterWindow& w, int n) { test::set_points(w.lumo, w.fake.prompter, n); }

void launch(AdapterWindow& w) { test::launch(w.lumo, w.fake.prompter); }

std::set<int> run(int from, int to) {
    std::set<int> points;
    for (int i = from; i <= to; ++i) points.insert(i);
    return points;
}

struct Row {
    const char* what;
    std::function<void(test::PrologixEmulator&)> fault;  // before point 4
    std::function<void(test::PrologixEmulator&)> mend;   // before the next Lanzar
    std::set<int> failed;
    std::string told;  // the one message of the failure's kind ("" for none)
    std::string stop;  // the message that stops the scan ("" when it runs to its end)
};

std::vector<Row> rows() {
    const auto answer = [](const char* line) {
        return [line](test::PrologixEmulator& e) { e.answer_next(line); };
    };
    const auto nothing = [](test::PrologixEmulator&) {};
    // The adapter's read timeout is 50 ms and the library waits 50 ms more: an answer
    // 140 ms after its ++read comes 40 ms after the library stopped waiting.
    const std::string timeout = "Timeout (estado 4) en el punto 4" + kCounted;
    const std::string no_number = "el instrumento no da un número en el punto 4" + kCounted;
    return {
        {"one late answer", [](auto& e) { e.set_late(140, 1); }, nothing, {4}, timeout, ""},
        {"every answer late", [](auto& e) { e.set_late(140); }, [](auto& e) { e.set_late(0); },
         run(4, 8), timeout,
         "Barrido detenido en el punto 8 de 10: el instrumento no responde (Timeout, estado 4)"},
        {"unasked lines without end", [](auto& e) { e.set_flood(true); },
         [](auto& e) { e.set_flood(false); }, run(4, 8),
         "el instrumento envía datos sin que se le pidan en el punto 4" + kCounted,
         "Barrido detenido en el punto 8 de 10: el instrumento envía datos sin que se le pidan"},
        {"silent", [](auto& e) { e.set_silent(true); }, [](auto& e) { e.set_silent(false); },
         run(4, 8), timeout,
         "Barrido detenido en el punto 8 de 10: el instrumento no responde (Timeout, estado 4)"},
        {"SCPI overload",
         answer("9.9E+37"),
         nothing,
         {4},
         "sobrecarga del instrumento en el punto 4" + kCounted,
         ""},
        {"SCPI overload below the scale",
         answer("-9.9E+37"),
         nothing,
         {4},
         "sobrecarga del instrumento en el punto 4" + kCounted,
         ""},
        {"SCPI not a number", answer("9.91E+37"), nothing, {4}, no_number, ""},
        {"1.#INF", answer("1.#INF"), nothing, {4}, no_number, ""},
        {"-1.#IND", answer("-1.#IND"), nothing, {4}, no_number, ""},
        {"1.#QNAN", answer("1.#QNAN"), nothing, {4}, no_number, ""},
        {"garbage after digits", answer("12abc"), nothing, {4}, no_number, ""},
        {"answers ended by EOI alone",
         [](auto& e) { e.set_eoi_only(true); },
         [](auto& e) { e.set_eoi_only(false); },
         {},
         "",
         ""},
    };
}

TEST(PrologixFaults, EveryPointIsItsOwnReadingOrAFailedPoint) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        test::TempFolder temp;
        // The same bus twice: one reached directly, one behind the misbehaving adapter.
        SimulatedHpib direct;
        Adapter adapter;
        AdapterWindow plain(direct);
        AdapterWindow through(*adapter.hpib, temp.path());
        direct.set_monochromator(&plain.monochromator);
        adapter.bus.set_monochromator(&through.monochromator);
        for (AdapterWindow* w : {&plain, &through}) {
            set_points(*w, kPoints);
            ASSERT_TRUE(w->lumo.choose_menu("HPIB_LCK"));
            launch(*w);
            EXPECT_EQ(w->fake.timer.ticks(3), 3);
        }
        row.fault(adapter.emulator);
        if (!row.told.empty()) through.fake.prompter.expect_message("AVISO", row.told);
        if (!row.stop.empty()) through.fake.prompter.expect_message("AVISO", row.stop);
        const bool stops = !row.stop.empty();
        if (!stops) through.fake.prompter.expect_message("INFORMACION", "Barrido terminado");
        if (!stops) plain.fake.prompter.expect_message("INFORMACION", "Barrido terminado");
        const int taken = stops ? *row.failed.rbegin() - 3 : kPoints - 3;
        EXPECT_EQ(through.fake.timer.ticks(kPoints), taken);
        EXPECT_EQ(plain.fake.timer.ticks(taken), taken);
        through.fake.prompter.verify();

        const ScanState& s = through.lumo.scan_state();
        EXPECT_EQ(s.failed, row.failed);
        const int last = stops ? *row.failed.rbegin() : kPoints;
        for (int i = 1; i <= last; ++i) {
            if (row.failed.count(i)) {
                EXPECT_EQ(through.ws.Espectro(i), 0.0f) << "failed point " << i;
            } else {
                EXPECT_EQ(through.ws.Espectro(i), plain.ws.Espectro(i)) << "point " << i;
                EXPECT_NE(through.ws.Espectro(i), 0.0f) << "point " << i;
            }
        }
        // The journal holds the same: the points before the fault intact.
        const JournalContents journal =
            read_scan_journal(read_file(temp.path() + "/" + kJournalFileName));
        ASSERT_EQ(journal.points.size(), static_cast<std::size_t>(last));
        for (const JournalPoint& p : journal.points) {
            EXPECT_EQ(p.failed, row.failed.count(p.index) == 1) << "point " << p.index;
            EXPECT_EQ(p.value, through.ws.Espectro(p.index)) << "point " << p.index;
        }
        const std::string failures = row.failed.empty()
                                         ? ""
                                         : ", " + failed_readings_text(row.failed.size()) + " (" +
                                               point_list_text(row.failed) + ")";
        if (!stops) {
            EXPECT_EQ(through.status(), "Barrido completo: 10 puntos" + failures);
            EXPECT_EQ(through.lumo.caption, "Adquisición de espectros: espectro no salvado");
        } else {
            EXPECT_EQ(through.lumo.caption, "Adquisición de espectros: barrido detenido");
        }

        // The instrument is mended: the next Lanzar reads every point again.
        row.mend(adapter.emulator);
        through.ws.Estado_Salvado = kSaved;
        launch(through);
        through.fake.prompter.expect_message("INFORMACION", "Barrido terminado");
        EXPECT_EQ(through.fake.timer.ticks(kPoints + 2), kPoints);
        EXPECT_TRUE(through.lumo.scan_state().failed.empty());
        for (int i = 1; i <= kPoints; ++i) EXPECT_NE(through.ws.Espectro(i), 0.0f) << i;
    }
}

TEST(PrologixFaults, AClearIsAddressedFirstAndReachesOnlyTheInstrumentInUse) {
    Adapter adapter;
    AdapterWindow w(*adapter.hpib);
    adapter.bus.set_monochromator(&w.monochromator);
    set_points(w, 4);
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    launch(w);
    EXPECT_EQ(adapter.emulator.clears(), (std::vector<int>{16}));  // "++addr 16" came first
    const std::string sent = adapter.emulator.received();
    EXPECT_LT(sent.find("++addr 16\n"), sent.find("++clr\n"));
    EXPECT_NE(sent.find("++eot_enable 1\n++eot_char 10\n"), std::string::npos);
    // After a failed reading the instrument in use is cleared before its next query.
    adapter.emulator.answer_next("OVLD");
    w.fake.prompter.expect_message("AVISO",
                                   "el instrumento no da un número en el punto 1" + kCounted);
    EXPECT_EQ(w.fake.timer.ticks(2), 2);
    EXPECT_EQ(adapter.emulator.clears(), (std::vector<int>{16, 16}));
}

}  // namespace
}  // namespace lumo
