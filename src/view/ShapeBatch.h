// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shapes of one colour, filled together. The rasteriser walks a path once
// per band of rows it covers and keeps each row's cells in a list that it
// searches for every new cell, so one path for a whole layer costs far more
// than its parts; shapes are therefore gathered in tiles of the picture,
// each filled as one path.

#include <QPainter>
#include <vector>

#include "view/ObjectShapes.h"

namespace tracora {

class ShapeBatch {
 public:
  explicit ShapeBatch(QSize picture);

  void add(const LayoutObject& object, double grow, ShapeUse use, const ScreenTransform& t);
  // The tile for shapes that lie about this pixel.
  ShapePath& tileAt(QPointF pixel);
  bool empty() const;
  void fill(QPainter& painter, const QColor& colour) const;

  static constexpr int kTileWidth = 128;
  static constexpr int kTileHeight = 32;

 private:
  int columns_ = 1;
  std::vector<ShapePath> tiles_;
  std::vector<ShapePath> separate_;
};

}  // namespace tracora
