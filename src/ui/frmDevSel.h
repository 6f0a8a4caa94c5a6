// frmDevSel: "Selección del dispositivo de medida", the choice of the
// analog-input card. It lists the devices that the driver knows, opens the
// chosen card (or the chosen module of a device with modules), fills the
// channel lists for traces 1 and 2 and the measuring ranges, and on "Aceptar"
// configures the channel and leaves the card open for the scan. Every failing
// driver call is reported with the driver's text (Informar_Error_Tarjeta) and
// ends its step; the dialog stays open.
//
// Behaviour chosen for this program:
//   - "Cancelar" changes nothing: the card in use before the dialog (opened and
//     configured by an earlier "Aceptar") stays open with its channel, range and
//     handle, and the device this opening of the dialog opened is closed. So the
//     device chosen before stays open until "Aceptar" puts another in its place,
//     and only then is it closed. accepted() tells the menu command whether to
//     make the card the detector.
//   - A device that an earlier click of this opening left open is closed before
//     another is opened, so repeated selections leave no handle behind.
//   - "Aceptar" on a card without modules and without a selected range (a card
//     that reports no gain entries) is refused with a message.
//   - Closing the dialog by its window frame is "Cancelar".
//   - The analog-input configuration is read into an 8-byte record, the part
//     of the driver's record that the program reads; the requests leave their
//     size fields at 0.
#pragma once

#include <cstdint>
#include <optional>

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

    // The dialog closed with "Aceptar" (the card is configured for the scan).
    bool accepted() const { return accepted_; }

  private:
    void Informar_Error_Tarjeta();
    void fill_channels(const char* list, int count);
    void fill_ranges();
    void empty_list(const char* name);
    void enable(std::initializer_list<const char*> names, bool on);
    // Opens a device or module for this opening of the dialog (closing the one an earlier
    // click opened); the driver's result, also in Codigo_Error_Tarjeta.
    std::int32_t open_device(std::uint32_t device_number);
    // DRV_DeviceClose of a handle, reported when it fails.
    void close_handle(std::int32_t handle);

    Workspace& ws_;
    CardState& card_;
    CardDriver& driver_;
    Prompter& prompter_;

    // Variables of the dialog, living while it is open.
    AIConfigRecord Config_AI{};
    std::int16_t Num_Modulos = 0;
    bool Tarjeta_Abierta = false;

    CardState before_;                    // the card's state when the dialog opened
    std::optional<std::int32_t> opened_;  // the device this opening has open
    bool accepted_ = false;
};

}  // namespace lumo
