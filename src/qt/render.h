// Replays display lists with QPainter: a canvas's dots and lines at any size,
// and the texts that a window surface prints in twips.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

#include "platform/color.h"
#include "platform/font.h"
#include "platform/surface.h"

namespace lumo::qt {

QColor to_qcolor(Color c);
// The classic font names map to the platform's sans-serif; `scale` multiplies
// the size (1 at 15 twips to a pixel).
QFont to_qfont(const Font& f, double scale = 1.0);

// Fills `target` with the canvas's background and draws its dots, lines and
// texts, user coordinates stretched over the rectangle; `text_scale` sizes the
// texts (1 at 15 twips to a pixel: the canvas at its design size).
void paint_canvas(QPainter& p, const Surface& canvas, const QRectF& target,
                  double text_scale = 1.0);

// Draws the texts of a window surface, twips multiplied by `px_per_twip`.
void paint_window_texts(QPainter& p, const Surface& window, double px_per_twip);

}  // namespace lumo::qt
