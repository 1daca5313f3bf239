// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Single-object drawing for the other passes of the program (printing,
// bitmap export, the one-bit plane raster): the geometry of the layer
// passes, drawn through any painter. Antialiasing follows the painter's
// render hint.

#include <QColor>
#include <QPainter>

#include "view/PaintRules.h"
#include "view/ScreenTransform.h"

namespace tracora {

// The object in its display colour (layer, via, selection, monochrome).
void drawObject(QPainter& painter, const LayoutObject& object, const ScreenTransform& t, const PaintColours& colours);
// The object in one given colour; its selected state does not matter.
void drawObjectInColour(QPainter& painter, const LayoutObject& object, const ScreenTransform& t,
                        const QColor& colour);
// The object grown by `grow` units, filled (hatched zones solid): the area
// it cuts from a ground plane.
void drawClearance(QPainter& painter, const LayoutObject& object, const ScreenTransform& t, double grow,
                   const QColor& colour);

}  // namespace tracora
