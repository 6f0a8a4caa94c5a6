// The user's steps with a film: a double-mode scan of the simulated film through the menus,
// "Muestra" > "Película sobre sustrato", and the numbers the window shows, read back from its
// texts as a user reads them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "acquisition/samples.h"
#include "journal_window.h"
#include "scan_steps.h"

namespace lumo::test {

struct FilmTruth {
    const char* what;
    double d_um, a, b, gap_ev;
    double lon1, lon2;  // the scan's range, nm
};

// A double-mode scan of 5000 points of the film on a substrate of 1.52 over its range.
inline void scan_film(JournalWindow& w, const FilmTruth& f) {
    set_points(w.lumo, w.prompter(), 5000);
    set_conditions(w.lumo, w.prompter(), "250", std::to_string(f.lon1), std::to_string(f.lon2));
    set_double_mode(w.lumo, w.prompter());
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    launch(w.lumo, w.prompter());
    run_to_end(w.timer(), w.prompter(), 5000);
}

inline std::shared_ptr<const Sample> film_of(const FilmTruth& f) {
    return std::make_shared<FilmSample>(f.d_um, f.a, f.b, 1.52, f.gap_ev);
}

// The number that follows `key` in `text`, and the σ after its " ± ".
struct Reading {
    double value = 0, sigma = 0;
};
inline Reading reading_after(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no \"" << key << "\" in \"" << text << "\"";
        return {};
    }
    Reading r;
    std::size_t used = 0;
    r.value = std::stod(text.substr(at + key.size()), &used);
    // "v ± σ", the ± between blanks or no-break spaces.
    const std::string pm = "±", nbsp = "\u00a0";
    std::size_t p = at + key.size() + used;
    if (text.compare(p, nbsp.size(), nbsp) == 0) p += nbsp.size();
    if (text.compare(p, 1, " ") == 0) p += 1;
    if (text.compare(p, pm.size(), pm) != 0) return r;
    p += pm.size();
    if (text.compare(p, nbsp.size(), nbsp) == 0) p += nbsp.size();
    r.sigma = std::stod(text.substr(p));
    return r;
}

// Opens the film window on the spectrum on screen; `act` plays the user's part in it before
// it is closed.
inline void in_film_window(JournalWindow& w, std::function<void(Form&)> act) {
    w.prompter().expect_form("Pelicula", [act](Form& f) {
        act(f);
        f.choose_menu("Pelicula_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Muestra_Pelicula"));
}

}  // namespace lumo::test
