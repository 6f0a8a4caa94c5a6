#include "ui/Motor.h"

namespace lumo {

Motor::Motor() : Form("Motor") {
    caption = "AVISO";
    size = {0, 0, 12960, 2160};
    default_button = "Command1";
    back = rgb(255, 255, 224);
    Control& text = add(label("Label1", "¡APAGAR EL MOTOR DEL MONOCROMADOR!", {480, 360, 0, 0}));
    text.fore = rgb(192, 0, 0);
    text.font = Font{"MS Sans Serif", 24, true};
    add(button("Command1", "Aceptar", {5700, 1320, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    // Closing by the window frame is the same safe answer: the default closes.
}

void Motor::Command1_Click() { close(); }

}  // namespace lumo
