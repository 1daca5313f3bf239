// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/GridLines.h"

#include <algorithm>
#include <cmath>

#include "model/Rounding.h"

namespace tracora {

bool gridIsDrawn(double zoom, double grid) {
  const double r = std::max(1.0 / zoom, 1.0);
  return 6 * r < grid;
}

double emphasisedLineWidth(double zoom) { return roundHalfEven(2 / zoom) + 1; }

namespace {
// Mathematical remainder, so that rows and columns left of or above the
// origin keep the rhythm of the marks.
long long positiveMod(long long a, long long n) { return ((a % n) + n) % n; }
}  // namespace

GridFrame GridFrame::of(const Viewport& v) {
  return {v.zoom(), double(v.scrollX()), double(v.scrollY()), v.clientWidth(), v.clientHeight(),
          v.originX(), v.originY(), v.grid()};
}

GridLayout gridLayout(const GridFrame& v, int n) {
  GridLayout layout;
  const double g = v.grid, z = v.zoom;
  layout.unitsPerPixel = std::max(1.0 / z, 1.0);
  if (!(g > 0) || !gridIsDrawn(z, g)) return layout;
  const long long U = (long long)std::trunc(v.originX / g);
  const long long V = (long long)std::trunc(v.originY / g);
  const double ox = v.originX - g * U;
  const double oy = v.originY - g * V;
  // One extra row and column on each side covers origins outside the board.
  const long long firstRow = (long long)std::trunc((v.scrollY - 1) / z / g) - 1;
  const long long lastRow = (long long)std::trunc((v.scrollY + v.clientHeight) / z / g) + 1;
  const long long firstColumn = (long long)std::trunc(v.scrollX / z / g) - 1;
  const long long lastColumn = (long long)std::trunc((v.scrollX + v.clientWidth + 1) / z / g) + 1;
  for (long long j = firstRow; j <= lastRow; ++j) {
    const double y = oy - j * g;
    const double pixel = -y * z - v.scrollY;
    if (pixel < -2 || pixel > v.clientHeight + 2) continue;
    // Row j lies on the origin's row when j + V is a multiple of n.
    layout.rows.push_back({y, n > 0 && positiveMod(j + V, n) == 0});
  }
  for (long long i = firstColumn; i <= lastColumn; ++i) {
    const double x = ox + i * g;
    const double pixel = x * z - v.scrollX;
    if (pixel < -2 || pixel > v.clientWidth + 2) continue;
    layout.columns.push_back({x, n > 0 && positiveMod(i - U, n) == 0});
  }
  return layout;
}

}  // namespace tracora
