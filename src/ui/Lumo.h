// Lumo: the main window. It holds the spectrum plot Graf_Espectro, the
// read-out boxes, the toolbar, the hidden mouse-work buttons and the menu bar
// from which every operation starts. It lives for the whole run.
//
// The window's handlers are grouped by subject: this file and Lumo.cpp hold
// the window's declaration, start-up, exit and the plot commands; the scan,
// the files and the registers have their handler files beside it
// (Lumo_*.cpp), so that no file grows past reading size.
#pragma once

#include <string>

#include "platform/form.h"
#include "platform/platform.h"
#include "workspace/settings.h"
#include "workspace/workspace.h"

namespace lumo {

class Lumo : public Form {
public:
    Lumo(Workspace& ws, Platform& platform, Settings settings);

    Workspace& ws() { return ws_; }
    Surface& Graf_Espectro() { return *control("Graf_Espectro").canvas; }

    // Start-up.
    void Form_Load();
    // Exit, also for the window's close button.
    void Menu_Fichero_Salir_Click();

    // Plot.
    void Graf_Espectro_Paint();
    void Graf_Espectro_MouseDown(const MouseEvent& e);
    void Menu_Borrar_Click();
    void Menu_Dibujar_Click();
    void Menu_Intensificar_Click();
    // Prints the axis numbers for the current Lon1 and Lon2.
    void Dibujar_Ejes();
    // Clears the window's own surface (the printed axis numbers).
    void Cls();

    bool Comprobar_Salvado();
    Answer Mensaje(const std::string& title, const std::string& text,
                   Buttons buttons = Buttons::Ok);
    void Mensaje_Error_Fichero(const RunError& error);

    const Settings& settings() const { return settings_; }

private:
    void declare_controls();
    void declare_menu();
    // Keeps each toolbar button enabled exactly when the menu item it runs is.
    void link_toolbar();

    Workspace& ws_;
    Platform& pf_;
    Settings settings_;
};

}  // namespace lumo
