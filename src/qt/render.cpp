#include "qt/render.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPointF>
#include <QVarLengthArray>
#include <cmath>
#include <variant>

namespace lumo::qt {

QColor to_qcolor(Color c) { return QColor(c.r, c.g, c.b); }

QFont to_qfont(const Font& f, double scale) {
    QFont q(QStringLiteral("Sans Serif"));
    q.setStyleHint(QFont::SansSerif);
    // Sizes are in points at 96 dpi; pixel sizes keep the layout identical on
    // every screen and in the offscreen renderer.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 96.0 / 72.0 * scale))));
    q.setBold(f.bold);
    return q;
}

void paint_canvas(QPainter& p, const Surface& canvas, const QRectF& r, double pixel,
                  double text_scale) {
    p.fillRect(r, to_qcolor(canvas.background()));
    paint_canvas_items(p, canvas, r, 0, pixel, text_scale);
}

void paint_canvas_items(QPainter& p, const Surface& canvas, const QRectF& r, std::size_t from,
                        double pixel, double text_scale) {
    const double w = r.width(), h = r.height();
    // A run of dots of one colour and width goes out in batches of one call each.
    QVarLengthArray<QPointF, 1024> batch;
    auto dots = [&](const DotRun& run, const PackedDot* first, const PackedDot* last) {
        QPen pen(to_qcolor(run.color));
        pen.setWidthF(run.width * pixel);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        for (const PackedDot* d = first; d != last; ++d) {
            batch.append(QPointF(r.left() + run.nx(d->x) * w, r.top() + run.ny(d->y) * h));
            if (batch.size() == 1024) {
                p.drawPoints(batch.constData(), static_cast<int>(batch.size()));
                batch.clear();
            }
        }
        if (!batch.isEmpty()) p.drawPoints(batch.constData(), static_cast<int>(batch.size()));
        batch.clear();
    };
    auto other = [&](const DisplayItem& item) {
        if (const auto* l = std::get_if<LineItem>(&item)) {
            QPen pen(to_qcolor(l->color));
            pen.setWidthF(l->width * pixel);
            pen.setStyle(l->style == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine);
            p.setPen(pen);
            p.drawLine(QPointF(r.left() + l->nx1 * w, r.top() + l->ny1 * h),
                       QPointF(r.left() + l->nx2 * w, r.top() + l->ny2 * h));
        } else if (const auto* t = std::get_if<TextItem>(&item); t && t->on_canvas) {
            const QFont f = to_qfont(t->font, text_scale);
            p.setFont(f);
            p.setPen(to_qcolor(t->color));
            p.drawText(QPointF(r.left() + t->x * w, r.top() + t->y * h + QFontMetricsF(f).ascent()),
                       QString::fromStdString(t->text));
        }
    };
    canvas.items().visit(from, dots, other);
}

void paint_window_texts(QPainter& p, const Surface& window, double px_per_twip) {
    for (const auto& item : window.items()) {
        const auto* t = std::get_if<TextItem>(&item);
        if (!t) continue;
        const QFont f = to_qfont(t->font, px_per_twip * 15);
        p.setFont(f);
        p.setPen(to_qcolor(t->color));
        const QString s = QString::fromStdString(t->text);
        const QFontMetricsF m(f);
        const double tw = m.horizontalAdvance(s), th = m.height();
        double x = t->x * px_per_twip, y = t->y * px_per_twip;
        if (t->halign == HAlign::Center) x -= tw / 2;
        if (t->halign == HAlign::Right) x -= tw;
        // A number centred on a canvas's edge (the last one of an x axis) stays whole inside
        // the window rather than losing its last digits past the window's edge.
        const double right = p.window().width();
        if (x + tw > right) x = right - tw;
        if (x < 0) x = 0;
        if (t->valign == VAlign::Center) y -= th / 2;
        if (t->valign == VAlign::Bottom) y -= th;
        p.drawText(QPointF(x, y + m.ascent()), s);
    }
}

}  // namespace lumo::qt
