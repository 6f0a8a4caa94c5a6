// The band-edge windows Alfa_Cuad (α²), Raizalfa (α^½) and Logalfa (log₁₀ α), one
// implementation with the member's differences as its EdgeKind (absorption/band_edge.h): the
// curve against energy with the absorption window's x axis and the member's y scale, and a
// line tool: clicks 1, 3, 5 ... start a dotted line and clicks 2, 4, 6 ... end it.
//
// Reading the gap: after each line the read-out Text_Corte under the plot gives where it meets
// y = 0 (" Eg = E eV"; on Logalfa the Urbach energy of its slope), and "Recta" > "Ajuste por
// mínimos cuadrados" fits a straight line by least squares to the points whose energy lies
// between the ends of the last line, draws it in light red down to y = 0 and gives the gap
// with its standard deviation: of the Tauc form (αE)² or (αE)^½ in Text_Corte, of the plot's
// own values in Text_Corte2 (on Logalfa the Urbach energy with its standard deviation).
#pragma once

#include <functional>
#include <optional>

#include "absorption/band_edge.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "workspace/workspace.h"

namespace lumo {

class BandEdgeWindow : public Form {
  public:
    BandEdgeWindow(Workspace& ws, Platform& platform, EdgeKind kind);

    EdgeKind kind() const { return kind_; }
    Surface& plot() { return *control(canvas_name_).canvas; }

    void Form_Load();
    void Form_Paint();  // the axis numbers
    void Graf_Paint();  // ticks and curve
    void Graf_MouseDown(const MouseEvent& e);
    void Imprimir_Click();
    void Cerrar_Click();
    void Ajuste_Recta_Click();
    // "Ajuste del borde (Tauc + Urbach)" (α² and α^½ only): the whole edge fitted
    // (absorption/edge_fit.h) over the points between the ends of the last line, or without a
    // line over the range Lumo proposes; the result in Text_Corte and a "RESULTADO" box, the
    // fitted curve drawn in light green.
    void Ajuste_Borde_Click();

  private:
    void declare(EdgeKind kind);
    double top() const { return edge_top(ws_, kind_); }
    // The canvas scale of the x axis and of the member's values.
    bool has_scale() const;

    Workspace& ws_;
    Platform& pf_;
    EdgeKind kind_;
    const char* canvas_name_ = "";
    double X1_Recta = 0, Y1_Recta = 0, X2_Recta = 0;
    float Y2_Recta = 0;
    bool line_done_ = false;
};

}  // namespace lumo
