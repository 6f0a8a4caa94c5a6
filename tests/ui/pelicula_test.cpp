// The window "Película sobre sustrato" as the user works with it: it opens on the spectrum on
// screen with the extremes found and the envelopes drawn; the extremes are corrected on the
// plot; the substrate's index is typed or taken from a substrate scan; the table is saved; α
// goes to the absorption window, where the α² window fits the edge. The spectra here are the
// simulated film's transmittance without noise, put on screen directly.
#include "ui/Pelicula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "acquisition/samples.h"
#include "files/asc_file.h"
#include "files/file_io.h"
#include "film/film_table.h"
#include "film/swanepoel.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

using test::MainWindow;

// A 1 µm film of n = 2.6 + 2.5·10⁴/λ² on s = 1.52, gap 1.9 eV, over 600-1560 nm in 3000
// points, noise-free: 10 extremes, the last ones in the edge.
void show_film(MainWindow& w, int points = 3000) {
    // The same film as the one described above: thickness in µm, Cauchy A and B, substrate index
    // 1.52 and gap in eV.
    const FilmSample film(1.0, 2.6, 2.5e4, 1.52, 1.9);
    // The workspace spectrum is 1-based, so point i runs from 1 to points.
    w.ws.Num_Puntos = points;
    w.ws.Lon1 = 600;
    w.ws.Lon2 = 1560;
    // Point i sits at 600 + (i − 1)·960/points nm. With 3000 points the step is 0.32 nm and the
    // last point falls at 1559.68 nm, not at Lon2 = 1560; the energy range checked in the α test
    // relies on this.
    for (int i = 1; i <= points; ++i)
        w.ws.Espectro(i) = static_cast<float>(film.transmittance(600 + (i - 1) * 960.0 / points));
}

// The canvas x of wavelength l in the view "Transmitancia".
double x_of(const Pelicula& p, double l) {
    // Maps wavelength linearly onto a 500-wide canvas, from the first wavelength at 0 to the last
    // at 500. On 600–1559.68 nm, 1079.84 nm lands at 250.
    const std::vector<double>& lambda = p.wavelengths();
    return 500 * (l - lambda.front()) / (lambda.back() - lambda.front());
}

// Each form or message expectation is queued before the menu choice that raises it, and verify()
// runs once the window has closed.
TEST(Pelicula, OpensOnTheSpectrumWithItsExtremesEnvelopesAndResults) {
    MainWindow w;
    show_film(w);
    EXPECT_EQ(w.lumo.menu_item("Muestra_Pelicula").caption, "Película sobre sustrato");
    w.prompter().expect_form("Pelicula", [](Form& f) {
        auto& p = static_cast<Pelicula&>(f);
        EXPECT_EQ(f.caption, "Película sobre sustrato");
        EXPECT_EQ(f.control("Text_Sustrato").text, "1.52");
        EXPECT_EQ(p.result().refusal, "");
        // The list holds exactly one line per result row.
        EXPECT_EQ(f.control("lst_Extremos").items.size(), p.result().rows.size());
        // At least 8 of the film's 10 extremes must be found.
        EXPECT_GE(p.result().rows.size(), 8u);
        const std::string grosor = f.control("Lab_Grosor").caption;
        EXPECT_EQ(grosor.substr(0, 4), "d = ") << grosor;
        EXPECT_NE(grosor.find(" µm ("), std::string::npos) << grosor;
        // Thickness in nm, within 3 nm of the 1 µm film.
        EXPECT_NEAR(p.result().thickness_nm, 1000, 3);
        EXPECT_NE(f.control("Lab_Cauchy").caption.find("n(λ) = A + B/λ²: A = 2.6"),
                  std::string::npos)
            << f.control("Lab_Cauchy").caption;
        // The spectrum, the two envelopes and a tick on every extreme.
        EXPECT_GT(test::dots(p.Graf_Pelicula()).size(), 3000u);
        // Besides one tick per row, at least 8 more lines must be drawn.
        EXPECT_GE(test::lines(p.Graf_Pelicula()).size(), 8u + p.result().rows.size());
        EXPECT_EQ(f.control("Label_X").caption, "λ (nm)");
        // The other views.
        f.click("Option2");
        EXPECT_EQ(f.control("Label_Y").caption, "n");
        f.click("Option3");
        EXPECT_EQ(f.control("Label_X").caption, "E (eV)");
        EXPECT_EQ(f.control("Label_Y").caption, "α (cm^-1)");
        EXPECT_GT(test::dots(p.Graf_Pelicula()).size(), 1000u);
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    w.prompter().verify();
}

TEST(Pelicula, ExtremesAreRemovedAddedMovedAndFoundAgain) {
    MainWindow w;
    show_film(w);
    w.prompter().expect_form("Pelicula", [&](Form& f) {
        auto& p = static_cast<Pelicula&>(f);
        // The row count as found, which each later step is measured against.
        const std::size_t found = p.result().rows.size();
        // A button before any mark says what to do.
        w.prompter().expect_message("AVISO",
                                    "Marcar primero con el ratón el sitio en la gráfica de "
                                    "transmitancia (vista \"Transmitancia\").");
        // No mark has been made yet, so Quitar raises the warning queued just above.
        f.click("Bot_Quitar");
        // The maximum of order 4: 2 n d / λ = 4 near 1308 nm.
        const double top = p.result().rows[1].extremum.lambda_nm;
        ASSERT_EQ(p.result().rows[1].extremum.kind, ExtremumKind::Maximum);
        // The mark goes 3 nm to the right of the maximum in row 1.
        f.mouse_down("Graf_Pelicula", MouseEvent{1, 0, x_of(p, top + 3), 400});
        // The position box shows a blank and then the integer wavelength. For a top near 1308.4
        // nm, top + 3 gives " 1311", which is why five characters are compared.
        EXPECT_EQ(f.control("PelPuntX").text.substr(0, 5),
                  " " + std::to_string(static_cast<int>(top + 3)));
        // Quitar removes the extreme near the mark, so one row fewer remains.
        f.click("Bot_Quitar");
        EXPECT_EQ(p.result().rows.size(), found - 1);
        EXPECT_EQ(p.result().refusal, "") << "a fringe left out: a whole order across it";
        // Put back 20 nm off the top: it goes to the top.
        f.mouse_down("Graf_Pelicula", MouseEvent{1, 0, x_of(p, top + 20), 400});
        // Máximo puts a maximum back at the fringe top rather than at the mark, which is 20 nm
        // off. It lands in row 1 again and is flagged as by hand.
        f.click("Bot_Maximo");
        ASSERT_EQ(p.result().rows.size(), found);
        EXPECT_TRUE(p.result().rows[1].extremum.by_hand);
        EXPECT_NEAR(p.result().rows[1].extremum.lambda_nm, top, 2);
        // A row set by hand is marked "a mano" in its list line.
        EXPECT_NE(f.control("lst_Extremos").items[1].find("a mano"), std::string::npos);
        // Adding where one already is replaces it, never doubles it.
        f.click("Bot_Maximo");
        EXPECT_EQ(p.result().rows.size(), found);
        // Moved: the nearest extreme goes to the fringe top by the mark.
        f.mouse_down("Graf_Pelicula", MouseEvent{1, 0, x_of(p, top - 10), 400});
        // Mover moves the nearest extreme, which is row 1, back to the top within 2 nm, and the
        // count stays the same.
        f.click("Bot_Mover");
        EXPECT_EQ(p.result().rows.size(), found);
        EXPECT_NEAR(p.result().rows[1].extremum.lambda_nm, top, 2);
        // A mark in another view is no place on the transmittance.
        f.click("Option2");
        // Made with the view on n, this click leaves no place on the transmittance, so the next
        // Quitar gives the same warning.
        f.mouse_down("Graf_Pelicula", MouseEvent{1, 0, 250, 250});
        w.prompter().expect_message("AVISO",
                                    "Marcar primero con el ratón el sitio en la gráfica de "
                                    "transmitancia (vista \"Transmitancia\").");
        f.click("Bot_Quitar");
        f.click("Option1");
        // Buscar finds the extremes afresh, so the by-hand flag on row 1 is gone.
        f.click("Bot_Buscar");
        EXPECT_FALSE(p.result().rows[1].extremum.by_hand);
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    w.prompter().verify();
}

TEST(Pelicula, TheCorrectionsLastWhileTheSpectrumStaysTheSame) {
    MainWindow w;
    show_film(w);
    std::size_t found = 0;
    w.prompter().expect_form("Pelicula", [&](Form& f) {
        auto& p = static_cast<Pelicula&>(f);
        found = p.result().rows.size();
        // The mark sits exactly on the first extreme's wavelength, so Quitar drops that row.
        f.mouse_down("Graf_Pelicula",
                     MouseEvent{1, 0, x_of(p, p.result().rows[0].extremum.lambda_nm), 400});
        f.click("Bot_Quitar");
        f.type("Text_Sustrato", "1.5");
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    // On reopening over an unchanged spectrum, both the removal and the typed index 1.5 are still
    // there.
    w.prompter().expect_form("Pelicula", [&](Form& f) {
        EXPECT_EQ(static_cast<Pelicula&>(f).result().rows.size(), found - 1);
        EXPECT_EQ(f.control("Text_Sustrato").text, "1.5");
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    // Another spectrum: the extremes are found afresh.
    w.ws.Espectro(1) += 0.01f;
    w.prompter().expect_form("Pelicula", [&](Form& f) {
        EXPECT_EQ(static_cast<Pelicula&>(f).result().rows.size(), found);
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    w.prompter().verify();
}

TEST(Pelicula, ASpectrumWithoutFringesIsRefusedWithTheReason) {
    MainWindow w;
    test::show_spectrum(w, 500, 400, 900, 0.8f);
    // The refusal comes as the window opens, and the window still opens afterwards with no
    // thickness shown.
    w.prompter().expect_message("AVISO",
                                "Se necesitan al menos 4 extremos de interferencia (máximos y "
                                "mínimos) para el método de las envolventes; hay 0.");
    w.prompter().expect_form("Pelicula", [&](Form& f) {
        EXPECT_EQ(f.control("Lab_Grosor").caption, "");
        // Nothing to save or send.
        const char* const none =
            "No hay resultado del método de las envolventes: corregir los extremos o el índice "
            "del sustrato y pulsar \"Calcular\".";
        // Without a result, Salvar and Enviar each give the same warning.
        w.prompter().expect_message("AVISO", none);
        f.choose_menu("Pelicula_Salvar");
        w.prompter().expect_message("AVISO", none);
        f.choose_menu("Pelicula_Enviar");
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    w.prompter().verify();
}

TEST(Pelicula, ABadSubstrateIndexIsRefusedAndNothingElseChanges) {
    MainWindow w;
    show_film(w);
    w.prompter().expect_form("Pelicula", [&](Form& f) {
        w.prompter().expect_message("AVISO",
                                    "El índice del sustrato debe ser un número entre 1 y 4.");
        // A value that is not a number is refused on Calcular, and the thickness label is left
        // empty.
        f.type("Text_Sustrato", "abc");
        f.click("Bot_Calcular");
        EXPECT_EQ(f.control("Lab_Grosor").caption, "");
        f.type("Text_Sustrato", "1.52");
        // A valid index brings the result back.
        f.click("Bot_Calcular");
        EXPECT_NE(f.control("Lab_Grosor").caption, "");
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    w.prompter().verify();
}

TEST(Pelicula, TheSubstrateIndexComesFromAScanOfTheBareSubstrate) {
    test::TempFolder folder;
    // A substrate of index 1.6 over the film's range: T_s = 3.2 / 3.56.
    SpectrumRecord bare;
    bare.num_puntos = 100;
    bare.lon1 = 500;
    bare.lon2 = 1700;
    // 2s/(s² + 1) for s = 1.6 is 3.2/3.56 ≈ 0.8989, which is the T that the status line quotes.
    bare.values.assign(100, static_cast<float>(substrate_transmittance(1.6)));
    bare.texts.assign(14, "");
    write_file_replacing(folder.at("vidrio.ASC"), spectrum_record_bytes(bare));
    // The same record with every value at 1.2 is written as alto.ASC.
    bare.values.assign(100, 1.2f);
    write_file_replacing(folder.at("alto.ASC"), spectrum_record_bytes(bare));
    // Only five lines are written, and the fifth, "abc", is where the error reports the break
    // (línea 5).
    write_file_replacing(folder.at("roto.ASC"), "100\r\n500\r\n1700\r\n.9\r\nabc\r\n");

    MainWindow w;
    show_film(w);
    w.prompter().expect_form("Pelicula", [&](Form& f) {
        w.prompter().expect_file(folder.at("vidrio.ASC"));
        f.click("Bot_Sustrato");
        // The index worked out from the file's mean transmittance is put into the substrate box.
        EXPECT_EQ(f.control("Text_Sustrato").text, "1.6");
        EXPECT_NE(
            f.control("Lab_Estado").caption.find("s = 1.6 del sustrato vidrio.ASC (T = 0.8989"),
            std::string::npos)
            << f.control("Lab_Estado").caption;
        // Cancelled: nothing changes.
        w.prompter().expect_file(std::nullopt);
        // A cancelled file choice leaves the index at 1.6.
        f.click("Bot_Sustrato");
        EXPECT_EQ(f.control("Text_Sustrato").text, "1.6");
        // A transmittance above 1 has no index; a damaged file says where it broke.
        w.prompter().expect_file(folder.at("alto.ASC"));
        w.prompter().expect_message("AVISO",
                                    "La transmitancia media del sustrato no da un índice: debe "
                                    "estar entre 0 y 1 (¿es un espectro de transmitancia "
                                    "normalizado?). Vale 1.2.");
        f.click("Bot_Sustrato");
        w.prompter().expect_file(folder.at("roto.ASC"));
        w.prompter().expect_message(
            "MENSAJE DE ERROR", "Error  13: No coinciden los tipos\nFichero: roto.ASC, línea 5");
        // After both failed files the box still holds 1.6.
        f.click("Bot_Sustrato");
        EXPECT_EQ(f.control("Text_Sustrato").text, "1.6");
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    w.prompter().verify();
}

TEST(Pelicula, SalvarWritesTheTableOfEveryPoint) {
    test::TempFolder folder;
    MainWindow w;
    // Uses 1000 points, so the table stays short.
    show_film(w, 1000);
    w.prompter().expect_form("Pelicula", [&](Form& f) {
        auto& p = static_cast<Pelicula&>(f);
        w.prompter().expect_file(folder.at("capa.TXT"));
        f.choose_menu("Pelicula_Salvar");
        // The file must equal film_table_bytes byte for byte, built from the window's own
        // wavelengths and result.
        EXPECT_EQ(read_file(folder.at("capa.TXT")), film_table_bytes(p.wavelengths(), p.result()));
        // A folder that does not exist: the error, nothing written.
        w.prompter().expect_file(folder.at("no/capa.TXT"));
        w.prompter().expect_message("MENSAJE DE ERROR",
                                    "Error  76: No se ha encontrado la ruta de acceso");
        f.choose_menu("Pelicula_Salvar");
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    w.prompter().verify();
    // The filter belongs to the first file request, which was the first Salvar.
    EXPECT_EQ(w.prompter().file_requests()[0].filter,
              "Todos los ficheros(*.*)|*.*|Tablas de texto(*.TXT)|*.TXT");
    std::istringstream lines(read_file(folder.at("capa.TXT")));
    std::string first;
    std::getline(lines, first);
    // getline splits only on \n, so the CRLF line ending leaves the trailing \r. The header names
    // six quoted columns.
    EXPECT_EQ(first, "\"lambda (nm)\",\"E (eV)\",\"T_M\",\"T_m\",\"n\",\"alfa (cm^-1)\"\r");
}

TEST(Pelicula, AlphaGoesToTheAbsorptionWindowWithTheFilmsThickness) {
    MainWindow w;
    show_film(w);
    double d_um = 0;
    w.prompter().expect_form("Pelicula", [&](Form& f) {
        auto& p = static_cast<Pelicula&>(f);
        // The thickness is taken in nm and stored in µm, which is how Grosor must compare.
        d_um = p.result().thickness_nm / 1000;
        w.prompter().expect_form("Alpha", [&](Form& alpha) {
            // With 3000 points, α runs from point 1 to beyond point 2000.
            EXPECT_EQ(w.ws.Alfa_Inicio, 1);
            EXPECT_GT(w.ws.Alfa_Fin, 2000);
            EXPECT_NEAR(w.ws.Grosor, d_um, 1e-6);
            // The lowest energy belongs to the last point: 1239.84/1559.68 ≈ 0.7949 eV. The
            // highest is 1239.84/600 ≈ 2.0664 eV.
            EXPECT_NEAR(w.ws.Ener_Min, 1239.84 / (600 + 2999 * 0.32), 1e-4);
            EXPECT_NEAR(w.ws.Ener_Max, 1239.84 / 600, 1e-4);
            EXPECT_GT(w.ws.Alfa_Max, 1e4);
            alpha.choose_menu("Alpha_Cerrar");
        });
        // Enviar opens the absorption window. That window is closed first, then the film window.
        f.choose_menu("Pelicula_Enviar");
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    w.prompter().verify();
    // d_um is captured by reference and checked once the windows have closed.
    EXPECT_NEAR(d_um, 1.0, 0.002);
}

TEST(Pelicula, IsRefusedWhileAScanFillsTheSpectrum) {
    MainWindow w;
    show_film(w);
    // A nonzero scan state makes the menu refuse. No form is queued, so the window is not expected
    // to open.
    w.ws.Estado_Barrido = 1;
    w.prompter().expect_message(
        "AVISO",
        "Hay un barrido en curso. Para usar esta orden, deténgalo antes (Barrido > Detener).");
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
    w.prompter().verify();
}

}  // namespace
}  // namespace lumo
