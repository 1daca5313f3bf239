// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/HoverName.h"

#include <cmath>

#include "checks/ObjectBounds.h"
#include "editor/PickElement.h"

namespace tracora {

namespace {
// The pick tolerates thin elements by a few pixels.
constexpr double kTolerancePixels = 4;
}  // namespace

// Bounds are kept only for named elements. The count lets fits notice elements added or removed,
// but not elements edited in place.
NamedElements::NamedElements(const Board& board) : board_(&board), count_(board.objects.size()) {
  const GeometryContext context = GeometryContext::forBoard(board.header);
  for (const LayoutObject& o : board.objects)
    if (!o.name.empty()) bounds_.push_back(bounds(o, context));
}

bool NamedElements::near(PointF p, double zoom) const {
  // Four pixels turned into board units: at a zoom of 0.01 pixels per unit this is 400 units, and
  // with no positive zoom there is no slack.
  const double slack = zoom > 0 ? kTolerancePixels / zoom : 0;
  for (const Rect& r : bounds_)
    if (p.x >= r.minX - slack && p.x <= r.maxX + slack && p.y >= r.minY - slack && p.y <= r.maxY + slack)
      return true;
  return false;
}

std::string NamedElements::nameAt(const Board& board, PointF p, double zoom, const PickIndex* index) const {
  // Cheap checks come first; a stale cache gives an empty name rather than a wrong one. The pick
  // may still hit an unnamed element, whose empty name is returned.
  if (bounds_.empty() || !fits(board) || !near(p, zoom)) return {};
  const long hit = pickElement(board, p, zoom, index);
  return hit < 0 ? std::string() : board.objects[size_t(hit)].name;
}

}  // namespace tracora
