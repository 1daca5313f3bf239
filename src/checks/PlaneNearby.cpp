// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaneNearby.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <optional>
#include <unordered_map>

#include "checks/GroundPlane.h"
#include "checks/ObjectBounds.h"
#include "checks/OutlinePolygon.h"
#include "checks/ParallelChunks.h"
#include "checks/PlaneArea.h"
#include "checks/PlaneNetCopper.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

// Chords of clearance areas stay within this of the true arcs (units).
constexpr double kArcError = 5;

Path toPath(std::span<const IntPoint> points) {
  Path p;
  p.reserve(points.size());
  for (IntPoint q : points) p.emplace_back(cInt(q.x), cInt(q.y));
  return p;
}

// Paths under three points are dropped and the rest turned positive, so that under the non-zero
// rule of the later difference overlapping clearance areas add up rather than cancel where
// windings differ.
void addPositive(Paths& out, Path&& p) {
  if (p.size() < 3) return;
  if (!ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
  out.push_back(std::move(p));
}

}  // namespace

struct PlaneNearby::Clearances {
  Paths area;                                   // the plane's area
  std::unordered_map<std::uint32_t, Paths> of;  // clearance area by list index, built on demand
};

PlaneNearby::PlaneNearby(const Board& board, int layer, const PlaneArea& area, const PlaneNetCopper* netCopper,
                         unsigned jobs)
    : board_(board), areas_(new Clearances) {
  // One built here dies with the constructor, which is enough: only the chunk loop below uses it,
  // and no pointer to it is kept.
  std::optional<PlaneNetCopper> own;
  if (!netCopper) netCopper = &own.emplace(PlaneNetCopper::of(board));
  ctx_ = GeometryContext::forBoard(board.header);
  ctx_.currentLayer = layer;
  ctx_.spokesEnabled = false;
  ctx_.arcError = kArcError;
  // Each cutter's clearance rectangle, found on the threads, kept in list order.
  const size_t n = board.objects.size();
  // One slot per list index, so each thread writes only its own entries; an empty rectangle means
  // the object cuts nothing.
  std::vector<Rect> all(n, Rect::noOutline());
  std::vector<std::int32_t> allGrows(n, 0);
  forEachChunk(
      n, 1024, jobs,
      [&](size_t, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
          const LayoutObject& o = board.objects[i];
          if (!isInPlaneOf(o, layer, board.header)) continue;
          const PlaneCutout c = planeCutout(o, layer, *netCopper);
          if (c.cut == PlaneCut::None) continue;
          // For a clearance grow of 300 the rectangle grows by 302 (2 of margin) and the stored
          // growth is 600, the doubled value PlanePainter::cut also hands to kindContours, so
          // measured and painted clearances match.
          const std::int32_t grow = c.cut == PlaneCut::Clearance ? c.grow : 0;
          const Rect r = bounds(o, ctx_);
          if (r.isEmpty()) continue;
          all[i] = r.grown(grow + 2);
          allGrows[i] = c.cut == PlaneCut::Clearance ? roundToInt32(2.0 * c.grow) : 0;
        }
      },
      [](size_t) { return true; });
  // Compacted in list order: entry k of cutters_, grows_ and the index rectangles is one object,
  // so a query hit k maps back to list index cutters_[k].
  std::vector<Rect> rects;
  for (size_t i = 0; i < n; ++i) {
    if (all[i].isEmpty()) continue;
    cutters_.push_back(std::uint32_t(i));
    grows_.push_back(allGrows[i]);
    rects.push_back(all[i]);
  }
  index_ = SpatialIndex(std::move(rects));
  // Hole flags are dropped: the even-odd fill of the intersection in gap makes the holes clear
  // again.
  for (const PlaneContour& c : area.contours) {
    Path p;
    for (PointD q : c.points) p.emplace_back(cInt(roundToInt64(q.x)), cInt(roundToInt64(q.y)));
    areas_->area.push_back(std::move(p));
  }
}

PlaneNearby::~PlaneNearby() { delete areas_; }

CopperShape PlaneNearby::copperOf(const LayoutObject& object) const { return copperShape(object, ctx_); }

// Not const: each cutter's clearance area is built once, the first time a window meets it, and
// cached for later calls.
ShapeGap PlaneNearby::gap(const CopperShape& copper, double limit) {
  ShapeGap none;
  if (copper.isEmpty()) return none;
  // Only plane within limit + 2 of the copper's box is built; the window's sides, which the clip
  // adds as false edges, then lie too far away to give a gap below limit.
  const BoxD w = copper.box.grown(limit + 2);
  const Rect window{std::int32_t(std::floor(w.minX)), std::int32_t(std::floor(w.minY)), std::int32_t(std::ceil(w.maxX)),
                    std::int32_t(std::ceil(w.maxY))};
  std::vector<std::uint32_t> found;
  index_.query(window, found);
  Paths cuts;
  for (std::uint32_t k : found) {
    const std::uint32_t i = cutters_[k];
    auto it = areas_->of.find(i);
    if (it == areas_->of.end()) {
      const LayoutObject& o = board_.objects[i];
      const std::int32_t grow = grows_[k];
      Paths own;
      // Zones cut their whole polygon, hatched or not, split into simple positive pieces.
      if (o.type == Kind::Zone && o.points.size() >= 3) {
        // Solid, hatched or not; a zone crossing itself by the even-odd rule.
        Path z;
        for (PointF q : o.points) z.emplace_back(cInt(roundToInt64(q.x)), cInt(roundToInt64(q.y)));
        Paths simple;
        ClipperLib::SimplifyPolygon(z, simple, ClipperLib::pftEvenOdd);
        for (Path& s : simple) addPositive(own, std::move(s));
      }
      kindContours(o, ctx_, grow, [&](std::span<const IntPoint> c) { addPositive(own, toPath(c)); });
      it = areas_->of.emplace(i, std::move(own)).first;
    }
    cuts.insert(cuts.end(), it->second.begin(), it->second.end());
  }
  ClipperLib::Clipper inWindow;
  inWindow.AddPaths(areas_->area, ClipperLib::ptSubject, true);
  inWindow.AddPath({{window.minX, window.minY}, {window.maxX, window.minY}, {window.maxX, window.maxY},
                    {window.minX, window.maxY}},
                   ClipperLib::ptClip, true);
  Paths plane;
  inWindow.Execute(ClipperLib::ctIntersection, plane, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero);
  if (!cuts.empty() && !plane.empty()) {
    ClipperLib::Clipper cut;
    cut.AddPaths(plane, ClipperLib::ptSubject, true);
    cut.AddPaths(cuts, ClipperLib::ptClip, true);
    Paths left;
    cut.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    plane = std::move(left);
  }
  if (plane.empty()) return none;
  CopperShape edge;
  // Outers and holes alike become zero-width segments; the gap is measured to this boundary only.
  for (const Path& p : plane)
    for (size_t i = 0; i < p.size(); ++i) {
      const ClipperLib::IntPoint a = p[i], b = p[(i + 1) % p.size()];
      edge.addSegment({double(a.X), double(a.Y)}, {double(b.X), double(b.Y)}, 0);
    }
  ShapeGap g = shapeGap(copper, edge, limit);
  // A positive gap may also mean the copper lies wholly inside the plane, touching no boundary;
  // one point decides: the start of an arc part, or the first point of another part.
  if (g.distance > 0) {
    // Wholly inside the plane: a point of the copper lies in it.
    const ShapePart& part = copper.parts.front();
    const PointD at = part.core == CorePart::Arc || part.core == CorePart::ArcSegment ? part.arc.first()
                                                                                       : copper.points[part.first];
    int inside = 0;
    // Boundary points count as inside; an odd count over outers and holes means the point is in
    // the plane, and the gap becomes 0 there.
    for (const Path& p : plane)
      inside += ClipperLib::PointInPolygon({cInt(roundToInt64(at.x)), cInt(roundToInt64(at.y))}, p) != 0 ? 1 : 0;
    if (inside % 2) {
      g.distance = 0;
      g.a = g.b = at;
    }
  }
  return g;
}

}  // namespace tracora
