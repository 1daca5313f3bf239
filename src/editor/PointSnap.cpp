// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PointSnap.h"

#include <algorithm>
#include <cmath>

#include "editor/EditorState.h"
#include "editor/Selection.h"
#include "model/GeometryPoints.h"
#include "model/GridSnap.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// Keeps the nearest target found so far; the first of equally near ones wins.
class Nearest {
 public:
  // Keeps the cursor point p and the zoom; at zoom 0 or below, radii are left unclamped.
  Nearest(PointF p, double zoom) : p_(p), zoom_(zoom) {}
  // Takes the target only when its distance is strictly under the clamped radius and strictly
  // under the best so far. At zoom 2, a pad radius of 100 units becomes min(100, 25) = 25, then
  // max(25, 4) = 25 units.
  void offer(PointD target, double radius) {
    // Small targets stay easy to hit and big ones do not swallow the view.
    if (zoom_ > 0) radius = std::max(std::min(radius, 50.0 / zoom_), 8.0 / zoom_);
    // The distance is rounded half-even before comparing, so targets whose rounded distances tie
    // keep the one offered first.
    const double d = roundHalfEven(distance(toPointD(p_), target));
    if (d < radius && (!found_ || d < best_)) {
      found_ = true;
      best_ = d;
      point_ = toPointF(target);
    }
  }
  bool found() const { return found_; }
  PointF point() const { return point_; }

 private:
  PointF p_;
  double zoom_;
  bool found_ = false;
  double best_ = 0;
  PointF point_;
};

// Cut-outs count only on the active layer; every other element needs a visible layer, and with
// skipSelected it must also be unselected.
bool isTarget(const BoardHeader& h, const LayoutObject& o, bool skipSelected) {
  if (skipSelected && o.selected) return false;
  if (o.cutout && o.layer != h.activeLayerCode()) return false;
  return onVisibleLayer(h, o);
}


// A through pad is captured within its outer radius size1; any other pad-like element is captured
// at smdCentre within half its smaller side.
void offerPad(Nearest& nearest, const LayoutObject& o) {
  if (o.type == Kind::Pad)
    nearest.offer({o.x, o.y}, o.size1);
  else
    nearest.offer(smdCentre(o), std::min(o.size1, o.size2) / 2.0);
}

// A circle's radius is half its ring, (size1 - size2) / 2; size1 300 and size2 200 give 50. Arc
// ends are offered only when the start and stop angles (thousandths of a degree) differ.
void offerOther(Nearest& nearest, const LayoutObject& o) {
  if (o.type == Kind::Track || o.type == Kind::Zone) {
    for (PointF v : o.points) nearest.offer(toPointD(v), o.width / 2.0);
  } else if (o.type == Kind::Circle) {
    const double ring = (double(o.size1) - o.size2) / 2;
    nearest.offer({o.x, o.y}, ring);
    if (o.startAngle() != o.stopAngle()) {
      nearest.offer(pointOnMidRadius(o, o.startAngle() / 1000.0), ring);
      nearest.offer(pointOnMidRadius(o, o.stopAngle() / 1000.0), ring);
    }
  }
}

// Every target of an element, for the index's rectangles.
template <class F>
void forEachTarget(const LayoutObject& o, F f) {
  // This must yield the same points that offerPad and offerOther offer; a point missing here would
  // never be reached through the index.
  if (o.type == Kind::Pad) f(PointD{o.x, o.y});
  else if (o.type == Kind::Smd) f(smdCentre(o));
  else if (o.type == Kind::Track || o.type == Kind::Zone) for (PointF v : o.points) f(toPointD(v));
  else if (o.type == Kind::Circle) {
    f(PointD{o.x, o.y});
    if (o.startAngle() != o.stopAngle()) {
      f(pointOnMidRadius(o, o.startAngle() / 1000.0));
      f(pointOnMidRadius(o, o.stopAngle() / 1000.0));
    }
  }
}

}  // namespace

// Each element gets the box of its targets, each target floored to integers and widened by one
// unit. An element with no target keeps Rect::noOutline, so the rectangles stay aligned with
// element positions.
CaptureIndex::CaptureIndex(const Board& board) : board_(&board), count_(board.objects.size()) {
  std::vector<Rect> rects;
  rects.reserve(count_);
  for (const LayoutObject& o : board.objects) {
    Rect r = Rect::noOutline();
    bool any = false;
    forEachTarget(o, [&](PointD q) {
      // Floor, not truncation, so a target at (10.4, -3.2) lands in the cell {10, -4, 11, -3}.
      const auto x = std::int32_t(std::floor(q.x)), y = std::int32_t(std::floor(q.y));
      // The first target replaces the noOutline rectangle instead of being merged with it.
      if (!any) r = Rect{x, y, x + 1, y + 1};
      r = Rect{std::min(r.minX, x), std::min(r.minY, y), std::max(r.maxX, x + 1), std::max(r.maxY, y + 1)};
      any = true;
    });
    rects.push_back(r);
  }
  index_ = SpatialIndex(std::move(rects));
}

void CaptureIndex::near(PointF p, double reach, std::vector<std::uint32_t>& out) const {
  // The reach is rounded up and one unit is added, so flooring and distance rounding cannot drop a
  // target just inside the radius. A reach of 12.3 gives a half-width of 14.
  const double r = std::ceil(reach) + 1;
  index_.query(Rect{std::int32_t(std::floor(p.x - r)), std::int32_t(std::floor(p.y - r)),
                    std::int32_t(std::ceil(p.x + r)), std::int32_t(std::ceil(p.y + r))},
               out);
}

SnapResult capturePoint(const Board& board, PointF p, bool skipSelected) {
  return capturePoint(board, p, skipSelected, nullptr);
}

SnapResult capturePoint(const Board& board, PointF p, bool skipSelected, const CaptureIndex* index) {
  const BoardHeader& h = board.header;
  Nearest nearest(p, h.zoom);
  // The index is used only with a positive zoom, because only then is every radius capped at 50
  // pixels.
  if (index && index->fits(board) && h.zoom > 0) {
    // No radius exceeds 50 pixels: only elements that near can capture.
    thread_local std::vector<std::uint32_t> near;
    index->near(p, 50.0 / h.zoom, near);
    // Elements appended after the index was built all sit past count(), so the list stays
    // ascending and ties resolve as in the full scan.
    for (size_t i = index->count(); i < board.objects.size(); ++i) near.push_back(std::uint32_t(i));
    for (std::uint32_t i : near) {
      const LayoutObject& o = board.objects[i];
      if (o.isPadLike() && isTarget(h, o, skipSelected)) offerPad(nearest, o);
    }
    // Vertices and circle points are tried only when no pad centre was near.
    if (!nearest.found())
      for (std::uint32_t i : near) {
        const LayoutObject& o = board.objects[i];
        if (isTarget(h, o, skipSelected)) offerOther(nearest, o);
      }
  } else {
    for (const LayoutObject& o : board.objects)
      if (o.isPadLike() && isTarget(h, o, skipSelected)) offerPad(nearest, o);
    if (!nearest.found())
      for (const LayoutObject& o : board.objects)
        if (isTarget(h, o, skipSelected)) offerOther(nearest, o);
  }
  // With nothing captured, the pointer point comes back unchanged and unmarked.
  if (!nearest.found()) return {p, false};
  return {nearest.point(), true};
}


PointF gridPoint(const BoardHeader& h, PointF p, bool halfGrid) {
  return gridSnap(p, halfGrid ? h.grid / 2 : h.grid, h.originX, h.originY);
}

// With CTRL alone, the raw point is still captured first; with CTRL and SHIFT, capture is off and
// the raw point comes back. With SHIFT alone, the half-grid point is captured again.
SnapResult snapPoint(const Board& board, const PointerEvent& e, bool captureOn, const CaptureIndex* index) {
  const bool capture = captureOn && !(e.ctrl && e.shift);
  if (capture) {
    const SnapResult c = capturePoint(board, e.board, false, index);
    if (c.captured) return c;
  }
  if (e.ctrl) return {e.board, false};
  const PointF p = gridPoint(board.header, e.board, e.shift);
  return capture ? capturePoint(board, p, false, index) : SnapResult{p, false};
}

}  // namespace tracora

namespace tracora {

// Stores the point and the capture flag together; returns true when either differs from the state.
bool showSnapped(EditorState& state, const SnapResult& s) {
  if (s.point == state.cursorPoint && s.captured == state.captured) return false;
  state.cursorPoint = s.point;
  state.captured = s.captured;
  return true;
}

}  // namespace tracora
