/*
 * Runs the film-on-substrate window. It copies the points of the workspace spectrum that lie
 * inside the Lon1–Lon2 window into lambda_ and t_, sorted by wavelength. It passes them, with the
 * substrate index, the C-term flag and any hand-edited extremes, to analyse_film, then shows the
 * FilmResult as labels, a list and one of three plots. FilmSession keeps the edited extremes, the
 * substrate text and note, and the C term between openings; take_spectrum clears the extremes and
 * the note when the spectrum's fingerprint changes. A mouse-down in the transmittance view sets
 * marked_nm_; the add, move and remove buttons then rebuild the extreme list, store it in the
 * session with edited set, and run analyse again.
 */
#include "ui/Pelicula.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "files/asc_file.h"
#include "files/file_io.h"
#include "files/number_text.h"
#include "film/film_table.h"
#include "film/swanepoel.h"
#include "operations/own_range.h"
#include "operations/selection.h"
#include "plot/axes.h"
#include "ui/Alpha.h"
#include "ui/messages.h"

namespace lumo {

namespace {

const char* const kMarcar =
    "Marcar primero con el ratón el sitio en la gráfica de transmitancia (vista "
    "\"Transmitancia\").";
const char* const kSinExtremos = "No hay ningún extremo que mover o quitar.";
const char* const kSinResultado =
    "No hay resultado del método de las envolventes: corregir los extremos o el índice del "
    "sustrato y pulsar \"Calcular\".";
// Completed at the call site with either the mean transmittance found or a note that the file has
// no points.
const char* const kSustratoSinIndice =
    "La transmitancia media del sustrato no da un índice: debe estar entre 0 y 1 (¿es un "
    "espectro de transmitancia normalizado?). Vale ";
// Place of the plot canvas on the form; draw also passes it to print_axis_numbers so the axis
// numbers are printed around the canvas.
const Place kCanvas{1200, 120, 7500, 5400};
constexpr int kRight = 8940;  // left edge of the column of controls
constexpr int kColumn = 4680;

// Short tag for the kind column of lst_Extremos.
std::string kind_text(const FringeExtremum& e) {
    return e.kind == ExtremumKind::Maximum ? "máx" : "mín";
}

}  // namespace

// on_load makes the first analysis happen when the window is shown; on_error sends any exception
// from a handler to report_unhandled.
Pelicula::Pelicula(Workspace& ws, Platform& platform, FilmSession& session)
    : Form("Pelicula"), ws_(ws), pf_(platform), session_(session) {
    caption = "Película sobre sustrato";
    size = {0, 0, 13800, 8400};
    border = BorderStyle::Sizable;
    back = rgb(224, 224, 224);
    font = Font{"MS Sans Serif", 8.25, true};
    declare_controls();
    declare_menu();
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, pf_.prompter, e); };
}

void Pelicula::declare_controls() {
    add(canvas("Graf_Pelicula", kCanvas)).on_mouse_down = [this](const MouseEvent& e) {
        Graf_Pelicula_MouseDown(e);
    };
    const Font label_font{"MS Sans Serif", 9.75, true};
    add(label("Label_Y", "T", {120, 240, 0, 0})).font = label_font;
    add(label("Label_X", "λ (nm)", {4560, 5880, 0, 0})).font = label_font;
    add(text_box("PelPuntY", {60, 4920, 1095, 285}));
    add(text_box("PelPuntX", {60, 5400, 1095, 285}));
    // Turns a member-function pointer into a no-argument callback bound to this window.
    const auto on = [this](void (Pelicula::*h)()) { return [this, h] { (this->*h)(); }; };
    add(option("Option1", "Transmitancia", {1200, 6240, 1800, 285})).on_click =
        on(&Pelicula::Option_Click);
    add(option("Option2", "Índice n(λ)", {3240, 6240, 1800, 285})).on_click =
        on(&Pelicula::Option_Click);
    add(option("Option3", "Absorción α(E)", {5280, 6240, 2100, 285})).on_click =
        on(&Pelicula::Option_Click);
    // Transmitancia starts checked, so canvas clicks can set a mark from the first drawing on.
    control("Option1").value = true;
    add(label("Lab_Grosor", "", {1200, 6720, 7500, 285})).font = label_font;
    add(label("Lab_Cauchy", "", {1200, 7080, 7500, 285}));
    add(label("Lab_Estado", "", {1200, 7440, 7500, 285}));

    add(label("Label_Sustrato", "Índice del sustrato:", {kRight, 150, 2400, 285}));
    // What is typed or ticked lasts for the next opening, "Calcular" pressed or not.
    add(text_box("Text_Sustrato", {kRight + 2520, 120, 1200, 315})).on_change = [this] {
        session_.substrate_text = control("Text_Sustrato").text;
    };
    add(button("Bot_Sustrato", "Tomar del sustrato", {kRight, 540, kColumn, 375})).on_click =
        on(&Pelicula::Bot_Sustrato_Click);
    add(check_box("Check_C", "Término C/λ⁴ en n(λ)", {kRight, 1020, kColumn, 285})).on_click =
        [this] { session_.c_term = control("Check_C").value; };
    add(button("Bot_Calcular", "Calcular", {kRight, 1410, kColumn, 375})).on_click =
        on(&Pelicula::Bot_Calcular_Click);
    add(label("Label_Extremos", "Extremos: marcar el sitio en la gráfica y pulsar",
              {kRight, 1980, kColumn, 285}));
    // Two buttons plus a 120 gap fill the column: (4680 − 120) / 2 = 2280, and 2280 + 120 + 2280 =
    // 4680.
    const int half = (kColumn - 120) / 2;
    add(button("Bot_Maximo", "Añadir máximo", {kRight, 2340, half, 375})).on_click =
        on(&Pelicula::Bot_Maximo_Click);
    add(button("Bot_Minimo", "Añadir mínimo", {kRight + half + 120, 2340, half, 375})).on_click =
        on(&Pelicula::Bot_Minimo_Click);
    add(button("Bot_Mover", "Mover", {kRight, 2790, half, 375})).on_click =
        on(&Pelicula::Bot_Mover_Click);
    add(button("Bot_Quitar", "Quitar", {kRight + half + 120, 2790, half, 375})).on_click =
        on(&Pelicula::Bot_Quitar_Click);
    add(button("Bot_Buscar", "Buscar de nuevo", {kRight, 3240, kColumn, 375})).on_click =
        on(&Pelicula::Bot_Buscar_Click);
    add(label("Label_Tabla", "λ (nm)   tipo   m   n1   d (nm)   n2", {kRight, 3780, kColumn, 285}));
    add(list_box("lst_Extremos", {kRight, 4080, kColumn, 3600}));
}

void Pelicula::declare_menu() {
    const auto on = [this](void (Pelicula::*h)()) { return [this, h] { (this->*h)(); }; };
    menu().push_back(submenu(
        "Pelicula_Fichero", "Fichero",
        {item("Pelicula_Salvar", "Salvar", on(&Pelicula::Pelicula_Salvar_Click)),
         item("Pelicula_Imprimir", "Imprimir", on(&Pelicula::Pelicula_Imprimir_Click)),
         item("Pelicula_Exportar", "Exportar gráfica...", on(&Pelicula::Pelicula_Exportar_Click)),
         item("Pelicula_Cerrar", "Cerrar", on(&Pelicula::Pelicula_Cerrar_Click))}));
    menu().push_back(submenu(
        "Pelicula_Calculo", "Cálculo",
        {item("Pelicula_Enviar", "Enviar a absorción", on(&Pelicula::Pelicula_Enviar_Click))}));
}

void Pelicula::aviso(const std::string& text) {
    show_message(ws_, pf_.prompter, kTituloAviso, text);
}

void Pelicula::Form_Load() {
    Surface& c = Graf_Pelicula();
    c.set_background(rgb(255, 255, 255));
    c.set_foreground(palette(0));
    c.set_scale(0, 500, 500, -500);
    control("Graf_Pelicula").pointer = MousePointer::Crosshair;
    // take_spectrum must run first: analyse and every edit read lambda_ and t_, and a changed
    // spectrum must reset the session before it is used.
    take_spectrum();
    // Restored from the session: take_spectrum clears the extremes and the substrate note, but not
    // the typed index or the C term.
    control("Text_Sustrato").text = session_.substrate_text;
    control("Check_C").value = session_.c_term;
    analyse();
}

void Pelicula::take_spectrum() {
    lambda_.clear();
    t_.clear();
    const int n = point_count(ws_);
    const SpectrumRange own = spectrum_range(ws_);
    // Ordered bounds, so a window with Lon1 greater than Lon2 still selects its points.
    const double lo = std::min(ws_.Lon1, ws_.Lon2), hi = std::max(ws_.Lon1, ws_.Lon2);
    std::vector<std::pair<double, double>> points;
    for (int i = 1; i <= n; ++i) {
        // Point i sits at lon1 + (i−1)·(lon2−lon1)/n; for example, lon1 400, lon2 900 and n 500
        // give 400, 401, … 899 nm.
        const double l = own.lon1 + (i - 1) * (own.lon2 - own.lon1) / n;
        if (l >= lo && l <= hi && std::isfinite(l)) points.emplace_back(l, ws_.Espectro(i));
    }
    // Sorting makes lambda_ ascend even for a decreasing scan; place relies on lambda_.front() and
    // back() being the ends.
    std::sort(points.begin(), points.end());
    for (const auto& [l, v] : points) {
        lambda_.push_back(l);
        t_.push_back(v);
    }
    const std::uint64_t fingerprint = spectrum_fingerprint(lambda_, t_);
    // A different spectrum makes earlier hand edits meaningless, so they are dropped and the
    // extremes are searched again.
    if (fingerprint != session_.spectrum) {
        session_.spectrum = fingerprint;
        session_.edited = false;
        session_.extrema.clear();
        session_.substrate_note.clear();
    }
}

void Pelicula::analyse() {
    // The controls are copied into the session first, so the session always matches what the
    // analysis used.
    session_.substrate_text = control("Text_Sustrato").text;
    session_.c_term = control("Check_C").value;
    FilmInput in;
    in.lambda_nm = lambda_;
    in.t = t_;
    in.substrate = text_value(session_.substrate_text);
    in.c_term = session_.c_term;
    // Without edits in.extrema stays empty.
    if (session_.edited) in.extrema = session_.extrema;
    result_ = analyse_film(in);
    show_result();
    // A non-empty refusal means there is no result; the partial display is shown first, then the
    // reason.
    if (!result_.refusal.empty()) aviso(result_.refusal);
}

void Pelicula::show_result() {
    Control& list = control("lst_Extremos");
    list.items.clear();
    // −1 leaves no row selected after the list is rebuilt.
    list.list_index = -1;
    const bool done = result_.refusal.empty();
    control("Lab_Grosor").caption = done ? film_thickness_text(result_) : "";
    control("Lab_Cauchy").caption = done ? film_cauchy_text(result_) : "";
    int by_hand = 0;
    for (const FilmExtremumRow& row : result_.rows) {
        if (row.extremum.by_hand) ++by_hand;
        std::string line = plain_text(row.extremum.lambda_nm, 2) + "  " + kind_text(row.extremum);
        // Without a result a row carries only λ, kind and n1; order, d and n2 are added only when
        // the analysis succeeded, with "-" where an optional value is absent.
        if (done) line += "  " + plain_text(row.order, 1);
        line += "  " + (row.n1 ? plain_text(*row.n1, 4) : std::string("-"));
        if (done) {
            line += "  " + (row.d_nm ? plain_text(*row.d_nm, 1) : std::string("-"));
            line += "  " + plain_text(row.n2, 4);
            if (!row.counts) line += "  (no cuenta)";
        }
        if (row.extremum.by_hand) line += "  a mano";
        list.items.push_back(line);
    }
    // The status line gives the number of extremes, how many were placed by hand, the noise of T
    // and, if set, where the substrate index came from.
    std::string state = std::to_string(result_.rows.size()) + " extremos";
    if (by_hand > 0) state += " (" + std::to_string(by_hand) + " a mano)";
    state += "; ruido de T: " + plain_text(result_.noise, 4);
    if (!session_.substrate_note.empty()) state += "; " + session_.substrate_note;
    control("Lab_Estado").caption = state;
    draw();
}

// Option1 is the fallback, so the view is Transmitancia whenever neither of the other options is
// set.
FilmPlot Pelicula::plot_kind() const {
    if (control("Option2").value) return FilmPlot::Indice;
    if (control("Option3").value) return FilmPlot::Absorcion;
    return FilmPlot::Transmitancia;
}

void Pelicula::draw() {
    Surface& c = Graf_Pelicula();
    c.set_background(rgb(255, 255, 255));
    c.set_foreground(palette(0));
    draw_ticks(c, TickEdges::All);
    // Clears the form's own surface, which holds the axis numbers printed on the previous drawing.
    surface().clear();
    const FilmPlot kind = plot_kind();
    control("Label_X").caption = film_x_name(kind);
    control("Label_Y").caption = film_y_name(kind);
    // With no spectrum only the ticks and axis names remain, and scale_ keeps its last value.
    if (lambda_.empty()) return;
    // Without a result the transmittance is still drawn, without envelopes or extremes.
    FilmResult shown = result_;
    // After a refusal an empty result is drawn instead, with envelope and α vectors sized to
    // lambda_ and default elements; the other views return early, leaving scale_ unchanged.
    if (!result_.refusal.empty()) {
        shown = FilmResult{};
        shown.envelope_max.resize(lambda_.size());
        shown.envelope_min.resize(lambda_.size());
        shown.alpha_cm.resize(lambda_.size());
        if (kind != FilmPlot::Transmitancia) return;
    }
    // Kept in scale_ so mouse clicks can be mapped back to plot coordinates.
    scale_ = film_plot_scale(kind, lambda_, t_, shown);
    draw_film_plot(c, kind, scale_, lambda_, t_, shown);
    print_axis_numbers(surface(), kCanvas, font, fore, film_x_numbers(scale_),
                       film_y_numbers(scale_));
}

void Pelicula::Option_Click() { draw(); }

void Pelicula::Graf_Pelicula_MouseDown(const MouseEvent& e) {
    if (!scale_.valid()) return;
    // Linear map from canvas units; for example, x_lo 400, x_hi 900 and a click at half of
    // kCanvasUnits give x = 650.
    const double x = scale_.x_lo + e.x * (scale_.x_hi - scale_.x_lo) / kCanvasUnits;
    const double y = scale_.y_lo + e.y * (scale_.y_hi - scale_.y_lo) / kCanvasUnits;
    control("PelPuntX").text = number_text(x);
    control("PelPuntY").text = number_text(y);
    // Only in the transmittance view is x a wavelength, so only there does a click set a mark; in
    // other views the mark is cleared and the edit buttons ask for one.
    if (plot_kind() == FilmPlot::Transmitancia)
        marked_nm_ = x;
    else
        marked_nm_.reset();
}

bool Pelicula::marked() const { return marked_nm_.has_value(); }

std::vector<FringeExtremum> Pelicula::current_extrema() const {
    // Preference order: the session's edits, then the extremes the last analysis listed (kept even
    // after a refusal), then a fresh search of the spectrum.
    if (session_.edited) return session_.extrema;
    std::vector<FringeExtremum> out;
    if (!result_.rows.empty()) {
        for (const FilmExtremumRow& row : result_.rows) out.push_back(row.extremum);
        return out;
    }
    return find_fringe_extrema(lambda_, t_).extrema;
}

std::optional<std::size_t> Pelicula::nearest_extremum() const {
    const std::vector<FringeExtremum> all = current_extrema();
    if (all.empty() || !marked_nm_) return std::nullopt;
    std::size_t best = 0;
    // Linear scan; on a tie the earlier extreme wins. The index refers to current_extrema()'s
    // order, which callers rebuild unchanged before using it.
    for (std::size_t k = 1; k < all.size(); ++k)
        if (std::fabs(all[k].lambda_nm - *marked_nm_) <
            std::fabs(all[best].lambda_nm - *marked_nm_))
            best = k;
    return best;
}

// Requires a mark and a non-empty lambda_; the mark-checking buttons are its callers.
void Pelicula::place(ExtremumKind kind, bool by_hand_flag) {
    std::vector<FringeExtremum> all = current_extrema();
    // A third of the spacing of the extremes around the mark bounds the search for the top.
    std::vector<double> at;
    for (const FringeExtremum& e : all) at.push_back(e.lambda_nm);
    std::sort(at.begin(), at.end());
    // Default spacing is 2% of the span; for example, 400–900 nm gives 10 nm. It applies when
    // fewer than two extremes leave no gap to measure at the mark.
    double spacing = 0.02 * (lambda_.back() - lambda_.front());
    const auto next = std::lower_bound(at.begin(), at.end(), *marked_nm_);
    // For example, with extremes at 500, 540 and 580 and a mark at 530, next points at 540, so
    // spacing is 40 and reach is about 13.3 nm; a mark below or above every extreme uses the first
    // or the last gap.
    if (next != at.end() && next != at.begin())
        spacing = *next - *(next - 1);
    else if (next == at.begin() && at.size() >= 2)
        spacing = at[1] - at[0];
    else if (next == at.end() && at.size() >= 2)
        spacing = at.back() - at[at.size() - 2];
    const double reach = spacing / 3;
    const double where = refine_extremum(lambda_, t_, *marked_nm_, kind, reach);
    // An extreme already within that reach is replaced, never doubled.
    all.erase(std::remove_if(
                  all.begin(), all.end(),
                  [&](const FringeExtremum& e) { return std::fabs(e.lambda_nm - where) < reach; }),
              all.end());
    all.push_back({where, kind, by_hand_flag});
    // Stored in decreasing wavelength, with edited set, so analyse passes exactly this list to the
    // analysis.
    session_.extrema = by_decreasing_wavelength(all);
    session_.edited = true;
    analyse();
}

void Pelicula::Bot_Maximo_Click() {
    if (!marked()) return aviso(kMarcar);
    place(ExtremumKind::Maximum);
}

void Pelicula::Bot_Minimo_Click() {
    if (!marked()) return aviso(kMarcar);
    place(ExtremumKind::Minimum);
}

void Pelicula::Bot_Mover_Click() {
    if (!marked()) return aviso(kMarcar);
    const auto k = nearest_extremum();
    if (!k) return aviso(kSinExtremos);
    std::vector<FringeExtremum> all = current_extrema();
    const ExtremumKind kind = all[*k].kind;
    // The removed extreme goes into the session before place is called, because place starts again
    // from current_extrema, which now returns this list.
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(*k));
    session_.extrema = all;
    session_.edited = true;
    // The replacement keeps the removed extreme's kind and is flagged as placed by hand.
    place(kind);
}

void Pelicula::Bot_Quitar_Click() {
    if (!marked()) return aviso(kMarcar);
    const auto k = nearest_extremum();
    if (!k) return aviso(kSinExtremos);
    std::vector<FringeExtremum> all = current_extrema();
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(*k));
    session_.extrema = by_decreasing_wavelength(all);
    session_.edited = true;
    analyse();
}

void Pelicula::Bot_Buscar_Click() {
    // Clearing edited makes analyse pass no extremes, so the analysis finds them itself.
    session_.edited = false;
    session_.extrema.clear();
    analyse();
}

void Pelicula::Bot_Calcular_Click() { analyse(); }

void Pelicula::Bot_Sustrato_Click() {
    const auto path = pf_.prompter.choose_file(data_file_request(false, ""));
    if (!path) return;
    SpectrumFileRead read;
    try {
        read = parse_spectrum_file(read_file(*path));
    } catch (const RunError& e) {
        report_read_error(ws_, pf_.prompter, e, *path, 0);
        return;
    }
    if (read.error) {
        report_read_error(ws_, pf_.prompter, *read.error, *path, read.error_line);
        return;
    }
    // The substrate's transmittance over the film's range (all of it when the ranges do not
    // meet): its mean gives s.
    const std::size_t n = read.points.size();
    // Missing limits count as 0; point i sits at lon1 + i·(lon2−lon1)/n; for example, 300, 1100
    // and 800 points give 300, 301, … 1099 nm.
    const double lon1 = read.lon1.value_or(0), lon2 = read.lon2.value_or(0);
    double sum = 0, all = 0;
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double l = lon1 + static_cast<double>(i) * (lon2 - lon1) / static_cast<double>(n);
        all += read.points[i];
        // Only points inside the film's wavelength range enter sum; all takes every point, and is
        // used when none fall inside or the film spectrum is empty.
        if (lambda_.empty() || l < lambda_.front() || l > lambda_.back()) continue;
        sum += read.points[i];
        ++count;
    }
    // Checked after the loop, which does nothing for an empty file.
    if (n == 0)
        return aviso(kSustratoSinIndice + std::string("nada (el fichero no tiene puntos)."));
    const double mean = count > 0 ? sum / count : all / static_cast<double>(n);
    // A mean that does not give an index is reported with its value, and the typed index stays as
    // it was.
    const auto s = substrate_index(mean);
    if (!s) return aviso(kSustratoSinIndice + plain_text(mean, 4) + ".");
    control("Text_Sustrato").text = plain_text(*s, 4);
    // The note names the file, the mean T and the number of points averaged, and is shown in the
    // status line until the spectrum changes.
    session_.substrate_note = "s = " + plain_text(*s, 4) + " del sustrato " +
                              std::filesystem::path(*path).filename().string() +
                              " (T = " + plain_text(mean, 4) + ", " +
                              std::to_string(count > 0 ? count : static_cast<int>(n)) + " puntos)";
    analyse();
}

void Pelicula::Pelicula_Salvar_Click() {
    // Only a successful analysis has a table to write.
    if (!result_.refusal.empty()) return aviso(kSinResultado);
    const auto path = pf_.prompter.choose_file(file_request(true, kFilmTableFilter));
    if (!path) return;
    pointer = MousePointer::Hourglass;
    try {
        write_file_replacing(*path, film_table_bytes(lambda_, result_));
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(ws_, pf_.prompter, e);
    }
    // Restored whether the write succeeded or failed, since the catch does not leave the method.
    pointer = MousePointer::Default;
}

void Pelicula::Pelicula_Imprimir_Click() {
    report_print(ws_, pf_.prompter, pf_.printer.print_form(*this));
}

void Pelicula::Pelicula_Exportar_Click() { export_plot(ws_, pf_.prompter, pf_.printer, *this); }

void Pelicula::Pelicula_Cerrar_Click() { close(); }

void Pelicula::Pelicula_Enviar_Click() {
    if (!result_.refusal.empty()) return aviso(kSinResultado);
    std::vector<std::pair<float, double>> points;  // energy, α, by increasing wavelength
    for (std::size_t i = 0; i < lambda_.size(); ++i)
        if (result_.alpha_cm[i])
            points.emplace_back(to_float(kFilmEvNm / lambda_[i]), *result_.alpha_cm[i]);
    if (points.empty()) return aviso(kSinResultado);
    // The thickness is turned from nm into cm to form the optical depth α·d.
    const double d_cm = result_.thickness_nm * 1e-7;
    double top = 0, e_lo = HUGE_VAL, e_hi = -HUGE_VAL;
    for (std::size_t k = 0; k < points.size(); ++k) {
        ws_.Energia(static_cast<int>(k) + 1) = points[k].first;
        ws_.Alfa(static_cast<int>(k) + 1) = points[k].second;
        e_lo = std::min(e_lo, static_cast<double>(points[k].first));
        e_hi = std::max(e_hi, static_cast<double>(points[k].first));
        // Alfa_Max is the largest α whose α·d does not exceed 5; for example, d = 500 nm = 5·10⁻⁵
        // cm admits α up to 10⁵ cm⁻¹. If no point qualifies it stays 0.
        if (points[k].second * d_cm <= 5) top = std::max(top, points[k].second);
    }
    ws_.Alfa_Inicio = 1;
    ws_.Alfa_Fin = static_cast<std::int16_t>(points.size());
    ws_.Ener_Min = e_lo;
    ws_.Ener_Max = e_hi;
    ws_.Alfa_Max = top;
    // Grosor is given in µm (nm / 1000).
    ws_.Grosor = to_float(result_.thickness_nm / 1000);
    // The workspace arrays and limits are filled before the absorption window is built and shown
    // modally.
    Alpha window(ws_, pf_);
    pf_.prompter.show_modal(window);
}

}  // namespace lumo
