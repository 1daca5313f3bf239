// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TileArrange.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "checks/ObjectBounds.h"
#include "editor/Clipboard.h"
#include "editor/Editor.h"
#include "editor/Selection.h"
#include "model/ComponentSide.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"

namespace tracora {

// With 7 elements the limit is 3000 / 7 = 428. With 2000 elements it is raised to 2, and with none
// it is 3000.
int tileLimit(std::size_t n) { return n == 0 ? 3000 : std::max<int>(2, int(3000 / n)); }

void limitTileCounts(TileSettings& s, int limit, bool changedX) {
  if (s.countX * s.countY <= limit) return;
  // With limit 428 and countY 10, setting countX to 50 gives 500 tiles, so countX becomes 42. The
  // max(1, …) calls guard against a zero divisor and a zero count.
  if (changedX) s.countX = std::max(1, limit / std::max(1, s.countY));
  else s.countY = std::max(1, limit / std::max(1, s.countX));
}

// Counts below 1 are treated as 1, so the list always starts with the original's own position at
// (0,0).
std::vector<CopyPlacement> tilePlacements(const TileSettings& s) {
  std::vector<CopyPlacement> out;
  if (!s.circular) {
    for (int i = 0; i < std::max(1, s.countY); ++i)
      for (int j = 0; j < std::max(1, s.countX); ++j)
        out.push_back({0, j * s.dxMm * kUnitsPerMm, -i * s.dyMm * kUnitsPerMm});
    return out;
  }
  // Copy i lies at angle i·angle, clockwise from the top, on a circle whose top point is the
  // centre: dx = r·sin a, dy = r·cos a − r. For example, angle 90 gives the second copy at (r,
  // −r).
  const double r = s.radiusMm * kUnitsPerMm;
  for (int i = 0; i < std::max(1, s.number); ++i) {
    const double a = i * s.angle * M_PI / 180.0;
    out.push_back({s.rotate ? i * s.angle : 0, r * std::sin(a), r * std::cos(a) - r});
  }
  return out;
}

namespace {

// For example, -15 becomes 345.
double wrap360(double v) {
  v = std::fmod(v, 360.0);
  return v < 0 ? v + 360.0 : v;
}

std::int32_t highestGroupIn(const std::vector<LayoutObject>& list) {
  std::int32_t h = 0;
  for (const LayoutObject& o : list)
    for (std::int32_t g : o.groups) h = std::max(h, g);
  return h;
}

// A copy of the selection (as Copy makes it) without touching the clipboard.
std::vector<LayoutObject> selectionCopy(Editor& editor) {
  std::vector<LayoutObject> kept;
  std::swap(kept, editor.clipboard);
  copySelection(editor);
  std::vector<LayoutObject> copy;
  std::swap(copy, editor.clipboard);
  editor.clipboard = std::move(kept);
  return copy;
}

}  // namespace

std::vector<LayoutObject> arrangedCopies(const std::vector<LayoutObject>& source,
                                         const std::vector<CopyPlacement>& placements, PointF centre) {
  std::vector<const LayoutObject*> pointers;
  for (const LayoutObject& o : source) pointers.push_back(&o);
  const bool top = isTopSide(pointers);
  // Used to shift each copy's group and component numbers past those of the earlier copies.
  const std::int32_t groupSpan = highestGroupIn(source);
  std::uint16_t componentSpan = 0;
  for (const LayoutObject& o : source) componentSpan = std::max(componentSpan, o.component);

  std::vector<LayoutObject> out;
  out.reserve(source.size() * placements.size());
  for (size_t j = 0; j < placements.size(); ++j) {
    const CopyPlacement& p = placements[j];
    // The map is rebuilt for each placement, so rewireCopies connects references only within one
    // copy.
    std::unordered_map<ObjectId, ObjectId> oldToNew;
    const size_t first = out.size();
    for (const LayoutObject& o : source) {
      LayoutObject c = LayoutObject(o).copyAsNew();
      if (p.turn != 0) {
        rotate(c, centre, p.turn);
        if (c.isIdText() && c.hasComponentData()) {
          ComponentData& d = c.componentData();
          // The result is wrapped into [0,360).
          d.pnpRotation = wrap360(top ? d.pnpRotation - p.turn : d.pnpRotation + p.turn);
        }
      }
      translate(c, p.dx, p.dy);
      // Placement j shifts positive group numbers by j times the highest group. With groups up to
      // 3, group 1 becomes 7 at j = 2. Placement 0 keeps the source numbers.
      for (std::int32_t& g : c.groups)
        if (g > 0) g += std::int32_t(j) * groupSpan;
      if (c.component) c.component = std::uint16_t(c.component + j * componentSpan);
      oldToNew.emplace(o.id(), c.id());
      out.push_back(std::move(c));
    }
    std::vector<LayoutObject*> mine;
    for (size_t k = first; k < out.size(); ++k) mine.push_back(&out[k]);
    rewireCopies(mine, oldToNew);
  }
  return out;
}

PointF arrangementCentre(const Editor& editor, const TileSettings& s) {
  const Board* b = editor.board();
  if (!b) return {};
  const PointD c = rectCentre(selectionBounds(*b));
  double x = c.x, y = c.y;
  // The start-point offset applies only to a circle that turns its elements; otherwise the
  // selection's centre is used.
  if (s.circular && s.rotate) {
    x += s.startXmm * kUnitsPerMm;
    y -= s.startYmm * kUnitsPerMm;
  }
  return {float(x), float(y)};
}

std::vector<LayoutObject> tilePreview(Editor& editor, const TileSettings& s) {
  if (!editor.board()) return {};
  const std::vector<LayoutObject> source = selectionCopy(editor);
  if (source.empty()) return {};
  const PointF c = arrangementCentre(editor, s);
  const std::vector<CopyPlacement> placements = tilePlacements(s);
  std::vector<LayoutObject> out = arrangedCopies(source, placements, c);
  if (!s.circular) return out;
  const double r = s.radiusMm * kUnitsPerMm;
  // From dy = r·cos a − r, the copies lie on a circle of radius r centred at r below c.
  const PointF m{c.x, float(c.y - r)};  // the circle's centre
  auto line = [&](PointF a, PointF b) {
    LayoutObject t = LayoutObject::makeTrack(1000, Layer::O);
    t.points = {a, b};
    out.push_back(std::move(t));
  };
  line(c, {m.x, float(m.y - 20000)});
  line({float(m.x - 20000), m.y}, {float(m.x + 20000), m.y});
  // The arc spans the swept angle in thousandths of a degree, from 90 − range to 90. For example,
  // 4 copies at 15° give range 45, so spokes = 45000 and width = 90000. A full turn sets both to
  // 0.
  const double range = (std::max(1, s.number) - 1) * s.angle;
  if (range != 0 && std::abs(r) > 500) {
    double from = 90 - range, to = 90;
    if (from > to) std::swap(from, to);
    LayoutObject arc = LayoutObject::makeCircle(m, float(std::abs(r) + 500), Layer::O, float(std::abs(r) - 500));
    arc.spokes = std::int32_t(std::lround(wrap360(from) * 1000));
    arc.width = std::int32_t(std::lround(wrap360(to) * 1000));
    if (std::abs(range) >= 360) arc.spokes = arc.width = 0;
    out.push_back(std::move(arc));
  }
  for (const CopyPlacement& p : placements) line(m, {float(c.x + p.dx), float(c.y + p.dy)});
  return out;
}

bool tileSelection(Editor& editor, const TileSettings& s) {
  Board* b = editor.board();
  if (!b || !hasSelection(*b)) return false;
  // Copy leaves the selection in the clipboard, which is then replaced by the copies.
  copySelection(editor);
  const std::vector<LayoutObject> source = editor.clipboard;
  if (source.empty()) return false;
  std::vector<ObjectId> originals;
  for (const LayoutObject& o : b->objects)
    if (o.selected) originals.push_back(o.id());
  std::vector<CopyPlacement> placements = tilePlacements(s);
  // tilePlacements always returns at least one entry, so this erase is valid. A single position
  // leaves nothing to place.
  placements.erase(placements.begin());  // the original stays where it is
  if (placements.empty()) return false;
  std::vector<LayoutObject> copies = arrangedCopies(source, placements, arrangementCentre(editor, s));
  editor.clipboard = copies;
  const size_t before = b->objects.size();
  // An offset of (0,0) places the copies at the positions arrangedCopies gave them.
  placeClipboard(editor, {0, 0});
  // This check also guarantees that list[before] below exists.
  if (b->objects.size() == before) return false;

  // One common group for copies and originals, in the same undo step.
  const bool wasSuppressed = editor.snapshotsSuppressed();
  // The earlier suppression state is restored after the grouping.
  editor.setSuppressSnapshots(true);
  {
    BoardChange change = editor.change();
    const ObjectList& list = b->objects;
    // The paste grouped the copies when they were several units: that
    // number is new and only theirs; otherwise a new one is taken.
    std::int32_t highest = 0;
    for (size_t i = 0; i < before; ++i)
      for (std::int32_t g : list[i].groups) highest = std::max(highest, g);
    std::int32_t common = 0;
    const LayoutObject& firstCopy = list[before];
    // A paste number is reused only when it is higher than every original's groups and is the last
    // group of every copy.
    if (!firstCopy.groups.empty() && firstCopy.groups.back() > highest) {
      const std::int32_t g = firstCopy.groups.back();
      bool shared = true;
      for (size_t i = before; i < list.size() && shared; ++i)
        shared = !list[i].groups.empty() && list[i].groups.back() == g;
      if (shared) common = g;
    }
    if (common == 0) {
      for (size_t i = before; i < list.size(); ++i)
        for (std::int32_t g : list[i].groups) highest = std::max(highest, g);
      // Takes a number above every group on the board.
      common = highest + 1;
      for (size_t i = before; i < list.size(); ++i) change.modify(i).groups.push_back(common);
    }
    for (ObjectId id : originals) {
      LayoutObject* o = b->objects.find(id);
      if (!o) continue;
      LayoutObject& m = change.modify(*o);
      setSelected(m, true);
      m.groups.push_back(common);
    }
  }
  editor.setSuppressSnapshots(wasSuppressed);
  editor.selectionChanged();
  return true;
}

// An SMD pad's centre is the midpoint of its corners 0 and 2. SMD pads without exactly four
// points, and all other kinds, are skipped.
std::vector<PointF> selectedPadCentres(const Editor& editor) {
  std::vector<PointF> out;
  const Board* b = editor.board();
  if (!b) return out;
  for (const LayoutObject& o : b->objects) {
    if (!o.selected) continue;
    if (o.type == Kind::Pad) out.push_back({o.x, o.y});
    else if (o.type == Kind::Smd && o.points.size() == 4)
      out.push_back({float((double(o.points[0].x) + o.points[2].x) / 2), float((double(o.points[0].y) + o.points[2].y) / 2)});
  }
  return out;
}

}  // namespace tracora
