// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/LegacyTextConverter.h"

#include <cmath>

#include "model/Rounding.h"
#include "model/TextStrokes.h"

namespace tracora {

// The height is the old millimetre height in current units, rounded half to even. A non-finite,
// non-positive or over-limit height gives nothing.
std::optional<LayoutObject> strokeTextFromLegacy(const LegacyText& old) {
  const double height = roundHalfEven(old.heightMm * kUnitsPerMm);
  if (!std::isfinite(height) || height <= 0 || height > kStrokeCoordinateLimit) return std::nullopt;
  LayoutObject t = LayoutObject::makeText({old.x, old.y}, old.text, false, false, old.layer, 1, 2,
                                          float(height), old.rotation);
  t.groups = old.groups;
  t.clearance = kDefaultClearance;
  if (generateStrokes(t) != StrokeResult::Done || t.strokes.empty()) return std::nullopt;
  const StrokeBox b = strokeBox(t);
  // A rotation other than 90, 180 or 270 uses the left-bottom corner. The shift then places that
  // corner exactly on the old position; for example, at 180 the right-top corner (maxX, maxY)
  // lands on (old.x, old.y).
  double cx = b.minX, cy = b.minY;  // 0: left-bottom
  switch (old.rotation) {
    case 90: cx = b.maxX, cy = b.minY; break;
    case 180: cx = b.maxX, cy = b.maxY; break;
    case 270: cx = b.minX, cy = b.maxY; break;
    default: break;
  }
  moveText(t, old.x - cx, old.y - cy);
  return t;
}

}  // namespace tracora
