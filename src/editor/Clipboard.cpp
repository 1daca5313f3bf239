// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Clipboard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "checks/ObjectBounds.h"
#include "editor/GroupCommands.h"
#include "editor/Selection.h"
#include "model/GeometryTransform.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

constexpr size_t kComponentNumbers = 65536;

bool refusesDelete(const Editor& editor) {
  return editor.mode == MouseMode::Connection || editor.mode == MouseMode::Autoroute;
}

// A component's ID or value text (a label without a component is plain).
bool isLabel(const LayoutObject& o) { return o.isComponentText() && o.component != 0; }

// A distinct copy that leaves its source untouched.
LayoutObject freshCopy(const LayoutObject& source) { return LayoutObject(source).copyAsNew(); }

// Group numbers of a list made dense from 1 in their order (numbers below 1
// stay) and component numbers renumbered 1, 2, 3 ... in ascending order.
void compactListNumbers(std::vector<LayoutObject>& list) {
  std::vector<std::int32_t> groups;
  std::vector<bool> componentUsed(kComponentNumbers, false);
  for (const LayoutObject& o : list) {
    for (std::int32_t g : o.groups)
      if (g >= 1) groups.push_back(g);
    componentUsed[o.component] = true;
  }
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  std::vector<std::uint16_t> newComponent(kComponentNumbers, 0);
  std::uint16_t next = 1;
  for (size_t c = 1; c < kComponentNumbers; ++c)
    if (componentUsed[c]) newComponent[c] = next++;
  for (LayoutObject& o : list) {
    for (std::int32_t& g : o.groups)
      if (g >= 1) g = static_cast<std::int32_t>(std::lower_bound(groups.begin(), groups.end(), g) - groups.begin() + 1);
    o.component = newComponent[o.component];
  }
}

// Copies of the selected elements in list order, references rewired among
// them. A component that is not wholly selected comes out as plain elements
// and plain texts; its hidden labels stay behind (as plain texts they would
// suddenly show). A wholly selected component takes its hidden labels along.
std::vector<LayoutObject> copyOfSelection(const ObjectList& list) {
  std::vector<std::uint32_t> members(kComponentNumbers, 0), selected(kComponentNumbers, 0);
  for (const LayoutObject& o : list) {
    if (o.component == 0 || o.isHiddenComponentText()) continue;
    ++members[o.component];
    if (o.selected) ++selected[o.component];
  }
  auto whole = [&](std::uint16_t c) { return c != 0 && selected[c] == members[c] && members[c] > 0; };

  std::vector<LayoutObject> copies;
  std::unordered_map<ObjectId, ObjectId> oldToNew;
  for (const LayoutObject& o : list) {
    const bool hiddenLabel = o.isHiddenComponentText() && o.component != 0;
    const bool taken = hiddenLabel ? whole(o.component) : o.selected != 0;
    if (!taken) continue;
    LayoutObject c = freshCopy(o);
    setSelected(c, false);
    if (c.component != 0 && !whole(c.component)) {
      c.component = 0;
      if (c.isComponentText()) {
        c.form = 0;
        c.clearComponentData();
      }
    }
    oldToNew.emplace(o.id(), c.id());
    copies.push_back(std::move(c));
  }
  std::vector<LayoutObject*> pointers;
  pointers.reserve(copies.size());
  for (LayoutObject& c : copies) pointers.push_back(&c);
  rewireCopies(pointers, oldToNew);
  compactListNumbers(copies);
  return copies;
}

std::int32_t highestGroup(const ObjectList& list) {
  std::int32_t g = 0;
  for (const LayoutObject& o : list)
    for (std::int32_t n : o.groups) g = std::max(g, n);
  return g;
}

std::uint16_t highestComponent(const ObjectList& list) {
  std::uint16_t c = 0;
  for (const LayoutObject& o : list) c = std::max(c, o.component);
  return c;
}

}  // namespace

void copySelection(Editor& editor) {
  const Board* b = editor.board();
  if (!b) return;
  editor.endInteraction();
  std::vector<LayoutObject> copies = copyOfSelection(b->objects);
  // Without a selection the clipboard keeps what it holds.
  if (copies.empty()) return;
  editor.clipboard = std::move(copies);
  editor.selectionChanged({false, Rect::noOutline()});
}

void deleteSelection(Editor& editor) {
  if (refusesDelete(editor)) return;
  Board* b = editor.board();
  if (!b) return;
  // The positions below must not move under a drawing that ends later.
  editor.endInteraction();
  const ObjectList& list = b->objects;

  // Labels are never removed on their own: they go with the last element of
  // their component.
  std::vector<bool> removed(list.size(), false);
  std::vector<bool> inSelection(kComponentNumbers, false);
  std::vector<std::uint32_t> bodyLeft(kComponentNumbers, 0);
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (o.selected) inSelection[o.component] = true;
    if (isLabel(o)) continue;
    removed[i] = o.selected != 0;
    if (!removed[i]) ++bodyLeft[o.component];
  }
  std::vector<size_t> positions;
  std::unordered_set<ObjectId> gone;
  bool unitsInvolved = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (isLabel(o) && inSelection[o.component] && bodyLeft[o.component] == 0) removed[i] = true;
    if (!removed[i]) continue;
    positions.push_back(i);
    gone.insert(o.id());
    unitsInvolved = unitsInvolved || o.component != 0 || !o.groups.empty();
  }
  if (positions.empty()) return;

  BoardChange change = editor.change();
  // Partners that stay forget the removed pads first.
  for (size_t i : positions) {
    const LayoutObject& pad = list[i];
    for (ObjectId partnerId : pad.connections) {
      if (gone.count(partnerId)) continue;
      LayoutObject* partner = b->objects.find(partnerId);
      if (!partner) continue;
      std::erase(change.modify(*partner).connections, pad.id());
    }
  }
  change.removeAt(positions);
  if (unitsInvolved) compactNumbers(change, true);
}

void cutSelection(Editor& editor) {
  copySelection(editor);
  deleteSelection(editor);
}

PointF placeAnchor(const std::vector<LayoutObject>& list, double grid, PointF gridOrigin) {
  const GeometryContext context;
  std::optional<PointD> anchor;
  // The leftmost and then topmost candidate; a later one wins a tie.
  auto consider = [&](PointD p) {
    if (!anchor || (p.x <= anchor->x && p.y >= anchor->y)) anchor = p;
  };
  for (const LayoutObject& o : list)
    if (o.isPadLike())
      if (auto c = centre(o, context)) consider(*c);
  if (!anchor)
    for (const LayoutObject& o : list)
      if (o.type == Kind::Track || o.type == Kind::Zone)
        for (PointF p : o.points) consider({p.x, p.y});
  if (!anchor)
    for (const LayoutObject& o : list)
      if (o.type == Kind::Circle) consider({o.x, o.y});
  if (anchor) return {float(anchor->x), float(anchor->y)};
  if (list.empty()) return {};

  Rect box;
  bool first = true;
  for (const LayoutObject& o : list) {
    const Rect r = bounds(o, context);
    box = first ? r : box.united(r);
    first = false;
  }
  if (!(grid > 0)) return {float(box.minX), float(box.maxY)};
  // The grid lines pass through the origin.
  auto snap = [grid](double v, double origin) {
    const double o = origin - grid * std::trunc(origin / grid);
    return o + grid * roundHalfEven((v - o) / grid);
  };
  return {float(snap(box.minX, gridOrigin.x)), float(snap(box.maxY, gridOrigin.y))};
}

void startPaste(Editor& editor) {
  Board* b = editor.board();
  if (!b || editor.clipboard.empty()) return;
  // Place is the window's own state beside the modes: what the mode draws
  // ends first.
  editor.endInteraction();
  editor.mode = MouseMode::Place;
  editor.selectionChanged({false, clearSelectionFlags(*b)});
}

void placeClipboard(Editor& editor, PointF d) {
  Board* b = editor.board();
  if (!b) return;
  const std::vector<LayoutObject>& clip = editor.clipboard;
  if (clip.empty()) {
    editor.mode = MouseMode::Standard;
    editor.selectionChanged({false, Rect::noOutline()});
    return;
  }
  BoardChange change = editor.change();
  change.name(UndoAction::Paste, clip.size());
  editor.selectionChanged({false, clearSelectionFlags(*b)});
  const ObjectList& list = b->objects;

  std::uint16_t clipComponents = 0;
  for (const LayoutObject& o : clip) clipComponents = std::max(clipComponents, o.component);
  std::uint16_t componentShift = highestComponent(list);
  if (componentShift + clipComponents > std::numeric_limits<std::uint16_t>::max()) {
    // Make room by closing the gaps between the board's numbers first.
    compactNumbers(change, true);
    componentShift = highestComponent(list);
    if (componentShift + clipComponents > std::numeric_limits<std::uint16_t>::max()) {
      editor.mode = MouseMode::Standard;
      change.cancel();
      return;
    }
  }
  // Shifting past every group number in use, inner ones included, keeps the
  // pasted groups apart from all existing ones.
  const std::int32_t groupShift = highestGroup(list);

  std::vector<LayoutObject> copies;
  copies.reserve(clip.size());
  std::unordered_map<ObjectId, ObjectId> oldToNew;
  UnitCounter units;
  std::int32_t highest = groupShift;
  for (const LayoutObject& o : clip) {
    LayoutObject c = freshCopy(o);
    translate(c, d.x, d.y);
    setSelected(c, true);
    for (std::int32_t& g : c.groups) {
      g += groupShift;
      highest = std::max(highest, g);
    }
    if (c.component != 0) c.component = static_cast<std::uint16_t>(c.component + componentShift);
    units.add(c);
    oldToNew.emplace(o.id(), c.id());
    copies.push_back(std::move(c));
  }
  std::vector<LayoutObject*> pointers;
  for (LayoutObject& c : copies) pointers.push_back(&c);
  rewireCopies(pointers, oldToNew);
  if (units.several())
    for (LayoutObject& c : copies) c.groups.push_back(highest + 1);
  for (LayoutObject& c : copies) change.append(std::move(c));
  editor.mode = MouseMode::Standard;
}

void duplicateSelection(Editor& editor) {
  const Board* b = editor.board();
  if (!b) return;
  editor.endInteraction();
  std::vector<LayoutObject> copies = copyOfSelection(b->objects);
  if (copies.empty()) return;
  editor.clipboard = std::move(copies);
  startPaste(editor);
}

}  // namespace tracora
