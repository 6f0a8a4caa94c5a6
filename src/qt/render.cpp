#include "qt/render.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPointF>
#include <QVarLengthArray>
#include <algorithm>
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

QRectF paint_canvas_items(QPainter& p, const Surface& canvas, const QRectF& r, std::size_t from,
                          double pixel, double text_scale) {
    const double w = r.width(), h = r.height();
    // What the items touched: the extremes of their positions, each widened by its pen (a
    // square cap reaches half the width beyond the point, a pixel more for the rounding of a
    // position to the pixel grid) or taken with its text's box.
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    const auto touch = [&](double x0, double y0, double x1, double y1) {
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    };
    const auto touch_point = [&](const QPointF& q, double reach) {
        touch(q.x() - reach, q.y() - reach, q.x() + reach, q.y() + reach);
    };
    // A run of dots of one colour and width goes out in batches of one call each.
    QVarLengthArray<QPointF, 1024> batch;
    auto dots = [&](const DotRun& run, const PackedDot* first, const PackedDot* last) {
        QPen pen(to_qcolor(run.color));
        pen.setWidthF(run.width * pixel);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        const double reach = run.width * pixel / 2 + 1;
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const PackedDot* d = first; d != last; ++d) {
            const QPointF q(r.left() + run.nx(d->x) * w, r.top() + run.ny(d->y) * h);
            x0 = std::min(x0, q.x());
            y0 = std::min(y0, q.y());
            x1 = std::max(x1, q.x());
            y1 = std::max(y1, q.y());
            batch.append(q);
            if (batch.size() == 1024) {
                p.drawPoints(batch.constData(), static_cast<int>(batch.size()));
                batch.clear();
            }
        }
        if (!batch.isEmpty()) p.drawPoints(batch.constData(), static_cast<int>(batch.size()));
        batch.clear();
        if (first != last) touch(x0 - reach, y0 - reach, x1 + reach, y1 + reach);
    };
    auto other = [&](const DisplayItem& item) {
        if (const auto* l = std::get_if<LineItem>(&item)) {
            QPen pen(to_qcolor(l->color));
            pen.setWidthF(l->width * pixel);
            pen.setStyle(l->style == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine);
            p.setPen(pen);
            const QPointF a(r.left() + l->nx1 * w, r.top() + l->ny1 * h);
            const QPointF b(r.left() + l->nx2 * w, r.top() + l->ny2 * h);
            p.drawLine(a, b);
            const double reach = l->width * pixel + 1;  // a flat cap's corners, rounded out
            touch_point(a, reach);
            touch_point(b, reach);
        } else if (const auto* t = std::get_if<TextItem>(&item); t && t->on_canvas) {
            const QFont f = to_qfont(t->font, text_scale);
            p.setFont(f);
            p.setPen(to_qcolor(t->color));
            const QFontMetricsF m(f);
            const QPointF at(r.left() + t->x * w, r.top() + t->y * h + m.ascent());
            const QString s = QString::fromStdString(t->text);
            p.drawText(at, s);
            // The ink of the glyphs and the box of the line, whichever reaches further.
            const QRectF ink = m.boundingRect(s).translated(at);
            const QRectF box(at.x(), at.y() - m.ascent(), m.horizontalAdvance(s), m.height());
            const QRectF both = ink.united(box).adjusted(-2, -2, 2, 2);
            touch(both.left(), both.top(), both.right(), both.bottom());
        }
    };
    canvas.items().visit(from, dots, other);
    if (!(left <= right && top <= bottom)) return {};
    return QRectF(QPointF(left, top), QPointF(right, bottom));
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
