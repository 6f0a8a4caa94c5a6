// The main window's "Cálculo" > "Coeficiente de absorción": "Límites " arms the marking of
// the range, "Calcular" turns the transmittance on screen into α over it
// (absorption/absorption.h) and opens the absorption window, "Ver espectros en disco" opens
// a stored .ABS file in it.
#include "absorption/abs_file.h"
#include "absorption/absorption.h"
#include "acquisition/scan.h"
#include "files/file_io.h"
#include "files/number_text.h"
#include "ui/Alpha.h"
#include "ui/AlphaMax.h"
#include "ui/Gros_Ind.h"
#include "ui/Lumo.h"
#include "ui/Transmit.h"
#include "ui/messages.h"

namespace lumo {

namespace {
const char* const kNormalizado = "¿Se ha normalizado el espectro de transmitancia?";
const char* const kNormalizar = "Normalizar el espectro de transmitancia usando el menú 'Gráfica'";
const char* const kSeleccionar =
    "Seleccionar los límites del rango espectral en el que se calcula el espectro usando los "
    "botones que aparecen en la pantalla";
const char* const kSinLimites = "No se han fijado los límites del espectro";
const char* const kTransparente =
    "¿Se considera la muestra transparente en el límite inferior en energía?";
const char* const kFiltroAbs = "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ABS)|*.ABS";
}  // namespace

void Lumo::wire_absorption_menu() {
    on_menu("Absorcion_Limites", [this] { Absorcion_Limites_Click(); });
    on_menu("Absorcion_Calcular", [this] { Absorcion_Calcular_Click(); });
    on_menu("Ver_Espectros", [this] { Ver_Espectros_Click(); });
}

void Lumo::Absorcion_Limites_Click() {
    if (Mensaje(kTituloAviso, kNormalizado, Buttons::OkCancel) != Answer::Ok) {
        Mensaje(kTituloAviso, kNormalizar);
        return;
    }
    Mensaje(kTituloAviso, kSeleccionar);
    // The limit buttons take these marks only in the idle mode.
    ws_.Modo_Seleccion = 1;
    ws_.Izquierda_Marcada = 0;
    ws_.Derecha_Marcada = 0;
    control("Bot_Izquierda").visible = true;
    control("Bot_Derecha").visible = true;
}

void Lumo::Absorcion_Calcular_Click() {
    if (!absorption_limits_marked(ws_)) {
        Mensaje(kTituloAviso, kSinLimites);
        return;
    }
    Gros_Ind gros(ws_, pf_.prompter);
    pf_.prompter.show_modal(gros);
    const Answer a = Mensaje(kTituloAviso, kTransparente, Buttons::YesNo);
    ws_.Muestra_Transparente = a == Answer::Yes ? kRespuestaSi : kRespuestaNo;
    if (a != Answer::Yes) {
        Transmit transmit(ws_, pf_.prompter);
        pf_.prompter.show_modal(transmit);
        pointer = MousePointer::Hourglass;
    }
    const PointArray before = ws_.Espectro;
    try {
        Calculo_Absorcion(ws_);
    } catch (const RunError& e) {
        pointer = MousePointer::Default;
        Mensaje_Error_Fichero(e);
        return;
    }
    if (ws_.Espectro != before) {
        // The transmittance was rescaled in place: the spectrum on screen is no longer the
        // one in its file, so Salvar, Cargar and Salir treat it as unsaved.
        ws_.Estado_Salvado = kUnsaved;
        caption = kCaptionUnsaved;
    }
    AlphaMax limits(ws_, pf_.prompter);
    pf_.prompter.show_modal(limits);
    pointer = MousePointer::Default;
    Alpha window(ws_, pf_);
    pf_.prompter.show_modal(window);
}

void Lumo::Ver_Espectros_Click() {
    const auto path = pf_.prompter.choose_file(file_request(false, kFiltroAbs, ws_.Fichero_Datos));
    if (!path) return;
    ws_.Fichero_Datos = *path;
    try {
        store_abs_file(ws_, parse_file(ws_.Fichero_Datos, parse_abs_file));
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(e);
        return;
    }
    control("PuntY").text = number_text(ws_.Alfa_Max);
    Alpha window(ws_, pf_);
    pf_.prompter.show_modal(window);
}

}  // namespace lumo
