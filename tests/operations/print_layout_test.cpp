/*
 * Tests the print layout. espectro_is_trace_ratio checks whether Espectro still equals
 * scan_ratio(Traza1, Traza2) at every point, and draw_print_canvas uses that to draw either both
 * traces or Espectro alone as dots. The dots go on a 500 × 500 scale with y upward, plus 16 tick
 * lines. print_window_x_numbers and Dibujar_Ejes_Imprimir give the axis numbers for a print
 * window, taking the saved range while a zoom is in force. plotter_page gives the frame and ticks
 * of a separate plotter page.
 */
#include "operations/print_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/scan_ratio.h"
#include "support/display.h"

namespace lumo {
namespace {

using test::dots;
using test::lines;
using test::text_strings;

class PrintLayout : public testing::Test {
  protected:
    std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
    Workspace& ws = *ws_;

    // What a double scan of n points leaves: the two inputs and their quotient.
    void double_scan(int n) {
        ws.Num_Puntos = n;
        ws.Lon1 = 400;
        ws.Lon2 = 800;
        for (int i = 1; i <= n; ++i) {
            ws.Traza1(i) = static_cast<float>(2 + (i % 7) * 0.3);
            ws.Traza2(i) = i % 50 == 0 ? 0.0f : 4.0f;  // a few references of 0 store 0
            // Espectro is filled through scan_ratio itself, so the equality check holds exactly
            // after double_scan.
            ws.Espectro(i) = scan_ratio(ws.Traza1(i), ws.Traza2(i));
        }
    }
};

TEST_F(PrintLayout, TheSpectrumIsTheTraceRatioOnlyUntilItChanges) {
    double_scan(500);
    EXPECT_TRUE(espectro_is_trace_ratio(ws));
    ws.Espectro(250) += 0.25f;  // any operation on the spectrum
    EXPECT_FALSE(espectro_is_trace_ratio(ws));
    double_scan(500);
    // Points 501..1000 have no trace quotient behind them, so the spectrum no longer counts as a
    // trace ratio.
    ws.Num_Puntos = 1000;  // points beyond the scan are not its quotient
    ws.Espectro(1000) = 1;
    EXPECT_FALSE(espectro_is_trace_ratio(ws));
}

TEST_F(PrintLayout, ADoubleScanPrintsItsTwoTracesOnTheMainPlotsScale) {
    double_scan(500);
    Surface canvas;
    draw_print_canvas(canvas, ws);
    const auto d = dots(canvas);
    // One dot is drawn per trace at each point, interleaved: Traza1 then Traza2.
    ASSERT_EQ(d.size(), 1000u);
    EXPECT_DOUBLE_EQ(d[0].x, 0);
    // Values are scaled by 50, so Traza2 = 4 sits at y = 200. With 500 points, x advances 1 per
    // point.
    EXPECT_DOUBLE_EQ(d[0].y, 50 * static_cast<double>(ws.Traza1(1)));
    EXPECT_DOUBLE_EQ(d[1].y, 200);  // Traza2 = 4
    EXPECT_DOUBLE_EQ(d[999].x, 499);
    // The 16 lines are four ticks on each of the four edges, with no frame.
    EXPECT_EQ(lines(canvas).size(), 16u);
}

TEST_F(PrintLayout, AnyNumberOfPointsFillsTheWidth) {
    double_scan(1000);
    Surface canvas;
    draw_print_canvas(canvas, ws);
    const auto d = dots(canvas);
    ASSERT_EQ(d.size(), 2000u);
    // With 1000 points the x step is 500 / 1000 = 0.5, so point 1000 sits at 999 × 0.5 = 499.5.
    EXPECT_DOUBLE_EQ(d.back().x, 499.5);
    // Another spectrum: Espectro alone, one dot a point.
    ws.Espectro(3) = 9;
    Surface other;
    draw_print_canvas(other, ws);
    const auto e = dots(other);
    ASSERT_EQ(e.size(), 1000u);
    // Point 3 sits at x = 2 × 0.5 = 1, and its value 9 at y = 9 × 50 = 450.
    EXPECT_DOUBLE_EQ(e[2].y, 450);
    EXPECT_DOUBLE_EQ(e[2].x, 1);
}

TEST_F(PrintLayout, TheTickMarksOfTheFourEdges) {
    ws.Num_Puntos = 500;
    Surface canvas;
    draw_print_canvas(canvas, ws);
    std::vector<std::vector<double>> got;
    for (const auto& l : lines(canvas)) got.push_back({l.x1, l.y1, l.x2, l.y2});
    ASSERT_EQ(got.size(), 16u);
    // Ticks fall at 100, 200, 300 and 400. They are 7 long on the top and bottom edges and 5 long
    // on the left and right edges, each pointing inward.
    EXPECT_EQ(got[0], (std::vector<double>{100, 0, 100, 7}));
    EXPECT_EQ(got[1], (std::vector<double>{100, 500, 100, 493}));
    EXPECT_EQ(got[8], (std::vector<double>{0, 100, 5, 100}));
    EXPECT_EQ(got[15], (std::vector<double>{500, 400, 495, 400}));
    EXPECT_EQ(canvas.scale_top(), 500);
    // A top of 500 and a height of -500 make y grow upward from the bottom edge.
    EXPECT_EQ(canvas.scale_height(), -500);
}

TEST_F(PrintLayout, AxisNumbersOfThePrintWindow) {
    struct Case {
        double lon1, lon2;
        std::vector<std::string> x;
    };
    const Case cases[] = {
        // Cut to five characters these would read " 400." four times: one decimal for all.
        {400, 401, {" 400.0", " 400.2", " 400.4", " 400.6", " 400.8", " 401.0"}},
        {10000, 20000, {" 10000", " 12000", " 14000", " 16000", " 18000", " 20000"}},
        {400, 800, {" 400", " 480", " 560", " 640", " 720", " 800"}},
        // Steps of 13.44 nm: whole numbers would read 13 and 14 apart, one decimal reads even.
        {632.8, 700, {" 632.8", " 646.2", " 659.7", " 673.1", " 686.6", " 700.0"}},
    };
    // The axis texts are placed from this rectangle: the x numbers run to its right end 100 below
    // the bottom, and the y numbers sit at 1030, 50 left of it.
    const Place c{1080, 480, 8295, 5775};
    for (const auto& k : cases) {
        ws.Lon1 = k.lon1;
        ws.Lon2 = k.lon2;
        EXPECT_EQ(print_window_x_numbers(ws), k.x) << k.lon1;
        Surface window;
        Dibujar_Ejes_Imprimir(window, c, Font{}, rgb(0, 0, 0), ws);
        std::vector<std::string> all = k.x;
        for (const char* y : {" 100", " 80", " 60", " 40", " 20", " 0"}) all.push_back(y);
        // The six x numbers come first, then the y numbers from 100 down to 0.
        EXPECT_EQ(text_strings(window), all);
        const auto t = test::texts(window);
        EXPECT_DOUBLE_EQ(t[5].x, 1080 + 8295);
        EXPECT_DOUBLE_EQ(t[5].y, 480 + 5775 + 100);
        EXPECT_DOUBLE_EQ(t[6].x, 1030);
        // The last y number, 0, sits level with the bottom edge 480 + 5775.
        EXPECT_DOUBLE_EQ(t[11].y, 480 + 5775);
    }
    // While a zoom is in force the print shows the spectrum's own range.
    ws.Lon1 = 450;
    ws.Lon2 = 550;
    ws.Lon1_Guardada = 400;
    ws.Lon2_Guardada = 800;
    ws.zoom_in_force = true;
    // During a zoom the numbers follow Lon1_Guardada..Lon2_Guardada, so the print spans 400..800
    // rather than 450..550.
    EXPECT_EQ(print_window_x_numbers(ws).front(), " 400");
    EXPECT_EQ(print_window_x_numbers(ws).back(), " 800");
}

TEST(PlotterPage, TheFrameAndSixteenTicks) {
    // The page's y axis also points upward, since its top is 500 and its height -500.
    const LinePage page = plotter_page();
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 500);
    EXPECT_EQ(page.width, 500);
    EXPECT_EQ(page.height, -500);
    // The page has 20 lines: a four-line frame from 50 to 500 on both axes, then 16 ticks.
    ASSERT_EQ(page.lines.size(), 20u);
    std::vector<std::vector<double>> got;
    for (const auto& l : page.lines) got.push_back({l.x1, l.y1, l.x2, l.y2});
    const std::vector<std::vector<double>> frame = {
        {50, 50, 500, 50}, {500, 50, 500, 500}, {500, 500, 50, 500}, {50, 500, 50, 50}};
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), got.begin()));
    for (int i = 1; i <= 4; ++i) {
        // Ticks fall every 90 from the frame edge at 50: 140, 230, 320 and 410.
        const double p = 90.0 * i + 50;
        const auto has = [&](std::vector<double> l) {
            return std::find(got.begin(), got.end(), l) != got.end();
        };
        EXPECT_TRUE(has({p, 50, p, 57})) << p;
        EXPECT_TRUE(has({p, 500, p, 493})) << p;
        EXPECT_TRUE(has({50, p, 55, p})) << p;
        EXPECT_TRUE(has({500, p, 495, p})) << p;
    }
}

}  // namespace
}  // namespace lumo
