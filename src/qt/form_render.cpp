/*
 * Draws a form for print or export onto any QPainter, with no widgets involved. paint_form goes in
 * a fixed order: the face (background and window texts), then every visible label, then every
 * visible canvas. Later steps paint over earlier ones, so a canvas covers any label under it.
 * Every twip place is multiplied by the scale `s`, and fonts get `s * 15`, so at the screen's 1/15
 * pixel per twip the factor is 1.
 */
#include "qt/form_render.h"

#include <QFontMetricsF>

#include "qt/render.h"

namespace lumo::qt {

namespace {

// The place of a control in the form's twips: a control inside a frame stands relative to
// the frame.
Place absolute_place(const Form& form, const Control& c) {
    Place p = c.place;
    std::string container = c.container;
    // Adds the place of each enclosing frame, going up at most 8 levels. The walk stops early at a
    // container name that matches no control, and then keeps the offsets summed so far.
    for (int depth = 0; !container.empty() && depth < 8; ++depth) {
        const Control* frame = nullptr;
        for (const auto& other : form.controls())
            if (other->name == container) frame = other.get();
        if (!frame) break;
        p.left += frame->place.left;
        p.top += frame->place.top;
        container = frame->container;
    }
    return p;
}

void paint_label(QPainter& p, const Form& form, const Control& c, double s) {
    const Place place = absolute_place(form, c);
    const QFont f = to_qfont(c.font.value_or(form.font), s * 15);
    const QString text = QString::fromStdString(c.caption);
    const QFontMetricsF m(f);
    // A label given a box wraps its caption inside it, centred vertically as on the screen;
    // one without is as large as its caption.
    const bool boxed = c.place.width > 0 && c.place.height > 0;
    const QRectF box =
        boxed ? QRectF(place.left * s, place.top * s, place.width * s, place.height * s)
              : QRectF(QPointF(place.left * s, place.top * s), m.size(Qt::TextSingleLine, text));
    if (c.back) p.fillRect(box, to_qcolor(*c.back));
    p.setFont(f);
    p.setPen(to_qcolor(c.fore.value_or(form.fore)));
    // Word wrap is only used for boxed labels; an unboxed label's rectangle is exactly its
    // one-line text size.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | (boxed ? int{Qt::TextWordWrap} : 0);
    p.drawText(box, flags, text);
}

}  // namespace

QSizeF design_twips(const Form& form) { return QSizeF(form.size.width, form.size.height); }

void paint_form_face(QPainter& p, const Form& form, const QRectF& area, double px_per_twip) {
    p.fillRect(area, to_qcolor(form.back));
    p.setRenderHint(QPainter::TextAntialiasing);
    paint_window_texts(p, form.surface(), px_per_twip);
}

void paint_form(QPainter& p, const Form& form, double s, double pixel) {
    const QSizeF size = design_twips(form);
    // The face covers the design size times `s`: for example, 9000 by 6000 twips at s = 1/15 is
    // 600 by 400.
    paint_form_face(p, form, QRectF(0, 0, size.width() * s, size.height() * s), s);
    for (const auto& c : form.controls())
        if (c->visible && c->kind == ControlKind::Label) paint_label(p, form, *c, s);
    for (const auto& c : form.controls()) {
        if (!c->visible || c->kind != ControlKind::Canvas || !c->canvas) continue;
        const Place place = absolute_place(form, *c);
        const QRectF r(place.left * s, place.top * s, place.width * s, place.height * s);
        // Saving and restoring keeps each canvas's clip from limiting the next canvas.
        p.save();
        p.setClipRect(r);
        paint_canvas(p, *c->canvas, r, pixel, s * 15);
        p.restore();
    }
}

}  // namespace lumo::qt
