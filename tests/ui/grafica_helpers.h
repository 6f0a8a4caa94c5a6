// What the tests of the "Gráfica" operations share: a spectrum put on screen, a limit marked
// with the buttons, a zoom chosen from the menu, and the program's texts they expect.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_errors.h"
#include "plot/canvas.h"
#include "support/main_window.h"
#include "support/test_data.h"

namespace lumo::test {

inline const char* const kAviso = "AVISO";
inline const char* const kError = "MENSAJE DE ERROR";
inline const char* const kAmpliar =
    "Seleccionar los límites del rango espectral que se quiere ampliar usando los botones que "
    "aparecen en la pantalla";
inline const char* const kLimiteDerecho =
    "Seleccionar el límite derecho del rango espectral con el ratón y pulsar el botón que "
    "aparece en la pantalla";
inline const char* const kLimiteIzquierdo =
    "Seleccionar el límite izquierdo del rango espectral con el ratón y pulsar el botón que "
    "aparece en la pantalla";
inline const char* const kInterpolar =
    "Para utilizar esta opción es necesario ampliar la escala a la zona donde se quiere "
    "interpolar";
inline const char* const kRangoNulo =
    "La longitud de onda inicial y la final del espectro son iguales: no se puede situar un "
    "límite en él";

inline std::string error_text(int number) {
    return file_error_message(RunError(number), main_window_error_table());
}

// The axis numbers Dibujar_Ejes prints for a range: six wavelengths, then 100 down to 0.
inline std::vector<std::string> axis_numbers(double l1, double l2) {
    std::vector<std::string> v = wavelength_labels(l1, l2);
    for (const char* y : {" 100", " 80", " 60", " 40", " 20", " 0"}) v.push_back(y);
    return v;
}

// Types a wavelength into PuntX and presses a limit button, which must be visible.
inline void mark(MainWindow& w, const char* button, const std::string& wavelength) {
    ASSERT_TRUE(w.lumo.type("PuntX", wavelength));
    ASSERT_TRUE(w.lumo.click(button)) << button << " is hidden";
}

// "Ampliar escala eje X" and both limits.
inline void zoom(MainWindow& w, const std::string& left, const std::string& right) {
    w.prompter().expect_message(kAviso, kAmpliar, Answer::Ok);
    ASSERT_TRUE(w.lumo.choose_menu("Ampliar_Escala"));
    mark(w, "Bot_Izquierda", left);
    mark(w, "Bot_Derecha", right);
    w.prompter().verify();
}

// The Cero or Factor dialog: types `text` and presses "Aceptar" (or "Cancelar").
inline std::function<void(Form&)> type_and(std::string box, std::string text,
                                           std::string button = "Command1") {
    return [box, text, button](Form& f) {
        ASSERT_TRUE(f.type(box, text));
        ASSERT_TRUE(f.click(button));
    };
}

}  // namespace lumo::test
