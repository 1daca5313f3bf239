// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ShapeBatch.h"

#include <algorithm>
#include <cmath>

namespace tracora {

namespace {
// A point of the object, enough to find its strip.
PointF anchor(const LayoutObject& o) {
  // Picks one point that stands for the whole object and only decides which tile receives its
  // shape, so a shape that spans several tiles still goes whole into a single tile path. Text
  // without outline points falls back to the first point of its first stroke, and anything else
  // falls back to its own x, y.
  if (!o.points.empty()) return o.points.front();
  if (o.type == Kind::Text && !o.strokes.empty() && !o.strokes.front().points.empty())
    return o.strokes.front().points.front();
  return {o.x, o.y};
}
}  // namespace

// The +1 in each direction covers the partial tile at the right and bottom edges. For example, a
// 300×100 picture gives 300/128+1 = 3 columns and 100/32+1 = 4 rows, so 12 tiles. Sizes under 1
// count as 1, so there is always at least one tile.
ShapeBatch::ShapeBatch(QSize picture)
    : columns_(std::max(picture.width(), 1) / kTileWidth + 1),
      tiles_(size_t(columns_) * size_t(std::max(picture.height(), 1) / kTileHeight + 1)) {}

ShapePath& ShapeBatch::tileAt(QPointF pixel) {
  // Non-finite pixels go to the top-left tile, and pixels outside the picture are clamped to the
  // edge tiles, so every call returns a valid tile.
  if (!std::isfinite(pixel.x()) || !std::isfinite(pixel.y())) pixel = QPointF(0, 0);
  const int rows = int(tiles_.size()) / columns_;
  const double column = std::clamp(std::floor(pixel.x() / kTileWidth), 0.0, double(columns_ - 1));
  const double row = std::clamp(std::floor(pixel.y() / kTileHeight), 0.0, double(rows - 1));
  return tiles_[size_t(row) * size_t(columns_) + size_t(column)];
}

void ShapeBatch::add(const LayoutObject& o, double grow, ShapeUse use, const ScreenTransform& t) {
  // The object's shapes go to its anchor's tile, with separate_ as the second destination that
  // addObjectShape may use.
  addObjectShape(o, grow, use, t, tileAt(t.map(anchor(o))), separate_);
}

bool ShapeBatch::empty() const {
  return separate_.empty() && std::all_of(tiles_.begin(), tiles_.end(), [](const ShapePath& s) { return s.isEmpty(); });
}

// Tiles are filled before the separate paths.
void ShapeBatch::fill(QPainter& p, const QColor& c) const {
  for (const ShapePath& tile : tiles_)
    if (!tile.isEmpty()) tile.fill(p, c);
  for (const ShapePath& path : separate_) path.fill(p, c);
}

}  // namespace tracora
