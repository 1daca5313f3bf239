// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strokes of a text: the stroke font laid out by the text's height,
// weight, style, mirroring and rotation. Every change of a text ends here.

#include <string>

#include "LayoutObject.h"

namespace tracora {

// No stroke point may leave +-kStrokeCoordinateLimit units: the bounds
// rectangles of the program treat larger values as "no outline".
inline constexpr double kStrokeCoordinateLimit = 325000000.0;

enum class StrokeResult {
  Done,      // strokes generated
  TooLarge,  // the strokes would leave the coordinate range; the text is unchanged
};

// The parameters of the layout of a text of height h (units) and weight.
struct StrokeMetrics {
  double scale = 0;       // units per glyph unit (k = h / 90)
  double styleFactor = 0; // x stretch (f)
  std::int32_t strokeWidth = 0;
  std::int32_t gap = 0;   // between characters
};
StrokeMetrics strokeMetrics(const LayoutObject& text);

// The string that is drawn: "." for a text of blanks only.
std::string drawnString(const std::string& text);

// Replaces the text's strokes by the ones of its string and parameters.
// With keepCentre and strokes present before, text and strokes are moved so
// that the centre of the new strokes' box is the old one's. A text whose
// strokes would not fit the coordinate range is left as it was.
StrokeResult generateStrokes(LayoutObject& text, bool keepCentre = false);

// The box of the strokes including half the stroke width; Rect{} when the
// text has none. minX/minY as doubles for exact moves.
struct StrokeBox {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
};
StrokeBox strokeBox(const LayoutObject& text);

// Moves a text and its strokes.
void moveText(LayoutObject& text, double dx, double dy);

}  // namespace tracora
