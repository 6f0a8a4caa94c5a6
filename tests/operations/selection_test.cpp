/*
 * Tests the selection logic on a Workspace. Indice_Punto maps a wavelength to a zero-based point
 * index on the spectrum's own range. A zoom takes start_zoom_selection, a left then a right
 * press_limit, and zoom_in, in that order. reset_zoom and end_zoom go back to the range saved in
 * Lon1_Guardada/Lon2_Guardada. In Modo_Seleccion 1, press_limit marks absorption limits. In modes
 * 3 and 4, set by request_partial_limit, it fixes a point index and asks for a dialog. mark_x
 * places marks on the axis in force, and point_count takes the whole part of Num_Puntos.
 */
#include "operations/selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>

#include "support/display.h"
#include "support/errors.h"

namespace lumo {
namespace {

using test::dots;
using test::error_of;

// 500 points over 400..800 nm, point i holding i.
std::unique_ptr<Workspace> spectrum_400_800() {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 500;
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    // Mode 1 is the idle mode, in which press_limit marks absorption limits and
    // drop_pending_partial returns.
    ws->Modo_Seleccion = 1;
    for (int i = 1; i <= 500; ++i) ws->Espectro(i) = static_cast<float>(i);
    return ws;
}

// What the selection and the spectrum on screen hold.
auto state(const Workspace& ws) {
    // Comparing these tuples with == checks every field, including the whole Espectro table, so an
    // equal result means nothing changed.
    return std::tuple{ws.Modo_Seleccion,
                      ws.Lon_Izq,
                      ws.Lon_Der,
                      ws.Lon_Sel_Izq,
                      ws.Lon_Sel_Der,
                      ws.Izquierda_Marcada,
                      ws.Derecha_Marcada,
                      ws.Punto_Izq,
                      ws.Punto_Der,
                      ws.Lon1,
                      ws.Lon2,
                      ws.Espectro};
}

// Marks both zoom limits as the buttons do and draws nothing.
void zoom(Workspace& ws, double left, double right) {
    start_zoom_selection(ws);
    press_limit(ws, Side::Left, left);
    const Press p = press_limit(ws, Side::Right, right);
    // Only the right press of a zoom selection hands back AfterPress::Zoom. zoom_in then applies
    // it and returns true.
    ASSERT_EQ(p.then, AfterPress::Zoom);
    ASSERT_TRUE(zoom_in(ws));
}

TEST(IndicePunto, GivesOneLessThanThePointAtTheWavelength) {
    const auto ws = spectrum_400_800();
    const struct {
        double wavelength;
        double index;
    } cases[] = {
        {450, 62},    {550, 187}, {400, 0},  {400.8, 1},
        {390, -13},   {900, 625}, {408, 10},  // 408 nm is point 11
        {799.2, 499},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wavelength);
        EXPECT_EQ(Indice_Punto(*ws, c.wavelength), c.index);
    }
}

TEST(IndicePunto, UsesTheSpectrumsOwnRangeWhileZoomed) {
    auto ws = spectrum_400_800();
    zoom(*ws, 450, 550);
    ASSERT_EQ(ws->Lon1, 450);
    // On the zoomed axis 500 nm is the middle, but it names point 126 of the spectrum.
    EXPECT_EQ(Indice_Punto(*ws, 500), 125);
}

TEST(IndicePunto, AnEmptyRangeGivesNoIndexAndAnEndlessOneAnOverflow) {
    auto ws = spectrum_400_800();
    ws->Lon2 = 400;
    // When Lon1 equals Lon2 there is no scale to divide by, so no index is given.
    EXPECT_EQ(Indice_Punto(*ws, 450), std::nullopt);
    ws->Lon1 = 0;
    ws->Lon2 = 1e-300;
    // A span of 1e-300 makes the index overflow, which raises error 6 rather than returning a
    // value.
    EXPECT_EQ(error_of([&] { Indice_Punto(*ws, 1e300); }), 6);
}

TEST(Zoom, The450To550WindowOfA400To800Spectrum) {
    auto ws = spectrum_400_800();
    zoom(*ws, 450, 550);
    EXPECT_EQ(ws->Punto_Izq, 62);
    EXPECT_EQ(ws->Punto_Der, 187);
    // Puntos_Ampliados is Punto_Der − Punto_Izq = 187 − 62.
    EXPECT_EQ(ws->Puntos_Ampliados, 125);
    EXPECT_EQ(ws->Lon2, 550);
    EXPECT_EQ(ws->Lon1_Aux, 400);
    EXPECT_EQ(ws->Modo_Seleccion, 2);
    EXPECT_EQ(ws->Lon1_Guardada, 400);
    EXPECT_EQ(ws->Lon2_Guardada, 800);
    EXPECT_EQ(spectrum_range(*ws).lon2, 800);

    Surface canvas;
    draw_zoom(canvas, *ws);
    const auto d = dots(canvas);
    // The dots run from Punto_Izq up to Punto_Der − 1, 4 apart, with point 63 at x = 0. Each dot's
    // y is its value times 50.
    ASSERT_EQ(d.size(), 125u);  // points 62 to 186
    EXPECT_EQ(d[0].x, -4);      // point 62, just left of the canvas
    EXPECT_EQ(d[0].y, 62 * 50);
    EXPECT_EQ(d[1].x, 0);  // point 63
    EXPECT_EQ(d[124].y, 186 * 50);
}

TEST(Zoom, DrawsOnlyPointsThatExist) {
    const struct {
        double left, right;
        std::size_t dots;
        double first_y;
    } cases[] = {
        {390, 450, 61, 1 * 50},     // Punto_Izq -13: points 1..61
        {700, 900, 126, 375 * 50},  // Punto_Der 625: points 375..500
        {550, 450, 0, 0},           // reversed: nothing
        {450, 450.2, 0, 0},         // both limits on one index: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        auto ws = spectrum_400_800();
        zoom(*ws, c.left, c.right);
        Surface canvas;
        draw_zoom(canvas, *ws);
        const auto d = dots(canvas);
        ASSERT_EQ(d.size(), c.dots);
        if (!d.empty()) {
            EXPECT_EQ(d[0].y, c.first_y);
        }
    }
}

TEST(Zoom, RestablecerReturnsToTheSpectrumsRange) {
    // Before any zoom: the range stays (the saved range is still empty).
    auto ws = spectrum_400_800();
    ws->Modo_Seleccion = 3;
    // The saved range is still empty, so Lon1/Lon2 stay and only the mode returns to 1.
    reset_zoom(*ws);
    EXPECT_EQ(ws->Lon1, 400);
    EXPECT_EQ(ws->Lon2, 800);
    EXPECT_EQ(ws->Modo_Seleccion, 1);

    // A zoom into a zoom: the saved range stays the spectrum's own.
    zoom(*ws, 450, 550);
    zoom(*ws, 470, 480);
    // The second zoom still indexes on 400..800: 470 nm gives 70 × 1.25 = 87.5, which floors to
    // 87.
    EXPECT_EQ(ws->Punto_Izq, 87);  // on the spectrum's range, not on 450..550
    EXPECT_EQ(ws->Lon1, 470);
    reset_zoom(*ws);
    EXPECT_EQ(ws->Lon1, 400);
    EXPECT_EQ(ws->Lon2, 800);
    EXPECT_FALSE(ws->zoom_in_force);
}

TEST(Zoom, TheSavedRangeIsTheOneInForceWhenTheZoomIsDrawn) {
    // "Ampliar" chosen, then another range set before the limits are marked.
    auto ws = spectrum_400_800();
    start_zoom_selection(*ws);
    ws->Lon1 = 300;
    ws->Lon2 = 700;
    press_limit(*ws, Side::Left, 350);
    press_limit(*ws, Side::Right, 450);
    // The range is saved when zoom_in runs, not at start_zoom_selection, so the 300..700 set in
    // between is what reset_zoom restores.
    ASSERT_TRUE(zoom_in(*ws));
    reset_zoom(*ws);
    EXPECT_EQ(ws->Lon1, 300);
    EXPECT_EQ(ws->Lon2, 700);
}

TEST(Zoom, EndZoomRestoresTheRangeAndLeavesTheZoomMode) {
    auto ws = spectrum_400_800();
    // end_zoom returns false and does nothing when no zoom is in force.
    EXPECT_FALSE(end_zoom(*ws));
    zoom(*ws, 450, 550);
    EXPECT_TRUE(end_zoom(*ws));
    EXPECT_EQ(ws->Lon1, 400);
    EXPECT_EQ(ws->Lon2, 800);
    EXPECT_EQ(ws->Modo_Seleccion, 1);
    EXPECT_FALSE(end_zoom(*ws));
}

TEST(Zoom, AnEmptyRangeIsNotZoomed) {
    auto ws = spectrum_400_800();
    ws->Lon2 = 400;
    start_zoom_selection(*ws);
    press_limit(*ws, Side::Left, 450);
    press_limit(*ws, Side::Right, 550);
    // An empty range gives no point indices, so zoom_in refuses and leaves Lon1 and zoom_in_force
    // as they were.
    EXPECT_FALSE(zoom_in(*ws));
    EXPECT_EQ(ws->Lon1, 400);
    EXPECT_FALSE(ws->zoom_in_force);
}

TEST(LimitButtons, ModeOneMarksTheAbsorptionLimits) {
    auto ws = spectrum_400_800();
    Press p = press_limit(*ws, Side::Left, 450);
    EXPECT_TRUE(p.draw_mark);
    EXPECT_FALSE(p.hide_left || p.hide_right);
    // A second left press replaces the first, and its mark stays visible.
    p = press_limit(*ws, Side::Left, 460);  // marked again: the second one counts
    EXPECT_EQ(ws->Lon_Izq, 460);
    EXPECT_FALSE(p.hide_left);
    p = press_limit(*ws, Side::Right, 632.8);
    // The right press completes the pair. Both marks are hidden, both marked flags become -1, and
    // the end is stored as the float 632.8f.
    EXPECT_TRUE(p.hide_left && p.hide_right);
    EXPECT_EQ(p.then, AfterPress::Nothing);
    EXPECT_EQ(ws->Lon_Der, 632.8f);
    EXPECT_EQ(ws->Izquierda_Marcada, -1);
    EXPECT_EQ(ws->Derecha_Marcada, -1);
}

TEST(LimitButtons, PartialModesFixThePointIndexAndOpenTheirDialog) {
    const struct {
        double mode;
        Side side;
        AfterPress then;
    } cases[] = {
        {3, Side::Right, AfterPress::ZeroDialog},
        {3, Side::Left, AfterPress::ZeroDialog},
        {4, Side::Right, AfterPress::FactorDialog},
        {4, Side::Left, AfterPress::FactorDialog},
    };
    for (const auto& c : cases) {
        auto ws = spectrum_400_800();
        request_partial_limit(*ws, c.side, c.mode);
        // 496 nm gives index 96 × 1.25 = 120. Only the pressed side is marked (flag 1) and hidden,
        // and mode 3 opens the zero dialog while mode 4 opens the factor dialog.
        const Press p = press_limit(*ws, c.side, 496);
        EXPECT_EQ(p.then, c.then);
        EXPECT_TRUE(p.draw_mark);
        if (c.side == Side::Right) {
            EXPECT_TRUE(p.hide_right && !p.hide_left);
            EXPECT_EQ(ws->Punto_Der, 120);
            EXPECT_EQ(ws->Lon_Der, 496);
            EXPECT_EQ(ws->Lon_Sel_Der, 496);
            EXPECT_EQ(ws->Derecha_Marcada, 1);
        } else {
            EXPECT_TRUE(p.hide_left && !p.hide_right);
            EXPECT_EQ(ws->Punto_Izq, 120);
            EXPECT_EQ(ws->Lon_Izq, 496);
            EXPECT_EQ(ws->Izquierda_Marcada, 1);
        }
    }
}

TEST(LimitButtons, WhatCannotBeStoredChangesNothing) {
    // A partial limit on an empty range.
    auto ws = spectrum_400_800();
    ws->Lon2 = 400;
    request_partial_limit(*ws, Side::Right, 3);
    const auto before = state(*ws);
    // A partial limit needs a point index, which an empty range cannot give, so the press reports
    // EmptyRange and changes nothing.
    EXPECT_EQ(press_limit(*ws, Side::Right, 450).then, AfterPress::EmptyRange);
    EXPECT_TRUE(state(*ws) == before);

    // A right limit beyond a float, in the idle and in a partial mode.
    for (double mode : {1.0, 3.0}) {
        auto w = spectrum_400_800();
        w->Modo_Seleccion = mode;
        const auto kept = state(*w);
        // 1e300 cannot be held as the float Lon_Der. Error 6 is raised before any field changes,
        // whatever the mode.
        EXPECT_EQ(error_of([&] { press_limit(*w, Side::Right, 1e300); }), 6);
        EXPECT_TRUE(state(*w) == kept);
    }
}

TEST(LimitButtons, DroppingAPendingPartialOperation) {
    auto ws = spectrum_400_800();
    request_partial_limit(*ws, Side::Right, 4);
    press_limit(*ws, Side::Right, 496);
    ws->Izquierda_Marcada = -1;  // an absorption limit stays
    // Dropping the pending partial operation returns to mode 1 and clears a partial mark (1) to 0,
    // but it keeps an absorption mark (-1).
    drop_pending_partial(*ws);
    EXPECT_EQ(ws->Modo_Seleccion, 1);
    EXPECT_EQ(ws->Derecha_Marcada, 0);
    EXPECT_EQ(ws->Izquierda_Marcada, -1);

    ws->Modo_Seleccion = 2;  // a zoom is not a pending partial operation
    drop_pending_partial(*ws);
    EXPECT_EQ(ws->Modo_Seleccion, 2);
}

TEST(Marks, LieOnTheAxisInForce) {
    auto ws = spectrum_400_800();
    // Marks scale (λ − Lon1) by 500 / (Lon2 − Lon1), so 500 nm on 400..800 lies at 125.
    EXPECT_EQ(mark_x(*ws, 500), 125);
    EXPECT_EQ(mark_x(*ws, 300), std::nullopt);  // off the canvas
    zoom(*ws, 450, 550);
    // Unlike Indice_Punto, marks follow the zoomed axis: 50 × 500 / 100 = 250.
    EXPECT_EQ(mark_x(*ws, 500), 250);
    ws->Lon2 = ws->Lon1;
    // With no span to scale by, no mark position is given.
    EXPECT_EQ(mark_x(*ws, 450), std::nullopt);
}

TEST(PointCount, IsTheWholePartAndFitsTheTables) {
    Workspace ws;
    ws.Num_Puntos = 0;
    EXPECT_EQ(point_count(ws), 0);
    ws.Num_Puntos = 12.7;
    // The fractional part of Num_Puntos is dropped: 12.7 gives 12 points.
    EXPECT_EQ(point_count(ws), 12);
    ws.Num_Puntos = 5001;
    // 5001 exceeds the tables, which raises error 9.
    EXPECT_EQ(error_of([&] { point_count(ws); }), 9);
}

}  // namespace
}  // namespace lumo
