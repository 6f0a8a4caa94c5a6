/*
 * Card helpers shared by the card dialog and the scan. They fit the driver's error text to a fixed
 * width and show it, and they read the open device's features and analog-input configuration into
 * the CardState records. read_card_inputs fills Caracteristicas_Tarjeta, which card_channel_count
 * and card_range_texts then read to build the dialog's channel and range lists.
 */
#include "acquisition/card_state.h"

#include <algorithm>

#include "files/number_text.h"

namespace lumo {

namespace {

// `text` cut or padded with blanks to `length` characters (UTF-8: a character
// is never cut in the middle).
std::string fit_characters(std::string text, std::size_t length) {
    // Characters are counted by skipping UTF-8 continuation bytes (10xxxxxx), so a cut at `at`
    // always lands on a character's first byte. For example, with length 80 a 75-character text
    // leaves the loop with characters 75 and gets 5 blanks appended.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;  // continuation byte
        if (characters == length) {
            text.resize(at);
            return text;
        }
        ++characters;
    }
    text.append(length - characters, ' ');
    return text;
}

}  // namespace

bool Contiene_Texto(std::string_view text, std::string_view part) {
    return text.empty() || text.find(part) != std::string_view::npos;
}

void Informar_Error_Tarjeta(CardState& card, CardDriver& driver, Workspace& ws,
                            Prompter& prompter) {
    driver.DRV_GetErrorMessage(card.Codigo_Error_Tarjeta, card.Mensaje_Tarjeta);
    card.Mensaje_Tarjeta = fit_characters(std::move(card.Mensaje_Tarjeta), kCardMessageLength);
    ws.Titulo_Mensaje = "Error!!";
    prompter.message(ws.Titulo_Mensaje, card.Mensaje_Tarjeta, Buttons::Ok);
}

std::int32_t read_card_inputs(CardState& card, CardDriver& driver, AIConfigRecord& config) {
    {
        // `features` lives only inside this block, so it ends right after the features call. On a
        // failure the configuration is not read, and the driver's code stays in
        // Codigo_Error_Tarjeta for Informar_Error_Tarjeta.
        ScopedAddress features(driver, card.Caracteristicas_Tarjeta);
        card.Peticion_Caracteristicas.set_buffer_address(features.token());
        card.Codigo_Error_Tarjeta =
            driver.DRV_DeviceGetFeatures(card.Manejador_Tarjeta, card.Peticion_Caracteristicas);
    }
    if (card.Codigo_Error_Tarjeta != 0) return card.Codigo_Error_Tarjeta;
    ScopedAddress buffer(driver, config);
    card.Peticion_Config.set_buffer_address(buffer.token());
    card.Codigo_Error_Tarjeta =
        driver.DRV_AIGetConfig(card.Manejador_Tarjeta, card.Peticion_Config);
    return card.Codigo_Error_Tarjeta;
}

int card_channel_count(const FeaturesRecord& features, const AIConfigRecord& config) {
    const int count =
        config.differential() ? features.differential_channels() : features.single_ended_channels();
    // A negative count from the record becomes 0, so card_channel_items then builds no items.
    return std::max(count, 0);
}

std::vector<std::string> card_channel_items(int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back("Chan#" + number_text(i));
    return items;
}

std::vector<std::string> card_range_texts(const FeaturesRecord& features) {
    // The clamp means range_text is only asked for indices 0 to kGainEntries-1, whatever
    // gain_count holds.
    const int count = std::clamp<int>(features.gain_count(), 0, FeaturesRecord::kGainEntries);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(features.range_text(i));
    return texts;
}

}  // namespace lumo
