// The simulated scan ("Barrido" > "Lanzar" on the simulated instruments), run through the
// main window itself: "Número de puntos", "Condiciones", the detector HPIB-BC, "Lanzar" and
// the timer's ticks, as the user does it, with the window's own seeds. Also lumo._window, the
// window's own commands on files, which the tests of the module compare with its functions.
#include <pybind11/stl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/sample_settings.h"
#include "binding.h"
#include "files/number_text.h"
#include "ui/Derivada.h"
#include "window.h"

namespace lumo::python {

namespace {

struct ScanRequest {
    std::string sample;
    double start_nm = 0, end_nm = 0;
    int points = 0;
    double duration_s = 0;
    double pressure_gpa = 0, thickness_um = 2, index = 3.5, gap_ev = 1.42;
    std::uint32_t seed = 1;
    bool double_mode = false;
    double dispersion_nm2 = 0, substrate_index = 1.52;
};

// The sample as the program's settings name it (--muestra and LUMO_PRESION ...), with their
// checks and messages.
std::shared_ptr<const Sample> sample_of(const ScanRequest& r) {
    const std::map<std::string, std::string> values = {
        {"LUMO_PRESION", bare_text(r.pressure_gpa)},
        {"LUMO_ESPESOR", bare_text(r.thickness_um)},
        {"LUMO_INDICE", bare_text(r.index)},
        {"LUMO_GAP", bare_text(r.gap_ev)},
        {"LUMO_INDICE_B", bare_text(r.dispersion_nm2)},
        {"LUMO_SUSTRATO", bare_text(r.substrate_index)}};
    const Environment env = [&values](const char* name) -> const char* {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
    const SampleSettingsResult settings = resolve_sample_settings({"--muestra", r.sample}, env);
    if (!settings.error.empty()) refuse(settings.error);
    return make_sample(settings.settings, r.seed);
}

// Any message but the scan's own start and end is what the window refused with.
void check_messages(HeadlessWindow& w) {
    for (const auto& [title, text] : w.prompter.messages) {
        if (text == "Pulsar el botón para iniciar el barrido" || text == "Barrido terminado")
            continue;
        refuse(text);
    }
    w.prompter.messages.clear();
}

std::shared_ptr<Spectrum> screen_spectrum(const Workspace& ws) {
    auto s = std::make_shared<Spectrum>();
    s->start_nm = ws.Lon1;
    s->end_nm = ws.Lon2;
    for (int i = 1; i <= ws.Num_Puntos; ++i) s->intensity.push_back(ws.Espectro(i));
    for (int k = 0; k < kInfoTexts; ++k) s->texts.push_back(ws.Datos_Info(k));
    if (const auto t = timing_from_slot9(ws.Datos_Info(9), ws.Num_Puntos)) s->timing = t;
    return s;
}

std::shared_ptr<Spectrum> run_scan(const ScanRequest& r) {
    HeadlessWindow w(sample_of(r), r.seed);
    w.prompter.forms.push_back([&](Form& f) {
        f.type("Text1", bare_text(r.points));
        f.click("Command1");
    });
    w.menu("Menu_NumeroPuntos");
    check_messages(w);
    w.prompter.forms.push_back([&](Form& f) {
        f.type("Text_Dura", bare_text(r.duration_s));
        f.type("Text_Lon1", bare_text(r.start_nm));
        f.type("Text_Lon2", bare_text(r.end_nm));
        f.click("Command1");
    });
    w.menu("Menu_Condiciones");
    check_messages(w);
    if (r.double_mode) {
        w.prompter.forms.push_back([](Form& f) {
            f.click("Option2");
            f.click("Command1");
        });
        w.menu("Tipo_Espectro");
    }
    w.menu("Tarjeta_HPIB");
    w.menu("Menu_Lanzar");
    check_messages(w);
    // Point N ends the scan; a few spare ticks would only meet a timer already off.
    for (long k = 0; k <= r.points && w.timer.tick(); ++k) {
    }
    check_messages(w);
    if (w.ws.Estado_Barrido != 0 || w.timer.enabled()) refuse("El barrido no ha terminado.");
    return screen_spectrum(w.ws);
}

// The window's Cargar of `path`: what is on screen afterwards, and the messages shown.
py::tuple window_load(const std::string& path) {
    HeadlessWindow w(nullptr, 1);
    w.prompter.file = path;
    w.menu("Menu_Fichero_Cargar");
    return py::make_tuple(screen_spectrum(w.ws), w.take_messages());
}

// The spectrum put on the window's screen and saved by its Salvar into `path`: the messages
// shown.
std::vector<std::string> window_save(const std::string& path, const Spectrum& s) {
    HeadlessWindow w(nullptr, 1);
    spectrum_onto(w.ws, s);
    w.prompter.file = path;
    w.menu("Menu_Fichero_Salvar");
    return w.take_messages();
}

// The window's Cargar of `path` and then "Derivada": the values its window shows.
py::tuple window_derivative(const std::string& path) {
    HeadlessWindow w(nullptr, 1);
    w.prompter.file = path;
    w.menu("Menu_Fichero_Cargar");
    std::vector<float> values;
    w.prompter.forms.push_back([&](Form& f) {
        const auto& d = dynamic_cast<Derivada&>(f).derivative();
        for (int i = 1; i <= w.ws.Num_Puntos; ++i) values.push_back(d.Deri_Espectro(i));
    });
    w.menu("Calc_deriv");
    return py::make_tuple(float_array(values), w.take_messages());
}

}  // namespace

void bind_acquisition(py::module_& m) {
    m.def(
        "simulate_scan",
        [](const std::string& sample, double start_nm, double end_nm, int points, double duration_s,
           double pressure_gpa, double thickness_um, double index, double gap_ev,
           std::uint32_t seed, bool double_mode, double dispersion_nm2, double substrate_index) {
            for (const auto& [value, name] :
                 {std::pair{start_nm, "start_nm"}, std::pair{end_nm, "end_nm"},
                  std::pair{duration_s, "duration_s"}, std::pair{pressure_gpa, "pressure_gpa"},
                  std::pair{thickness_um, "thickness_um"}, std::pair{index, "index"},
                  std::pair{gap_ev, "gap_ev"}, std::pair{dispersion_nm2, "dispersion_nm2"},
                  std::pair{substrate_index, "substrate_index"}})
                finite_arg(value, name);
            ScanRequest r{sample,       start_nm,       end_nm,         points, duration_s,
                          pressure_gpa, thickness_um,   index,          gap_ev, seed,
                          double_mode,  dispersion_nm2, substrate_index};
            py::gil_scoped_release unlocked;
            return run_scan(r);
        },
        py::arg("sample"), py::kw_only(), py::arg("start_nm"), py::arg("end_nm"), py::arg("points"),
        py::arg("duration_s"), py::arg("pressure_gpa") = 0.0, py::arg("thickness_um") = 2.0,
        py::arg("index") = 3.5, py::arg("gap_ev") = 1.42, py::arg("seed") = 1,
        py::arg("double_mode") = false, py::arg("dispersion_nm2") = 0.0,
        py::arg("substrate_index") = 1.52,
        "A scan of a simulated sample (\"rubi\", \"neon\", \"capa\", \"sustrato\" or \"lineas\") "
        "with the HP-IB detector, as \"Número de puntos\", \"Condiciones\" (duration and range) "
        "and \"Lanzar\" of the window give it on the simulated instruments: the same points for "
        "the same sample, range, count and seed. double_mode: the ratio of the two inputs "
        "(\"Tipo de espectro\" > doble). The film's index is index + dispersion_nm2 / λ² on a "
        "substrate of substrate_index. ArgumentError (a ValueError) for what the window "
        "refuses.");

    py::module_ w = m.def_submodule(
        "_window", "The window's own commands, for the tests that compare the module with it.");
    w.def("load", &window_load, py::arg("path"));
    w.def("save", &window_save, py::arg("path"), py::arg("spectrum"));
    w.def("derivative", &window_derivative, py::arg("path"));
}

}  // namespace lumo::python
