// Replays display lists with QPainter: a canvas's dots and lines at any size,
// and the texts that a window surface prints in twips.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <cstddef>

#include "platform/color.h"
#include "platform/font.h"
#include "platform/surface.h"

namespace lumo::qt {

QColor to_qcolor(Color c);
// The classic font names map to the platform's sans-serif; `scale` multiplies
// the size (1 at 15 twips to a pixel).
QFont to_qfont(const Font& f, double scale = 1.0);

// Fills `target` with the canvas's background and draws its dots, lines and
// texts, user coordinates stretched over the rectangle. A drawing width of one
// pixel is `pixel` units of the painter (1 on a screen, whatever its pixel ratio;
// 1/96 inch at a printer's or a file's resolution), whatever the target's size;
// `text_scale` sizes the texts (1 at 15 twips to a pixel: the canvas at its
// design size).
void paint_canvas(QPainter& p, const Surface& canvas, const QRectF& target, double pixel = 1.0,
                  double text_scale = 1.0);
// Draws the canvas's items from index `from` on, over what the target already shows (the
// picture a canvas kept of the items before them). Returns the rectangle they may have
// touched, in the painter's coordinates (empty when there were none): each dot and line with
// its pen's width around it, each text with its whole box, so that a view can bring just
// that part of its picture to the screen.
QRectF paint_canvas_items(QPainter& p, const Surface& canvas, const QRectF& target,
                          std::size_t from, double pixel = 1.0, double text_scale = 1.0);

// Draws the texts of a window surface, twips multiplied by `px_per_twip`.
void paint_window_texts(QPainter& p, const Surface& window, double px_per_twip);

}  // namespace lumo::qt
