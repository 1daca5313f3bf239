#include "editor/PickElement.h"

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

long pickElement(const Board& board, PointF p, double zoom) {
  const ObjectList& list = board.objects;
  const BoardHeader& h = board.header;
  const Picker picker(board, p, zoom);

  // The selection first, from the top of the list.
  const long only = singleSelected(list);
  for (size_t k = list.size(); k-- > 0;) {
    const LayoutObject& o = list[k];
    if (!o.selected || !pickable(h, o)) continue;
    if (!o.cutout && picker.hits(o)) return long(k);
    const bool handles = o.type == Kind::Track || o.type == Kind::Zone || o.type == Kind::Circle;
    if (handles && only == long(k) && nodeHit(o, picker.point(), zoom) >= 0) return long(k);
  }

  long zone = -1;
  for (std::uint8_t layer : searchOrder(h.activeLayerCode())) {
    long found = -1;
    for (size_t k = list.size(); k-- > 0;) {
      const LayoutObject& o = list[k];
      if (!onLayer(h, o, layer) || !pickable(h, o) || !picker.hits(o)) continue;
      if (found < 0 || betterTarget(o, list[size_t(found)])) found = long(k);
    }
    if (found < 0) continue;
    // A zone lies under everything else: a later layer's element wins over it.
    if (list[size_t(found)].type != Kind::Zone) return found;
    zone = found;
  }
  return zone;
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
