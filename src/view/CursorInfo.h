// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cursor feedback drawn over the canvas: the info box beside the
// pointer (position, and while an operation runs its distance or the
// angles and diameter of a circle), the small label with the name of the
// element under the pointer, and the diagonal lines of the crosshair.

#include <QRectF>
#include <QStringList>
#include <optional>

#include "model/LayoutObject.h"
#include "model/Texts.h"
#include "view/GridValue.h"

class QPainter;

namespace tracora {

// What the box reports; board units, y upwards.
struct CursorReadout {
  PointF point;   // the effective point
  PointF origin;  // the coordinate origin
  // While an operation runs: the point it started from (dX, dY, Dist).
  std::optional<PointF> from;
  // Circles and arc handles instead: angles in degrees and diameter in units.
  struct Arc {
    double start = 0, stop = 0, diameter = 0;
  };
  std::optional<Arc> arc;
  // Measure: the angle in degrees.
  std::optional<double> angle;
};

// The lines of the box: "X:", "Y:" relative to the origin (Y as a
// distance), then "dX:", "dY:", "Dist:" or "Start:", "Stop:", "DM:", and
// the angle.
QStringList cursorInfoLines(const CursorReadout& readout, LengthUnit unit, Language language);

// The options of the crosshair page of the settings.
struct CursorInfoStyle {
  bool box = true;          // the box is shown (else the status bar gets the values)
  bool big = false;         // 12 instead of 11 pixel text
  bool transparent = true;  // the board shows through the box
  bool black = true;        // black box with light text, else white with black text
  bool diagonal = true;     // 45° lines through the crosshair
};

// Where the box of this size goes: 20 pixels right of and below the
// pointer, on the other side in x or y where it would leave the canvas;
// `leftwards` puts it left of the pointer (a track drawn leftwards and
// downwards would run under it).
QRectF cursorInfoRect(QPointF pointer, QSizeF size, const QRectF& canvas, bool leftwards);

// Where a name label of this size goes: `offset` pixels right of and below
// the pointer, moved to the left or upwards where it would leave the canvas.
QRectF nameLabelRect(QPointF pointer, QSizeF size, const QRectF& canvas, double offset);

// Paints the box at the pointer; a non-empty `name` gets a second box
// under it. Returns the rectangle of the first box.
QRectF paintCursorInfo(QPainter& painter, const QRectF& canvas, QPointF pointer, const QStringList& lines,
                       const CursorInfoStyle& style, bool leftwards, const QString& name = {});

// Paints the name of the element under the pointer in a small label.
QRectF paintNameLabel(QPainter& painter, const QRectF& canvas, QPointF pointer, const QString& name, double offset);

// The crosshair through the point, across the canvas, drawn by XOR with the
// crosshair colour so that it shows on every background (each channel
// changes by at least 96): grey, or red with doubled lines and a 20-pixel
// gap around the point while it is captured. Needs a painter on a raster
// image.
void paintCrosshair(QPainter& painter, const QRectF& canvas, QPointF at, bool captured);

// The two 45° lines of the crosshair through the point, across the canvas,
// drawn by XOR like the crosshair.
void paintCrosshairDiagonals(QPainter& painter, const QRectF& canvas, QPointF at, bool captured);

}  // namespace tracora
