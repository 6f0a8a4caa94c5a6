// Pelicula: "Película sobre sustrato", the envelope method on the transmittance spectrum on
// screen (film/film_analysis.h) for a uniform film on a thick transparent substrate: its
// thickness, its index n(λ) and its absorption coefficient α(λ) from one double-mode scan.
//
// The window analyses the points shown on the main plot (all of them, or the zoomed part),
// finds the fringe extremes itself and draws them with the two envelopes; the user corrects
// them on the plot: a click on the canvas (in the view "Transmitancia") marks a place, then
// "Añadir máximo" / "Añadir mínimo" put an extreme there (at the top of the fringe nearby),
// "Mover" moves the nearest extreme there, "Quitar" removes the nearest one, and "Buscar de
// nuevo" forgets every change. The substrate's index is typed in Text_Sustrato or taken from a
// scan of the bare substrate ("Tomar del sustrato": its mean transmittance over the film's
// range gives s); "Calcular" analyses again with the index and the C term as they stand. The
// results: the thickness with its σ and the number of extremes that count (Lab_Grosor), the
// Cauchy fit (Lab_Cauchy), the table of extremes (lst_Extremos) and the three views (Option1
// to Option3). "Fichero" > "Salvar" writes the table of every point (film/film_table.h);
// "Cálculo" > "Enviar a absorción" puts α(E) into the absorption spectrum (with the film's
// thickness as Grosor) and opens the absorption window, where α², α^½ and log α and the edge
// fit work on it.
//
// The extremes as the user left them, the index and the C term last until the spectrum
// changes (film/film_session.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "film/film_analysis.h"
#include "film/film_plot.h"
#include "film/film_session.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "workspace/workspace.h"

namespace lumo {

class Pelicula : public Form {
  public:
    Pelicula(Workspace& ws, Platform& platform, FilmSession& session);

    Surface& Graf_Pelicula() { return *control("Graf_Pelicula").canvas; }
    const FilmResult& result() const { return result_; }
    const std::vector<double>& wavelengths() const { return lambda_; }

    void Form_Load();
    void Graf_Pelicula_MouseDown(const MouseEvent& e);
    void Bot_Calcular_Click();
    void Bot_Sustrato_Click();
    void Bot_Maximo_Click();
    void Bot_Minimo_Click();
    void Bot_Mover_Click();
    void Bot_Quitar_Click();
    void Bot_Buscar_Click();
    void Option_Click();
    void Pelicula_Salvar_Click();
    void Pelicula_Imprimir_Click();
    void Pelicula_Exportar_Click();
    void Pelicula_Cerrar_Click();
    void Pelicula_Enviar_Click();

  private:
    void declare_controls();
    void declare_menu();
    // Reads the spectrum shown on the main plot into lambda_ and t_.
    void take_spectrum();
    // Analyses with the session's extremes, index and C term, and shows the result.
    void analyse();
    void show_result();
    void draw();
    FilmPlot plot_kind() const;
    void aviso(const std::string& text);
    // The extremes the analysis used, for an edit to start from.
    std::vector<FringeExtremum> current_extrema() const;
    // Puts an extreme of `kind` at the marked place (refined to the fringe's top nearby).
    void place(ExtremumKind kind, bool by_hand_flag = true);
    std::optional<std::size_t> nearest_extremum() const;
    bool marked() const;

    Workspace& ws_;
    Platform& pf_;
    FilmSession& session_;
    std::vector<double> lambda_, t_;
    FilmResult result_;
    FilmPlotScale scale_;
    std::optional<double> marked_nm_;
};

}  // namespace lumo
