/*
 * Tests for marking an accumulation run on the sample window: how the typed count is read and
 * limited, how a run starts and ends press by press, how a marked point's read-out texts become
 * numbers, which table each press fills, and where the tick for a marked point stands. Each test
 * builds its own Workspace, sets only the fields it needs, and calls the accumulation functions in
 * the order a run uses them.
 */
#include "sample/accumulation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/errors.h"

namespace lumo {
namespace {

using test::error_of;

TEST(RequestedCount, IsRoundedHalfToEvenAndHeldToTheTables) {
    struct Case {
        const char* text;
        std::optional<std::int16_t> count;
    };
    const Case cases[] = {
        {"4", 4},       {"2.5", 2},          {"3.5", 4},    {"", 0},
        {"abc", 0},     {" 12 máximos", 12}, {"-3", -3},    {"100", 100},
        {"100.5", 100}, {"100.6", {}},       {"101", {}},   {"40000", {}},
        {"-40000", {}}, {"1e400", {}},       {"32767", {}},
    };
    // 2.5 gives 2 and 3.5 gives 4, so halves go to the even neighbour. 100.5 rounds to 100 and is
    // kept, while 100.6 rounds to 101 and is refused. 32767 fits an int16 but is still refused,
    // and -3 is accepted. Empty or non-numeric text gives 0 rather than no value.
    for (const auto& c : cases) EXPECT_EQ(requested_count(c.text), c.count) << c.text;
}

TEST(AccumulationRun, StartsAtEntryOneWithItsModeAndEnd) {
    Workspace ws;
    ws.Indice_Acumula = 7;
    start_run(ws, kModoMaximos, true);
    EXPECT_EQ(ws.Modo_Acumula, 1);
    EXPECT_EQ(ws.Grosor_Pedido, 1);
    EXPECT_EQ(ws.Indice_Acumula, 1);
    start_run(ws, kModoPicos, false);
    EXPECT_EQ(ws.Modo_Acumula, 2);
    EXPECT_EQ(ws.Grosor_Pedido, 0);
}

TEST(AccumulationRun, EndsAtThePressThatReachesTheCount) {
    // count: presses until the run is complete
    for (const auto& [count, presses] : {std::pair{3, 3}, {1, 1}, {0, 1}, {-5, 1}, {100, 100}}) {
        Workspace ws;
        ws.Num_Max_Pedidos = static_cast<std::int16_t>(count);
        start_run(ws, kModoMaximos, false);
        int done = 1;
        while (!advance_run(ws)) ++done;
        EXPECT_EQ(done, presses) << count;
        // The entry index ends one past the last press, for example 4 after a count of 3.
        EXPECT_EQ(ws.Indice_Acumula, presses + 1) << count;
    }
}

TEST(MarkedPoint, IsReadFromTheReadOutTexts) {
    const MarkedPoint p = read_marked_point(" 694.2", " 5.1");
    EXPECT_EQ(p.lon, 694.2);
    EXPECT_EQ(p.intensity, 5.1);
    EXPECT_EQ(p.lon_stored, 694.2f);
    EXPECT_EQ(p.intensity_stored, 5.1f);
    // Text after the number is ignored and an empty text reads as 0.
    const MarkedPoint typed = read_marked_point("600 nm", "");
    EXPECT_EQ(typed.lon, 600);
    EXPECT_EQ(typed.intensity, 0);
}

TEST(MarkedPoint, AValueBeyondTheTablesFloatsIsAnOverflow) {
    // 1e39 fits a double but not a 32-bit float, whose largest value is about 3.4e38. 1e999 fits
    // neither, and each case raises error 6.
    EXPECT_EQ(error_of([] { read_marked_point("1e39", "5"); }), 6);
    EXPECT_EQ(error_of([] { read_marked_point("600", "-1e39"); }), 6);
    EXPECT_EQ(error_of([] { read_marked_point("1e999", "5"); }), 6);
}

TEST(StoreEntry, FillsTheTablesOfTheRunsMode) {
    Workspace ws;
    ws.Sigue_Lon(2) = 1;
    start_run(ws, kModoMaximos, false);
    // Setting the index to 2 makes the press store into the second entry.
    ws.Indice_Acumula = 2;
    store_entry(ws, read_marked_point("620", "3"), 77);
    EXPECT_EQ(ws.Lon_Maximos(2), 620);
    EXPECT_EQ(ws.Sigue_Lon(2), 1);  // the other mode's table is left alone
    EXPECT_EQ(ws.Sigue_Magnitud(2), 0);

    start_run(ws, kModoPicos, false);
    store_entry(ws, read_marked_point("694.2", "5.1"), 300);
    EXPECT_EQ(ws.Sigue_Lon(1), 694.2f);
    EXPECT_EQ(ws.Sigue_Int(1), 5.1f);
    EXPECT_EQ(ws.Sigue_Magnitud(1), 300);
    // The maxima table keeps 0 at entry 1 because this press only filled the tracking tables.
    EXPECT_EQ(ws.Lon_Maximos(1), 0);
}

TEST(StoreEntry, AnEntryOutsideTheTablesStoresNothing) {
    for (int k : {0, 101}) {
        Workspace ws;
        ws.Modo_Acumula = kModoMaximos;
        ws.Indice_Acumula = static_cast<std::int16_t>(k);
        // Entries 0 and 101 lie outside the tables' 1 to 100, so the call raises error 9 and the
        // table stays all default.
        EXPECT_EQ(error_of([&] { store_entry(ws, read_marked_point("600", "5"), 0); }), 9) << k;
        EXPECT_EQ(ws.Lon_Maximos, EntryArray{}) << k;
    }
}

TEST(PressCaption, HasTheNumberWithItsLeadingBlank) {
    EXPECT_EQ(press_caption(1), "Máximo  1");
    EXPECT_EQ(press_caption(100), "Máximo  100");
}

TEST(MarkTick, StandsTwentyUnitsOnTheMarkedPoint) {
    Workspace ws;
    ws.Lon1 = 400;
    ws.Lon2 = 800;
    const auto t = mark_tick(ws, read_marked_point(" 600", " 5"));
    ASSERT_TRUE(t);
    // The expected x values fit the range spread over 500 units: (600 − 400) / (800 − 400) · 500 =
    // 250.
    EXPECT_EQ(t->x, 250);
    EXPECT_EQ(t->y1, 250);
    EXPECT_EQ(t->y2, 270);
    // A descending range maps the other way; a point outside the range lies off the canvas.
    ws.Lon1 = 800;
    ws.Lon2 = 400;
    // With the range reversed, (700 − 800) / (400 − 800) · 500 = 125, and 900 gives (900 − 800) /
    // (400 − 800) · 500 = −125.
    EXPECT_EQ(mark_tick(ws, read_marked_point("700", "0"))->x, 125);
    EXPECT_EQ(mark_tick(ws, read_marked_point("900", "-1"))->x, -125);
}

TEST(MarkTick, NothingWhereTheRangeHasNoWidthOrTheTickIsNotFinite) {
    Workspace ws;
    ws.Lon1 = 600;
    ws.Lon2 = 600;
    EXPECT_FALSE(mark_tick(ws, read_marked_point("600", "5")));
    ws.Lon1 = 1e-300;
    ws.Lon2 = 2e-300;
    // A range only 1e-300 wide with a point near 1e300 gives a quotient beyond any double, so no
    // tick is returned.
    EXPECT_FALSE(mark_tick(ws, MarkedPoint{1e300, 5, 0, 5}));
    ws.Lon1 = 400;
    ws.Lon2 = 800;
    MarkedPoint huge{600, 1e308, 600, 0};
    EXPECT_FALSE(mark_tick(ws, huge));
}

}  // namespace
}  // namespace lumo
