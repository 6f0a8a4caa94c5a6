// Param: "Parámetros del tiempo de barrido", the three values of the
// configuration file, protected by the installation's password.
//
// Every change of the password box Text1 moves the box's whole text into
// Clave_Tecleada and empties the box, so the box never shows what was typed
// and a paste adds the whole pasted text at once. "Aceptar" compares
// Clave_Tecleada with the password (an Argon2id hash in the file beside the
// configuration file, see workspace/password.h): on a match it writes the
// configuration file and stores the three values; otherwise "Contraseña
// incorrecta", the dialog stays open and what was typed stays collected, so a
// wrong key once typed spoils every later try of this opening. A failure to
// write the file is reported and changes nothing.
#pragma once

#include <string>

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/settings.h"
#include "workspace/workspace.h"

namespace lumo {

class Param : public Form {
  public:
    Param(Workspace& ws, Prompter& prompter, const Settings& settings);
    ~Param() override;  // overwrites the collected keys

    void Form_Load();
    void Text1_Change();
    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
    const Settings& settings_;
    std::string Clave_Tecleada;
};

}  // namespace lumo
