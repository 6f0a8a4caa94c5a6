// The choice of the sample that the simulated detectors look at (samples.h), a
// setting of the installation kept out of the configuration file lumo.ini, whose
// three-number form the laboratory's files share.
//
//   --muestra NAME (or --muestra=NAME), else LUMO_MUESTRA: rubi, neon, capa,
//                      sustrato, lineas, rubilorentz (the ruby's lines without the
//                      instrument function) or rubineon (the ruby with the neon lamp);
//                      lineas when neither is given
//   LUMO_PRESION       pressure on the ruby, GPa, 0..150 (0)
//   LUMO_ESPESOR       thickness of the film, µm, above 0 and up to 1000 (2)
//   LUMO_INDICE        refractive index of the film, 1..10 (3.5)
//   LUMO_GAP           gap of the film, eV, 0.1..10 (1.42)
//   LUMO_INDICE_B      dispersion of the film, B of n(λ) = LUMO_INDICE + B / λ², nm²,
//                      0..10⁶ (0: no dispersion)
//   LUMO_SUSTRATO      refractive index of the substrate under the film, and of the bare
//                      substrate (sustrato), 1..4 (1.52)
//
// A setting that is given must be a number and nothing else (blanks around it
// aside) within its range; anything else is refused with a message that names it,
// so that a mistyped value is never taken silently for another one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/samples.h"
#include "workspace/settings.h"

namespace lumo {

struct SampleSettings {
    std::string name = "lineas";
    double presion_gpa = 0;
    double espesor_um = 2;
    double indice = 3.5;
    double gap_ev = 1.42;
    double indice_b_nm2 = 0;
    double sustrato = 1.52;
};

// The names of the samples, in the order the help text gives them.
const std::vector<std::string>& sample_names();

struct SampleSettingsResult {
    SampleSettings settings;
    std::string error;  // empty when every setting was accepted; else the message, in Spanish
};

// `args` are the command-line arguments without the program name.
SampleSettingsResult resolve_sample_settings(const std::vector<std::string>& args,
                                             const Environment& env);

// The sample the settings name (lineas from `seed`).
std::shared_ptr<const Sample> make_sample(const SampleSettings& settings, std::uint32_t seed = 1);

}  // namespace lumo
