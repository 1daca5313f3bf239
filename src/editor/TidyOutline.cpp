// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TidyOutline.h"

#include <cmath>
#include <cstdlib>

#include "model/Rounding.h"

namespace tracora {

namespace {

// Rounds the segment's angle to 1/10000 radian, so nearly collinear segments share a key. For
// example, (0,0)→(10,0) and (10,0)→(30,0) both give 0.
long long directionKey(PointF from, PointF to) {
  return static_cast<long long>(roundHalfEven(std::atan2(double(to.y) - from.y, double(to.x) - from.x) * 10000.0));
}

double distance(PointF a, PointF b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Checks a square of ±5000 units on each axis around v, not a circle, and only on the same layer.
bool padNear(const ObjectList& list, std::uint8_t layer, PointF v) {
  for (const LayoutObject& o : list)
    if (o.isPadLike() && o.layer == layer && std::fabs(double(o.x) - v.x) <= 5000 && std::fabs(double(o.y) - v.y) <= 5000)
      return true;
  return false;
}

// V between P and N is redundant when the run keeps its direction and goes on.
bool straightRun(PointF p, PointF v, PointF n) {
  // The distance test stops removal when n equals v. That zero-length segment has atan2(0,0) = 0,
  // which matches a rightward run, but distance(p,n) is then not greater.
  return directionKey(p, v) == directionKey(v, n) && distance(p, n) > distance(p, v);
}

}  // namespace

void tidyOutline(LayoutObject& o, const ObjectList& list, bool optimise) {
  const bool zone = o.type == Kind::Zone;
  const size_t keep = zone ? 3 : 2;
  auto& pts = o.points;
  // A width of 1000, for example, treats points within 2 units on both axes as coincident.
  const double near = double(o.width) / 500.0;
  for (bool removed = true; removed && pts.size() > keep;) {
    removed = false;
    for (size_t i = 0; i + 1 < pts.size() && pts.size() > keep; ++i) {
      if (std::fabs(double(pts[i + 1].x) - pts[i].x) <= near && std::fabs(double(pts[i + 1].y) - pts[i].y) <= near) {
        // Erases the earlier point of a close pair and rescans from the start after each removal.
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        break;
      }
    }
  }
  if (!optimise) return;
  for (size_t i = 1; i + 1 < pts.size() && pts.size() > keep;) {
    if (straightRun(pts[i - 1], pts[i], pts[i + 1]) && !padNear(list, o.layer, pts[i]))
      pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  // A zone is closed, so the vertices at its seam are also tested against their wrap-around
  // neighbours.
  if (!zone) return;
  while (pts.size() > keep && straightRun(pts.back(), pts.front(), pts[1]) && !padNear(list, o.layer, pts.front()))
    pts.erase(pts.begin());
  while (pts.size() > keep && straightRun(pts[pts.size() - 2], pts.back(), pts.front()) &&
         !padNear(list, o.layer, pts.back()))
    pts.pop_back();
}

}  // namespace tracora
