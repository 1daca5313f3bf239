// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SelectionDrag.h"

#include <algorithm>
#include <cmath>

#include "checks/ObjectBounds.h"
#include "editor/CornerSnap.h"
#include "editor/Editor.h"
#include "editor/PointSnap.h"
#include "editor/TidyOutline.h"
#include "editor/TransformCommands.h"
#include "model/GeometryPick.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// Measured on screen: a board distance times the zoom.
constexpr double kSnapBackPixels = 10;

double gridMultiple(double d, double grid) { return grid > 0 ? roundHalfEven(d / grid) * grid : d; }

// Sums in double and only then narrows to float.
PointF offset(PointF p, double dx, double dy) { return {float(p.x + dx), float(p.y + dy)}; }

}  // namespace

SelectionMove::SelectionMove(Editor& editor, const ModeOptions& options, size_t pressed, PointF press)
    : editor_(editor), options_(options), press_(press) {
  const Board& board = *editor.board();
  // The grab point of the pressed element is the point that capture tests, not the pointer itself.
  anchor_ = toPointF(grabPoint(board.objects[pressed], toPointD(press)));
  // Computed once: the board does not change before release, so the bounds stay valid for the
  // whole drag.
  bounds_ = selectionBounds(board.objects, GeometryContext::forBoard(board.header));
}

PointF SelectionMove::displacementFor(const PointerEvent& e, bool& captured) const {
  const Board& board = *editor_.board();
  const BoardHeader& h = board.header;
  double dx = double(e.board.x) - press_.x, dy = double(e.board.y) - press_.y;
  captured = false;
  // CTRL with SHIFT turns capture off for this event.
  const bool capture = options_.capture && !(e.ctrl && e.shift);
  const auto tryCapture = [&] {
    if (!capture) return;
    // Back to where it started within a few pixels.
    if (h.zoom > 0 && std::hypot(dx, dy) * h.zoom < kSnapBackPixels) {
      dx = dy = 0;
      captured = true;
      return;
    }
    // Tests the grab point as moved, so a capture puts the grab point exactly on the captured
    // point.
    const SnapResult c = capturePoint(board, offset(anchor_, dx, dy), true, options_.captureIndex);
    if (!c.captured) return;
    dx = double(c.point.x) - anchor_.x;
    dy = double(c.point.y) - anchor_.y;
    captured = true;
  };
  tryCapture();
  // Capture failed at the raw position, so the displacement is gridded (SHIFT: half grid) and
  // capture is tried again at the gridded position.
  if (!captured && !e.ctrl) {
    const double grid = e.shift ? h.grid / 2 : h.grid;
    dx = gridMultiple(dx, grid);
    dy = gridMultiple(dy, grid);
    tryCapture();
  }
  // Last: a gridded or captured point may not push the selection off the board.
  const Rect& b = bounds_;
  // An empty selection has no bounds and is not limited.
  if (b.minX <= b.maxX && b.minY <= b.maxY) {
    // When the selection is wider or taller than the board the range is inverted, and the
    // displacement is left as it is.
    const auto keep = [](double d, double low, double high) { return low <= high ? std::clamp(d, low, high) : d; };
    // Keeps minX + dx at or above 0 and maxX + dx at or below the board width.
    const double kx = keep(dx, -double(b.minX), double(h.width) - b.maxX);
    // The board spans y from -height up to 0. Example: maxY -100 and dy 300 give dy 100, so the
    // top edge stops at 0.
    const double ky = keep(dy, -double(h.height) - b.minY, -double(b.maxY));
    // A limited displacement no longer reaches the captured point, so the capture is dropped.
    if (kx != dx || ky != dy) captured = false;
    dx = kx;
    dy = ky;
  }
  return {float(dx), float(dy)};
}

bool SelectionMove::move(const PointerEvent& e) {
  bool captured = false;
  const PointF d = displacementFor(e, captured);
  // Unchanged result: the caller need not repaint, and started stays as it was.
  if (d == d_ && captured == captured_) return false;
  d_ = d;
  captured_ = captured;
  started_ = true;
  return true;
}

bool SelectionMove::release() {
  // A drag that ends at zero displacement commits nothing and leaves no undo step.
  if (d_.x == 0 && d_.y == 0) return false;
  commitMove(editor_, d_);
  return true;
}

NodeDrag::NodeDrag(Editor& editor, const ModeOptions& options, ObjectId object, int node, PointF press,
                   bool segmentMove)
    : editor_(editor), options_(options), id_(object), segmentMove_(segmentMove), press_(press) {
  // Handles at kSegmentHandleBase and above stand for segment midpoints; lower values are
  // vertices.
  if (node >= kSegmentHandleBase)
    segment_ = node - kSegmentHandleBase;
  else
    vertex_ = node;
  // A circle hands the whole drag to ArcHandleDrag; a missing object leaves original_ empty, so
  // move does nothing.
  const LayoutObject* o = editor.board()->objects.find(object);
  if (o && o->type == Kind::Circle)
    arc_ = std::make_unique<ArcHandleDrag>(editor, object, node, press);
  else if (o)
    original_ = o->points;
}

NodeDrag::~NodeDrag() {
  // A drag dropped without release is still ended or cancelled by release.
  if (change_) release();
}

// Goes through the held change on each call, so it needs change_ to be engaged.
LayoutObject& NodeDrag::object() { return change_->modify(*editor_.board()->objects.find(id_)); }

bool NodeDrag::move(const PointerEvent& e) {
  if (arc_) return arc_->move(e);
  // A drag whose step was taken back from outside is over.
  if (change_ && !change_->active()) return false;
  const Board& board = *editor_.board();
  if (!board.objects.find(id_) || original_.empty()) return false;
  const BoardHeader& h = board.header;
  double dx = double(e.board.x) - press_.x, dy = double(e.board.y) - press_.y;
  // The change is opened only on the first non-zero movement, so a press without movement records
  // nothing.
  if (!change_) {
    if (dx == 0 && dy == 0) return false;
    change_.emplace(editor_.holdChange());
    editor_.busy = true;
  }
  LayoutObject& o = object();
  const size_t n = original_.size();
  if (segment_ >= 0) {
    // Taken modulo n, so segment n-1 joins the last vertex to vertex 0, the closing edge of a
    // zone.
    const size_t a = size_t(segment_) % n, b = (size_t(segment_) + 1) % n;
    if (segmentMove_) {
      // A whole segment moves by full-grid multiples only: SHIFT does not halve the grid and
      // nothing is captured.
      if (!e.ctrl) {
        dx = gridMultiple(dx, h.grid);
        dy = gridMultiple(dy, h.grid);
      }
      // Each event starts again from the points before the drag, so moves do not add up.
      o.points = original_;
      o.points[a] = offset(original_[a], dx, dy);
      o.points[b] = offset(original_[b], dx, dy);
      return true;
    }
    const PointF mid{float((double(original_[a].x) + original_[b].x) / 2),
                     float((double(original_[a].y) + original_[b].y) / 2)};
    PointF target = mid;
    // Within 10 pixels of the press the new vertex stays on the midpoint; beyond, it takes the
    // pointer (CTRL) or a grid point.
    if (h.zoom <= 0 || std::hypot(dx, dy) * h.zoom >= kSnapBackPixels)
      target = e.ctrl ? e.board : gridPoint(h, e.board, e.shift);
    o.points = original_;
    // Inserted after vertex a; vertex_ then points at it for nodeNow and release.
    o.points.insert(o.points.begin() + std::ptrdiff_t(a) + 1, target);
    vertex_ = int(a) + 1;
    return true;
  }
  if (vertex_ < 0 || size_t(vertex_) >= n) return false;
  const PointF origin = original_[size_t(vertex_)];
  PointF target = offset(origin, dx, dy);
  // Capture is off with CTRL and SHIFT together. Without a capture, only the displacement is
  // gridded, so the vertex keeps its offset from the grid.
  const SnapResult c = options_.capture && !(e.ctrl && e.shift) ? capturePoint(board, target, true, options_.captureIndex)
                                                               : SnapResult{target, false};
  if (c.captured) {
    target = c.point;
  } else if (!e.ctrl) {
    const double grid = e.shift ? h.grid / 2 : h.grid;
    target = offset(origin, gridMultiple(dx, grid), gridMultiple(dy, grid));
  }
  if (e.alt) {
    const size_t i = size_t(vertex_);
    const bool zone = o.type == Kind::Zone;
    // A zone wraps around and needs three corners; a track vertex needs both a previous and a next
    // neighbour.
    if (zone ? n >= 3 : (i > 0 && i + 1 < n))
      target = cornerSnap(target, original_[(i + n - 1) % n], original_[(i + 1) % n], e.ctrl);
  }
  // Only the dragged vertex is written; the other vertices keep their current values.
  o.points[size_t(vertex_)] = target;
  return true;
}

PointF NodeDrag::nodeBefore() const {
  if (original_.empty()) return press_;
  const size_t n = original_.size();
  if (segment_ >= 0) {
    const size_t a = size_t(segment_) % n, b = (a + 1) % n;
    if (segmentMove_) return original_[a];
    // A pressed midpoint reports the midpoint of the segment before the drag.
    return {float((double(original_[a].x) + original_[b].x) / 2), float((double(original_[a].y) + original_[b].y) / 2)};
  }
  return vertex_ >= 0 && size_t(vertex_) < n ? original_[size_t(vertex_)] : press_;
}

PointF NodeDrag::nodeNow() const {
  const LayoutObject* o = editor_.board() ? editor_.board()->objects.find(id_) : nullptr;
  // Before the change opens, nothing has moved, so the position from before the drag is returned.
  if (!o || !change_) return nodeBefore();
  if (segment_ >= 0 && segmentMove_) {
    const size_t a = size_t(segment_) % o->points.size();
    return o->points[a];
  }
  return vertex_ >= 0 && size_t(vertex_) < o->points.size() ? o->points[size_t(vertex_)] : nodeBefore();
}

void NodeDrag::release() {
  if (arc_) {
    arc_->release();
    return;
  }
  if (!change_) return;
  editor_.busy = false;
  const LayoutObject* now = editor_.board()->objects.find(id_);
  // The step is dropped when it was undone, the object is gone, the points are unchanged, or an
  // inserted vertex is still exactly on the midpoint.
  if (!change_->active() || !now || now->points == original_ ||
      (segment_ >= 0 && !segmentMove_ && now->points.size() == original_.size() + 1 && vertex_ >= 0 &&
       [&] {
         // The new vertex left where it was inserted: no change at all.
         std::vector<PointF> without = now->points;
         without.erase(without.begin() + vertex_);
         const size_t n = original_.size(), a = size_t(segment_) % n, b = (a + 1) % n;
         const PointF p = now->points[size_t(vertex_)];
         const double mx = (double(original_[a].x) + original_[b].x) / 2, my = (double(original_[a].y) + original_[b].y) / 2;
         // The midpoint is narrowed to float, the same way it was when the vertex was inserted, so
         // an unmoved vertex compares equal.
         return without == original_ && float(mx) == p.x && float(my) == p.y;
       }())) {
    change_->cancel();
    change_.reset();
    return;
  }
  // Tidied before finishing, so the tidy-up goes into the same undo step.
  tidyOutline(object(), editor_.board()->objects, options_.optimiseTracks);
  change_->finish();
  change_.reset();
}

}  // namespace tracora
