// Marking a line in the energy window as a user does, for the tests that refine what they
// scanned.
#pragma once

#include <gtest/gtest.h>

#include "support/display.h"
#include "ui/Lumo_ene.h"
#include "workspace/workspace.h"

namespace lumo::test {

// Clicks the canvas where a user sees the top of the line near `nm` (the highest dot within
// 0.3 nm of it) and presses "Energía"; then the first dot on its high-energy flank below half
// that height, and presses "Anchura".
inline void mark_line(Lumo_ene& ene, const Workspace& ws, double nm) {
    const auto d = dots(ene.Graf_Energia());
    const auto x_of = [&](double e) { return 500 * (e - ws.Ene_Inf) / (ws.Ene_Sup - ws.Ene_Inf); };
    const double x_lo = x_of(1239.8 / (nm + 0.3)), x_hi = x_of(1239.8 / (nm - 0.3));
    std::size_t top = d.size();
    for (std::size_t k = 0; k < d.size(); ++k)
        if (d[k].x >= x_lo && d[k].x <= x_hi && (top == d.size() || d[k].y > d[top].y)) top = k;
    ASSERT_LT(top, d.size());
    std::size_t half = d.size();
    for (std::size_t k = 0; k < d.size(); ++k)
        if (d[k].x > d[top].x && d[k].y < d[top].y / 2 && (half == d.size() || d[k].x < d[half].x))
            half = k;
    ASSERT_LT(half, d.size());
    ene.mouse_down("Graf_Energia", MouseEvent{1, 0, d[top].x, d[top].y});
    ASSERT_TRUE(ene.click("Bot_Alto"));
    ene.mouse_down("Graf_Energia", MouseEvent{1, 0, d[half].x, d[half].y});
    ASSERT_TRUE(ene.click("Bot_Ancho"));
}

}  // namespace lumo::test
