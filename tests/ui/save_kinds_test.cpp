// Save dialogs and the files they would replace: each proposes a name of its own kind made
// from the spectrum's file, a save that would replace a file of another kind asks first
// (No keeps the file byte for byte), and the main window's file name is the spectrum's alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "files/file_io.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Alpha.h"
#include "ui/Lumo_ene.h"
#include "ui/file_kinds.h"

namespace lumo {
namespace {

using test::MainWindow;

const std::string kSpectrum =
    "3\r\n700\r\n706\r\n1\r\n2\r\n3\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n\"e\"\r\n\"f\"\r\n"
    "\"g\"\r\n\"h\"\r\n\"i\"\r\n\"j\"\r\n\"k\"\r\n\"l\"\r\n\"m\"\r\n\"n\"\r\n";

std::string bytes_of(const std::string& path) { return read_file(path); }

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A small absorption spectrum, so that the absorption window has something to save.
void fill_alpha(Workspace& ws) {
    ws.Alfa_Inicio = 1;
    ws.Alfa_Fin = 3;
    ws.Ener_Min = 1.5;
    ws.Ener_Max = 2.5;
    ws.Alfa_Max = 100;
    for (int i = 1; i <= 3; ++i) {
        ws.Energia(i) = static_cast<float>(1.5 + .25 * i);
        ws.Alfa(i) = 30.0 * i;
    }
}

TEST(FileContent, TellsTheProgramsKindsApart) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<FileContent> content;
    };
    const Case cases[] = {
        {"a spectrum with its texts", kSpectrum, FileContent::Espectro},
        {"a spectrum with a Ctrl-Z and LF ends", "2\n1\n2\n5\n6\n\"t\"\n\x1A junk",
         FileContent::Espectro},
        {"a register file", "3\r\n700\r\n706\r\n1\r\n2\r\n3\r\n", FileContent::Registro},
        {"an .ABS table", "1,2\r\n1.5,2.5\r\n100,0\r\n1.75,30\r\n2,60\r\n", FileContent::TablaAlfa},
        {"peak parameters", "1.78,5,.01\r\n1.79,2,.02\r\n", FileContent::Picos},
        {"tracked peaks", "300,694.2,5.1\r\n310,694.3,5\r\n", FileContent::Picos},
        {"interference maxima", "600\r\n610.5\r\n622\r\n", FileContent::Maximos},
        {"a pressure table", "1,100,12.5\r\n2,150,30\r\n3,,0\r\n", FileContent::Presiones},
        {"an empty file", "", std::nullopt},
        {"a text of another program", "Hola, mundo\r\n", std::nullopt},
        {"a spectrum cut short is a list of numbers", "5\r\n700\r\n706\r\n1\r\n",
         FileContent::Maximos},
    };
    for (const Case& c : cases) EXPECT_EQ(file_content(c.bytes), c.content) << c.what;
}

// Every save dialog proposes a name of its kind, made from the spectrum's own file.
TEST(SaveKinds, EachSaveDialogProposesANameOfItsOwnKind) {
    test::TempFolder folder;
    const std::string spectrum = folder.at("capa1.ASC");
    struct Case {
        const char* command;
        std::string proposed;
        std::function<void(MainWindow&)> run;
    };
    auto main_menu = [](const char* item) {
        return [item](MainWindow& w) { ASSERT_TRUE(w.lumo.choose_menu(item)); };
    };
    auto alpha_menu = [](const char* item) {
        return [item](MainWindow& w) {
            fill_alpha(w.ws);
            Alpha window(w.ws, w.fake.platform);
            window.load();
            ASSERT_TRUE(window.choose_menu(item));
        };
    };
    const Case cases[] = {
        {"Salvar", spectrum, main_menu("Menu_Fichero_Salvar")},
        {"Salvar registro X", folder.at("capa1_X.ASC"),
         [](MainWindow& w) {
             ASSERT_TRUE(w.lumo.choose_menu("CopiarEnX"));
             ASSERT_TRUE(w.lumo.choose_menu("Salvar_RegistroX"));
         }},
        {"Salvar Máximos", folder.at("capa1_maximos.ASC"), main_menu("Muestra_Salvar_Max")},
        {"Exportar gráfica", folder.at("capa1.png"), main_menu("Fichero_Exportar")},
        {"Salvar picos seguidos", folder.at("capa1_seguidos.ASC"), main_menu("Salvar_Picos")},
        {"the absorption window's Salvar", folder.at("capa1.ABS"), alpha_menu("Alpha_Salvar")},
        {"the absorption window's Salvar parámetros", folder.at("capa1_picos.ASC"),
         alpha_menu("Salva_parametros")},
        {"the energy window's Salvar parámetros", folder.at("capa1_picos.ASC"),
         [](MainWindow& w) {
             Lumo_ene window(w.ws, w.fake.platform);
             window.load();
             ASSERT_TRUE(window.choose_menu("Salvar_Param_Picos"));
         }},
        {"the pressure window's Salvar", folder.at("capa1.PRE"),
         [](MainWindow& w) {
             ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
             ASSERT_FALSE(w.prompter().modeless_forms.empty());
             ASSERT_TRUE(w.prompter().modeless_forms.back()->choose_menu("Pres_Salvar"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        MainWindow w;
        test::show_spectrum(w, 3, 700, 706, 1);
        w.ws.Fichero_Espectro = spectrum;
        w.ws.Fichero_Datos = folder.at("otro_picos.ASC");  // the last file of any kind
        w.prompter().expect_file(std::nullopt);            // the user cancels
        c.run(w);
        w.prompter().verify();
        ASSERT_EQ(w.prompter().file_requests().size(), 1u);
        EXPECT_EQ(w.prompter().file_requests()[0].file_name, c.proposed);
        EXPECT_TRUE(w.prompter().file_requests()[0].save);
    }
    // With no spectrum file yet, each kind's plain name, in the folder of the last file used.
    for (const std::string& last : {std::string(), folder.at("otro.ABS")}) {
        MainWindow w;
        fill_alpha(w.ws);
        w.ws.Fichero_Datos = last;
        Alpha window(w.ws, w.fake.platform);
        window.load();
        w.prompter().expect_file(std::nullopt);
        ASSERT_TRUE(window.choose_menu("Alpha_Salvar"));
        EXPECT_EQ(w.prompter().file_requests().at(0).file_name,
                  last.empty() ? std::string("alfa.ABS") : folder.at("alfa.ABS"));
        EXPECT_EQ(proposed_picture_name(w.ws, "Alfa_Cuad"),
                  last.empty() ? std::string("grafica_alfa_cuad.png")
                               : folder.at("grafica_alfa_cuad.png"));
    }
}

// The absorption window's Salvar pointed at the measured spectrum: the question names both
// kinds; No (the default) keeps the spectrum byte for byte and the caption as it was; Sí
// writes the α table.
TEST(SaveKinds, ReplacingAFileOfAnotherKindAsksFirst) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        test::TempFolder folder;
        const std::string spectrum = folder.at("capa1.ASC");
        write(spectrum, kSpectrum);
        MainWindow w;
        w.prompter().expect_file(spectrum);
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
        const std::string caption = w.lumo.caption;
        ASSERT_EQ(caption, "Adquisición de espectros: espectro salvado en" + spectrum);

        fill_alpha(w.ws);
        Alpha window(w.ws, w.fake.platform);
        window.load();
        w.prompter().expect_file(spectrum);
        w.prompter().expect_message(
            "AVISO", "capa1.ASC es un espectro. ¿Reemplazarlo por la tabla de α?", answer);
        ASSERT_TRUE(window.choose_menu("Alpha_Salvar"));
        w.prompter().verify();
        if (answer == Answer::No)
            EXPECT_EQ(bytes_of(spectrum), kSpectrum);
        else
            EXPECT_EQ(bytes_of(spectrum).substr(0, 5), "1,3\r\n");
        EXPECT_EQ(w.lumo.caption, caption) << "the main window's file is the spectrum's";
        EXPECT_EQ(w.ws.Fichero_Espectro, spectrum);
    }
}

// Which saves ask: a file of another kind; not one of the same kind, a spectrum over a
// register file, a file of no kind of the program's, or no file at all. No keeps the file.
TEST(SaveKinds, OnlyAFileOfAnotherKindIsAskedAbout) {
    test::TempFolder folder;
    struct Case {
        const char* what;
        std::string existing;  // empty: no file
        SaveKind kind;
        const char* question;  // nullptr: none asked
    };
    const Case cases[] = {
        {"α table over α table", "1,1\r\n1,2\r\n5,0\r\n1.5,2\r\n", alfa_save(), nullptr},
        {"spectrum over spectrum", kSpectrum, espectro_save(), nullptr},
        {"spectrum over a register file", "2\r\n1\r\n2\r\n5\r\n6\r\n", espectro_save(), nullptr},
        {"register over a spectrum", kSpectrum, registro_save('X'),
         "f.ASC es un espectro. ¿Reemplazarlo por el registro X?"},
        {"peaks over a pressure table", "1,100,12.5\r\n2,,0\r\n", parametros_picos_save(),
         "f.ASC es una tabla de presiones. ¿Reemplazarlo por los parámetros de los picos?"},
        {"maxima over an α table", "1,1\r\n1,2\r\n5,0\r\n1.5,2\r\n", maximos_save(),
         "f.ASC es una tabla de α. ¿Reemplazarlo por la lista de máximos?"},
        {"a pressure table over tracked peaks", "300,694.2,5.1\r\n", presiones_save(),
         "f.ASC es una tabla de picos. ¿Reemplazarlo por la tabla de presiones?"},
        {"α table over notes", "notas del lunes\r\n", alfa_save(), nullptr},
        {"α table where there is no file", "", alfa_save(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.at("f.ASC");
        std::filesystem::remove(path);
        if (!c.existing.empty()) write(path, c.existing);
        MainWindow w;
        if (c.question) w.prompter().expect_message("AVISO", c.question, Answer::No);
        EXPECT_EQ(may_replace(w.ws, w.prompter(), path, c.kind), c.question == nullptr);
        w.prompter().verify();
        if (!c.existing.empty()) {
            EXPECT_EQ(bytes_of(path), c.existing);
        }
    }
}

// After the energy window saves its peak parameters, Ctrl+S still proposes the spectrum's
// own file, not the peak file.
TEST(SaveKinds, ThePeakFileDoesNotBecomeTheSpectrumsName) {
    test::TempFolder folder;
    const std::string spectrum = folder.at("capa1.ASC");
    write(spectrum, kSpectrum);
    MainWindow w;
    w.prompter().expect_file(spectrum);
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    {
        Lumo_ene window(w.ws, w.fake.platform);
        window.load();
        w.prompter().expect_file(folder.at("capa1_picos.ASC"));
        ASSERT_TRUE(window.choose_menu("Salvar_Param_Picos"));
    }
    EXPECT_TRUE(std::filesystem::exists(folder.at("capa1_picos.ASC")));
    w.prompter().expect_file(std::nullopt);
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
    w.prompter().verify();
    EXPECT_EQ(w.prompter().file_requests().back().file_name, spectrum);
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros: espectro salvado en" + spectrum);
}

}  // namespace
}  // namespace lumo
