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
// Rows and columns of the grid anchored at the origin, for the visible area.
// Empty when the grid is too fine to draw. markInterval 0 marks nothing.
GridLayout gridLayout(const Viewport& view, int markInterval);
// Width in board units of an emphasised line (about 2 pixels).
double emphasisedLineWidth(double zoom);

}  // namespace tracora
