// Cargar of a name that is not a spectrum file the program may read: a named pipe, a device,
// a folder, a file larger than any spectrum file. Each gives its message at once (nothing is
// waited for, nothing endless is read) and leaves the workspace, the plot and the caption as
// they were; a link to a spectrum file loads as the file itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using test::MainWindow;

const char* const kError = "MENSAJE DE ERROR";

class CargarSpecialFiles : public testing::Test {
  protected:
    void SetUp() override { folder_ = temp_.folder(); }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    lumo::test::TempFolder temp_;

    fs::path folder_;
};

TEST_F(CargarSpecialFiles, EachGivesItsMessageAtOnceAndChangesNothing) {
    ASSERT_EQ(::mkfifo(at("pipe.ASC").c_str(), 0600), 0);
    fs::create_directory(at("folder.ASC"));
    std::ofstream(at("huge.ASC"), std::ios::binary) << "3\r\n400\r\n800\r\n1\r\n2\r\n3\r\n";
    fs::resize_file(at("huge.ASC"), (std::uintmax_t{8} << 20) + 1);
    fs::create_symlink("/dev/zero", at("zero.ASC"));

    const std::string refused = "Error 75: camino de acceso incorrecto";
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {at("pipe.ASC"), refused},
        {"/dev/zero", refused},
        {at("zero.ASC"), refused},  // a link to a device
        {at("folder.ASC"), refused},
        {at("huge.ASC"), "Error  7: Fichero demasiado grande: un fichero de datos no pasa de 8 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MainWindow w;
        for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = 9;
        w.ws.Datos_Info(0) = "old";
        w.ws.Lon1_Aux = 123;
        w.lumo.choose_menu("Menu_Dibujar");
        const auto canvas_items = w.canvas().items().size();
        const auto axis = test::text_strings(w.lumo.surface());
        const std::string name = c.path.substr(c.path.find_last_of('/') + 1);
        w.prompter().expect_file(c.path).expect_message(kError, c.message + "\nFichero: " + name);
        w.lumo.choose_menu("Menu_Fichero_Cargar");
        w.prompter().verify();
        EXPECT_EQ(w.ws.Num_Puntos, 500);
        EXPECT_EQ(w.ws.Espectro(1), 9);
        EXPECT_EQ(w.ws.Espectro(500), 9);
        EXPECT_EQ(w.ws.Datos_Info(0), "old");
        EXPECT_EQ(w.ws.Lon1_Aux, 123);
        EXPECT_EQ(w.ws.Lon1, 0);
        EXPECT_EQ(w.ws.Lon2, 500);
        EXPECT_EQ(w.canvas().items().size(), canvas_items);
        EXPECT_EQ(test::text_strings(w.lumo.surface()), axis);
        EXPECT_EQ(w.lumo.caption, "Adquisición de espectros");
        EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
    }
}

TEST_F(CargarSpecialFiles, ALinkToASpectrumFileLoadsIt) {
    fs::create_symlink(test::data("asc_500_110s.ASC"), at("link.ASC"));
    MainWindow w;
    w.prompter().expect_file(at("link.ASC"));
    w.lumo.choose_menu("Menu_Fichero_Cargar");
    w.prompter().verify();
    EXPECT_EQ(w.ws.Datos_Info(9), "110 s");
    EXPECT_EQ(w.ws.Lon1, 300);
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros: espectro salvado en" + at("link.ASC"));
}

}  // namespace
}  // namespace lumo
