// The state of the analog-input card: the globals that the card dialog
// frmDevSel fills and the scan reads (the open device, the chosen channels and
// range, the records exchanged with the driver and the driver's last result),
// and the steps on the card that both use.
//
// The main window owns one CardState for the whole run, so the device chosen
// in the dialog stays open and configured across scans.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/card/card_driver.h"
#include "acquisition/card/card_records.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

struct CardState {
    std::int32_t Manejador_Tarjeta = 0;  // handle of the opened device
    DeviceList Lista_Tarjetas{};         // the installed devices
    DeviceList Lista_Modulos{};          // the modules of the chosen device
    FeaturesRecord Caracteristicas_Tarjeta{};
    RequestRecord Peticion_Caracteristicas{};
    RequestRecord Peticion_Config{};
    ChannelRecord Config_Canal{};           // channel and gain code of every reading
    ReadingRecord Peticion_Lectura{};       // filled by the scan for each reading
    std::int16_t Modo_Disparo = 0;          // trigger mode of the readings
    std::int16_t Canal_Traza1 = 0;          // the channel the scan reads
    std::int16_t Canal_Traza2 = 0;          // kept, not read by the scan; -1 when none
    std::int32_t Codigo_Error_Tarjeta = 0;  // result of the last driver call
    std::string Mensaje_Tarjeta = std::string(kCardMessageLength, ' ');

    // True while Manejador_Tarjeta holds a device that this program opened and
    // has not closed since (frmDevSel closes it when another takes its place).
    bool device_open = false;
};

// Contiene_Texto: true if `part` occurs in `text`, or if `text` is empty. The
// comparison is exact (case counts); an empty part occurs in every text.
bool Contiene_Texto(std::string_view text, std::string_view part);

// Informar_Error_Tarjeta: the driver's text for Codigo_Error_Tarjeta, stored in
// Mensaje_Tarjeta padded with blanks to 80 characters and shown in a message box
// titled "Error!!" with an OK button.
void Informar_Error_Tarjeta(CardState& card, CardDriver& driver, Workspace& ws, Prompter& prompter);

// Reads the features of the open device into Caracteristicas_Tarjeta
// (DRV_DeviceGetFeatures) and its analog-input configuration into `config`
// (DRV_AIGetConfig). Returns the first non-zero result, or 0; the result is
// also left in Codigo_Error_Tarjeta.
std::int32_t read_card_inputs(CardState& card, CardDriver& driver, AIConfigRecord& config);

// The number of input channels: the differential ones when the configuration's
// lower 16 bits are not 0, else the single-ended ones; never below 0.
int card_channel_count(const FeaturesRecord& features, const AIConfigRecord& config);

// The channel list items "Chan# 0", "Chan# 1" ... for `count` channels.
std::vector<std::string> card_channel_items(int count);

// The range texts of the gain table, at most its 16 entries.
std::vector<std::string> card_range_texts(const FeaturesRecord& features);

}  // namespace lumo
