// The history of changes on a bare workspace: what a change keeps, undo and redo bit for bit,
// parts that a change did not touch left alone, the saved state, and the bounds.
#include "workspace/history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "support/screen_state.h"

namespace lumo {
namespace {

using test::differences;
using test::screen_state;

std::unique_ptr<Workspace> spectrum(int n = 500) {
    auto ws = std::make_unique<Workspace>();
    set_start_values(*ws);
    ws->Num_Puntos = n;
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    for (int i = 1; i <= n; ++i) ws->Espectro(i) = static_cast<float>(1 + std::sin(i / 30.0));
    ws->Datos_Info(0) = "Muestra A";
    ws->Datos_Info(8) = "400 nm - 800 nm";
    return ws;
}

TEST(History, UndoAndRedoGiveBackEveryPartBitForBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Workspace&, std::string&)> change;
    };
    const Case cases[] = {
        {"one point in the middle", [](Workspace& ws, std::string&) { ws.Espectro(250) = 7; }},
        {"the first and the last point of the table",
         [](Workspace& ws, std::string&) {
             ws.Espectro(1) = -1;
             ws.Espectro(kMaxPuntos) = 9;
         }},
        {"0 into -0, seen only in the bits",
         [](Workspace& ws, std::string&) {
             ws.Espectro(300) = 0.0f;
             ws.Espectro(301) = -0.0f;
         }},
        {"a NaN where a number was", [nan](Workspace& ws, std::string&) { ws.Espectro(2) = nan; }},
        {"a file loaded: points, range, texts and title",
         [](Workspace& ws, std::string& caption) {
             ws.Num_Puntos = 4000;
             ws.Lon1 = 300;
             ws.Lon2 = 700;
             for (int i = 1; i <= 4000; ++i) ws.Espectro(i) = static_cast<float>(i);
             ws.Datos_Info(0) = "Muestra B";
             ws.Datos_Info(13) = "";
             caption = "Adquisición de espectros: espectro salvado en /datos/b.ASC";
         }},
        {"a zoom ended and the range reversed",
         [](Workspace& ws, std::string&) {
             ws.zoom_in_force = false;
             ws.Lon1 = 800;
             ws.Lon2 = 400;
             ws.Modo_Seleccion = 1;
         }},
        {"a register filled for the first time",
         [](Workspace& ws, std::string&) {
             ws.RegistroY(1) = 5;
             ws.RegistroY(500) = 6;
             ws.Lon1_RegY = 400;
             ws.Lon2_RegY = 800;
         }},
        {"a finished scan: points and the unsaved state",
         [](Workspace& ws, std::string& caption) {
             for (int i = 1; i <= 500; ++i) ws.Espectro(i) = 3;
             ws.Estado_Salvado = kUnsaved;
             caption = "Adquisición de espectros: espectro no salvado";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ws = spectrum();
        // A zoom in force, so that ending it is a change.
        ws->zoom_in_force = true;
        ws->Lon1_Guardada = 400;
        ws->Lon2_Guardada = 800;
        ws->Lon1 = 500;
        ws->Lon2 = 600;
        ws->Modo_Seleccion = 2;
        std::string caption = "Adquisición de espectros";
        History h;
        const auto snapshot = take_snapshot(*ws, caption);
        const auto before = screen_state(*ws, caption);
        c.change(*ws, caption);
        const auto after = screen_state(*ws, caption);
        ASSERT_TRUE(h.record("Cambio", *snapshot, *ws, caption));
        EXPECT_EQ(differences(after, *ws, caption), "") << "recording changes nothing";
        h.undo(*ws, caption);
        EXPECT_EQ(differences(before, *ws, caption), "");
        h.redo(*ws, caption);
        EXPECT_EQ(differences(after, *ws, caption), "");
        h.undo(*ws, caption);
        EXPECT_EQ(differences(before, *ws, caption), "") << "a second walk back";
    }
}

TEST(History, OnlyTheChangedPartsAreKept) {
    auto ws = spectrum();
    std::string caption;
    History h;
    const auto before = take_snapshot(*ws, caption);
    ws->Espectro(100) = 9;
    ws->Espectro(120) = 9;
    ASSERT_TRUE(h.record("Suavizar", *before, *ws, caption));
    // Points 100..120 before and after, and the change's own few hundred bytes.
    EXPECT_GE(h.bytes(), 2 * 21 * sizeof(float));
    EXPECT_LT(h.bytes(), 2000u);
}

TEST(History, NothingIsRecordedWhenOnlyTheSavedStateChanged) {
    auto ws = spectrum();
    std::string caption = "Adquisición de espectros: espectro no salvado";
    ws->Estado_Salvado = kUnsaved;
    History h;
    const auto before = take_snapshot(*ws, caption);
    EXPECT_FALSE(h.record("Cargar", *before, *ws, caption)) << "nothing changed";
    // "Continuar sin salvar", then the file dialog cancelled.
    ws->Estado_Salvado = kSaved;
    EXPECT_FALSE(h.record("Cargar", *before, *ws, caption));
    EXPECT_FALSE(h.can_undo());
    EXPECT_EQ(h.undo_name(), "");
}

TEST(History, AMouseStepWaitingForALimitIsNoChange) {
    for (double mode : {2.0, 3.0, 4.0}) {
        auto ws = spectrum();
        std::string caption;
        History h;
        const auto before = take_snapshot(*ws, caption);
        ws->Modo_Seleccion = mode;  // a zoom being marked, a partial operation armed
        EXPECT_FALSE(h.record("Multiplicar una parte a la izquierda", *before, *ws, caption))
            << mode;
    }
}

TEST(History, UndoingLeavesAloneWhatTheChangeDidNotTouch) {
    auto ws = spectrum();
    std::string caption;
    History h;
    auto before = take_snapshot(*ws, caption);
    ws->Espectro(10) = 5;  // smoothing
    ASSERT_TRUE(h.record("Suavizar", *before, *ws, caption));
    // Not changes: a zoom, and a text typed while a scan ran.
    ws->zoom_in_force = true;
    ws->Lon1_Guardada = 400;
    ws->Lon2_Guardada = 800;
    ws->Lon1 = 450;
    ws->Lon2 = 460;
    ws->Datos_Info(3) = "typed later";
    h.undo(*ws, caption);
    EXPECT_EQ(ws->Espectro(10), static_cast<float>(1 + std::sin(10 / 30.0)));
    EXPECT_TRUE(ws->zoom_in_force);
    EXPECT_EQ(ws->Lon1, 450);
    EXPECT_EQ(ws->Datos_Info(3), "typed later");
}

TEST(History, NamesAndTheWalkThroughSeveralChanges) {
    auto ws = spectrum();
    std::string caption;
    History h;
    const char* const names[] = {"Suavizar", "Suavizar", "Normalizar con registro X"};
    for (int k = 0; k < 3; ++k) {
        const auto before = take_snapshot(*ws, caption);
        ws->Espectro(1) = static_cast<float>(k + 10);
        ASSERT_TRUE(h.record(names[k], *before, *ws, caption, k == 0));
    }
    EXPECT_EQ(h.undo_name(), "Normalizar con registro X");
    EXPECT_FALSE(h.undo_is_scan());
    EXPECT_EQ(h.redo_name(), "");
    h.undo(*ws, caption);
    h.undo(*ws, caption);
    EXPECT_EQ(ws->Espectro(1), 10);
    EXPECT_EQ(h.undo_name(), "Suavizar");
    EXPECT_TRUE(h.undo_is_scan());
    EXPECT_EQ(h.redo_name(), "Suavizar");
    // A new change drops the two that could be redone.
    const auto before = take_snapshot(*ws, caption);
    ws->Espectro(1) = 99;
    ASSERT_TRUE(h.record("Invertir eje X", *before, *ws, caption));
    EXPECT_EQ(h.size(), 2u);
    EXPECT_FALSE(h.can_redo());
    h.undo(*ws, caption);
    h.undo(*ws, caption);
    EXPECT_FALSE(h.can_undo());
    h.undo(*ws, caption);  // nothing left: nothing happens
    EXPECT_EQ(ws->Espectro(1), static_cast<float>(1 + std::sin(1 / 30.0)));
}

// Back to the point where the spectrum was saved, it is saved again, under the title that
// names its file; anywhere else it is what the command found or left.
TEST(History, TheSavedStateFollowsTheHistory) {
    const std::string unsaved = "Adquisición de espectros: espectro no salvado";
    const std::string saved = "Adquisición de espectros: espectro salvado en /datos/b.ASC";
    auto ws = spectrum();
    const float original = ws->Espectro(1);
    std::string caption = "Adquisición de espectros";
    History h;
    auto change = [&](const char* name, float v, double estado, const std::string& title) {
        const auto before = take_snapshot(*ws, caption);
        ws->Espectro(1) = v;
        ws->Estado_Salvado = estado;
        caption = title;
        ASSERT_TRUE(h.record(name, *before, *ws, caption));
    };
    change("Barrido", 3, kUnsaved, unsaved);
    change("Suavizar", 4, kUnsaved, unsaved);
    // Salvar.
    ws->Estado_Salvado = kSaved;
    caption = saved;
    h.mark_saved(caption);
    EXPECT_TRUE(h.at_saved());
    change("Multiplicar todo el espectro", 8, kSaved, saved);
    struct Step {
        bool undo;
        float point;
        double estado;
        std::string caption;
    };
    const Step steps[] = {
        {true, 4, kSaved, saved},                              // back at the saved point
        {true, 3, kUnsaved, unsaved},                          // the scan as it came, never saved
        {true, original, kSaved, "Adquisición de espectros"},  // before the scan
        {false, 3, kUnsaved, unsaved},
        {false, 4, kSaved, saved},
        {false, 8, kSaved, saved},
    };
    for (const Step& s : steps) {
        s.undo ? h.undo(*ws, caption) : h.redo(*ws, caption);
        EXPECT_EQ(ws->Espectro(1), s.point);
        EXPECT_EQ(ws->Estado_Salvado, s.estado) << s.point;
        EXPECT_EQ(caption, s.caption);
    }
    // A new change after walking back past the saved point: that point is gone.
    h.undo(*ws, caption);
    h.undo(*ws, caption);
    change("Interpolar", 5, kUnsaved, unsaved);
    h.undo(*ws, caption);
    h.redo(*ws, caption);
    EXPECT_EQ(ws->Estado_Salvado, kUnsaved);
    EXPECT_FALSE(h.at_saved());
    // Saved while a scan filled it: the file holds no point of the history.
    h.mark_saved(saved);
    h.forget_saved();
    h.undo(*ws, caption);
    h.redo(*ws, caption);
    EXPECT_EQ(ws->Estado_Salvado, kUnsaved);
}

TEST(History, HoldsTheLastHundredChanges) {
    auto ws = spectrum();
    std::string caption;
    History h;
    for (int k = 1; k <= 130; ++k) {
        const auto before = take_snapshot(*ws, caption);
        ws->Espectro(1) = static_cast<float>(k);
        ASSERT_TRUE(h.record("Suavizar", *before, *ws, caption));
    }
    EXPECT_EQ(h.size(), History::kMaxChanges);
    int undone = 0;
    while (h.can_undo()) {
        h.undo(*ws, caption);
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(ws->Espectro(1), 30) << "the state after the 30th change";
}

TEST(History, HoldsNoMoreThanItsMemoryAllowsButAlwaysTheNewestChange) {
    // Each change of the whole table keeps 2 x 5000 floats: 40 000 bytes and a little.
    auto ws = spectrum();
    std::string caption = "Adquisición de espectros";
    History h(100, 100'000);
    auto change_all = [&](float v) {
        const auto before = take_snapshot(*ws, caption);
        for (int i = 1; i <= kMaxPuntos; ++i) ws->Espectro(i) = v;
        ASSERT_TRUE(h.record("Suavizar", *before, *ws, caption));
    };
    for (int k = 1; k <= 5; ++k) change_all(static_cast<float>(k));
    EXPECT_EQ(h.size(), 2u);
    EXPECT_LE(h.bytes(), 100'000u);
    EXPECT_GE(h.bytes(), 2 * 2 * kMaxPuntos * sizeof(float));
    // A bound smaller than one change keeps that change.
    History tiny(100, 1000);
    const auto before = take_snapshot(*ws, caption);
    for (int i = 1; i <= kMaxPuntos; ++i) ws->Espectro(i) = -1;
    ASSERT_TRUE(tiny.record("Cargar", *before, *ws, caption));
    EXPECT_EQ(tiny.size(), 1u);
    tiny.undo(*ws, caption);
    EXPECT_EQ(ws->Espectro(kMaxPuntos), 5);
    // The saved point goes with the oldest change it stood before.
    History h2(2, History::kMaxBytes);
    h2.mark_saved("saved");
    change_all(1);  // into h, not h2: only to move the spectrum
    for (int k = 0; k < 3; ++k) {
        const auto b = take_snapshot(*ws, caption);
        ws->Espectro(1) = static_cast<float>(100 + k);
        ws->Estado_Salvado = kUnsaved;
        ASSERT_TRUE(h2.record("Barrido", *b, *ws, caption, true));
    }
    h2.undo(*ws, caption);
    h2.undo(*ws, caption);
    EXPECT_FALSE(h2.at_saved());
    EXPECT_EQ(ws->Estado_Salvado, kUnsaved) << "the state before the oldest change kept";
}

}  // namespace
}  // namespace lumo
