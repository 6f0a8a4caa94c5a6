// Every window and dialog of the program shows all its controls whole: at the sizes a window
// takes on a 1024 x 768 and a 1280 x 1024 screen (maximised, restored to its normal size, a
// dialog at its own size), every control, each made visible, lies inside the window, every
// caption fits its control, and no control stands under another. The fonts are the ones the
// view uses on this machine.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "absorption/band_edge.h"
#include "energy/background.h"
#include "energy/peak_fit.h"
#include "operations/derivative.h"
#include "qt/form_view.h"
#include "qt/qt_platform.h"
#include "support/main_window.h"
#include "ui/Ajuste.h"
#include "ui/Alfa_Cuad.h"
#include "ui/Alpha.h"
#include "ui/AlphaMax.h"
#include "ui/Aviso.h"
#include "ui/Aviso1.h"
#include "ui/Calcpres.h"
#include "ui/Cero.h"
#include "ui/Condicio.h"
#include "ui/Derivada.h"
#include "ui/EscaEner.h"
#include "ui/FSigno.h"
#include "ui/Factor.h"
#include "ui/Factor_Ampli.h"
#include "ui/Fondopic.h"
#include "ui/Formapic.h"
#include "ui/Gros_Ind.h"
#include "ui/Imprimir.h"
#include "ui/Ind_frm.h"
#include "ui/Info.h"
#include "ui/Lumo_ene.h"
#include "ui/Motor.h"
#include "ui/NPuntos.h"
#include "ui/Num_Max.h"
#include "ui/Param.h"
#include "ui/ParamElliot.h"
#include "ui/Pres.h"
#include "ui/Rotulo.h"
#include "ui/Tempe_Form.h"
#include "ui/TipoLumo.h"
#include "ui/Transmit.h"
#include "workspace/settings.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

// The room a window has on a screen of this size: a title bar and a frame off it.
QSize room_on(QSize screen) { return screen - QSize(0, 32); }

// The sizes a window of the program takes on `screen`: maximised, and restored to its normal
// size (two thirds of the screen, at least its design size, at most the screen); a dialog keeps
// its own size.
std::vector<QSize> window_sizes(const FormView& view, const Form& form, QSize screen) {
    const QSize room = room_on(screen);
    const QSize design(static_cast<int>(form.size.width / 15.0),
                       static_cast<int>(form.size.height / 15.0) +
                           (view.menu_bar() ? view.menu_bar()->sizeHint().height() : 0));
    if (form.border == BorderStyle::FixedDialog) return {view.size()};
    return {room, design.expandedTo(room * 2 / 3).boundedTo(room)};
}

// The width a button or an option needs for its caption, with the style's margins (not the
// style's least width of a push button, which says nothing of its caption).
int needed_width(const QAbstractButton& b) {
    if (qobject_cast<const QRadioButton*>(&b) || !qobject_cast<const QPushButton*>(&b))
        return b.sizeHint().width();
    return b.fontMetrics().horizontalAdvance(b.text()) +
           2 * b.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b);
}

std::string where(const Form& form, const Control& c, QSize size) {
    return form.name() + "." + c.name + (c.index >= 0 ? "(" + std::to_string(c.index) + ")" : "") +
           " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// With LUMO_LAYOUT_SHOTS set to a folder, each window as checked is also saved there as a
// picture (NAME-WIDTHxHEIGHT.png), for a person to look at.
void save_shot(FormView& view, const Form& form, QSize size, const char* when) {
    const char* folder = std::getenv("LUMO_LAYOUT_SHOTS");
    if (!folder || !*folder) return;
    view.grab().save(QStringLiteral("%1/%2-%3x%4-%5.png")
                         .arg(QString::fromUtf8(folder), QString::fromStdString(form.name()))
                         .arg(size.width())
                         .arg(size.height())
                         .arg(QString::fromLatin1(when)));
}

// Checks every control of `form` shown in `view` at `size`; `overlaps`: also that no two
// controls shown together stand on one another (not when every control is made visible, as
// some share a place and are never shown together).
void check_layout(FormView& view, Form& form, QSize size, bool overlaps = true) {
    view.resize(size);
    QApplication::processEvents();
    save_shot(view, form, size, overlaps ? "abierta" : "todo");
    QWidget* panel = view.widget_for(form.controls().front()->name)->parentWidget();
    while (panel && panel->parentWidget() != &view) panel = panel->parentWidget();
    ASSERT_NE(panel, nullptr);
    const QRect face = panel->rect();
    std::vector<std::pair<const Control*, QRect>> placed;
    for (const auto& owned : form.controls()) {
        const Control& c = *owned;
        if (c.kind == ControlKind::StatusBar) continue;
        QWidget* w = view.widget_for(c.name, c.index);
        ASSERT_NE(w, nullptr) << c.name;
        const std::string at = where(form, c, size);
        // Inside its frame, and the frame inside the window.
        const QRect r(w->mapTo(panel, QPoint(0, 0)), w->size());
        EXPECT_TRUE(face.contains(r))
            << at << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
            << " outside " << face.width() << "x" << face.height();
        if (w->parentWidget() != panel) {
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << at << " in its frame";
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap()) {
                EXPECT_LE(l->heightForWidth(l->width()), l->height() + 1)
                    << at << ": \"" << c.caption << "\" folds beyond its box";
                const QFontMetrics m(l->font());
                // No single word wider than the box.
                for (const QString& word : l->text().split(QLatin1Char(' '))) {
                    EXPECT_LE(m.horizontalAdvance(word), l->width()) << at << ": " << c.caption;
                }
            } else {
                EXPECT_GE(l->width(), l->sizeHint().width()) << at << ": " << c.caption;
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty()) {
                EXPECT_GE(b->width(), needed_width(*b)) << at << ": \"" << c.caption << "\"";
            }
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const QFontMetrics m(g->font());
            EXPECT_GE(g->width(), m.horizontalAdvance(g->title()) + 16) << at << ": " << c.caption;
        }
        if (c.kind != ControlKind::Frame && w->parentWidget() == panel) placed.emplace_back(&c, r);
    }
    // Nothing stands under another control, among those shown together at load.
    for (std::size_t i = 0; overlaps && i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const auto& [a, ra] = placed[i];
            const auto& [b, rb] = placed[j];
            if (!a->visible || !b->visible) continue;
            EXPECT_FALSE(ra.intersects(rb)) << where(form, *a, size) << " overlaps " << b->name
                                            << " (" << a->caption << " / " << b->caption << ")";
        }
}

struct Window {
    const char* name;
    std::function<std::unique_ptr<Form>(MainWindow&)> make;
};

// What a control hidden at load shows when its step comes: every control is checked shown,
// the peak-marking buttons with the longest caption they take ("Energía(20)").
void show_everything(Form& form) {
    for (const auto& c : form.controls()) c->visible = true;
    if (Control* alto = form.find("Bot_Alto")) alto->caption = marking_caption("Energía", 20);
    if (Control* ancho = form.find("Bot_Ancho")) ancho->caption = marking_caption("Anchura", 20);
}

TEST(WindowLayout, EveryControlOfEveryWindowIsShownWhole) {
    DerivativeState derivative;
    RubySettings ruby;
    const Window windows[] = {
        {"Ajuste",
         [](MainWindow& w) { return std::make_unique<Ajuste>(w.ws, w.prompter(), w.timer()); }},
        {"Alfa_Cuad",
         [](MainWindow& w) {
             return std::make_unique<BandEdgeWindow>(w.ws, w.fake.platform, EdgeKind::Cuadrado);
         }},
        {"Raizalfa",
         [](MainWindow& w) {
             return std::make_unique<BandEdgeWindow>(w.ws, w.fake.platform, EdgeKind::Raiz);
         }},
        {"Logalfa",
         [](MainWindow& w) {
             return std::make_unique<BandEdgeWindow>(w.ws, w.fake.platform, EdgeKind::Log);
         }},
        {"Alpha", [](MainWindow& w) { return std::make_unique<Alpha>(w.ws, w.fake.platform); }},
        {"AlphaMax", [](MainWindow& w) { return std::make_unique<AlphaMax>(w.ws, w.prompter()); }},
        {"Aviso", [](MainWindow& w) { return std::make_unique<Aviso>(w.ws); }},
        {"Aviso1", [](MainWindow& w) { return std::make_unique<Aviso1>(w.ws); }},
        {"Calcpres",
         [&ruby](MainWindow& w) {
             w.ws.Modo_Presion = 1;
             return std::make_unique<Calcpres>(w.ws, w.fake.platform, w.lumo, ruby, "");
         }},
        {"Cero",
         [](MainWindow& w) { return std::make_unique<Cero>(w.ws, w.prompter(), w.canvas()); }},
        {"Condicio",
         [](MainWindow& w) { return std::make_unique<Condicio>(w.ws, w.prompter(), w.timer()); }},
        {"Derivada",
         [&derivative](MainWindow& w) {
             return std::make_unique<Derivada>(w.ws, w.prompter(), w.fake.printer, derivative);
         }},
        {"EscaEner", [](MainWindow& w) { return std::make_unique<EscaEner>(w.ws, w.prompter()); }},
        {"FSigno", [](MainWindow& w) { return std::make_unique<FSigno>(w.ws); }},
        {"Factor",
         [](MainWindow& w) { return std::make_unique<Factor>(w.ws, w.prompter(), w.canvas()); }},
        {"Factor_Ampli",
         [](MainWindow& w) { return std::make_unique<Factor_Ampli>(w.ws, w.prompter()); }},
        {"Fondopic", [](MainWindow&) { return std::make_unique<Fondopic>(Background::Linear); }},
        {"Formapic", [](MainWindow& w) { return std::make_unique<Formapic>(w.ws); }},
        {"Gros_Ind", [](MainWindow& w) { return std::make_unique<Gros_Ind>(w.ws, w.prompter()); }},
        {"Imprimir", [](MainWindow& w) { return std::make_unique<Imprimir>(w.ws); }},
        {"Ind_frm", [](MainWindow& w) { return std::make_unique<Ind_frm>(w.ws, w.prompter()); }},
        {"Info",
         [](MainWindow& w) { return std::make_unique<Info>(w.ws, w.fake.clock, w.prompter()); }},
        {"Lumo_ene",
         [](MainWindow& w) {
             // A spectrum range, so that the energy plot has a scale.
             w.ws.Lon1 = 700;
             w.ws.Lon2 = 706;
             return std::make_unique<Lumo_ene>(w.ws, w.fake.platform);
         }},
        {"Motor", [](MainWindow&) { return std::make_unique<Motor>(); }},
        {"NPuntos",
         [](MainWindow& w) { return std::make_unique<NPuntos>(w.ws, w.prompter(), w.timer()); }},
        {"Num_Max", [](MainWindow& w) { return std::make_unique<Num_Max>(w.ws, w.prompter()); }},
        {"Param",
         [](MainWindow& w) { return std::make_unique<Param>(w.ws, w.prompter(), Settings{}); }},
        {"ParamElliot",
         [](MainWindow& w) { return std::make_unique<ParamElliot>(w.ws, w.prompter()); }},
        {"Pres",
         [](MainWindow& w) { return std::make_unique<Pres>(w.ws, w.prompter(), w.fake.printer); }},
        {"Rotulo", [](MainWindow&) { return std::make_unique<Rotulo>(); }},
        {"Tempe_Form",
         [](MainWindow& w) { return std::make_unique<Tempe_Form>(w.ws, w.prompter()); }},
        {"TipoLumo", [](MainWindow& w) { return std::make_unique<TipoLumo>(w.ws); }},
        {"Transmit", [](MainWindow& w) { return std::make_unique<Transmit>(w.ws, w.prompter()); }},
    };
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
        {
            SCOPED_TRACE("Lumo");
            MainWindow w;
            FormView view(w.lumo);
            view.show();
            for (const QSize size : window_sizes(view, w.lumo, screen))
                check_layout(view, w.lumo, size);
            show_everything(w.lumo);
            view.sync();
            for (const QSize size : window_sizes(view, w.lumo, screen))
                check_layout(view, w.lumo, size, false);
        }
        for (const Window& win : windows) {
            SCOPED_TRACE(std::string(win.name) + " on " + std::to_string(screen.width()));
            MainWindow w;
            w.ws.Alfa_Max = 800;
            w.ws.Ener_Min = 1.4;
            w.ws.Ener_Max = 1.9;
            w.ws.Alfa_Inicio = 1;
            w.ws.Alfa_Fin = 1;
            w.ws.Energia(1) = 1.5f;
            w.ws.Alfa(1) = 100;
            std::unique_ptr<Form> form = win.make(w);
            form->load();
            if (auto* edge = dynamic_cast<BandEdgeWindow*>(form.get())) {
                compute_edge_series(w.ws, edge->kind());
                edge->Form_Paint();
                // The longest result: the fit's two lines.
                edge->control("Text_Corte").text =
                    " (Alfa E)^2: Eg = 1.4839\u00A0±\u00A00.0031 eV (101 puntos)";
            }
            FormView view(*form);
            view.show();
            ASSERT_LE(view.width(), screen.width()) << win.name << " is wider than the screen";
            ASSERT_LE(view.height(), room_on(screen).height())
                << win.name << " is taller than the screen";
            for (const QSize size : window_sizes(view, *form, screen))
                check_layout(view, *form, size);
            show_everything(*form);
            view.sync();
            for (const QSize size : window_sizes(view, *form, screen))
                check_layout(view, *form, size, false);
        }
    }
}

}  // namespace
}  // namespace lumo::qt
