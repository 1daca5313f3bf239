// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/DrawObject.h"

#include "view/ShapeBatch.h"

namespace tracora {

namespace {
// The batch is sized to the painter's device, or 1 × 1 when the painter has none. Each call builds
// a fresh batch, so every object gets its own fill in the given colour.
void fillShape(QPainter& p, const LayoutObject& o, const ScreenTransform& t, double grow, ShapeUse use,
               const QColor& colour) {
  const QSize size = p.device() ? QSize(p.device()->width(), p.device()->height()) : QSize(1, 1);
  ShapeBatch batch(size);
  batch.add(o, grow, use, t);
  batch.fill(p, colour);
}
}  // namespace

void drawObject(QPainter& p, const LayoutObject& o, const ScreenTransform& t, const PaintColours& colours) {
  // Drawing uses ShapeUse::Object with no growth. drawObjectInColour below does the same with a
  // colour chosen by the caller.
  fillShape(p, o, t, 0, ShapeUse::Object, colours.display(o));
}

void drawObjectInColour(QPainter& p, const LayoutObject& o, const ScreenTransform& t, const QColor& colour) {
  fillShape(p, o, t, 0, ShapeUse::Object, colour);
}

void drawClearance(QPainter& p, const LayoutObject& o, const ScreenTransform& t, double grow, const QColor& colour) {
  // Only this entry point uses ShapeUse::Clearance, which gives the grown cut outline instead of
  // the object's own shape.
  fillShape(p, o, t, grow, ShapeUse::Clearance, colour);
}

}  // namespace tracora
