/*
 * Runs the card-choice dialog over the shared CardState and the driver. Form_Load copies the
 * card's state into before_ and lists the driver's devices. A device click either lists that
 * device's modules or opens the device, and a module click opens the module; each fills the
 * channel and range lists from what the opened card reports. opened_ tracks the one handle this
 * opening of the dialog holds, so each new open first closes it. cmdRun_Click configures the
 * chosen channel and gain, closes the card used before when its handle differs, and keeps the new
 * one open; cmdExit_Click closes this opening's handle and restores before_.
 */
#include "ui/frmDevSel.h"

#include <algorithm>

#include "ui/messages.h"

namespace lumo {

namespace {
// Upper bound on the records read from a device list or a module list. Every count the driver
// returns is clamped into 0..255 before it indexes Lista_Tarjetas or Lista_Modulos.
constexpr std::int16_t kMaxListEntries = 255;
}  // namespace

// Lays out the controls as x, y, width, height, with zero sizes on the labels. The frame's close
// is routed to cmdExit_Click, so closing by the frame also restores the earlier card.
frmDevSel::frmDevSel(Workspace& ws, CardState& card, CardDriver& driver, Prompter& prompter)
    : Form("frmDevSel"), ws_(ws), card_(card), driver_(driver), prompter_(prompter) {
    caption = "Selección del dispositivo de medida";
    size = {0, 0, 6240, 4680};
    default_button = "cmdRun";
    cancel_button = "cmdExit";
    border = BorderStyle::FixedDialog;
    back = rgb(192, 192, 192);
    const Font font975{"MS Sans Serif", 9.75, false};
    const Color red = rgb(192, 0, 0);
    const Color blue = rgb(0, 0, 255);
    // Gives a title its colour and the 9.75-point font before add stores it; add's returned
    // reference lets the caller keep setting the stored control.
    const auto titled = [&](Control c, Color colour) -> Control& {
        c.fore = colour;
        c.font = font975;
        return add(std::move(c));
    };
    titled(label("labDevLst", "Seleccionar la tarjeta", {240, 240, 0, 0}), red);
    add(list_box("lstDevice", {240, 480, 3735, 1005})).on_click = [this] { lstDevice_Click(); };
    titled(label("labModule", "Seleccionar un módulo", {240, 1560, 0, 0}), red);
    add(list_box("lstModule", {240, 1800, 3735, 615})).on_click = [this] { lstModule_Click(); };
    titled(frame("Frame1", "Canales de entrada", {120, 2640, 3375, 1815}), red);
    // The trace labels and their channel lists name Frame1 as their container.
    Control label1 = label("Label1", "Traza 1", {240, 360, 0, 0});
    label1.index = 0;
    label1.container = "Frame1";
    label1.fore = blue;
    add(std::move(label1));
    Control channel1 = list_box("lstChannel", {240, 600, 1095, 1005});
    channel1.container = "Frame1";
    add(std::move(channel1));
    Control label2 = label("Label2", "Traza 2", {1920, 360, 0, 0});
    label2.container = "Frame1";
    label2.fore = blue;
    add(std::move(label2));
    Control channel2 = list_box("lstChannel2", {1920, 600, 1095, 1005});
    channel2.container = "Frame1";
    add(std::move(channel2));
    // In the window's text colour even while it is disabled (before a card is chosen): the
    // system's grey of a disabled text cannot be read on the dialog's grey.
    add(label("labVoltageRange", "Rango de medida", {4680, 3120, 0, 0})).fore = rgb(0, 0, 0);
    add(list_box("lstVoltageRange", {4680, 3360, 1335, 1005}));
    add(button("cmdRun", "Aceptar", {4440, 600, 1575, 495})).on_click = [this] { cmdRun_Click(); };
    add(button("cmdExit", "Cancelar", {4440, 1440, 1575, 495})).on_click = [this] {
        cmdExit_Click();
    };
    on_load = [this] { Form_Load(); };
    on_frame_close = [this] { cmdExit_Click(); };
    // Any exception escaping a handler is reported through report_unhandled, with a RunError's own
    // table message or with the general message.
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void frmDevSel::Informar_Error_Tarjeta() {
    lumo::Informar_Error_Tarjeta(card_, driver_, ws_, prompter_);
}

// Setting list_index to -1 marks that nothing is selected, which the click handlers and
// cmdRun_Click read as no choice.
void frmDevSel::empty_list(const char* name) {
    Control& list = control(name);
    list.items.clear();
    list.list_index = -1;
}

void frmDevSel::enable(std::initializer_list<const char*> names, bool on) {
    for (const char* name : names) control(name).enabled = on;
}

// A count of zero or less leaves the list as empty_list left it. Otherwise the card's channel
// texts are shown and the first one is selected from the start.
void frmDevSel::fill_channels(const char* name, int count) {
    if (count <= 0) return;
    Control& list = control(name);
    list.items = card_channel_items(count);
    list.list_index = 0;
    list.enabled = true;
}

// The ranges come from the features read at the last open. With none, the list stays empty with
// index -1, which cmdRun_Click refuses for a card without modules.
void frmDevSel::fill_ranges() {
    std::vector<std::string> ranges = card_range_texts(card_.Caracteristicas_Tarjeta);
    if (ranges.empty()) return;
    Control& list = control("lstVoltageRange");
    list.items = std::move(ranges);
    list.list_index = 0;
    enable({"lstVoltageRange", "labVoltageRange"}, true);
}

// Keeps at most one handle for this opening of the dialog. The previous handle is taken out of
// opened_ before it is closed. On a failing open nothing is recorded, and Manejador_Tarjeta and
// device_open keep their earlier values.
std::int32_t frmDevSel::open_device(std::uint32_t device_number) {
    if (opened_) {
        const std::int32_t previous = *opened_;
        opened_.reset();
        close_handle(previous);
    }
    std::int32_t handle = 0;
    card_.Codigo_Error_Tarjeta = driver_.DRV_DeviceOpen(device_number, handle);
    if (card_.Codigo_Error_Tarjeta != 0) return card_.Codigo_Error_Tarjeta;
    opened_ = handle;
    card_.Manejador_Tarjeta = handle;
    card_.device_open = true;
    return 0;
}

// The close's result is kept in Codigo_Error_Tarjeta so that Informar_Error_Tarjeta can report it.
void frmDevSel::close_handle(std::int32_t handle) {
    card_.Codigo_Error_Tarjeta = driver_.DRV_DeviceClose(handle);
    if (card_.Codigo_Error_Tarjeta != 0) Informar_Error_Tarjeta();
}

void frmDevSel::Form_Load() {
    // before_ is taken before any driver call changes card_, so Cancelar can restore exactly this
    // state.
    before_ = card_;
    Tarjeta_Abierta = false;
    std::int16_t written = 0;
    {
        // The device list buffer reaches the driver through a ScopedAddress token that lives only
        // for the GetList call.
        ScopedAddress list(driver_, card_.Lista_Tarjetas);
        card_.Codigo_Error_Tarjeta =
            driver_.DRV_DeviceGetList(list.token(), kMaxListEntries, written);
    }
    if (card_.Codigo_Error_Tarjeta != 0) return Informar_Error_Tarjeta();
    std::int16_t installed = 0;
    card_.Codigo_Error_Tarjeta = driver_.DRV_DeviceGetNumOfList(installed);
    if (card_.Codigo_Error_Tarjeta != 0) return Informar_Error_Tarjeta();
    // Only the records that the driver wrote are read.
    const int shown = std::clamp<int>(std::min(installed, written), 0, kMaxListEntries);
    Control& devices = control("lstDevice");
    for (int i = 0; i < shown; ++i)
        devices.items.push_back(card_.Lista_Tarjetas[static_cast<std::size_t>(i)].name());
    // Until a device is clicked, the module, channel and range controls and Aceptar stay disabled.
    enable({"labModule", "lstModule", "lstChannel", "labVoltageRange", "lstVoltageRange", "cmdRun"},
           false);
}

void frmDevSel::lstDevice_Click() {
    // Each click starts from empty dependent lists, so a device with fewer channels leaves no
    // stale entries behind.
    for (const char* list : {"lstModule", "lstChannel", "lstChannel2", "lstVoltageRange"})
        empty_list(list);
    const Control& devices = control("lstDevice");
    const int d = devices.list_index;
    if (d < 0 || d >= static_cast<int>(devices.items.size())) return;
    if (Contiene_Texto(devices.items[static_cast<std::size_t>(d)], "DEMO")) {
        // A demonstration device cannot be used.
        enable({"labModule", "lstModule", "lstChannel", "lstChannel2", "labVoltageRange",
                "lstVoltageRange"},
               false);
        control("lstChannel").items.push_back("No Use");
        control("lstChannel2").items.push_back("No Use");
        enable({"cmdRun"}, false);
        return;
    }
    const DeviceRecord& device = card_.Lista_Tarjetas[static_cast<std::size_t>(d)];
    // The module count is clamped to 0..255 because it sizes the sublist request. Zero means the
    // device itself is opened below.
    Num_Modulos = std::clamp<std::int16_t>(device.num_modules(), 0, kMaxListEntries);

    // A device with modules is not opened here. Its modules are listed, and the first one is
    // selected and opened through lstModule_Click, which also fills the channels and ranges.
    if (Num_Modulos != 0) {
        std::int16_t written = 0;
        {
            ScopedAddress list(driver_, card_.Lista_Modulos);
            card_.Codigo_Error_Tarjeta = driver_.DRV_DeviceGetSubList(
                device.device_number(), list.token(), Num_Modulos, written);
        }
        if (card_.Codigo_Error_Tarjeta != 0) return Informar_Error_Tarjeta();
        Control& modules = control("lstModule");
        // The driver's written count may differ from the requested one, so only records
        // 0..Num_Modulos-1 are read.
        const int shown = std::clamp<int>(written, 0, Num_Modulos);
        for (int i = 0; i < shown; ++i)
            modules.items.push_back(card_.Lista_Modulos[static_cast<std::size_t>(i)].name());
        if (shown > 0) {
            modules.list_index = 0;
            lstModule_Click();
        }
        enable({"lstModule", "labModule"}, true);
        return;
    }

    // Without modules the device itself is opened, and both trace lists get the same channel
    // count.
    if (open_device(device.device_number()) != 0) return Informar_Error_Tarjeta();
    Tarjeta_Abierta = true;
    AIConfigRecord config;  // the configuration buffer of this step
    if (read_card_inputs(card_, driver_, config) != 0) return Informar_Error_Tarjeta();
    const int channels = card_channel_count(card_.Caracteristicas_Tarjeta, config);
    fill_channels("lstChannel", channels);
    fill_channels("lstChannel2", channels);  // the first item, as in lstChannel
    fill_ranges();
    enable({"cmdRun"}, true);
}

// Opens the selected module, closing through open_device whatever this opening opened before. The
// configuration is read into Config_AI, the member from which cmdRun_Click takes the trigger mode.
void frmDevSel::lstModule_Click() {
    empty_list("lstChannel");
    empty_list("lstVoltageRange");
    const Control& modules = control("lstModule");
    const int m = modules.list_index;
    if (m < 0 || m >= static_cast<int>(modules.items.size())) return;
    const std::uint32_t number = card_.Lista_Modulos[static_cast<std::size_t>(m)].device_number();
    if (open_device(number) != 0) return Informar_Error_Tarjeta();
    Tarjeta_Abierta = true;
    if (read_card_inputs(card_, driver_, Config_AI) != 0) return Informar_Error_Tarjeta();
    fill_channels("lstChannel", card_channel_count(card_.Caracteristicas_Tarjeta, Config_AI));
    fill_ranges();
    enable({"cmdRun"}, true);
}

void frmDevSel::cmdRun_Click() {
    const int a = control("lstVoltageRange").list_index;
    // With no modules, a range must be chosen because its index selects the gain code. For
    // example, a = -1 with Num_Modulos = 0 gives the message and leaves the dialog open.
    if (Num_Modulos == 0 && a < 0) {
        show_message(ws_, prompter_, kTituloAviso, "No hay ningún rango de medida seleccionado");
        return;
    }
    card_.Modo_Disparo = Config_AI.trigger_mode();
    const int channel = control("lstChannel").list_index;
    card_.Canal_Traza1 = static_cast<std::int16_t>(channel);
    card_.Canal_Traza2 = static_cast<std::int16_t>(control("lstChannel2").list_index);
    card_.Config_Canal.set_channel(static_cast<std::int16_t>(channel));
    if (Num_Modulos == 0)
        card_.Config_Canal.set_gain_code(card_.Caracteristicas_Tarjeta.gain_code(a));
    // The channel is configured before the earlier card is closed, so a refused configuration
    // leaves that card open and the dialog open for another choice.
    card_.Codigo_Error_Tarjeta = driver_.DRV_AIConfig(card_.Manejador_Tarjeta, card_.Config_Canal);
    if (card_.Codigo_Error_Tarjeta != 0) return Informar_Error_Tarjeta();
    // The card in use before gives its place to this one.
    if (before_.device_open && before_.Manejador_Tarjeta != card_.Manejador_Tarjeta) {
        std::int32_t old = before_.Manejador_Tarjeta;
        const std::int32_t code = driver_.DRV_DeviceClose(old);
        if (code != 0) {
            card_.Codigo_Error_Tarjeta = code;
            Informar_Error_Tarjeta();
            card_.Codigo_Error_Tarjeta = 0;  // the new card is configured all the same
        }
    }
    // Clearing opened_ hands the handle to card_, so it is no longer this dialog's to close.
    opened_.reset();
    accepted_ = true;
    close();  // the card stays open for the scan
}

void frmDevSel::cmdExit_Click() {
    // Closes only the handle this opening opened. The earlier card recorded in before_ stays open,
    // and then before_ replaces card_ as a whole.
    if (opened_) {
        const std::int32_t mine = *opened_;
        opened_.reset();
        close_handle(mine);
    }
    // Everything as before the dialog: the card in use, its channel, range and handle.
    const std::int32_t result = card_.Codigo_Error_Tarjeta;
    const std::string message = card_.Mensaje_Tarjeta;
    card_ = before_;
    card_.Codigo_Error_Tarjeta = result;  // the driver's last result and text stay readable
    card_.Mensaje_Tarjeta = message;
    close();
}

}  // namespace lumo
