// A scan the laboratory can trust, through the main window: the status line, the
// journal that keeps every point on disk, and the recovery at start-up, with the
// manual timer on the fixed clock and the journal in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "acquisition/journal_file.h"
#include "acquisition/scan_journal.h"
#include "files/file_io.h"
#include "journal_window.h"
#include "scan_steps.h"
#include "support/display.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

namespace lumo {
namespace {

using test::JournalWindow;
using test::TempFolder;

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

// Parses whatever the journal file in the given folder holds at this moment, so each check sees
// what is on disk rather than what the window keeps in memory.
JournalContents journal_in(const std::string& folder) {
    return read_scan_journal(read_file(folder + "/" + kJournalFileName));
}

// Worked numbers for the first case: 1200 s over 500 points gives 2.4 s a point; after 123 ticks,
// 377 points remain, 377 × 2.4 = 904.8 s, shown as 15 min 5 s, and 123/500 = 24.6 % is shown as 24
// %. For the second case, 140 s over 100 points gives 1.4 s; 30 points left × 1.4 = 42 s.
TEST(LumoScanProgress, TheStatusLineFollowsTheScan) {
    // Says what the case does after launching: only tick, tick then stop, run to the end, or look
    // at the status while the card scan's Motor form is open during the last tick.
    enum class Then { Nothing, Detener, End, DuringMotor };
    struct Case {
        const char* what;
        int points;
        const char* duration;  // s: the tick period is duration / points
        int ticks;
        Then then;
        std::string status;
    };
    const Case cases[] = {
        {"123 of 500 at 2400 ms", 500, "1200", 123, Then::Nothing,
         "Punto 123 de 500 · 24 % · quedan 15 min 5 s"},
        {"under a minute", 100, "140", 70, Then::Nothing, "Punto 70 de 100 · 70 % · quedan 42 s"},
        // the scan has ended before its last messages wait for the user
        {"the last point, while the end of a card scan is shown", 3, "6", 3, Then::DuringMotor,
         "Barrido completo: 3 puntos"},
        {"after Detener", 500, "1200", 123, Then::Detener,
         "Barrido detenido en el punto 123 de 500"},
        {"after the end", 4, "10", 4, Then::End, "Barrido completo: 4 puntos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalWindow w("");
        EXPECT_EQ(w.status(), "") << "empty before any scan";
        test::set_points(w.lumo, w.prompter(), c.points);
        test::set_conditions(w.lumo, w.prompter(), c.duration, "0", "500");
        // Only the card path ends with the Motor form, so DuringMotor needs choose_card; every
        // other case scans through the Prueba menu.
        if (c.then == Then::DuringMotor)
            test::choose_card(w.lumo, w.prompter());
        else
            ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
        test::launch(w.lumo, w.prompter());
        // A starts-with check: the remaining time depends on each case's duration, so only the
        // prefix is compared here.
        EXPECT_EQ(w.status().rfind("Punto 0 de " + std::to_string(c.points) + " · 0 % · quedan", 0),
                  0u);
        // Filled inside the Motor form callback, so it holds the status line as it was while the
        // form was on screen.
        std::string seen;
        switch (c.then) {
            case Then::Nothing:
                // The count ticks returns must equal the count asked for before the status is
                // compared.
                EXPECT_EQ(w.timer().ticks(c.ticks), c.ticks);
                break;
            case Then::Detener:
                EXPECT_EQ(w.timer().ticks(c.ticks), c.ticks);
                ASSERT_TRUE(w.lumo.choose_menu("Menu_Detener"));
                break;
            case Then::End:
                test::run_to_end(w.timer(), w.prompter(), c.points);
                break;
            case Then::DuringMotor:
                // Stops one tick short, because the final tick shows the end message and the Motor
                // form; both are queued on the prompter before that tick runs.
                EXPECT_EQ(w.timer().ticks(c.ticks - 1), c.ticks - 1);
                w.prompter().expect_message("INFORMACION", "Barrido terminado");
                w.prompter().expect_form("Motor", [&](Form& f) {
                    seen = w.status();
                    f.click("Command1");
                });
                // The form callback runs inside this tick, capturing the status before the click
                // closes the form.
                EXPECT_TRUE(w.timer().tick());
                EXPECT_EQ(seen, c.status);
                EXPECT_EQ(w.status(), "Barrido completo: 3 puntos");
                // Skips the shared check at the end of the loop, since this case has already
                // checked the status both during and after the form.
                continue;
        }
        EXPECT_EQ(w.status(), c.status);
    }
}

TEST(LumoScanJournal, EveryStoredPointIsOnDiskUntilTheSpectrumIsSaved) {
    TempFolder temp;
    // The lumo subfolder does not exist when the window is built; the read after Lanzar shows the
    // journal file is inside it by then.
    const std::string folder = temp.path() + "/lumo";
    JournalWindow w(folder);
    test::set_points(w.lumo, w.prompter(), 6);
    // Double mode makes the scan store both traces, so each journal point is expected to carry
    // traza1 and traza2 as well as the value.
    test::set_double_mode(w.lumo, w.prompter());
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    test::launch(w.lumo, w.prompter());
    // Right after Lanzar the journal already parses, with a header and zero points.
    EXPECT_EQ(journal_in(folder).points.size(), 0u) << "the header is there from Lanzar on";
    ASSERT_EQ(w.timer().ticks(3), 3);

    const JournalContents journal = journal_in(folder);
    // Date and time come from the fixed clock; the other header fields copy the scan's settings as
    // set above.
    EXPECT_EQ(journal.header.fecha, "14/05/2024");
    EXPECT_EQ(journal.header.hora, "10:05:09");
    EXPECT_EQ(journal.header.Num_Puntos, 6);
    EXPECT_EQ(journal.header.Lon1, 0);
    EXPECT_EQ(journal.header.Lon2, 500);
    EXPECT_EQ(journal.header.Tipo_Detector, 1);
    EXPECT_EQ(journal.header.Modo_Espectro, 2);
    EXPECT_EQ(journal.header.Datos_Info[12], w.ws.Datos_Info(12));
    ASSERT_EQ(journal.points.size(), 3u);
    // Points are kept in order, point i at position i - 1, and the floats must read back exactly
    // equal to the workspace values, so the journal keeps them without loss.
    for (int i = 1; i <= 3; ++i) {
        const JournalPoint& p = journal.points[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(p.value, w.ws.Espectro(i));
        EXPECT_EQ(p.traza1, w.ws.Traza1(i));
        EXPECT_EQ(p.traza2, w.ws.Traza2(i));
    }

    // Detener keeps the journal, closed.
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Detener"));
    // Detener closes the journal but leaves its file and its three points on disk.
    EXPECT_FALSE(w.lumo.scan_journal().is_open());
    EXPECT_EQ(journal_in(folder).points.size(), 3u);

    // Saving the spectrum lets it go.
    w.prompter().expect_file(temp.path() + "/espectro.ASC");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
    EXPECT_FALSE(file_exists(folder + "/" + kJournalFileName));

    // A new scan has a journal of its own, which a loaded spectrum replaces.
    test::launch(w.lumo, w.prompter());
    test::run_to_end(w.timer(), w.prompter(), 6);
    EXPECT_EQ(journal_in(folder).points.size(), 6u);
    EXPECT_TRUE(w.lumo.scan_journal().completed());
    // The finished scan is unsaved, so loading first shows the Aviso1 guard; Command2 goes on
    // without saving.
    w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command2"); });
    w.prompter().expect_file(test::data("asc_missing.ASC"));
    w.prompter().expect_message("MENSAJE DE ERROR",
                                "Error 53: ese fichero no existe\nFichero: asc_missing.ASC");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    // The load fails with error 53, and the journal of the finished scan must still be on disk.
    EXPECT_TRUE(file_exists(folder + "/" + kJournalFileName)) << "a failed load replaces nothing";
    w.prompter().expect_file(test::data("asc_small.ASC"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    // Only a load that succeeds removes the journal.
    EXPECT_FALSE(file_exists(folder + "/" + kJournalFileName));
}

// Only the finished case, where the user goes on without saving at exit, expects the journal gone;
// a stopped or running scan keeps its journal for recovery.
TEST(LumoScanJournal, AtTheEndOfTheProgramOnlyAScanTheUserLetGoIsForgotten) {
    enum class Scan { Finished, Stopped, Running };
    struct Case {
        const char* what;
        Scan scan;
        bool kept;
    };
    const Case cases[] = {
        {"finished, \"Continuar sin salvar\"", Scan::Finished, false},
        {"stopped, never saved", Scan::Stopped, true},
        {"still running", Scan::Running, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        JournalWindow w(temp.path());
        test::set_points(w.lumo, w.prompter(), 4);
        ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
        test::launch(w.lumo, w.prompter());
        if (c.scan == Scan::Finished) {
            test::run_to_end(w.timer(), w.prompter(), 4);
            // Queued before Salir, because quitting with the finished, unsaved scan shows the
            // Aviso1 guard.
            w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command2"); });
        } else {
            ASSERT_EQ(w.timer().ticks(2), 2);
            if (c.scan == Scan::Stopped) {
                ASSERT_TRUE(w.lumo.choose_menu("Menu_Detener"));
            }
        }
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salir"));
        EXPECT_TRUE(w.fake.app.quitted);
        // Called directly after the quit; whether the journal file survives is checked on disk
        // only after this call.
        w.lumo.end_scan_journal();
        EXPECT_EQ(file_exists(temp.path() + "/" + kJournalFileName), c.kept);
    }
}

TEST(LumoScanJournal, WithoutADiskCopyTheScanGoesOnAndTheStatusLineSaysSo) {
    TempFolder temp;
    // A plain file stands where a folder is needed, so blocker + "/lumo" cannot be made into the
    // journal's folder.
    const std::string blocker = temp.path() + "/fichero";
    write_file_replacing(blocker, "x");
    JournalWindow w(blocker + "/lumo");
    test::set_points(w.lumo, w.prompter(), 3);
    test::set_conditions(w.lumo, w.prompter(), "6", "0", "500");
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    // The failed journal shows no dialog; it is reported only as a note appended to every status
    // line.
    test::launch(w.lumo, w.prompter());  // no message beyond the scan's own
    const std::string note =
        " · Sin copia de seguridad en disco: No se ha encontrado la ruta de acceso (" + blocker +
        "/lumo)";
    EXPECT_EQ(w.status(), "Punto 0 de 3 · 0 % · quedan 6 s" + note);
    ASSERT_TRUE(w.timer().tick());
    // 6 s over 3 points gives 2 s each; after one tick, 2 points × 2 s = 4 s remain, and 1/3 is
    // shown as 33 %.
    EXPECT_EQ(w.status(), "Punto 1 de 3 · 33 % · quedan 4 s" + note);
    test::run_to_end(w.timer(), w.prompter(), 2);
    EXPECT_EQ(w.status(), "Barrido completo: 3 puntos" + note);
    // The scan itself is unharmed: every point has its value, and the spectrum counts as unsaved.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.ws.Espectro(i), 3.0f);
    EXPECT_EQ(w.ws.Estado_Salvado, kUnsaved);
    EXPECT_EQ(w.lumo.caption, kCaptionUnsaved);
}

// --- Recovery at start-up ----------------------------------------------------------

JournalHeader recovered_header() {
    JournalHeader h;
    h.fecha = "13/05/2024";
    h.hora = "18:30:00";
    h.Num_Puntos = 5;
    h.Lon1 = 600;
    h.Lon2 = 700;
    h.Tipo_Detector = 2;
    h.Modo_Espectro = 1;
    h.Datos_Info[0] = "GaAs, cara (100)";
    h.Datos_Info[8] = " 600 nm -  700 nm";
    return h;
}

// Header followed by points 1..points with value 1.5 × i; only index and value are set, so these
// points carry no traces.
std::string journal_with(int points) {
    std::string bytes = journal_header_bytes(recovered_header());
    for (int i = 1; i <= points; ++i) {
        JournalPoint p;
        p.index = i;
        p.value = 1.5f * static_cast<float>(i);
        bytes += journal_point_line(p);
    }
    return bytes;
}

const std::string kQuestion =
    "Se ha encontrado un barrido que no llegó a salvarse (13/05/2024 18:30:00, 3 de 5 puntos, "
    "600 - 700 nm). ¿Recuperarlo?";

TEST(LumoRecovery, YesMakesTheJournalTheUnsavedSpectrumOnScreen) {
    TempFolder temp;
    // Three whole points plus "4 6", a fourth line cut short with no line end, as a kill in
    // mid-write would leave it.
    write_file_replacing(temp.path() + "/" + kJournalFileName, journal_with(3) + "4 6");
    JournalWindow w(temp.path());
    // Preset so the test can tell that the torn fourth line wrote nothing into the spectrum.
    w.ws.Espectro(4) = 0.25f;
    w.prompter().expect_message("AVISO", kQuestion, Answer::Yes);
    w.lumo.recover_unsaved_scan();

    EXPECT_EQ(w.ws.Num_Puntos, 5);
    EXPECT_EQ(w.ws.Lon1, 600);
    EXPECT_EQ(w.ws.Lon2, 700);
    // 1.5 × 1 and 1.5 × 3, from journal_with.
    EXPECT_EQ(w.ws.Espectro(1), 1.5f);
    EXPECT_EQ(w.ws.Espectro(3), 4.5f);
    EXPECT_EQ(w.ws.Espectro(4), 0.25f) << "the torn line gives nothing";
    EXPECT_EQ(w.ws.Datos_Info(0), "GaAs, cara (100)");
    EXPECT_EQ(w.ws.Estado_Salvado, 1);
    EXPECT_EQ(w.lumo.caption, kCaptionUnsaved);
    const auto drawn = test::dots(w.lumo.Graf_Espectro());
    // Only the three recovered points are drawn; anything plotted before recovery is gone.
    ASSERT_EQ(drawn.size(), 3u) << "the points recovered, on a clean plot";
    EXPECT_DOUBLE_EQ(drawn[2].x, 200);
    EXPECT_DOUBLE_EQ(drawn[2].y, 225);
    const auto axis = test::text_strings(w.lumo.surface());
    EXPECT_NE(std::find(axis.begin(), axis.end(), " 600"), axis.end()) << "axis of the range";
    EXPECT_TRUE(file_exists(temp.path() + "/" + kJournalFileName)) << "kept until saved";

    // The guard protects it; saving it lets the journal go.
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command1"); });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    EXPECT_FALSE(w.timer().enabled());
    w.prompter().expect_file(temp.path() + "/recuperado.ASC");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
    EXPECT_FALSE(file_exists(temp.path() + "/" + kJournalFileName));
    // The saved file begins with the point count, Lon1, Lon2 and the first value, each line ended
    // by CR LF: 3 + 5 + 5 + 3 = 16 characters.
    EXPECT_EQ(read_file(temp.path() + "/recuperado.ASC").substr(0, 16), "5\r\n600\r\n700\r\n1.5");
}

TEST(LumoRecovery, AnythingElseIsSetAsideAndNothingIsRead) {
    std::string random_bytes;
    for (int i = 0; i < 300; ++i) random_bytes += static_cast<char>((i * 7919) % 256);
    // Named by year, month and day, so that the names sort by date.
    const std::string invalid = "barrido-no-valido-2024-05-14-10-05-09.diario";
    // A journal that parses is set aside under its header's date and time; one that does not is
    // named after the fixed clock's time.
    const std::string by_date = "barrido-2024-05-13-18-30-00.diario";
    struct Case {
        const char* what;
        std::string bytes;
        bool asked;         // the question of recovery, answered No
        std::string aside;  // the name it is given
        std::string why;    // the message's reason; empty: no message
    };
    // A declined journal and one with no points are set aside without a message, and only a
    // journal with points leads to the question. An empty or unreadable file brings a message with
    // its reason.
    const Case cases[] = {
        {"declined", journal_with(3), true, by_date, ""},
        {"no point stored", journal_with(0), false, by_date, ""},
        {"an empty file", "", false, invalid, "el fichero está vacío"},
        {"random bytes", random_bytes, false, invalid, "no empieza por LUMO-DIARIO-DE-BARRIDO 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        write_file_replacing(temp.path() + "/" + kJournalFileName, c.bytes);
        JournalWindow w(temp.path());
        if (c.asked) w.prompter().expect_message("AVISO", kQuestion, Answer::No);
        if (!c.why.empty())
            w.prompter().expect_message(
                "AVISO",
                "No se ha podido recuperar la copia de seguridad del barrido. No es una "
                "copia de seguridad de un barrido: " +
                    c.why + ". Se ha apartado como " + temp.path() + "/" + c.aside + ".");
        w.lumo.recover_unsaved_scan();
        // In every case the journal name is freed, the bytes are moved unchanged, and Lumo starts
        // with its defaults and an empty plot.
        EXPECT_FALSE(file_exists(temp.path() + "/" + kJournalFileName));
        EXPECT_EQ(read_file(temp.path() + "/" + c.aside), c.bytes) << "kept as it was";
        EXPECT_EQ(w.ws.Num_Puntos, 500) << "Lumo starts as usual";
        EXPECT_EQ(w.ws.Estado_Salvado, kSaved);
        EXPECT_EQ(w.lumo.caption, "Adquisición de espectros");
        EXPECT_TRUE(test::dots(w.lumo.Graf_Espectro()).empty());
    }
    // No journal at all: nothing is asked.
    TempFolder none;
    JournalWindow w(none.path());
    w.lumo.recover_unsaved_scan();
}

// Each path here holds something other than a readable journal. It is moved aside under the fixed
// clock's name, and the next start-up finds no journal and says nothing.
TEST(LumoRecovery, AJournalPathHoldingNoJournalIsSetAsideOnce) {
    enum class Kind { Folder, Pipe, Huge };
    struct Case {
        const char* what;
        Kind kind;
        std::string why;
    };
    const Case cases[] = {
        {"a folder", Kind::Folder, "Error de acceso a la ruta o el archivo"},
        {"a named pipe", Kind::Pipe, "Error de acceso a la ruta o el archivo"},
        {"a file far too large", Kind::Huge,
         "Fichero demasiado grande: un fichero de datos no pasa de 8 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const std::string path = temp.at(kJournalFileName);
        switch (c.kind) {
            case Kind::Folder:
                std::filesystem::create_directory(path);
                break;
            case Kind::Pipe:
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            case Kind::Huge:
                write_file_replacing(path, "LUMO");
                // 9 << 20 bytes is 9 MB, beyond the 8 MB limit named in the message; the file
                // starts with "LUMO" followed by zeros.
                std::filesystem::resize_file(path, std::uintmax_t{9} << 20);
                break;
        }
        {
            JournalWindow w(temp.path());
            w.prompter().expect_message(
                "AVISO", "No se ha podido leer la copia de seguridad del barrido " + path + ": " +
                             c.why + ". Se ha apartado como " +
                             temp.at("barrido-no-valido-2024-05-14-10-05-09.diario") + ".");
            w.lumo.recover_unsaved_scan();
            w.prompter().verify();
        }
        EXPECT_FALSE(file_exists(path));
        EXPECT_TRUE(file_exists(temp.at("barrido-no-valido-2024-05-14-10-05-09.diario")))
            << "moved, never removed";
        // The next start-up finds nothing to say.
        JournalWindow again(temp.path());
        again.lumo.recover_unsaved_scan();
    }
}

}  // namespace
}  // namespace lumo
