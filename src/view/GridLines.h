// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which grid rows and columns fall into the visible area, and which of them
// are emphasised by the mark interval.

#include <vector>

#include "view/Viewport.h"

namespace tracora {

struct GridLine {
  double position = 0;  // board x of a column, board y of a row
  bool emphasised = false;
};

struct GridLayout {
  std::vector<GridLine> rows;     // top to bottom
  std::vector<GridLine> columns;  // left to right
  double unitsPerPixel = 1;       // r: max(1 / zoom, 1)
};

// The grid is drawn only when its spacing exceeds 6 pixels.
bool gridIsDrawn(double zoom, double grid);
// What the grid depends on: the transform, the visible size, origin and grid.
struct GridFrame {
  double zoom = 0.001;
  double scrollX = 0, scrollY = 0;
  int clientWidth = 0, clientHeight = 0;
  double originX = 0, originY = 0;
  double grid = 12700;
  static GridFrame of(const Viewport& view);
};

// Rows and columns of the grid anchored at the origin, for the visible area.
// Empty when the grid is too fine to draw. markInterval 0 marks nothing.
GridLayout gridLayout(const GridFrame& frame, int markInterval);
inline GridLayout gridLayout(const Viewport& view, int markInterval) {
  return gridLayout(GridFrame::of(view), markInterval);
}
// Width in board units of an emphasised line (about 2 pixels).
double emphasisedLineWidth(double zoom);

}  // namespace tracora
