// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaneArea.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "checks/ClipperPaths.h"

namespace tracora {
namespace {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

// The distance the plane keeps from the outline, in units. It is atomic so that checks on other
// threads may read it while it is set.
std::atomic<std::int32_t> gEdgeDistance{3000};

// Ends of outline pieces closer than this join (units).
constexpr double kJoinTolerance = 10;
// Chords of arcs stay this close to the arc (units).
constexpr double kChordError = 1;
// The inset exceeds the distance by the chord errors, so no chord of the
// outline or of the inset's round corners brings the plane closer.
constexpr double kInsetMargin = 2 * kChordError + 1;

using Polyline = std::vector<PointD>;

bool near(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y) <= kJoinTolerance; }

// The radius is the mean of size1 and size2, and the angles are in thousandths of a degree. A zero
// sweep means a full circle, and a negative sweep wraps, so 90000 → 0 gives 270°. For r = 1000 a
// full turn gives 71 points; a full circle drops its last point because it repeats the first.
// sweepDegrees tells the caller whether the arc closes.
Polyline arcPoints(const LayoutObject& c, double& sweepDegrees) {
  const double r = (double(c.size1) + c.size2) / 2;
  double sweep = (c.stopAngle() - c.startAngle()) / 1000.0;
  if (sweep == 0) sweep = 360;
  if (sweep < 0) sweep += 360;
  sweepDegrees = sweep;
  Polyline out;
  if (r <= 0) return out;
  const double step = r > kChordError ? 2 * std::acos(1 - kChordError / r) : std::numbers::pi / 4;
  const double a0 = c.startAngle() / 1000.0 * std::numbers::pi / 180, a = sweep * std::numbers::pi / 180;
  const int n = std::clamp(int(std::ceil(a / step)), 8, 200000);
  const bool full = sweep >= 360;
  for (int i = 0; i <= n - (full ? 1 : 0); ++i) {
    const double t = a0 + a * i / n;
    out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  return out;
}

// The closed loops drawn on layer O: zones, full circles, tracks that end
// where they start, and chains of tracks and arcs that meet end to end.
std::vector<Polyline> closedLoops(const ObjectList& objects) {
  std::vector<Polyline> loops, open;
  for (const LayoutObject& o : objects) {
    if (o.layer != Layer::O) continue;
    Polyline p;
    switch (o.type) {
      case Kind::Zone:
        for (PointF q : o.points) p.push_back(toPointD(q));
        if (p.size() >= 3) loops.push_back(std::move(p));
        break;
      case Kind::Circle: {
        double sweep = 0;
        p = arcPoints(o, sweep);
        if (p.size() < 2) break;
        (sweep >= 360 ? loops : open).push_back(std::move(p));
        break;
      }
      case Kind::Track:
        for (PointF q : o.points)
          if (p.empty() || !(toPointD(q) == p.back())) p.push_back(toPointD(q));
        if (p.size() >= 2) open.push_back(std::move(p));
        break;
      default: break;
    }
  }
  // Chains: each piece is followed by one that starts or ends where it ends.
  std::vector<bool> used(open.size(), false);
  for (size_t i = 0; i < open.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    // Only the chain's back end grows. An unused piece whose start or end lies near it is
    // appended, reversed if it matched by its end, without the shared point. Growth stops once the
    // chain closes or no piece joins.
    Polyline chain = open[i];
    for (bool grew = true; grew && !(chain.size() >= 3 && near(chain.front(), chain.back()));) {
      grew = false;
      for (size_t j = 0; j < open.size() && !grew; ++j) {
        if (used[j]) continue;
        const Polyline& q = open[j];
        if (near(chain.back(), q.front())) {
          chain.insert(chain.end(), q.begin() + 1, q.end());
        } else if (near(chain.back(), q.back())) {
          chain.insert(chain.end(), q.rbegin() + 1, q.rend());
        } else {
          continue;
        }
        used[j] = grew = true;
      }
    }
    // A chain that never closes is dropped, and its pieces stay used. A closed chain loses its
    // last point, which repeats the first.
    if (chain.size() >= 4 && near(chain.front(), chain.back())) {
      chain.pop_back();
      loops.push_back(std::move(chain));
    }
  }
  return loops;
}

// Walks the tree depth first and flattens outer contours and holes into one list with a hole flag.
// Contours with fewer than 3 points are skipped.
void collect(const ClipperLib::PolyNode& node, std::vector<PlaneContour>& out) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    if (child->Contour.size() >= 3) out.push_back({fromClipperPath(child->Contour), child->IsHole()});
    collect(*child, out);
  }
}

Path rectangle(const BoardHeader& h) {
  return {{0, 0}, {cInt(h.width), 0}, {cInt(h.width), -cInt(h.height)}, {0, -cInt(h.height)}};
}

// Uses orientation signs. A zero counts as a touch, so touching or collinear segments count as
// crossing; the box test rejects collinear segments that lie apart.
bool segmentsCross(PointD a, PointD b, PointD c, PointD d) {
  auto side = [](PointD p, PointD q, PointD r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  return ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) && ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0) &&
         std::max(a.x, b.x) >= std::min(c.x, d.x) && std::max(c.x, d.x) >= std::min(a.x, b.x) &&
         std::max(a.y, b.y) >= std::min(c.y, d.y) && std::max(c.y, d.y) >= std::min(a.y, b.y);
}

}  // namespace

std::int32_t planeEdgeDistance() { return gEdgeDistance.load(); }
void setPlaneEdgeDistance(std::int32_t units) { gEdgeDistance.store(std::max(units, 0)); }

// The even-odd ray test runs over all contours together, so a point inside a hole flips back
// outside. The y test ensures that a.y ≠ b.y before the division.
bool PlaneArea::contains(PointD p) const {
  bool inside = false;
  for (const PlaneContour& c : contours) {
    const size_t n = c.points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const PointD a = c.points[i], b = c.points[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
  }
  return inside;
}

PlaneArea planeArea(const Board& board) { return planeArea(board.objects, board.header, planeEdgeDistance()); }

PlaneArea planeArea(const ObjectList& objects, const BoardHeader& header, std::int32_t edgeDistance) {
  PlaneArea area;
  const std::vector<Polyline> loops = closedLoops(objects);
  // With no closed loops the whole board rectangle is the plane, and clipped stays false.
  if (loops.empty()) {
    area.contours.push_back({fromClipperPath(rectangle(header)), false});
    return area;
  }
  area.clipped = true;
  Paths inside;
  {
    ClipperLib::Clipper c;
    for (const Polyline& l : loops) c.AddPath(toClipperPath(l), ClipperLib::ptSubject, true);
    // Even-odd union turns a loop that lies inside another into a hole.
    c.Execute(ClipperLib::ctUnion, inside, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  }
  Paths inset;
  {
    ClipperLib::ClipperOffset offset(2.0, kChordError / 2);
    offset.AddPaths(inside, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    // The negative offset shrinks the area: edgeDistance 3000 insets by 3003. Negative distances
    // count as 0.
    offset.Execute(inset, -(double(std::max(edgeDistance, 0)) + kInsetMargin));
  }
  ClipperLib::Clipper c;
  c.AddPaths(inset, ClipperLib::ptSubject, true);
  c.AddPath(rectangle(header), ClipperLib::ptClip, true);
  ClipperLib::PolyTree tree;
  // The tree keeps holes apart from outer contours, so collect can mark them.
  c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  collect(tree, area.contours);
  return area;
}

std::vector<std::vector<PointD>> clippedToPlane(const PlaneArea& area, std::span<const PointD> polygon) {
  std::vector<std::vector<PointD>> out;
  if (polygon.size() < 3) return out;
  // Wholly inside: a corner inside and no edge of the area crosses it.
  bool crossed = false;
  for (const PlaneContour& c : area.contours) {
    const size_t n = c.points.size();
    for (size_t i = 0; i < n && !crossed; ++i)
      for (size_t k = 0; k < polygon.size() && !crossed; ++k)
        crossed = segmentsCross(c.points[i], c.points[(i + 1) % n], polygon[k], polygon[(k + 1) % polygon.size()]);
  }
  if (!crossed) {
    if (area.contains(polygon[0])) out.emplace_back(polygon.begin(), polygon.end());
    return out;
  }
  ClipperLib::Clipper c;
  c.AddPath(toClipperPath(polygon), ClipperLib::ptSubject, true);
  for (const PlaneContour& contour : area.contours) c.AddPath(toClipperPath(contour.points), ClipperLib::ptClip, true);
  Paths result;
  // The clip uses even-odd filling so that hole contours of the area cut into the result.
  c.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftNonZero, ClipperLib::pftEvenOdd);
  for (const Path& p : result) out.push_back(fromClipperPath(p));
  return out;
}

}  // namespace tracora
