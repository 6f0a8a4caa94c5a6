// The pressure plot Pres, opened as the user opens it from the main window: what its canvas
// and its window show for the table at that moment.
#include "ui/Pres.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/color.h"
#include "support/display.h"
#include "support/main_window.h"

namespace lumo {
namespace {

using test::dots;
using test::MainWindow;

// What open_plot captures from the canvas and the window while the plot is shown.
struct Drawn {
    std::vector<DotItem> dots;
    std::vector<LineItem> lines;
    std::vector<TextItem> numbers;
    // The draw width left on the canvas once plotting is done.
    int width_after = 0;
    Color background;
};

// "Cálculo" > "Ver grafica presión", looked at, then "Cerrar".
Drawn open_plot(MainWindow& w) {
    Drawn d;
    w.prompter().expect_form("Pres", [&d](Form& f) {
        // A reference dynamic_cast throws std::bad_cast if the form is not a Pres.
        auto& p = dynamic_cast<Pres&>(f);
        d.dots = dots(p.Graf_Pres());
        d.lines = test::lines(p.Graf_Pres());
        d.numbers = test::texts(p.surface());
        d.width_after = p.Graf_Pres().draw_width();
        d.background = p.Graf_Pres().background();
        EXPECT_EQ(p.caption, "Presión en la celda (presión de membrana)");
        // Command2 closes the window.
        EXPECT_TRUE(p.click("Command2"));
    });
    EXPECT_TRUE(w.lumo.choose_menu("Ver_presion"));
    return d;
}

TEST(PresPlot, EachSlotInUseIsAThickDotOnTheFixedScales) {
    struct Case {
        const char* what;
        std::optional<double> bar;
        float kbar;
        double x, y;
    };
    // Scales: x = bar·100/150 and y = kbar·100/250. So 75 bar and 125 kbar give (50, 50), and 300
    // bar and −25 kbar give (200, −10).
    const Case cases[] = {
        {"75 bar, 125 kbar: the centre", 75, 125, 50, 50},
        {"full scale", 150, 250, 100, 100},
        {"beyond the scales, out of sight", 300, -25, 200, -10},
        {"an empty membrane reading counts as 0", std::nullopt, 50, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        w.ws.Pres_Membrana(1) = c.bar;
        w.ws.Presion_Medida(1) = c.kbar;
        w.ws.Num_Medida = 2;
        const Drawn d = open_plot(w);
        // With Num_Medida = 2, two slots are drawn.
        ASSERT_EQ(d.dots.size(), 2u);  // slot 1 and the empty next slot at the origin
        EXPECT_DOUBLE_EQ(d.dots[0].x, c.x);
        EXPECT_DOUBLE_EQ(d.dots[0].y, c.y);
        // Dots are drawn 4 wide in palette colour 0.
        EXPECT_EQ(d.dots[0].width, 4);
        EXPECT_EQ(d.dots[0].color, palette(0));
        EXPECT_DOUBLE_EQ(d.dots[1].x, 0);
        EXPECT_DOUBLE_EQ(d.dots[1].y, 0);
        // The width is set back to 1 after the dots.
        EXPECT_EQ(d.width_after, 1);
    }
}

TEST(PresPlot, AnEmptyTableIsOneDotAtTheOriginAndAFullOneItsHundredDots) {
    MainWindow w;
    Drawn d = open_plot(w);
    ASSERT_EQ(d.dots.size(), 1u);
    EXPECT_DOUBLE_EQ(d.dots[0].x, 0);
    EXPECT_DOUBLE_EQ(d.dots[0].y, 0);

    for (int i = 1; i <= 100; ++i) {
        // Slot i holds 1.5·i bar and 2.5·i kbar, so slot 100 is full scale at (100, 100).
        w.ws.Pres_Membrana(i) = 1.5 * i;
        w.ws.Presion_Medida(i) = 2.5f * static_cast<float>(i);
    }
    // With Num_Medida = 101, only 100 dots are drawn.
    w.ws.Num_Medida = 101;
    d = open_plot(w);  // no message: the script expects none
    ASSERT_EQ(d.dots.size(), 100u);
    EXPECT_DOUBLE_EQ(d.dots[99].x, 100);
    EXPECT_DOUBLE_EQ(d.dots[99].y, 100);
}

TEST(PresPlot, WhiteCanvasTicksBelowAndLeftAndNumbersAroundIt) {
    MainWindow w;
    const Drawn d = open_plot(w);
    // Palette colour 15 fills the canvas.
    EXPECT_EQ(d.background, palette(15));
    ASSERT_EQ(d.lines.size(), 33u);  // 25 short and 4 long on x, 4 on y
    // Short x ticks reach y = 2 and start at x = 4. Long x ticks, from lines[25], reach y = 4 and
    // start at 20. y ticks, from lines[29], start at y = 20 and reach x = 3.
    EXPECT_DOUBLE_EQ(d.lines[0].x1, 4);
    EXPECT_DOUBLE_EQ(d.lines[0].y2, 2);
    EXPECT_DOUBLE_EQ(d.lines[25].x1, 20);
    EXPECT_DOUBLE_EQ(d.lines[25].y2, 4);
    EXPECT_DOUBLE_EQ(d.lines[29].y1, 20);
    EXPECT_DOUBLE_EQ(d.lines[29].x2, 3);
    for (const LineItem& l : d.lines) EXPECT_EQ(l.color, palette(0));

    // Canvas 2160, 120, 5055 x 5295 twips.
    const std::vector<std::string> expected = {" 0",   " 30",  " 60",  " 90",  " 120", " 150",
                                               " 250", " 200", " 150", " 100", " 50",  " 0"};
    ASSERT_EQ(d.numbers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(d.numbers[i].text, expected[i]);
    // The six x numbers, 0 to 150 bar in steps of 30, are centred on the canvas width from its
    // left edge to its right edge, 100 twips below its bottom.
    EXPECT_DOUBLE_EQ(d.numbers[0].x, 2160);
    EXPECT_DOUBLE_EQ(d.numbers[5].x, 2160 + 5055);
    EXPECT_DOUBLE_EQ(d.numbers[0].y, 120 + 5295 + 100);
    EXPECT_EQ(d.numbers[0].halign, HAlign::Center);
    // The six y numbers, 250 down to 0 kbar, sit 400 twips left of the canvas, top-left aligned.
    // They run from 100 twips above the top to 100 twips above the bottom.
    EXPECT_DOUBLE_EQ(d.numbers[6].x, 2160 - 400);
    EXPECT_DOUBLE_EQ(d.numbers[6].y, 120 - 100);
    EXPECT_DOUBLE_EQ(d.numbers[11].y, 120 + 5295 - 100);
    EXPECT_EQ(d.numbers[6].halign, HAlign::Left);
    EXPECT_EQ(d.numbers[6].valign, VAlign::Top);
}

}  // namespace
}  // namespace lumo
