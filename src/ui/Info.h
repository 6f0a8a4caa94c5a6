// Info: the dialog of "Barrido" > "Información", which edits the fourteen information texts
// (Datos_Info slots 0..13) that travel with the spectrum in its file. Text1(k) shows slot k.
// "Aceptar" stores every box and, while a finished scan is unsaved, stamps slot 12 ("Fecha:")
// with the current date and time, whatever was typed there; "Cancelar" stores nothing.
// The texts reach the file in Windows-1252: when a box holds characters that it cannot hold
// ("→"), "Aceptar" first says which will be written as "?" (OK stores as they are, Cancelar
// goes back to the boxes to mend them).
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "workspace/workspace.h"

namespace lumo {

class Info : public Form {
  public:
    Info(Workspace& ws, Clock& clock, Prompter& prompter);

    void Form_Load();
    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

  private:
    Workspace& ws_;
    Clock& clock_;
    Prompter& prompter_;
};

}  // namespace lumo
