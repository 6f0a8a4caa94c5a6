// One renderer of a whole form, from its declaration and its display lists, at any
// resolution: the view's panel paints the form's face with it, and printing and export paint
// the whole plot with it, so paper and files are drawn, never grabbed from the screen.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include "platform/form.h"

namespace lumo::qt {

// The form's design size (its client area) in twips.
QSizeF design_twips(const Form& form);

// The face of the form: `area` filled with its background, and the texts printed on it
// (axis numbers), twips multiplied by `px_per_twip` from the painter's origin.
void paint_form_face(QPainter& p, const Form& form, const QRectF& area, double px_per_twip);

// What a print of the form shows, its top-left corner at the painter's origin: the face, the
// visible labels and the visible canvases, places and fonts scaled by `px_per_twip` (device
// units per twip). No buttons, text boxes, lists or menus. A drawing width of one pixel is
// `pixel` device units (1/96 inch at the device's resolution). Canvases are clipped to their
// place, as on the screen.
void paint_form(QPainter& p, const Form& form, double px_per_twip, double pixel);

}  // namespace lumo::qt
