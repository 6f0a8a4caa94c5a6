/*
 * Drives the file commands of the main window the way a user does. Each test builds a MainWindow,
 * queues on its prompter the answers to file dialogs, forms and messages, chooses a menu or clicks
 * a button, and then checks the workspace, the canvas items, the axis text and the caption. The
 * load and save helpers wrap the usual exchange: one file answer, the menu, then the prompter's
 * verify. A failed load is checked through Snapshot, which folds the stored and the visible state
 * into one comparable value. The last two tests cover the Info form, which edits the fourteen
 * texts that a data file carries after its points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "operations/asc_workspace.h"
#include "plot/canvas.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using test::dots;
using test::MainWindow;
using test::text_strings;

// Caption after a load or save: the path is appended directly, with no separator, as every
// comparison below does.
const std::string kSalvado = "Adquisición de espectros: espectro salvado en";
// Title of every error message box; ASaveThatFailsIsReportedAndChangesNothing also checks that it
// is left in Titulo_Mensaje.
const char* const kError = "MENSAJE DE ERROR";

using test::data;

// The axis numbers that Dibujar_Ejes prints for a range: the six wavelengths, then the
// intensities 100 down to 0.
std::vector<std::string> axis_numbers(double l1, double l2) {
    // The six wavelength labels come first and the intensity labels after them, the order that
    // text_strings returns; each intensity string keeps its leading space because the comparison
    // is exact.
    std::vector<std::string> v = wavelength_labels(l1, l2);
    for (const char* y : {" 100", " 80", " 60", " 40", " 20", " 0"}) v.push_back(y);
    return v;
}

// Gives each test a fresh temporary folder. Files written there never collide between tests, and
// an empty folder proves that nothing was written.
class Fichero : public testing::Test {
  protected:
    void SetUp() override { folder_ = temp_.folder(); }

    std::string at(const std::string& name) const { return (folder_ / name).string(); }
    // Writes in binary mode so the "\r\n" endings reach the file exactly as written. Returning the
    // path lets a call sit directly inside a case table.
    std::string put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
        return at(name);
    }

    // Cargar of `path`, the spectrum on screen being saved.
    static void load(MainWindow& w, const std::string& path) {
        // Only the file answer is queued. A caller whose spectrum is unsaved would first meet the
        // Aviso1 form (see CargarAsksFirstWhenTheSpectrumIsUnsaved), so callers start from a state
        // that does not ask.
        w.prompter().expect_file(path);
        w.lumo.choose_menu("Menu_Fichero_Cargar");
        w.prompter().verify();
    }
    // Same exchange for Salvar: one file answer, then verify.
    static void save(MainWindow& w, const std::string& path) {
        w.prompter().expect_file(path);
        w.lumo.choose_menu("Menu_Fichero_Salvar");
        w.prompter().verify();
    }

    // TempFolder is declared before folder_, and SetUp reads the folder from it.
    lumo::test::TempFolder temp_;

    fs::path folder_;
};

// Salvar and Cargar use the same data-file dialog: the same filter, with index 2 selecting the
// *.ASC entry, and the same proposed name. They differ only in the title and in save mode.
TEST_F(Fichero, BothCommandsAskThroughTheDataFileDialog) {
    MainWindow w;
    w.ws.Fichero_Datos = at("ultimo.ASC");
    w.ws.Fichero_Espectro = at("ultimo.ASC");  // the spectrum's own file, which Salvar proposes
    // Both answers cancel, so neither command goes past its dialog; the requests are recorded in
    // the order the clicks make them.
    w.prompter().expect_file(std::nullopt).expect_file(std::nullopt);
    w.lumo.click("SSCommand2");  // the toolbar's Salvar
    w.lumo.click("SSCommand1");  // the toolbar's Cargar
    const auto& requests = w.prompter().file_requests();
    ASSERT_EQ(requests.size(), 2u);
    // Salvar was clicked first, so request 0 is the save dialog, and only that one asks before
    // overwriting.
    EXPECT_TRUE(requests[0].save);
    EXPECT_TRUE(requests[0].overwrite_prompt);
    EXPECT_EQ(requests[0].title, "Seleccionar directorio y escribir el nombre del fichero");
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(requests[1].title, "Seleccionar el fichero de datos");
    for (const auto& r : requests) {
        EXPECT_EQ(r.filter, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC");
        EXPECT_EQ(r.filter_index, 2);
        EXPECT_EQ(r.file_name, at("ultimo.ASC"));
    }
}

TEST_F(Fichero, CancellingEitherDialogChangesNothing) {
    // A fresh window for each menu, so a cancelled Salvar cannot leave state behind for the Cargar
    // case.
    for (const char* menu : {"Menu_Fichero_Salvar", "Menu_Fichero_Cargar"}) {
        MainWindow w;
        w.ws.Fichero_Datos = at("ultimo.ASC");
        w.ws.Espectro(1) = 3;
        const auto items = w.canvas().items().size();
        w.prompter().expect_file(std::nullopt);
        w.lumo.choose_menu(menu);
        EXPECT_EQ(w.ws.Fichero_Datos, at("ultimo.ASC")) << menu;
        EXPECT_EQ(w.lumo.caption, "Adquisición de espectros") << menu;
        EXPECT_EQ(w.ws.Espectro(1), 3) << menu;
        EXPECT_EQ(w.canvas().items().size(), items) << menu;
        // The folder being empty shows that a cancelled Salvar created no file, not even an empty
        // one.
        EXPECT_TRUE(fs::is_empty(folder_)) << menu;
    }
}

TEST_F(Fichero, SalvarWritesTheFileAndMarksTheSpectrumSaved) {
    MainWindow w;
    // The spectrum of the laboratory file asc_small.ASC, just acquired.
    const SpectrumFileRead small = parse_spectrum_file(read_file(data("asc_small.ASC")));
    // The spectrum is stored straight from the parsed file, so saving it must reproduce the
    // laboratory file byte for byte.
    store_spectrum_read(w.ws, small);
    w.ws.Lon1 = 400;
    w.ws.Lon2 = 800;
    w.ws.Estado_Salvado = 1;
    save(w, at("medida"));  // typed without extension: used as typed
    EXPECT_EQ(read_file(at("medida")), read_file(data("asc_small.ASC")));
    EXPECT_EQ(w.ws.Fichero_Datos, at("medida"));
    EXPECT_EQ(w.lumo.caption, kSalvado + at("medida"));
    // Estado_Salvado goes from 1 (unsaved) to 2 (saved) only when the write succeeds; compare
    // ASaveThatFailsIsReportedAndChangesNothing.
    EXPECT_EQ(w.ws.Estado_Salvado, 2);
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
}

TEST_F(Fichero, ASaveThatFailsIsReportedAndChangesNothing) {
    struct Case {
        std::string path;
        std::string message;
    };
    // Each case fails a different way: an empty name, a folder that does not exist, and a path
    // that names a folder. The texts are compared exactly, including their uneven spacing after
    // "Error".
    const Case cases[] = {
        {"", "Error 52: nombre de fichero incorrecto"},
        {at("no/existe/a.ASC"), "Error  76: No se ha encontrado la ruta de acceso"},
        {folder_.string(), "Error 75: camino de acceso incorrecto"},
    };
    for (const auto& c : cases) {
        MainWindow w;
        // Starting unsaved shows that a failed save does not mark the spectrum saved.
        w.ws.Estado_Salvado = 1;
        w.prompter().expect_file(c.path).expect_message(kError, c.message);
        w.lumo.choose_menu("Menu_Fichero_Salvar");
        w.prompter().verify();
        EXPECT_EQ(w.ws.Estado_Salvado, 1) << c.path;
        EXPECT_EQ(w.lumo.caption, "Adquisición de espectros") << c.path;
        EXPECT_EQ(w.lumo.pointer, MousePointer::Default) << c.path;
        EXPECT_EQ(w.ws.Titulo_Mensaje, kError);
    }
}

TEST_F(Fichero, A500PointSpectrumSavedAndLoadedFallsOnItself) {
    MainWindow w;
    w.ws.Lon1 = 400;
    w.ws.Lon2 = 800;
    // Values repeat every 37 points and are not round, so the round trip also tests how floats are
    // written and read back.
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = static_cast<float>(i % 37 * 0.2718);
    for (int k = 0; k <= 13; ++k) w.ws.Datos_Info(k) = "dato " + std::to_string(k) + ", ñ";
    w.lumo.Cls();
    w.lumo.Dibujar_Ejes();
    w.lumo.choose_menu("Menu_Dibujar");
    save(w, at("a.ASC"));
    const std::string bytes = read_file(at("a.ASC"));
    // 517 line endings: 1 for the count, 2 for the range, 500 for the points and 14 for the texts.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 517);

    // Copy of the whole workspace as it was saved, taken before the points and texts are cleared,
    // so the load is compared against what went into the file.
    const auto before = std::make_unique<Workspace>(w.ws);
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = 0;
    for (int k = 0; k <= 13; ++k) w.ws.Datos_Info(k) = "";
    const auto axis = text_strings(w.lumo.surface());
    load(w, at("a.ASC"));
    EXPECT_EQ(w.ws.Espectro, before->Espectro);
    EXPECT_EQ(w.ws.Datos_Info, before->Datos_Info);
    EXPECT_EQ(w.ws.Lon1, 400);
    EXPECT_EQ(w.ws.Lon2, 800);
    EXPECT_EQ(w.ws.Lon1_Aux, 400);
    // Same range: the plot is not cleared, and the loaded dots fall on those shown.
    const auto d = dots(w.canvas());
    // Menu_Dibujar drew 500 dots and the load drew 500 more, so the second half must land exactly
    // on the first.
    ASSERT_EQ(d.size(), 1000u);
    for (std::size_t i = 0; i < 500; ++i) {
        EXPECT_EQ(d[i + 500].x, d[i].x);
        EXPECT_EQ(d[i + 500].y, d[i].y);
    }
    EXPECT_EQ(text_strings(w.lumo.surface()), axis);
    EXPECT_EQ(w.lumo.caption, kSalvado + at("a.ASC"));
}

TEST_F(Fichero, AnotherRangeClearsThePlotAndRenumbersTheAxis) {
    MainWindow w;
    w.ws.Estado_Salvado = 2;
    w.lumo.choose_menu("Menu_Dibujar");  // 500 dots of the old spectrum
    // The state is set to 2 first, so the last check shows that loading leaves it untouched, not
    // that it was already 2 by chance.
    load(w, data("asc_zero_count.ASC"));
    EXPECT_EQ(w.ws.Num_Puntos, 500);  // first line 0: 500 intensities
    EXPECT_EQ(w.ws.Espectro(500), 7);
    EXPECT_EQ(w.ws.Lon1, 400);
    EXPECT_EQ(w.ws.Lon2, 900);
    const auto d = dots(w.canvas());
    // The file's range (400 to 900) differs from the window's, so the old dots are gone and the
    // axis is printed again for the new range.
    ASSERT_EQ(d.size(), 500u);  // only the loaded spectrum
    EXPECT_EQ(d[499].y, 350);
    EXPECT_EQ(test::lines(w.canvas()).size(), 8u);  // the grid again
    EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(400, 900));
    EXPECT_EQ(w.ws.Estado_Salvado, 2);  // loading does not change it
}

// The "110 s" text in slot 9 sets both the duration and the timer interval. The timer's own
// interval follows, but the timer stays disabled.
TEST_F(Fichero, Slot9SetsTheDurationAndTheTimerInterval) {
    MainWindow w;
    load(w, data("asc_500_110s.ASC"));
    EXPECT_EQ(w.ws.Duracion, 110);
    EXPECT_EQ(w.ws.Intervalo_Reloj, 200);
    EXPECT_EQ(w.timer().interval(), 200);
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_EQ(w.ws.Datos_Info(9), "110 s");
    EXPECT_EQ(w.ws.Lon1, 300);
}

// Files that leave the duration, the timer interval and (some of) the texts alone, while the
// spectrum loads completely.
TEST_F(Fichero, WhatAFileDoesNotGiveStaysAsItWas) {
    // Count 2, range 400 to 800, then two points; the loop appends the fourteen quoted texts with
    // slot 9 varied.
    const std::string points = "2\r\n400\r\n800\r\n1\r\n2\r\n";
    std::string with_slot9_empty = points;
    std::string with_slot9_below_1ms = points;  // 0.01 s for 2 points: -15 ms
    for (int k = 0; k <= 13; ++k) {
        with_slot9_empty += k == 9 ? "\"\"\r\n" : "\"t\"\r\n";
        with_slot9_below_1ms += k == 9 ? "\"0.01 s\"\r\n" : "\"t\"\r\n";
    }
    struct Case {
        const char* what;
        std::string path;
        const char* slot0;  // Datos_Info(0) and (13) after the load
        const char* slot13;
    };
    // asc_no_texts stops right after its points, so every slot stays "old". asc_partial_texts ends
    // after slot 0 but before slot 13, so only the slots it holds change.
    const Case cases[] = {
        {"only N + 3 lines", data("asc_no_texts.ASC"), "old", "old"},
        {"ends among its texts", data("asc_partial_texts.ASC"), "Muestra C", "old"},
        {"slot 9 empty", put("vacio.ASC", with_slot9_empty), "t", "t"},
        {"slot 9 gives an interval below 1 ms", put("corto.ASC", with_slot9_below_1ms), "t", "t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        // Every slot starts as "old", so a slot the file does not give shows up as unchanged.
        for (int k = 0; k <= 13; ++k) w.ws.Datos_Info(k) = "old";
        w.ws.Duracion = 77;
        w.ws.Intervalo_Reloj = 123;
        w.timer().set_interval(456);
        load(w, c.path);  // no message expected
        EXPECT_EQ(w.ws.Datos_Info(0), c.slot0);
        EXPECT_EQ(w.ws.Datos_Info(13), c.slot13);
        EXPECT_EQ(w.ws.Duracion, 77);
        EXPECT_EQ(w.ws.Intervalo_Reloj, 123);
        EXPECT_EQ(w.timer().interval(), 456);
        EXPECT_EQ(w.ws.Lon1, 400);  // the rest of the load happened
        EXPECT_EQ(w.ws.Lon2, 800);
        EXPECT_FALSE(dots(w.canvas()).empty());
        EXPECT_EQ(w.lumo.caption, kSalvado + c.path);
    }
}

// Everything a failed load must leave as it was, taken as one comparable picture.
struct Snapshot {
    // One string for the count, the range, the points and the texts, so a single comparison covers
    // them all.
    std::string spectrum;  // the bytes Salvar would write: N, range, points, texts
    double lon1_aux, duracion, estado_salvado;
    std::int32_t intervalo;
    int timer_interval;
    std::string caption;
    std::size_t canvas_items;
    std::vector<std::string> axis;
    // The defaulted comparison checks member by member, so a change to any one field makes the
    // snapshots differ.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(MainWindow& w) {
    // Initialisers follow the declaration order of Snapshot; a new field must be added in both
    // places.
    return Snapshot{spectrum_file_bytes(w.ws),
                    w.ws.Lon1_Aux,
                    w.ws.Duracion,
                    w.ws.Estado_Salvado,
                    w.ws.Intervalo_Reloj,
                    w.timer().interval(),
                    w.lumo.caption,
                    w.canvas().items().size(),
                    text_strings(w.lumo.surface())};
}

// A file that fails to load changes nothing: not the spectrum, its count, range or texts,
// not the duration or the timer, not the caption, the plot or the saved state. The message
// names the file and the line at which reading stopped.
TEST_F(Fichero, ALoadThatFailsChangesNothingAndSaysWhere) {
    std::string ascii_header = "800\r\n300\r\n600\r\n";
    std::string fifty;
    for (int i = 1; i <= 50; ++i) fifty += std::to_string(i) + "\r\n";
    struct Case {
        const char* what;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"800 points announced, 50 held", put("corto.ASC", ascii_header + fifty),
         "Error 62: capacidad sobrepasada\nFichero: corto.ASC, línea 54"},
        {"letters in a value", put("letras.ASC", "3\r\n400\r\n800\r\n1\r\n2x\r\n3\r\n"),
         "Error  13: No coinciden los tipos\nFichero: letras.ASC, línea 5"},
        {"a count of 2.5", put("medio.ASC", "2.5\r\n400\r\n800\r\n1\r\n2\r\n"),
         "Error  9: Número de puntos del fichero no válido (2.5): ha de ser un número entero de "
         "1 a 5000\nFichero: medio.ASC, línea 1"},
        {"6000 points", data("asc_6000.ASC"),
         "Error  9: Número de puntos del fichero no válido (6000): ha de ser un número entero de "
         "1 a 5000\nFichero: asc_6000.ASC, línea 1"},
        {"empty", put("vacio.ASC", ""),
         "Error 62: capacidad sobrepasada\nFichero: vacio.ASC, línea 1"},
        {"binary",
         put("binario.ASC", std::string("\x7f"
                                        "ELF\x02\x01\x01\0\0\0",
                                        10)),
         "Error  13: No coinciden los tipos\nFichero: binario.ASC, línea 1"},
        {"missing", at("no_existe.ASC"), "Error 53: ese fichero no existe\nFichero: no_existe.ASC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        // A real file is loaded first so the snapshot holds values that differ from a new window's
        // defaults.
        load(w, data("asc_500_110s.ASC"));
        w.ws.Estado_Salvado = kSaved;
        const Snapshot before = snapshot(w);
        w.prompter().expect_file(c.path).expect_message(kError, c.message);
        w.lumo.choose_menu("Menu_Fichero_Cargar");
        w.prompter().verify();
        // EXPECT_TRUE is used because Snapshot has no printer for gtest to show on failure.
        EXPECT_TRUE(snapshot(w) == before);
        EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
    }
}

TEST_F(Fichero, ATextWithQuotesIsReadBackWhole) {
    MainWindow w;
    load(w, data("asc_quote_in_text.ASC"));
    // Quotes inside a text survive the read, and the line is not cut at the first inner quote.
    EXPECT_EQ(w.ws.Datos_Info(0), "Muestra \"A\" pulida");
    EXPECT_EQ(w.ws.Datos_Info(13), "dijo \"sí\"");
    // Saved again, the line is as it was typed.
    save(w, at("b.ASC"));
    EXPECT_EQ(read_file(at("b.ASC")), read_file(data("asc_quote_in_text.ASC")));
}

TEST_F(Fichero, CargarAsksFirstWhenTheSpectrumIsUnsaved) {
    struct Case {
        const char* button;
        bool loads;
    };
    // Command1 on Aviso1 stops the load; Command2 goes on to the file dialog. The file answer is
    // queued only for that case.
    for (const Case c : {Case{"Command1", false}, Case{"Command2", true}}) {
        MainWindow w;
        w.ws.Estado_Salvado = 1;
        w.prompter().expect_form("Aviso1", [&](Form& f) { f.click(c.button); });
        if (c.loads) w.prompter().expect_file(data("asc_no_texts.ASC"));
        w.lumo.choose_menu("Menu_Fichero_Cargar");
        w.prompter().verify();
        // With Command1 nothing is read, so the window's 500 points stay; with Command2 the
        // 3-point file loads and marks the spectrum saved.
        EXPECT_EQ(w.ws.Num_Puntos, c.loads ? 3 : 500) << c.button;
        EXPECT_EQ(w.ws.Estado_Salvado, c.loads ? 2 : 1) << c.button;
    }
}

// ---- the information dialog -------------------------------------------------

TEST_F(Fichero, InfoShowsTheFourteenTextsBesideTheirLabels) {
    MainWindow w;
    // Distinct texts per slot show that box k shows slot k and not a neighbour.
    for (int k = 0; k <= 13; ++k) w.ws.Datos_Info(k) = "slot " + std::to_string(k);
    w.prompter().expect_form("Info", [](Form& f) {
        EXPECT_EQ(f.caption, "Información");
        EXPECT_EQ(f.control("Label1").caption,
                  "Información adicional sobre el espectro, que se salvará en los últimos "
                  "registros del fichero de datos");
        EXPECT_EQ(f.control("Label1").fore, rgb(0, 0, 255));
        const char* captions[] = {"Muestra:",
                                  "Monocromador:",
                                  "Rendijas:",
                                  "Velocidad:",
                                  "Detector:",
                                  "Amplificador:",
                                  "Escala:",
                                  "Constante de tiempo:",
                                  "Intervalo de barrido:",
                                  "Tiempo de barrido",
                                  "Presión:",
                                  "Temperatura:",
                                  "Fecha:",
                                  "Otros datos de interés:"};
        for (int k = 0; k <= 13; ++k) {
            const Control& box = f.control("Text1", k);
            EXPECT_EQ(box.text, "slot " + std::to_string(k));
            EXPECT_EQ(box.place.left, 3720);
            // Boxes are stacked 360 twips apart from 720, so box 13 sits at 720 + 360 * 13 = 5400.
            EXPECT_EQ(box.place.top, 720 + 360 * k);
            EXPECT_EQ(box.place.width, 2895);
            EXPECT_EQ(box.place.height, 285);
            const Control& l = f.control("Label2", k);
            EXPECT_EQ(l.caption, captions[k]);
            EXPECT_EQ(l.place.top, box.place.top);
            EXPECT_EQ(l.fore, rgb(192, 0, 0));
            EXPECT_EQ(l.back, rgb(255, 255, 255));
            // Only the labels for slots 2, 3, 6 and 7 sit further right than label 1.
            const bool indented = k == 2 || k == 3 || k == 6 || k == 7;
            EXPECT_EQ(l.place.left > f.control("Label2", 1).place.left, indented) << k;
        }
        EXPECT_EQ(f.control("Command1").caption, "Aceptar");
        EXPECT_EQ(f.control("Command2").caption, "Cancelar");
        // Cancelar closes the form without storing anything, so this test only looks.
        f.click("Command2");
    });
    w.lumo.choose_menu("Informa");
}

TEST_F(Fichero, InfoAceptarStoresAndStampsTheDateOnlyWhileUnsaved) {
    struct Case {
        const char* how;  // "Command1", "Command2" or "frame"
        double estado_salvado;
        const char* slot0;
        const char* slot12;
    };
    // Aceptar (Command1) while unsaved stores the typed texts and replaces slot 12 with the fake
    // clock's date and time. While saved, slot 12 keeps what was typed. Cancelar or closing the
    // frame stores nothing.
    const Case cases[] = {
        {"Command1", 1, "GaAs", "15/05/2024 (11:30:00)"},
        {"Command1", 2, "GaAs", "ayer"},
        {"Command2", 1, "old", "old"},
        {"frame", 1, "old", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.estado_salvado));
        MainWindow w;
        w.fake.clock.date = "15/05/2024";
        w.fake.clock.time = "11:30:00";
        // Slots up to 20 are filled so that slot 14, which the fourteen boxes do not cover, can be
        // checked as untouched.
        for (int k = 0; k <= 20; ++k) w.ws.Datos_Info(k) = "old";
        w.ws.Estado_Salvado = c.estado_salvado;
        const std::string how = c.how;
        // The captured `how` is a copy, so the callback does not depend on the loop's case
        // outlasting it.
        w.prompter().expect_form("Info", [how](Form& f) {
            EXPECT_TRUE(f.type("Text1", "GaAs", 0));
            EXPECT_TRUE(f.type("Text1", "ayer", 12));
            if (how == "frame")
                f.request_close();
            else
                f.click(how);
        });
        w.lumo.choose_menu("Informa");
        EXPECT_EQ(w.ws.Datos_Info(0), c.slot0);
        EXPECT_EQ(w.ws.Datos_Info(12), c.slot12);
        EXPECT_EQ(w.ws.Datos_Info(13), "old");
        EXPECT_EQ(w.ws.Datos_Info(14), "old");  // beyond the dialog
        EXPECT_EQ(w.ws.Estado_Salvado, c.estado_salvado);
    }
}

}  // namespace
}  // namespace lumo
