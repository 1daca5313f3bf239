// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TransformCommands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "checks/ObjectBounds.h"
#include "checks/OutlinePolygon.h"
#include "checks/PolygonPredicates.h"
#include "model/ComponentSide.h"
#include "model/GeometryTransform.h"
#include "model/GridSnap.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

GeometryContext contextOf(const Board& board) { return GeometryContext::forBoard(board.header); }

std::vector<size_t> selectedPositions(const ObjectList& list) {
  return list.positionsWhere([](const LayoutObject& o) { return o.selected != 0; });
}

std::vector<size_t> padsAmong(const ObjectList& list, const std::vector<size_t>& positions) {
  std::vector<size_t> pads;
  for (size_t i : positions)
    if (list[i].isPadLike()) pads.push_back(i);
  return pads;
}

// The members of every unit: a component's elements and an outermost
// group's elements move together. (Kept here until the selection helpers
// offer the same look-up.)
class Units {
 public:
  explicit Units(const ObjectList& list) : list_(list) {
    for (size_t i = 0; i < list.size(); ++i) {
      const LayoutObject& o = list[i];
      if (o.component != 0) byComponent_[o.component].push_back(i);
      if (!o.groups.empty()) byGroup_[o.groups.back()].push_back(i);
    }
  }

  // The element's component joined with its outermost group, ascending;
  // the element alone when it has neither.
  std::vector<size_t> unitOf(size_t index) const {
    const LayoutObject& o = list_[index];
    std::vector<size_t> unit;
    if (o.component != 0) unit = byComponent_.at(o.component);
    if (!o.groups.empty()) {
      const auto& group = byGroup_.at(o.groups.back());
      std::vector<size_t> joined;
      std::set_union(unit.begin(), unit.end(), group.begin(), group.end(), std::back_inserter(joined));
      unit = std::move(joined);
    }
    if (unit.empty()) unit.push_back(index);
    return unit;
  }

 private:
  const ObjectList& list_;
  std::unordered_map<std::uint16_t, std::vector<size_t>> byComponent_;
  std::unordered_map<std::int32_t, std::vector<size_t>> byGroup_;
};

// Visits every unit of the selection once, in list order of its first
// selected element: f(unit members, the selected element that reached it).
void forEachSelectedUnit(const ObjectList& list, const std::function<void(const std::vector<size_t>&, size_t)>& f) {
  const Units units(list);
  std::vector<bool> visited(list.size(), false);
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].selected || visited[i]) continue;
    const std::vector<size_t> unit = units.unitOf(i);
    for (size_t m : unit) visited[m] = true;
    f(unit, i);
  }
}

// Components whose body (every member but the ID and value texts) is
// selected completely.
std::vector<std::uint16_t> completeComponents(const ObjectList& list) {
  struct Count {
    size_t body = 0;
    size_t selected = 0;
  };
  std::unordered_map<std::uint16_t, Count> counts;
  std::vector<std::uint16_t> order;
  for (const LayoutObject& o : list) {
    if (o.component == 0 || o.isComponentText()) continue;
    auto [it, added] = counts.try_emplace(o.component);
    if (added) order.push_back(o.component);
    ++it->second.body;
    if (o.selected) ++it->second.selected;
  }
  std::vector<std::uint16_t> complete;
  for (std::uint16_t n : order)
    if (counts[n].selected == counts[n].body) complete.push_back(n);
  return complete;
}

// The members (labels too, in list order) of every completely selected
// component, in the order of completeComponents, gathered in the same pass.
std::vector<std::vector<size_t>> completeComponentMembers(const ObjectList& list) {
  struct Entry {
    bool hasBody = false;
    size_t body = 0;
    size_t selected = 0;
    std::vector<size_t> members;
  };
  std::vector<std::int32_t> slot(65536, -1);  // component number -> entry
  std::vector<Entry> entries;
  std::vector<std::int32_t> order;  // entries in the order their bodies appear
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (o.component == 0) continue;
    std::int32_t& at = slot[o.component];
    if (at < 0) {
      at = std::int32_t(entries.size());
      entries.push_back({});
    }
    Entry& e = entries[size_t(at)];
    e.members.push_back(i);
    if (o.isComponentText()) continue;
    if (!e.hasBody) {
      e.hasBody = true;
      order.push_back(at);
    }
    ++e.body;
    if (o.selected) ++e.selected;
  }
  std::vector<std::vector<size_t>> complete;
  for (std::int32_t at : order) {
    Entry& e = entries[size_t(at)];
    if (e.selected == e.body) complete.push_back(std::move(e.members));
  }
  return complete;
}

Rect boundsOfSelection(const Board& board) { return selectionBounds(board.objects, contextOf(board)); }

// Bounds of some elements by the rule of the selection bounds.
Rect boundsOf(const ObjectList& list, const std::vector<size_t>& positions, const GeometryContext& ctx) {
  Rect r;
  for (size_t i : positions) {
    const Rect b = bounds(list[i], ctx);
    r = r.isEmpty() ? b : r.united(b);
  }
  return r;
}

// Brings an angle in thousandths of a degree into 0 .. 359 999.
std::int32_t wrapMilliDegrees(std::int64_t v) {
  v %= 360000;
  if (v < 0) v += 360000;
  return static_cast<std::int32_t>(v);
}

int wrapDegrees(int v) { return ((v % 360) + 360) % 360; }

double wrapRotation(double v) {
  v = std::fmod(v, 360.0);
  if (v < 0) v += 360.0;
  if (v >= 360.0 || v == 0) v = 0;  // also no negative zero in the file
  return v;
}

// --- rubberband vertices ---

void moveVertices(BoardChange& change, const std::vector<AttachedVertex>& vertices,
                  const std::function<PointF(PointF, size_t pad)>& move) {
  for (const AttachedVertex& v : vertices) {
    LayoutObject& track = change.modify(v.track);
    if (v.vertex < track.points.size()) track.points[v.vertex] = move(track.points[v.vertex], v.pad);
  }
}

// --- rotation ---

// A component label that reads upside down after turning is turned by a
// further 180 degrees about the centre of its strokes, so it stays where it
// was (its strokes are turned, not generated anew).
void keepReadable(LayoutObject& label) {
  const int r = wrapDegrees(label.textRotation());
  const bool mirroredOneWay = label.mirrorHorizontal() != label.mirrorVertical();
  const bool upsideDown = mirroredOneWay ? (135 <= r && r <= 314) : (46 <= r && r <= 224);
  if (!upsideDown) return;
  // The centre of the strokes (the position for a text without strokes),
  // from their extreme coordinates, read in place.
  bool any = false;
  float minX = label.x, maxX = label.x, minY = label.y, maxY = label.y;
  for (const TextStroke& s : label.strokes)
    for (const PointF& p : s.points) {
      if (!any) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        any = true;
        continue;
      }
      if (p.x < minX) minX = p.x;
      if (!(p.x < maxX)) maxX = p.x;
      if (p.y < minY) minY = p.y;
      if (!(p.y < maxY)) maxY = p.y;
    }
  // A half turn about c maps p to 2c - p, exactly.
  const double sx = double(minX) + maxX, sy = double(minY) + maxY;
  auto turn = [&](PointF p) { return PointF{float(sx - p.x), float(sy - p.y)}; };
  const PointF at = turn({label.x, label.y});
  label.x = at.x;
  label.y = at.y;
  for (TextStroke& s : label.strokes)
    for (PointF& p : s.points) p = turn(p);
  label.spokePercent = wrapDegrees(r + 180);
}

// The pick-and-place data of a turned component: the offset turns with it
// (stored with y downwards, so counter-clockwise), the placement rotation
// counts clockwise seen from the top.
struct PlacementTurn {
  size_t idText = 0;
  bool top = false;
  bool done = false;
};

// For every completely selected component with an ID text: that text (the
// last one among its members) and the side the component sits on.
std::vector<PlacementTurn> placementTurns(const ObjectList& list) {
  std::vector<PlacementTurn> turns;
  std::vector<const LayoutObject*> elements;
  for (const std::vector<size_t>& members : completeComponentMembers(list)) {
    long idText = -1;
    elements.clear();
    for (size_t m : members) {
      elements.push_back(&list[m]);
      if (list[m].isIdText()) idText = long(m);
    }
    if (idText >= 0) turns.push_back({size_t(idText), isTopSide(elements)});
  }
  return turns;
}

// `offsetTurn` turns by a about (0, 0); made once, it keeps the sine and
// cosine of the objects' turn (by -a) from being computed anew per label.
void turnPlacement(LayoutObject& idText, bool top, double a, const PointTurn& offsetTurn) {
  ComponentData& data = idText.componentData();
  const PointF offset = offsetTurn({data.pnpOffsetX, data.pnpOffsetY});
  data.pnpOffsetX = offset.x;
  data.pnpOffsetY = offset.y;
  data.pnpRotation = wrapRotation(top ? data.pnpRotation - a : data.pnpRotation + a);
}

// --- mirror ---

void mirrorPoint(PointF& p, MirrorAxis axis, PointD c) {
  if (axis == MirrorAxis::Horizontal) p.x = float(2 * c.x - p.x);
  else p.y = float(2 * c.y - p.y);
}

void mirrorObject(LayoutObject& o, MirrorAxis axis, PointD c) {
  auto mirrorAll = [&](std::vector<PointF>& points) {
    for (PointF& p : points) mirrorPoint(p, axis, c);
  };
  PointF at{o.x, o.y};
  switch (o.type) {
    case Kind::Pad:
      o.spokes = mirroredSpokes(o);
      mirrorPoint(at, axis, c);
      o.x = at.x;
      o.y = at.y;
      mirrorAll(o.points);
      // The slot is a direction: it mirrors about the origin's axis.
      if (axis == MirrorAxis::Horizontal) o.slot.x = -o.slot.x;
      else o.slot.y = -o.slot.y;
      break;
    case Kind::Smd:
      o.spokes = mirroredSpokes(o);
      mirrorAll(o.points);
      break;
    case Kind::Track:
    case Kind::Zone:
      mirrorAll(o.points);
      break;
    case Kind::Circle: {
      mirrorPoint(at, axis, c);
      o.x = at.x;
      o.y = at.y;
      // The arc runs the other way round: its ends exchange.
      const std::int64_t base = axis == MirrorAxis::Horizontal ? 180000 : 360000;
      const std::int32_t start = wrapMilliDegrees(base - o.startAngle());
      const std::int32_t stop = wrapMilliDegrees(base - o.stopAngle());
      o.spokes = stop;
      o.width = start;
      break;
    }
    case Kind::Text:
      if (axis == MirrorAxis::Horizontal) o.thermal = o.thermal ? 0 : 1;
      else o.hatchAuto = o.hatchAuto ? 0 : 1;
      mirrorPoint(at, axis, c);
      o.x = at.x;
      o.y = at.y;
      for (TextStroke& s : o.strokes) mirrorAll(s.points);
      o.spokePercent = wrapDegrees(360 - wrapDegrees(o.spokePercent));
      break;
    default:
      break;
  }
}

// --- align to grid ---

// The point of an element that goes onto the grid.
std::optional<PointD> gridAnchor(const LayoutObject& o) {
  switch (o.type) {
    case Kind::Pad:
    case Kind::Circle:
    case Kind::Text:
      return PointD{o.x, o.y};
    case Kind::Smd:
      return smdCentre(o);
    case Kind::Track:
    case Kind::Zone:
      if (o.points.empty()) return std::nullopt;
      return toPointD(o.points.front());
    default:
      return std::nullopt;
  }
}

// --- layers ---

void putOnLayer(LayoutObject& o, std::uint8_t layer) {
  o.layer = layer;
  for (TextStroke& s : o.strokes) s.layer = layer;
}

}  // namespace

std::vector<AttachedVertex> attachedTrackVertices(const Editor& editor, const std::vector<size_t>& movedPads) {
  std::vector<AttachedVertex> attached;
  const Board* board = editor.board();
  const int level = editor.settings.rubberband;
  if (!board || movedPads.empty() || (level != 1 && level != 2)) return attached;
  const ObjectList& list = board->objects;
  GeometryContext ctx = contextOf(*board);
  ctx.spokesEnabled = false;  // spokes are not copper a track ends on
  struct Target {
    size_t pad;
    PointD centre;
    double reach;  // level 1: radius of the disc about the centre
    Rect box;      // everything a vertex can touch, before the track's width
  };
  std::vector<Target> targets;
  for (size_t i : movedPads) {
    const LayoutObject& pad = list[i];
    if (!pad.isPadLike()) continue;
    const PointD centre = pad.type == Kind::Smd ? smdCentre(pad) : PointD{pad.x, pad.y};
    const double size = pad.type == Kind::Smd ? std::min(pad.size1, pad.size2) / 2.0 : double(pad.size1);
    targets.push_back({i, centre, size / 10, bounds(pad, ctx)});
  }
  FixedPolygon outline;
  for (size_t t = 0; t < list.size(); ++t) {
    const LayoutObject& track = list[t];
    if (track.type != Kind::Track || track.selected) continue;
    const double half = track.width / 2.0;
    const std::int32_t margin = std::int32_t(std::ceil(half)) + 1;
    for (size_t v = 0; v < track.points.size(); ++v) {
      const PointF p = track.points[v];
      for (const Target& target : targets) {
        const LayoutObject& pad = list[target.pad];
        if (pad.layer != track.layer && !(pad.isVia() && isCopperLayer(track.layer))) continue;
        bool touches = false;
        if (level == 1) {
          touches = std::hypot(double(p.x) - target.centre.x, double(p.y) - target.centre.y) < half + target.reach;
        } else if (target.box.grown(margin).containsPoint(roundToInt32(p.x), roundToInt32(p.y))) {
          buildOutlinePolygon(outline, pad, 1.0, ctx, track.width);
          touches = inside(FixedScale(1.0).toFixed(toPointD(p)), outline);
        }
        if (touches) {
          attached.push_back({t, v, target.pad});
          break;
        }
      }
    }
  }
  return attached;
}

void mirrorElement(LayoutObject& object, MirrorAxis axis, PointD c) { mirrorObject(object, axis, c); }
void keepLabelReadable(LayoutObject& label) { keepReadable(label); }

void commitMove(Editor& editor, PointF d) {
  Board* board = editor.board();
  if (!board || (d.x == 0 && d.y == 0)) return;
  const std::vector<size_t> selected = selectedPositions(board->objects);
  if (selected.empty()) return;
  const auto attached = attachedTrackVertices(editor, padsAmong(board->objects, selected));
  BoardChange change = editor.change();
  change.name(UndoAction::Move, selected.size());
  change.expectModifies(selected.size());
  for (size_t i : selected) translate(change.reposition(i), d.x, d.y);
  moveVertices(change, attached, [&](PointF p, size_t) {
    return PointF{float(p.x + double(d.x)), float(p.y + double(d.y))};
  });
}

void rotateSelection(Editor& editor, bool opposite) {
  Board* board = editor.board();
  if (!board) return;
  const ObjectList& list = board->objects;
  const std::vector<size_t> selected = selectedPositions(list);
  if (selected.empty()) return;
  const double a = opposite ? -editor.settings.rotationAngle : editor.settings.rotationAngle;
  const PointF c = toPointF(rectCentre(boundsOfSelection(*board)));
  const auto attached = attachedTrackVertices(editor, padsAmong(list, selected));
  std::vector<PlacementTurn> turns = placementTurns(list);
  std::unordered_map<size_t, PlacementTurn*> turnOf;
  for (PlacementTurn& t : turns) turnOf.emplace(t.idText, &t);

  const PointTurn offsetTurn({0, 0}, a);

  BoardChange change = editor.change();
  change.name(UndoAction::Rotate, selected.size());
  change.expectModifies(selected.size());
  for (size_t i : selected) {
    LayoutObject& o = change.reposition(i);
    rotate(o, c, a);
    if (editor.settings.keepLabelsReadable && o.isComponentText()) keepReadable(o);
    // A selected ID text takes its component's placement turn along, so it
    // is recorded once.
    if (o.isIdText())
      if (auto t = turnOf.find(i); t != turnOf.end()) {
        turnPlacement(o, t->second->top, a, offsetTurn);
        t->second->done = true;
      }
  }
  for (const PlacementTurn& t : turns)
    if (!t.done) turnPlacement(change.modify(t.idText), t.top, a, offsetTurn);
  moveVertices(change, attached, [&](PointF p, size_t) { return rotatePoint(p, c, -a); });
}

int rotationMenuItem(double angle) {
  const auto tenths = roundToInt64(angle * 10);
  const std::int64_t items[] = {900, 450, 150, 50};
  for (int k = 0; k < 4; ++k)
    if (tenths == items[k]) return k;
  return 4;
}

bool selectionHasCompleteComponent(const Board& board) { return !completeComponents(board.objects).empty(); }

void mirrorSelection(Editor& editor, MirrorAxis axis) {
  Board* board = editor.board();
  if (!board) return;
  const std::vector<size_t> selected = selectedPositions(board->objects);
  if (selected.empty()) return;
  const PointD c = rectCentre(boundsOfSelection(*board));
  const auto attached = attachedTrackVertices(editor, padsAmong(board->objects, selected));
  BoardChange change = editor.change();
  change.name(UndoAction::Mirror, selected.size());
  change.expectModifies(selected.size());
  for (size_t i : selected) mirrorObject(change.reposition(i), axis, c);
  moveVertices(change, attached, [&](PointF p, size_t) {
    mirrorPoint(p, axis, c);
    return p;
  });
}

void alignToGrid(Editor& editor) {
  Board* board = editor.board();
  if (!board) return;
  const ObjectList& list = board->objects;
  const std::vector<size_t> selected = selectedPositions(list);
  if (selected.empty()) return;
  auto offsetOf = [&](const LayoutObject& o) -> PointD {
    const std::optional<PointD> p = gridAnchor(o);
    if (!p) return {};
    const PointF snapped = gridSnap(toPointF(*p), board->header);
    return {double(snapped.x) - p->x, double(snapped.y) - p->y};
  };
  const auto attached = attachedTrackVertices(editor, padsAmong(list, selected));

  BoardChange change = editor.change();
  change.name(UndoAction::AlignToGrid, selected.size());
  std::unordered_map<size_t, PointD> padOffsets;
  forEachSelectedUnit(list, [&](const std::vector<size_t>& unit, size_t reached) {
    // A unit goes onto the grid by its first pad, so its pads stay on the
    // grid together; without pads by the element that reached it.
    const LayoutObject* by = &list[reached];
    for (size_t m : unit)
      if (list[m].isPadLike()) {
        by = &list[m];
        break;
      }
    const PointD d = offsetOf(*by);
    if (d.x == 0 && d.y == 0) return;
    for (size_t m : unit) {
      if (!list[m].selected) continue;
      translate(change.modify(m), d.x, d.y);
      padOffsets[m] = d;
    }
  });
  moveVertices(change, attached, [&](PointF p, size_t pad) {
    const auto it = padOffsets.find(pad);
    if (it == padOffsets.end()) return p;
    return PointF{float(p.x + it->second.x), float(p.y + it->second.y)};
  });
}

void alignSelection(Editor& editor, AlignKind kind) {
  Board* board = editor.board();
  if (!board) return;
  const ObjectList& list = board->objects;
  const size_t selected = selectedPositions(list).size();
  if (selected == 0) return;
  const GeometryContext ctx = contextOf(*board);
  const Rect b = boundsOfSelection(*board);
  const PointD bc = rectCentre(b);

  BoardChange change = editor.change();
  change.name(UndoAction::Align, selected);
  forEachSelectedUnit(list, [&](const std::vector<size_t>& unit, size_t) {
    const Rect u = boundsOf(list, unit, ctx);
    if (u.isEmpty()) return;
    const PointD uc = rectCentre(u);
    double dx = 0, dy = 0;
    switch (kind) {
      case AlignKind::Top: dy = double(b.maxY) - u.maxY; break;
      case AlignKind::Bottom: dy = double(b.minY) - u.minY; break;
      case AlignKind::Left: dx = double(b.minX) - u.minX; break;
      case AlignKind::Right: dx = double(b.maxX) - u.maxX; break;
      case AlignKind::HorizontalCentre: dx = roundHalfEven(bc.x - uc.x); break;
      case AlignKind::VerticalCentre: dy = roundHalfEven(bc.y - uc.y); break;
    }
    if (dx == 0 && dy == 0) return;
    for (size_t m : unit)
      if (list[m].selected) translate(change.modify(m), dx, dy);
  });
}

void flipSide(Editor& editor) {
  Board* board = editor.board();
  if (!board) return;
  const ObjectList& list = board->objects;
  const std::vector<size_t> selected = selectedPositions(list);
  BoardChange change = editor.change();
  change.name(UndoAction::ChangeSide, selected.size());
  for (size_t i : selected) {
    std::uint8_t to = 0;
    switch (list[i].layer) {
      case Layer::C1: to = Layer::C2; break;
      case Layer::C2: to = Layer::C1; break;
      case Layer::S1: to = Layer::S2; break;
      case Layer::S2: to = Layer::S1; break;
      default: continue;  // inner and outline layers stay
    }
    putOnLayer(change.modify(i), to);
  }
}

void setLayer(Editor& editor, std::uint8_t layer) {
  Board* board = editor.board();
  if (!board || !isValidLayer(layer)) return;
  // The inner layers exist only on a multilayer board.
  if ((layer == Layer::I1 || layer == Layer::I2) && !board->header.innerLayers) return;
  const ObjectList& list = board->objects;
  const std::vector<size_t> selected = selectedPositions(list);
  BoardChange change = editor.change();
  change.name(UndoAction::SetLayer, selected.size());
  const bool copper = isCopperLayer(layer);
  const bool maskLayer = isOuterCopperLayer(layer);
  for (size_t i : selected) {
    const LayoutObject& was = list[i];
    const bool pad = was.isPadLike(), zone = was.type == Kind::Zone;
    if (was.layer == layer && (copper || (!was.cutout && !(pad && (was.via || was.thermal)))) &&
        (maskLayer || !(zone && was.maskOnly)))
      continue;  // already there
    LayoutObject& o = change.modify(i);
    putOnLayer(o, layer);
    if (!copper) {
      o.cutout = 0;
      if (pad) {
        o.via = 0;
        o.thermal = 0;
      }
    }
    if (zone && !maskLayer) o.maskOnly = 0;
  }
}

bool viaOptionAvailable(const Board& board) {
  bool any = false;
  for (const LayoutObject& o : board.objects) {
    if (!o.selected) continue;
    any = true;
    if (o.type == Kind::Pad && isCopperLayer(o.layer)) return true;
  }
  return !any;
}

void toggleViaOption(Editor& editor) {
  Board* board = editor.board();
  if (!board || !viaOptionAvailable(*board)) return;
  editor.settings.via = !editor.settings.via;
  const ObjectList& list = board->objects;
  BoardChange change = editor.change();
  for (size_t i : selectedPositions(list)) {
    const LayoutObject& o = list[i];
    if (o.type != Kind::Pad) continue;
    const std::uint8_t via = isCopperLayer(o.layer) && editor.settings.via ? 1 : 0;
    if (o.via != via) change.modify(i).via = via;
  }
}

}  // namespace tracora
