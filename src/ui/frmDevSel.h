// frmDevSel: "Selección del dispositivo de medida", the choice of the
// analog-input card. It lists the devices that the driver knows, opens the
// chosen card (or the chosen module of a device with modules), fills the
// channel lists for traces 1 and 2 and the measuring ranges, and on "Aceptar"
// configures the channel and leaves the card open for the scan. Every failing
// driver call is reported with the driver's text (Informar_Error_Tarjeta) and
// ends its step; the dialog stays open.
//
// Behaviour chosen for this program:
//   - A device that an earlier selection left open (in this opening of the
//     dialog or an earlier accepted one) is closed before another is opened.
//   - "Aceptar" on a card without modules and without a selected range (a card
//     that reports no gain entries) is refused with a message.
//   - Closing the dialog by its window frame is "Cancelar".
//   - The analog-input configuration is read into an 8-byte record, the part
//     of the driver's record that the program reads; the requests leave their
//     size fields at 0.
#pragma once

#include <cstdint>

#include "acquisition/card/card_driver.h"
#include "acquisition/card/card_records.h"
#include "acquisition/card_state.h"
#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class frmDevSel : public Form {
  public:
    frmDevSel(Workspace& ws, CardState& card, CardDriver& driver, Prompter& prompter);

    void Form_Load();
    void lstDevice_Click();
    void lstModule_Click();
    void cmdRun_Click();   // "Aceptar"
    void cmdExit_Click();  // "Cancelar"

  private:
    void Informar_Error_Tarjeta();
    void fill_channels(const char* list, int count);
    void fill_ranges();
    void empty_list(const char* name);
    void enable(std::initializer_list<const char*> names, bool on);

    Workspace& ws_;
    CardState& card_;
    CardDriver& driver_;
    Prompter& prompter_;

    // Variables of the dialog, living while it is open.
    AIConfigRecord Config_AI{};
    std::int16_t Num_Modulos = 0;
    bool Tarjeta_Abierta = false;
};

}  // namespace lumo
