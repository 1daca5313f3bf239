// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PickElement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "checks/HitTest.h"
#include "checks/OutlinePolygon.h"
#include "checks/PolygonPredicates.h"
#include "editor/Selection.h"
#include "model/GeometryBounds.h"
#include "model/GeometryPick.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

using LayerOrder = std::array<std::uint8_t, 7>;

// The outline first, then the silkscreen and copper of the active side.
LayerOrder searchOrder(int active) {
  using namespace Layer;
  switch (active) {
    case C1:
    case S1: return {O, S1, S2, C1, C2, I2, I1};
    case I1: return {O, S2, S1, I1, I2, C2, C1};
    case I2: return {O, S2, S1, I2, I1, C2, C1};
    default: return {O, S2, S1, C2, C1, I2, I1};
  }
}

// A via is on every copper layer the board has.
bool onLayer(const BoardHeader& h, const LayoutObject& o, int layer) {
  if (o.isVia()) return layer == Layer::C1 || layer == Layer::C2 || (h.innerLayers && isCopperLayer(layer));
  return o.layer == layer;
}

class Picker {
 public:
  Picker(const Board& board, PointF p, double zoom)
      : point_{roundToInt32(p.x), roundToInt32(p.y)}, context_(GeometryContext::forBoard(board.header)) {
    context_.zoom = zoom;
    // The screen hit reaches three pixels beyond the outline.
    margin_ = (zoom > 0 ? roundToInt32(3 / zoom) : 0) + 2;
  }

  bool hits(const LayoutObject& o) const {
    const Rect near = clearanceBounds(o, context_).grown(margin_);
    if (!near.containsPoint(point_.x, point_.y)) return false;
    return hitTest(o, point_, true, context_);
  }
  IntPoint point() const { return point_; }
  double zoom() const { return context_.zoom; }
  std::int32_t margin() const { return margin_; }

 private:
  IntPoint point_;
  GeometryContext context_;
  std::int32_t margin_ = 0;
};

// Whether a lower element of the same layer is the better target.
bool betterTarget(const LayoutObject& lower, const LayoutObject& found) {
  return (lower.isPadLike() && !found.isPadLike()) || (found.cutout && !lower.cutout) ||
         (found.isMaskOnlyZone() && !lower.isMaskOnlyZone()) || (lower.isVia() && !found.isVia());
}

long singleSelected(const ObjectList& list) {
  long only = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].selected) continue;
    if (only >= 0) return -1;
    only = long(i);
  }
  return only;
}

}  // namespace

bool pickable(const BoardHeader& h, const LayoutObject& o) {
  if (o.isHiddenComponentText()) return false;
  if (o.cutout && o.layer != h.activeLayerCode()) return false;
  return onVisibleLayer(h, o);
}

namespace {

// The pick among the elements that forEach offers, from the top of the list
// down. Every element the pointer hits has to be among them.
template <class ForEachDescending>
long pickAmong(const Board& board, const Picker& picker, ForEachDescending forEach) {
  const ObjectList& list = board.objects;
  const BoardHeader& h = board.header;

  // The selection first, from the top of the list.
  thread_local std::vector<std::uint32_t> selected;
  selected.clear();
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k].selected) selected.push_back(std::uint32_t(k));
  const long only = selected.size() == 1 ? long(selected.front()) : -1;
  for (size_t s = selected.size(); s-- > 0;) {
    const size_t k = selected[s];
    const LayoutObject& o = list[k];
    if (!pickable(h, o)) continue;
    if (!o.cutout && picker.hits(o)) return long(k);
    const bool handles = o.type == Kind::Track || o.type == Kind::Zone || o.type == Kind::Circle;
    if (handles && only == long(k) && nodeHit(o, picker.point(), picker.zoom()) >= 0) return long(k);
  }

  long zone = -1;
  for (std::uint8_t layer : searchOrder(h.activeLayerCode())) {
    long found = -1;
    forEach([&](size_t k) {
      const LayoutObject& o = list[k];
      if (!onLayer(h, o, layer) || !pickable(h, o) || !picker.hits(o)) return;
      if (found < 0 || betterTarget(o, list[size_t(found)])) found = long(k);
    });
    if (found < 0) continue;
    // A zone lies under everything else: a later layer's element wins over it.
    if (list[size_t(found)].type != Kind::Zone) return found;
    zone = found;
  }
  return zone;
}

// Beyond this reach (a board seen from very far) the index offers no gain.
constexpr std::int32_t kIndexedMarginLimit = 1 << 26;

}  // namespace

PickIndex::PickIndex(const Board& board)
    : board_(&board),
      count_(board.objects.size()),
      activeLayer_(board.header.activeLayerCode()),
      groundPlane_(board.header.groundPlane),
      planeNet_(board.header.planeNet) {
  const GeometryContext context = GeometryContext::forBoard(board.header);
  std::vector<Rect> rects;
  rects.reserve(count_);
  for (size_t i = 0; i < count_; ++i) {
    const Rect r = clearanceBounds(board.objects[i], context);
    // An empty rectangle grown by the hit reach may still hold the pointer:
    // such elements are offered always.
    if (r.minX > r.maxX || r.minY > r.maxY) unbounded_.push_back(std::uint32_t(i));
    rects.push_back(r);
  }
  index_ = SpatialIndex(std::move(rects));
}

bool PickIndex::fits(const Board& board) const {
  return &board == board_ && board.objects.size() >= count_ && board.header.activeLayerCode() == activeLayer_ &&
         board.header.groundPlane == groundPlane_ && board.header.planeNet == planeNet_;
}

void PickIndex::candidates(const Rect& r, std::vector<std::uint32_t>& out) const {
  index_.query(r, out);
  if (unbounded_.empty()) return;
  const size_t middle = out.size();
  out.insert(out.end(), unbounded_.begin(), unbounded_.end());
  std::inplace_merge(out.begin(), out.begin() + std::ptrdiff_t(middle), out.end());
}

long pickElement(const Board& board, PointF p, double zoom) { return pickElement(board, p, zoom, nullptr); }

long pickElement(const Board& board, PointF p, double zoom, const PickIndex* index) {
  const Picker picker(board, p, zoom);
  const size_t n = board.objects.size();
  if (!index || !index->fits(board) || picker.margin() > kIndexedMarginLimit)
    return pickAmong(board, picker, [n](auto f) {
      for (size_t k = n; k-- > 0;) f(k);
    });
  // Only elements whose hit rectangle, grown by the reach, holds the point
  // can be hit; those appended since the index was built are offered too.
  thread_local std::vector<std::uint32_t> near;
  const IntPoint q = picker.point();
  index->candidates(Rect{q.x, q.y, q.x, q.y}.grown(picker.margin()), near);
  const size_t indexed = index->count();
  return pickAmong(board, picker, [&](auto f) {
    for (size_t k = n; k-- > indexed;) f(k);
    for (size_t s = near.size(); s-- > 0;) f(size_t(near[s]));
  });
}

std::optional<NodeRef> vertexUnderPointer(const Board& board, PointF p, double zoom) {
  const long only = singleSelected(board.objects);
  if (only < 0) return std::nullopt;
  const LayoutObject& o = board.objects[size_t(only)];
  if ((o.type != Kind::Track && o.type != Kind::Zone) || !pickable(board.header, o)) return std::nullopt;
  const int hit = nodeHit(o, {roundToInt32(p.x), roundToInt32(p.y)}, zoom);
  if (hit < 0 || size_t(hit) >= o.points.size()) return std::nullopt;  // a segment midpoint is no vertex
  return NodeRef{o.id(), hit};
}

std::vector<size_t> elementsInRectangle(const Board& board, const Rect& r) {
  std::vector<size_t> out;
  const Rect area = r.normalised();
  const GeometryContext context = GeometryContext::forBoard(board.header);
  const FixedScale scale(1.0);
  FixedRect fixed;
  fixed.include(scale.toFixed(IntPoint{area.minX, area.minY}));
  fixed.include(scale.toFixed(IntPoint{area.maxX, area.maxY}));
  FixedPolygon outline;
  const ObjectList& list = board.objects;
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (!pickable(board.header, o) || !clearanceBounds(o, context).meets(area)) continue;
    buildOutlinePolygon(outline, o, 1.0, context);
    if (touchesRect(fixed, outline)) out.push_back(i);
  }
  return out;
}

}  // namespace tracora
