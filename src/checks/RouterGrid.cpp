// SPDX-License-Identifier: GPL-3.0-or-later
#include "RouterGrid.h"

#include <cmath>

namespace tracora {

// Returns a pitch between base/2 and base, reached from the editor grid by powers of two. Example:
// base 10000 and editor grid 1250 double to 2500, then 5000; doubling stops because 2 × 5000 is
// not below 10000.
double routerGridPitch(float widthMm, float distanceMm, double editorGrid, bool onEditorGrid) {
  const double base = double(widthMm) * 10000 + 2 * double(distanceMm) * 10000;
  if (!onEditorGrid || !(editorGrid > 0) || !std::isfinite(editorGrid) || !(base > 0)) return base;
  double g = editorGrid;
  if (g > base) {
    while (g > base) g /= 2;
  } else {
    while (2 * g < base) g *= 2;
  }
  return g;
}

}  // namespace tracora
