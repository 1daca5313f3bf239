// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardEdge.h"

#include <numbers>

namespace tracora {

std::vector<CopperShape> boardEdgeLines(const Board& board) {
  std::vector<CopperShape> out;
  for (const LayoutObject& o : board.objects) {
    if (o.layer != Layer::O) continue;
    CopperShape s;
    switch (o.type) {
      case Kind::Track:
        // An open polyline of n points gives n - 1 segments.
        for (size_t i = 0; i + 1 < o.points.size(); ++i) s.addSegment(toPointD(o.points[i]), toPointD(o.points[i + 1]), 0);
        break;
      case Kind::Zone:
        // Zones are closed by joining the last point back to the first; fewer than two points add
        // nothing.
        for (size_t i = 0; o.points.size() >= 2 && i < o.points.size(); ++i)
          s.addSegment(toPointD(o.points[i]), toPointD(o.points[(i + 1) % o.points.size()]), 0);
        break;
      case Kind::Circle: {
        // Angles are in thousandths of a degree: start 270000 and stop 90000 give -180, wrapped to
        // 180; equal angles mean a full circle.
        double sweep = (o.stopAngle() - o.startAngle()) / 1000.0;
        if (sweep == 0) sweep = 360;
        if (sweep < 0) sweep += 360;
        constexpr double kDegree = std::numbers::pi / 180;
        // The radius is the mean of size1 and size2.
        s.addArc({{o.x, o.y}, (double(o.size1) + o.size2) / 2, o.startAngle() / 1000.0 * kDegree, sweep * kDegree}, 0);
        break;
      }
      default: break;
    }
    if (!s.isEmpty()) out.push_back(std::move(s));
  }
  // With nothing on layer O, the board rectangle's four sides stand in as the edge.
  if (out.empty()) {
    const double w = board.header.width, h = board.header.height;
    CopperShape s;
    const PointD c[4] = {{0, 0}, {w, 0}, {w, -h}, {0, -h}};
    for (int k = 0; k < 4; ++k) s.addSegment(c[k], c[(k + 1) % 4], 0);
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace tracora
