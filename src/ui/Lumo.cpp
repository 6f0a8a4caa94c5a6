#include "ui/Lumo.h"

#include <functional>
#include <string_view>
#include <utility>

#include "files/run_error.h"
#include "plot/canvas.h"
#include "ui/Aviso1.h"
#include "ui/messages.h"
#include "ui/pressure_preferences.h"

namespace lumo {

namespace {
const char* const kToolbar[][3] = {
    // button, picture, the menu item it runs
    {"SSCommand2", "save", "Menu_Fichero_Salvar"},  {"SSCommand1", "open", "Menu_Fichero_Cargar"},
    {"SSCommand3", "settings", "Menu_Condiciones"}, {"SSCommand4", "start", "Menu_Lanzar"},
    {"SSCommand5", "stop", "Menu_Detener"},
};

const std::pair<const char*, const char*> kShortcuts[] = {
    {"Menu_Fichero_Cargar", "Ctrl+O"},
    {"Menu_Fichero_Salvar", "Ctrl+S"},
    {"Imprimir_Impresora", "Ctrl+P"},
    {"Menu_Fichero_Salir", "Ctrl+Q"},
    {"Menu_Lanzar", "F5"},
    {"Menu_Deshacer", "Ctrl+Z"},
    {"Menu_Rehacer", "Ctrl+Y"},
};

const std::pair<const char*, double> kDetectors[] = {
    {"Tarjeta_HPIB", kDetectorHpibBC},
    {"HPIB_LCK", kDetectorHpibLCK},
    {"Tarjeta_PCL", kDetectorCard},
    {"Prueba", kDetectorPrueba},
};

// Every command that changes, or may change, the spectrum on screen or what travels with it
// (its points, range, zoom, information texts, a register), with what that means twice over:
//   - DuringScan::Refused: while a scan fills the spectrum it is refused, so that no tick stores
//     a point into a spectrum that is no longer the scan's. Looking, saving, copying and
//     printing stay allowed, and are not listed.
//   - Undo{"name"}: what it changed enters the history as "Deshacer name"; kNotUndone for a
//     command that changes only the view or a setting of the next scan.
// A command that changes the spectrum is added here with both answers (the entry has no
// default), and the history's table test then asks for a case of it.
constexpr DuringScan kRefused = DuringScan::Refused;
constexpr DuringScan kAllowed = DuringScan::Allowed;
constexpr SpectrumCommand kSpectrumCommands[] = {
    {"Menu_Fichero_Cargar", kRefused, Undo{"Cargar"}},
    // The information texts, typed during a scan as well.
    {"Informa", kAllowed, Undo{"Información"}},
    // The whole scan is one change, from Lanzar to its end (everything done meanwhile with it).
    {"Menu_Lanzar", kAllowed, Undo{"Barrido"}},
    {"Menu_Condiciones", kRefused, Undo{"Condiciones"}},
    {"Menu_NumeroPuntos", kRefused, Undo{"Número de puntos"}},
    {"Tipo_Espectro", kRefused, kNotUndone},  // the kind of the next scan
    // "Copiar en..." changes only the register; "Mostrar..." draws over the spectrum, and when
    // it takes the register's range instead it refuses that step itself during a scan.
    {"CopiarEnX", kAllowed, Undo{"Copiar en registro X"}},
    {"CopiarEnY", kAllowed, Undo{"Copiar en registro Y"}},
    {"CopiarEnZ", kAllowed, Undo{"Copiar en registro Z"}},
    {"CopiarDesdeX", kRefused, Undo{"Copiar desde registro X"}},
    {"CopiarDesdeY", kRefused, Undo{"Copiar desde registro Y"}},
    {"CopiarDesdeZ", kRefused, Undo{"Copiar desde registro Z"}},
    {"MostrarX", kAllowed, Undo{"Mostrar registro X"}},
    {"MostrarY", kAllowed, Undo{"Mostrar registro Y"}},
    {"MostrarZ", kAllowed, Undo{"Mostrar registro Z"}},
    // "Gráfica" from the zoom on: every one changes the points or the range shown. The zoom is
    // a view.
    {"Ampliar_Escala", kRefused, kNotUndone},
    {"Restablecer_Escala", kRefused, kNotUndone},
    {"Menu_Suavizar", kRefused, Undo{"Suavizar"}},
    {"Cero_Manual", kRefused, Undo{"Desplazar nivel de cero"}},
    {"Cero_Automatico_Derecha", kRefused, Undo{"Fijar el cero a la derecha"}},
    {"Cero_Automático_Izquierda", kRefused, Undo{"Fijar el cero a la izquierda"}},
    // The partial operations change the spectrum when their limit is pressed.
    {"Desplaza_izquierda", kRefused, Undo{"Desplazar nivel de cero de una parte a la izquierda"}},
    {"Desplaza_Derecha", kRefused, Undo{"Desplazar nivel de cero de una parte a la derecha"}},
    {"Normal_RegX", kRefused, Undo{"Normalizar con registro X"}},
    {"Normal_RegY", kRefused, Undo{"Normalizar con registro Y"}},
    {"Normal_RegZ", kRefused, Undo{"Normalizar con registro Z"}},
    {"Normal_Disco", kRefused, Undo{"Normalizar con espectro en disco"}},
    {"Multiplica_Todo", kRefused, Undo{"Multiplicar todo el espectro"}},
    {"Multiplica_Izquierda", kRefused, Undo{"Multiplicar una parte a la izquierda"}},
    {"Multiplica_Derecha", kRefused, Undo{"Multiplicar una parte a la derecha"}},
    {"SumaX", kRefused, Undo{"Sumar registro X"}},
    {"SumaY", kRefused, Undo{"Sumar registro Y"}},
    {"SumaZ", kRefused, Undo{"Sumar registro Z"}},
    {"RestaX", kRefused, Undo{"Restar registro X"}},
    {"RestaY", kRefused, Undo{"Restar registro Y"}},
    {"RestaZ", kRefused, Undo{"Restar registro Z"}},
    {"DesplazaIzquierda", kRefused, Undo{"Desplazar en lambda hacia la izquierda"}},
    {"DesplazaDerecha", kRefused, Undo{"Desplazar en lambda hacia la derecha"}},
    {"Menu_InvertirX", kRefused, Undo{"Invertir eje X"}},
    {"Grafica_Interpolar", kRefused, Undo{"Interpolar"}},
    // The absorption calculation rescales the spectrum of an opaque sample.
    {"Absorcion_Calcular", kRefused, Undo{"Coeficiente de absorción"}},
    // A calibration applied to the spectrum on screen changes its range (from the calibration
    // window as well).
    {"Calib_Neon", kRefused, Undo{"Calibrar con lámpara de neón"}},
    {"Calib_Aplicar", kRefused, Undo{"Aplicar la calibración"}},
};

const SpectrumCommand* spectrum_command(std::string_view name) {
    for (const SpectrumCommand& c : kSpectrumCommands)
        if (name == c.item) return &c;
    return nullptr;
}
}  // namespace

std::span<const SpectrumCommand> spectrum_commands() { return kSpectrumCommands; }

Lumo::Lumo(Workspace& ws, Platform& platform, Instruments instruments, Settings settings)
    : Form("Lumo"),
      instruments_(instruments),
      ws_(ws),
      pf_(platform),
      settings_(std::move(settings)) {
    caption = "Adquisición de espectros  ";
    // 300 twips wider than the old window: the column left of the plot holds its buttons'
    // captions and the read-outs' numbers whole.
    size = {0, 0, 10020, 6840};
    state = WindowState::Maximized;
    border = BorderStyle::Sizable;
    back = rgb(255, 255, 224);
    fore = rgb(0, 0, 128);
    font = Font{"MS Sans Serif", 8.25, true};
    declare_controls();
    declare_menu();
    link_toolbar();
    on_load = [this] { Form_Load(); };
    on_frame_close = [this] { Menu_Fichero_Salir_Click(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, pf_.prompter, e); };
    pf_.timer.set_handler(
        [this] { dispatch([this] { run_change({}, [this] { Reloj_Timer(); }); }); });
}

void Lumo::declare_controls() {
    Control& plot = add(canvas("Graf_Espectro", {1500, 120, 8295, 5895}));
    plot.on_mouse_down = [this](const MouseEvent& e) { Graf_Espectro_MouseDown(e); };
    // Wide enough for a read-out's four significant digits and its exponent (" 2.180E-07");
    // PuntY between the y numbers 20 and 0, PuntX under the x numbers, so that the boxes
    // cover neither axis's first number.
    add(text_box("PuntY", {60, 5520, 1380, 285}));
    add(text_box("PuntX", {60, 6420, 1380, 285}));
    add(button("Bot_Izquierda", "Izquierda", {60, 3840, 1380, 375}));
    add(button("Bot_Derecha", "Derecha", {60, 4320, 1380, 375}));
    add(button("Bot_Acumula", "Acumular", {60, 5040, 1380, 375}));
    add(button("Bot_Rubi", "LambdaRubi", {60, 3840, 1380, 375})).font = Font{"Arial", 8.25, false};
    add(button("Bot_Neon", "LambdaNeon", {60, 4320, 1380, 375})).font = Font{"Arial", 8.25, false};
    int top = 960;
    for (const auto& t : kToolbar) {
        Control& b = add(picture_button(t[0], t[1], {0, top, 495, 495}));
        const std::string target = t[2];
        b.on_click = [this, target] { choose_menu(target); };
        top += 525;  // one under the other, with a gap no rounding of the scale closes
    }
    // Toolbar order on screen: Salvar, Cargar, Condiciones, Lanzar, Detener.
    const Font label_font{"MS Sans Serif", 9.75, true};
    Control& l2 = add(label("Label2", "I(U.A.)", {120, 480, 0, 0}));
    l2.fore = rgb(0, 0, 192);
    l2.font = label_font;
    Control& l1 = add(label("Label1", "Longitud de onda (nm)", {4500, 6360, 0, 0}));
    l1.fore = rgb(0, 0, 192);
    l1.font = label_font;
    // The state of a scan (Lumo_Barrido.cpp); empty when no scan has run.
    add(status_bar("Barra_Estado"));
}

void Lumo::declare_menu() {
    // The menu bar, item by item: name and caption. Each subject's handler file wires the
    // items it runs (wire_*_menu); an item that nothing wires stays greyed out.
    auto registers = [](const std::string& prefix, const std::string& y_caption = "Registro Y") {
        return std::vector<MenuItem>{item(prefix + "X", "Registro X"),
                                     item(prefix + "Y", y_caption),
                                     item(prefix + "Z", "Registro Z")};
    };
    auto& m = menu();
    m.push_back(submenu("Menu_Fichero", "Fichero",
                        {
                            item("Menu_Fichero_Salvar", "Salvar"),
                            item("Menu_Fichero_Cargar", "Cargar"),
                            item("Fichero_Copiar", "Copiar en portapapeles"),
                            submenu("Menu_Fichero_Imprimir", "Imprimir",
                                    {
                                        item("Imprimir_Impresora", "Impresora"),
                                        item("Imprimir_Plotter", "Plotter"),
                                    }),
                            item("Fichero_Exportar", "Exportar gráfica..."),
                            item("Menu_Fichero_Salir", "Salir"),
                        }));
    // Undo and redo of the changes to the spectrum on screen (Lumo_Edicion.cpp); the captions
    // name the change.
    m.push_back(submenu("Menu_Edicion", "Edición",
                        {item("Menu_Deshacer", "Deshacer"), item("Menu_Rehacer", "Rehacer")}));
    m.push_back(submenu("Detector", "Detección",
                        {
                            item("Signo_Senal", "Signo de la señal"),
                            item("Factor_Escala", "Factor de escala"),
                            submenu("Tarjeta", "Tarjeta",
                                    {
                                        item("Tarjeta_HPIB", "HPIB-BC"),
                                        item("HPIB_LCK", "HPIB-LCK"),
                                        item("Tarjeta_PCL", "PCL"),
                                        item("Prueba", "Prueba"),
                                    }),
                        }));
    m.push_back(
        submenu("Menu_Barrido", "Barrido",
                {
                    submenu("Menu_Ajuste", "Ajuste del tiempo ",
                            {
                                item("Ajuste_Parametros", "Parámetros"),
                                item("Prueba_Barrido", "Condiciones del barrido de prueba"),
                                item("Menu_Comprobacion", "Comprobación intervalo de reloj"),
                            }),
                    item("Menu_NumeroPuntos", "Número de puntos"),
                    item("Tipo_Espectro", "Tipo de espectro"),
                    item("Menu_Condiciones", "Condiciones"),
                    item("Informa", "Información"),
                    item("Menu_Lanzar", "Lanzar"),
                    item("Menu_Detener", "Detener"),
                }));
    m.push_back(submenu(
        "Menu_Grafica", "Gráfica",
        {
            item("Menu_Borrar", "Borrar"),
            item("Menu_Dibujar", "Volver a dibujar"),
            item("Menu_Intensificar", "Intensificar el trazo"),
            item("Ampliar_Escala", "Ampliar escala eje X"),
            item("Restablecer_Escala", "Restablecer  escala eje X"),
            item("Menu_Suavizar", "Suavizar"),
            submenu(
                "Menu_Cero", "Desplazar nivel de cero",
                {
                    submenu("Cero_Todo", "Todo el espectro",
                            {
                                item("Cero_Manual", "Manual"),
                                item("Cero_Automatico_Derecha", "Fijando el cero a la derecha"),
                                item("Cero_Automático_Izquierda", "Fijando el cero a la izquierda"),
                            }),
                    item("Desplaza_izquierda", "Una parte a la izquierda"),
                    item("Desplaza_Derecha", "Una parte a la derecha"),
                }),
            submenu("Menu_Normalizar", "Normalizar con...",
                    {
                        item("Normal_RegX", "Registro X"),
                        item("Normal_RegY", "Registro Y"),
                        item("Normal_RegZ", "Registro Z"),
                        item("Normal_Disco", "Espectro en disco"),
                    }),
            submenu("Menu_Multiplicar", "Multiplicar",
                    {
                        item("Multiplica_Todo", "Todo el espectro"),
                        item("Multiplica_Izquierda", "Una parte a la izquierda"),
                        item("Multiplica_Derecha", "Una parte a la derecha"),
                    }),
            submenu("Menu_Sumar", "Sumar espectro...", registers("Suma")),
            submenu("Menu_Restar", "Restar espectro...", registers("Resta")),
            submenu("Menu_Desplazar", "Desplazar en lambda",
                    {
                        item("DesplazaIzquierda", "Hacia la izquierda"),
                        item("DesplazaDerecha", "Hacia la derecha"),
                    }),
            item("Menu_InvertirX", "Invertir eje X"),
            item("Grafica_Interpolar", "Interpolar "),
        }));
    m.push_back(
        submenu("Menu_Registros", "Registros",
                {
                    submenu("Menu_Copiar_En", "Copiar en...", registers("CopiarEn")),
                    submenu("Menu_Copiar_Desde", "Copiar desde...", registers("CopiarDesde")),
                    submenu("Menu_Mostrar", "Mostrar...", registers("Mostrar")),
                    submenu("Menu_Registros_Salvar", "Salvar...",
                            registers("Salvar_Registro", "RegistroY")),
                }));
    m.push_back(submenu("Menu_Muestra", "Muestra",
                        {
                            submenu("Muestra_Maximos", "Máximos de interferencia",
                                    {
                                        item("Muestra_Acum_Max", "Acumular Máximos"),
                                        item("Muestra_Salvar_Max", "Salvar Máximos"),
                                    }),
                            item("Muestra_Calc_Grosor", "Calcular grosor"),
                            item("Muestra_Pelicula", "Película sobre sustrato"),
                            submenu("Muestra_Siguepicos", "Seguimiento de picos",
                                    {
                                        item("Acumula_Picos", "Acumular"),
                                        item("Salvar_Picos", "Salvar"),
                                    }),
                        }));
    m.push_back(submenu("Menu_Calculo", "Cálculo",
                        {
                            item("Espec_Energia", "Espectro en energía"),
                            submenu("Menu_Absorcion", "Coeficiente de absorción",
                                    {
                                        item("Absorcion_Limites", "Límites "),
                                        item("Absorcion_Calcular", "Calcular"),
                                        item("Ver_Espectros", "Ver espectros en disco"),
                                    }),
                            item("Calc_deriv", "Derivada"),
                            submenu("Menu_Presion", "Calcular presión",
                                    {
                                        item("Pres_Neon", "Con referencia de neon"),
                                        item("Pres_Ocean", "Con HR200/Ocean"),
                                    }),
                            item("Ver_presion", "Ver grafica presión"),
                        }));
    m.push_back(submenu("Menu_Calibracion", "Calibración",
                        {
                            item("Calib_Neon", "Calibrar con lámpara de neón"),
                            item("Calib_Aplicar", "Aplicar al espectro en pantalla"),
                            item("Calib_Quitar", "Quitar la calibración"),
                        }));
    wire_window_menu();
    wire_scan_menu();
    wire_file_menu();
    wire_register_menu();
    wire_plot_operations_menu();
    wire_output_menu();
    wire_energy_menu();
    wire_sample_menu();
    wire_absorption_menu();
    wire_pressure_menu();
    wire_edit_menu();
    wire_limit_buttons_history();
    wire_calibration_menu();
    // The usual shortcuts (shown beside the captions); the letters that Alt takes are given
    // to every entry when the window loads (assign_mnemonics).
    for (const auto& [name, keys] : kShortcuts) menu_item(name).shortcut = keys;
    // The detector in use carries a check mark.
    for (const auto& [name, detector] : kDetectors)
        menu_item(name).checked = [this, d = detector] { return ws_.Tipo_Detector == d; };
}

void Lumo::on_menu(std::string_view name, std::function<void()> handler) {
    MenuItem& m = menu_item(name);
    const SpectrumCommand* c = spectrum_command(name);
    const bool refused = c && c->during_scan == DuringScan::Refused;
    const std::string undo_name = c && c->undo.name ? c->undo.name : "";
    m.on_click = [this, refused, undo_name, handler = std::move(handler)] {
        if (refused && refuse_while_scanning()) return;
        run_change(undo_name, handler);
    };
    m.enabled = true;
}

bool Lumo::refuse_while_scanning() {
    if (ws_.Estado_Barrido != 1) return false;
    Mensaje(kTituloAviso, kBarridoEnCurso);
    return true;
}

void Lumo::wire_window_menu() {
    on_menu("Menu_Fichero_Salir", [this] { Menu_Fichero_Salir_Click(); });
    on_menu("Menu_Borrar", [this] { Menu_Borrar_Click(); });
    on_menu("Menu_Dibujar", [this] { Menu_Dibujar_Click(); });
    on_menu("Menu_Intensificar", [this] { Menu_Intensificar_Click(); });
}

void Lumo::link_toolbar() {
    for (const auto& t : kToolbar) {
        Control& b = control(t[0]);
        const MenuItem& m = menu_item(t[2]);
        b.enabled = m.enabled;
        b.tooltip = m.caption;  // the button says which command it runs
    }
}

void Lumo::Form_Load() {
    set_start_values(ws_);  // scan state, modes, factors, range, pressure counters
    for (const char* b : {"Bot_Acumula", "Bot_Izquierda", "Bot_Derecha", "Bot_Rubi", "Bot_Neon"})
        control(b).visible = false;
    control("Graf_Espectro").pointer = MousePointer::Crosshair;
    caption = "Adquisición de espectros";
    Graf_Espectro_Paint();
    Leer_Configuracion(ws_, settings_.ini_path);
    load_pressure_preferences(settings_.ini_path, ws_, ruby_settings_);
    load_calibration();
    Dibujar_Ejes();
    ws_.Datos_Info(12) = date_stamp(pf_.clock.short_date(), pf_.clock.time_of_day());
    // The scan timer Reloj stays off with its design interval until a scan.
    pf_.timer.set_enabled(false);
    pf_.timer.set_interval(50);
    link_toolbar();
}

void Lumo::Menu_Fichero_Salir_Click() {
    if (Comprobar_Salvado()) {
        close();
        pf_.app.quit();
    }
}

void Lumo::Graf_Espectro_Paint() { paint_spectrum_canvas(Graf_Espectro(), ws_); }

void Lumo::Graf_Espectro_MouseDown(const MouseEvent& e) {
    control("PuntX").text = readout_x(ws_, e.x);
    control("PuntY").text = readout_y(e.y);
}

void Lumo::Menu_Borrar_Click() { Graf_Espectro_Paint(); }

void Lumo::Menu_Dibujar_Click() {
    pointer = MousePointer::Hourglass;
    draw_spectrum();
    pointer = MousePointer::Default;
}

void Lumo::Menu_Intensificar_Click() {
    pointer = MousePointer::Hourglass;
    Surface& c = Graf_Espectro();
    c.set_draw_width(2);
    draw_spectrum();
    c.set_draw_width(1);
    pointer = MousePointer::Default;
}

void Lumo::Dibujar_Ejes() {
    lumo::Dibujar_Ejes(surface(), control("Graf_Espectro").place, font, fore, ws_.Lon1, ws_.Lon2);
}

void Lumo::Cls() { surface().clear(); }

bool Lumo::Comprobar_Salvado() { return lumo::Comprobar_Salvado(ws_, pf_.prompter); }

Answer Lumo::Mensaje(const std::string& title, const std::string& text, Buttons buttons) {
    return show_message(ws_, pf_.prompter, title, text, buttons);
}

void Lumo::Mensaje_Error_Fichero(const RunError& error) {
    lumo::Mensaje_Error_Fichero(ws_, pf_.prompter, error);
}

}  // namespace lumo
