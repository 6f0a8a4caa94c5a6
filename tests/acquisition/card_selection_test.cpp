// The card dialog frmDevSel on the simulated driver, and the card steps it
// uses: Contiene_Texto and Informar_Error_Tarjeta.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/card/simulated_card.h"
#include "acquisition/card_state.h"
#include "support/fakes.h"
#include "ui/frmDevSel.h"

namespace lumo {
namespace {

// Pads with blanks to 80 characters, the width at which the driver's error texts are shown; resize
// would also cut a longer text to 80.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

// A dialog opened on the simulated driver, as the PCL menu command opens it.
struct Rig {
    explicit Rig(SimulatedCardDriver::Options options = {}) : driver(std::move(options)) {}

    // Each call builds a new dialog on the same workspace, card state, driver and prompter, so a
    // later opening sees what earlier ones left; load() is the step that lists the devices.
    std::unique_ptr<frmDevSel> open() {
        auto dialog = std::make_unique<frmDevSel>(ws, card, driver, prompter);
        dialog->load();
        return dialog;
    }

    // ws binds to the object workspace owns, so workspace must stay declared before ws for member
    // initialisation to see it already built.
    std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
    Workspace& ws = *workspace;
    CardState card;
    SimulatedCardDriver driver;
    test::ScriptedPrompter prompter;
};

std::vector<std::string> items(const Form& f, const char* list) { return f.control(list).items; }

TEST(ContieneTexto, FindsExactStretchesAndTakesAnEmptyTextAsContainingAll) {
    struct Case {
        const char* text;
        const char* part;
        bool found;
    };
    const Case cases[] = {
        {"DEMO Board I/O=0H", "DEMO", true},
        {"Board DEMO", "DEMO", true},   // the last place where it fits
        {"BoardDEM", "DEMO", false},    // cut off at the end
        {"demo board", "DEMO", false},  // case counts
        {"", "DEMO", true},             // an empty text
        {"PCL-818", "", true},          // an empty part
        {"DEM", "DEMO", false},         // longer than the text
        {"Tarjeta ñDEMOñ", "DEMO", true},
    };
    // The cases expect a case-sensitive search; an empty text counts as containing any part, and
    // an empty part is found in any text.
    for (const Case& c : cases)
        EXPECT_EQ(Contiene_Texto(c.text, c.part), c.found) << '"' << c.text << "\" / " << c.part;
}

TEST(InformarErrorTarjeta, ShowsTheDriversTextPaddedTo80Characters) {
    Rig r;
    // The code is set by hand; Informar_Error_Tarjeta reads it from the card state, asks the
    // driver for its text, keeps the padded text and shows it under the title it stores in the
    // workspace.
    r.card.Codigo_Error_Tarjeta = card_error::kInvalidChannel;
    r.prompter.expect_message("Error!!", padded("Input channel not available on this device"));
    Informar_Error_Tarjeta(r.card, r.driver, r.ws, r.prompter);
    EXPECT_EQ(r.card.Mensaje_Tarjeta, padded("Input channel not available on this device"));
    EXPECT_EQ(r.card.Mensaje_Tarjeta.size(), 80u);
    EXPECT_EQ(r.ws.Titulo_Mensaje, "Error!!");
    // The lookup must be the last driver call, made with the stored code.
    EXPECT_EQ(r.driver.call_log().back(), "DRV_GetErrorMessage(6)");
}

TEST(FrmDevSel, LoadListsTheDevicesAndWaitsForAChoice) {
    Rig r;
    auto f = r.open();
    EXPECT_EQ(f->caption, "Selección del dispositivo de medida");
    EXPECT_EQ(items(*f, "lstDevice"),
              (std::vector<std::string>{"DEMO Board I/O=0H", "Tarjeta simulada 16 canales",
                                        "Chasis simulado con módulos"}));
    // Before any device is chosen, only the device list and the second trace's channel list are
    // usable, and that list stays empty.
    for (const char* c :
         {"labModule", "lstModule", "lstChannel", "labVoltageRange", "lstVoltageRange", "cmdRun"})
        EXPECT_FALSE(f->control(c).enabled) << c;
    EXPECT_TRUE(f->control("lstChannel2").enabled);
    EXPECT_TRUE(items(*f, "lstChannel2").empty());
    // Loading makes exactly two driver calls: fill the list with up to 255 records, then ask how
    // many devices there are.
    EXPECT_EQ(r.driver.call_log(),
              (std::vector<std::string>{"DRV_DeviceGetList(255)", "DRV_DeviceGetNumOfList()"}));
    // The second argument picks one member of a control array; lstChannel sits inside Frame1.
    EXPECT_EQ(f->control("Label1", 0).caption, "Traza 1");
    EXPECT_EQ(f->control("lstChannel").container, "Frame1");
}

TEST(FrmDevSel, ADemoDeviceCannotBeUsed) {
    Rig r;
    auto f = r.open();
    ASSERT_TRUE(f->select("lstDevice", 0));
    // A demo board gets a single "No Use" entry in both channel lists, and everything that would
    // let it be accepted stays disabled.
    EXPECT_EQ(items(*f, "lstChannel"), std::vector<std::string>{"No Use"});
    EXPECT_EQ(items(*f, "lstChannel2"), std::vector<std::string>{"No Use"});
    for (const char* c : {"labModule", "lstModule", "lstChannel", "lstChannel2", "labVoltageRange",
                          "lstVoltageRange", "cmdRun"})
        EXPECT_FALSE(f->control(c).enabled) << c;
    // The device is refused before it is opened, so no call follows the two made at load.
    EXPECT_EQ(r.driver.open_handle_count(), 0);
    EXPECT_EQ(r.driver.call_log().size(), 2u);  // nothing after the list
}

TEST(FrmDevSel, ACardWithoutModulesFillsBothChannelListsAndItsRanges) {
    Rig r;
    auto f = r.open();
    ASSERT_TRUE(f->select("lstDevice", 1));
    std::vector<std::string> channels;
    // The card's 16 single-ended inputs give 16 entries, "Chan# 0" to "Chan# 15", in both lists.
    for (int i = 0; i < 16; ++i) channels.push_back("Chan# " + std::to_string(i));
    EXPECT_EQ(items(*f, "lstChannel"), channels);
    EXPECT_EQ(items(*f, "lstChannel2"), channels);
    EXPECT_EQ(f->control("lstChannel").list_index, 0);
    EXPECT_EQ(f->control("lstChannel2").list_index, 0);
    // The range texts come from the card's gain table, in table order.
    EXPECT_EQ(
        items(*f, "lstVoltageRange"),
        (std::vector<std::string>{"+/- 10V", "+/- 5V", "+/- 2.5V", "+/- 1.25V", "+/- 0.625V"}));
    EXPECT_EQ(f->control("lstVoltageRange").list_index, 0);
    for (const char* c :
         {"lstChannel", "lstChannel2", "lstVoltageRange", "labVoltageRange", "cmdRun"})
        EXPECT_TRUE(f->control(c).enabled) << c;
    // A card without modules leaves the module list disabled.
    EXPECT_FALSE(f->control("lstModule").enabled);

    ASSERT_TRUE(f->select("lstChannel", 3));
    ASSERT_TRUE(f->select("lstChannel2", 7));
    ASSERT_TRUE(f->select("lstVoltageRange", 2));
    // Accepting configures the chosen channel and gain and closes the dialog.
    ASSERT_TRUE(f->click("cmdRun"));
    EXPECT_TRUE(f->is_closed());
    EXPECT_EQ(r.card.Canal_Traza1, 3);
    EXPECT_EQ(r.card.Canal_Traza2, 7);
    // A card without modules leaves the trigger mode at 0.
    EXPECT_EQ(r.card.Modo_Disparo, 0);
    EXPECT_EQ(r.card.Config_Canal.channel(), 3);
    EXPECT_EQ(r.card.Config_Canal.gain_code(), 2);
    // The card stays open, configured, for the scan.
    EXPECT_TRUE(r.driver.is_open(r.card.Manejador_Tarjeta));
    EXPECT_EQ(r.driver.device_of(r.card.Manejador_Tarjeta), 1u);
    EXPECT_EQ(r.driver.configuration_of(r.card.Manejador_Tarjeta), r.card.Config_Canal);
    // No address token outlives the calls that used it.
    EXPECT_EQ(r.driver.registered_address_count(), 0u);
}

TEST(FrmDevSel, ACardWithModulesOpensItsFirstModuleAndLeavesTrace2Empty) {
    Rig r;
    // A card accepted earlier left the gain code 2 in Config_Canal.
    r.card.Config_Canal.set_gain_code(2);
    auto f = r.open();
    ASSERT_TRUE(f->select("lstDevice", 2));
    EXPECT_EQ(items(*f, "lstModule"), (std::vector<std::string>{"Módulo simulado A (4 canales)",
                                                                "Módulo simulado B (8 canales)",
                                                                "Módulo simulado C (2 canales)"}));
    EXPECT_EQ(f->control("lstModule").list_index, 0);
    EXPECT_TRUE(f->control("lstModule").enabled);
    EXPECT_TRUE(f->control("labModule").enabled);
    // The first module is opened as soon as the chassis is chosen, so the handle belongs to the
    // module's device number, not to the chassis.
    EXPECT_EQ(r.driver.device_of(r.card.Manejador_Tarjeta), 3u);  // module A's device number
    EXPECT_EQ(items(*f, "lstChannel").size(), 4u);                // its differential inputs
    // A device with modules gives the second trace no channels.
    EXPECT_TRUE(items(*f, "lstChannel2").empty());
    EXPECT_EQ(items(*f, "lstVoltageRange"),
              (std::vector<std::string>{"+/- 10V", "+/- 1V", "+/- 100mV"}));
    EXPECT_TRUE(f->control("cmdRun").enabled);

    ASSERT_TRUE(f->click("cmdRun"));
    EXPECT_TRUE(f->is_closed());
    EXPECT_EQ(r.card.Canal_Traza1, 0);
    // With an empty second channel list, Canal_Traza2 becomes -1.
    EXPECT_EQ(r.card.Canal_Traza2, -1);
    EXPECT_EQ(r.card.Modo_Disparo, 1);              // module A's trigger mode
    EXPECT_EQ(r.card.Config_Canal.gain_code(), 2);  // a module keeps the gain code
}

TEST(FrmDevSel, AnotherModuleGivesItsOwnChannelsAndTriggerMode) {
    Rig r;
    auto f = r.open();
    ASSERT_TRUE(f->select("lstDevice", 2));
    ASSERT_TRUE(f->select("lstModule", 1));
    // Choosing module B reopens on its device number 4, with its 8 differential inputs.
    EXPECT_EQ(r.driver.device_of(r.card.Manejador_Tarjeta), 4u);
    EXPECT_EQ(items(*f, "lstChannel").size(), 8u);
    ASSERT_TRUE(f->click("cmdRun"));
    // The trigger mode comes from the module that was accepted.
    EXPECT_EQ(r.card.Modo_Disparo, 2);
}

TEST(FrmDevSel, RepeatedSelectionsLeaveOneDeviceOpen) {
    Rig r;
    auto f = r.open();
    // Pairs of {device index, module index}; -1 means only the device list is clicked.
    const int clicks[][2] = {{1, -1}, {1, -1}, {2, -1}, {2, 1}, {2, 2}, {1, -1}};
    for (const auto& click : clicks) {
        ASSERT_TRUE(f->select("lstDevice", click[0]));
        if (click[1] >= 0) {
            ASSERT_TRUE(f->select("lstModule", click[1]));
        }
        // Each new device or module choice closes what the dialog opened before, so exactly one
        // handle is open after every step.
        EXPECT_EQ(r.driver.open_handle_count(), 1);
        EXPECT_TRUE(r.driver.is_open(r.card.Manejador_Tarjeta));
    }
    ASSERT_TRUE(f->click("cmdRun"));
    const std::int32_t accepted = r.card.Manejador_Tarjeta;

    // A later opening: cancelled without a choice, the accepted card stays open.
    auto again = r.open();
    ASSERT_TRUE(again->click("cmdExit"));
    EXPECT_TRUE(r.driver.is_open(accepted));
    // Cancelling with no choice touches no handle and reports no acceptance.
    EXPECT_FALSE(again->accepted());
    // Choosing again opens the new device beside it: the accepted card is the one in use
    // until another is accepted.
    const CardState before = r.card;
    auto third = r.open();
    ASSERT_TRUE(third->select("lstDevice", 2));
    ASSERT_TRUE(third->select("lstModule", 1));
    EXPECT_TRUE(r.driver.is_open(accepted));
    EXPECT_EQ(r.driver.open_handle_count(), 2);
    // Cancelar closes the device this opening opened, and everything is as before it: the
    // card, its handle, its channel and its range.
    ASSERT_TRUE(third->click("cmdExit"));
    EXPECT_EQ(r.driver.open_handle_count(), 1);
    EXPECT_TRUE(r.driver.is_open(accepted));
    EXPECT_TRUE(third->is_closed());
    EXPECT_FALSE(third->accepted());
    EXPECT_EQ(r.card.Manejador_Tarjeta, accepted);
    EXPECT_EQ(r.card.Config_Canal, before.Config_Canal);
    EXPECT_EQ(r.card.Canal_Traza1, before.Canal_Traza1);
    EXPECT_EQ(r.card.Modo_Disparo, before.Modo_Disparo);
    // device_open stays true because the accepted card is still open.
    EXPECT_TRUE(r.card.device_open);
    // Another one accepted takes its place: the old one is closed then.
    auto fourth = r.open();
    ASSERT_TRUE(fourth->select("lstDevice", 1));
    ASSERT_TRUE(fourth->click("cmdRun"));
    EXPECT_TRUE(fourth->accepted());
    // Accepting the new card closes the one accepted before, so one handle remains.
    EXPECT_FALSE(r.driver.is_open(accepted));
    EXPECT_EQ(r.driver.open_handle_count(), 1);
    EXPECT_TRUE(r.driver.is_open(r.card.Manejador_Tarjeta));
}

TEST(FrmDevSel, ClosingByTheFrameIsCancelar) {
    Rig r;
    auto f = r.open();
    ASSERT_TRUE(f->select("lstDevice", 1));
    // Closing by the frame must behave like cmdExit: the device opened by this dialog is closed.
    f->request_close();
    EXPECT_TRUE(f->is_closed());
    EXPECT_EQ(r.driver.open_handle_count(), 0);
}

TEST(FrmDevSel, AFailingConfigurationKeepsTheDialogOpenWithTheChoice) {
    Rig r;
    auto f = r.open();
    ASSERT_TRUE(f->select("lstDevice", 1));
    ASSERT_TRUE(f->select("lstChannel", 4));
    ASSERT_TRUE(f->select("lstVoltageRange", 1));
    // Only the next AIConfig fails; the retry on the following click goes through.
    r.driver.fail_next(CardCall::AIConfig, card_error::kNoResponse);
    r.prompter.expect_message("Error!!", padded("Device does not respond"));
    ASSERT_TRUE(f->click("cmdRun"));
    // After the failure the dialog stays open with the user's channel, range and run button as
    // they were.
    EXPECT_FALSE(f->is_closed());
    EXPECT_EQ(f->control("lstChannel").list_index, 4);
    EXPECT_EQ(f->control("lstVoltageRange").list_index, 1);
    EXPECT_TRUE(f->control("cmdRun").enabled);
    // The user tries again, and it works.
    ASSERT_TRUE(f->click("cmdRun"));
    EXPECT_TRUE(f->is_closed());
    // The retry configures the same channel 4 and range index 1, whose gain code is also 1.
    EXPECT_EQ(r.driver.configuration_of(r.card.Manejador_Tarjeta)->channel(), 4);
    EXPECT_EQ(r.driver.configuration_of(r.card.Manejador_Tarjeta)->gain_code(), 1);
}

TEST(FrmDevSel, AFailingDriverCallEndsItsStepWithTheDriversText) {
    struct Case {
        CardCall call;
        std::size_t channels;  // what lstChannel holds after the failure
        bool opened;
    };
    // A failing DeviceOpen leaves nothing open; a failure after the open leaves the device open
    // until Cancelar; in every case lstChannel stays empty and cmdRun disabled.
    const Case cases[] = {
        {CardCall::DeviceOpen, 0, false},
        {CardCall::DeviceGetFeatures, 0, true},
        {CardCall::AIGetConfig, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(card_call_name(c.call));
        Rig r;
        auto f = r.open();
        r.driver.fail_next(c.call, card_error::kNoResponse);
        r.prompter.expect_message("Error!!", padded("Device does not respond"));
        ASSERT_TRUE(f->select("lstDevice", 1));
        EXPECT_EQ(items(*f, "lstChannel").size(), c.channels);
        EXPECT_FALSE(f->control("cmdRun").enabled);
        EXPECT_EQ(r.driver.open_handle_count(), c.opened ? 1 : 0);
        // The failing step stores the driver's code in the card state before the text is shown.
        EXPECT_EQ(r.card.Codigo_Error_Tarjeta, card_error::kNoResponse);
        // Cancelar closes what was opened, and nothing else.
        ASSERT_TRUE(f->click("cmdExit"));
        EXPECT_EQ(r.driver.open_handle_count(), 0);
    }
}

TEST(FrmDevSel, AFailingListAtLoadLeavesTheDialogOpenAndEmpty) {
    for (CardCall call : {CardCall::DeviceGetList, CardCall::DeviceGetNumOfList}) {
        SCOPED_TRACE(card_call_name(call));
        Rig r;
        // The failure and the expected message are set before open() because load() runs inside
        // it.
        r.driver.fail_next(call, card_error::kNoResponse);
        r.prompter.expect_message("Error!!", padded("Device does not respond"));
        auto f = r.open();
        EXPECT_FALSE(f->is_closed());
        EXPECT_TRUE(items(*f, "lstDevice").empty());
        ASSERT_TRUE(f->click("cmdExit"));
        EXPECT_TRUE(f->is_closed());
    }
}

TEST(FrmDevSel, AFailingModuleListEndsTheStep) {
    Rig r;
    auto f = r.open();
    // A failing module list stops before any module is opened.
    r.driver.fail_next(CardCall::DeviceGetSubList, card_error::kInvalidParameter);
    r.prompter.expect_message("Error!!", padded("Invalid parameter"));
    ASSERT_TRUE(f->select("lstDevice", 2));
    EXPECT_TRUE(items(*f, "lstModule").empty());
    EXPECT_EQ(r.driver.open_handle_count(), 0);
}

TEST(FrmDevSel, ACardWithoutRangesCannotBeAccepted) {
    SimulatedCardDriver::Options options;
    SimulatedDevice bare;
    bare.device_number = 7;
    bare.name = "Tarjeta sin rangos";
    bare.single_ended_channels = 2;
    // The installation holds only this device, so it is index 0, has no modules and no gain
    // entries.
    options.devices = {bare};
    Rig r(options);
    auto f = r.open();
    ASSERT_TRUE(f->select("lstDevice", 0));
    EXPECT_TRUE(items(*f, "lstVoltageRange").empty());
    EXPECT_FALSE(f->control("lstVoltageRange").enabled);
    // The run button is enabled even with no ranges; the refusal comes on the click.
    ASSERT_TRUE(f->control("cmdRun").enabled);
    r.prompter.expect_message("AVISO", "No hay ningún rango de medida seleccionado");
    ASSERT_TRUE(f->click("cmdRun"));
    // The warning keeps the dialog open; Canal_Traza1 stays at its value of 0.
    EXPECT_FALSE(f->is_closed());
    EXPECT_EQ(r.card.Canal_Traza1, 0);
    // No AIConfig is sent, so the driver holds no configuration for the opened handle.
    EXPECT_EQ(r.driver.configuration_of(r.card.Manejador_Tarjeta), std::nullopt);
}

}  // namespace
}  // namespace lumo
