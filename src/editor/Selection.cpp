// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Selection.h"

#include <algorithm>
#include <iterator>

#include "checks/ObjectBounds.h"
#include "model/GeometryBounds.h"

namespace tracora {

namespace {

// Screen areas to repaint after selection flags changed.
struct SelectionArea {
  // Built once from the board header and reused for every clearance box, so a bulk change does not
  // rebuild it per object.
  GeometryContext context;
  // Starts as the empty area, so when no flag changes the rect handed back by clearSelectionFlags
  // stays empty.
  Rect rect = Rect::noOutline();
  // Counts every object whose flags changed, including those past kAreaLimit whose boxes are no
  // longer added.
  size_t changed = 0;

  explicit SelectionArea(const Board& board) : context(GeometryContext::forBoard(board.header)) {}
  // Counts and unites only when setSelected reports a real change. Example: 70 changed objects put
  // the first 64 boxes into rect, and changed ends at 70.
  void set(LayoutObject& object, bool on) {
    if (!setSelected(object, on)) return;
    // Beyond a few dozen objects the whole board is repainted anyway.
    if (++changed <= kAreaLimit) rect = rect.united(clearanceBounds(object, context));
  }
  // Nothing is reported when no flag changed; the flag is true once more than kAreaLimit changed,
  // because rect then covers only part of them.
  void report(Editor& editor) const {
    if (changed) editor.selectionChanged({changed > kAreaLimit, rect});
  }
  static constexpr size_t kAreaLimit = 64;
};

// Applies SelectElement to one element with a prepared unit index.
void applySelect(ObjectList& list, const UnitIndex& units, size_t index, bool on, bool singleOnly,
                 SelectionArea& area) {
  // Returns before touching the unit when the element is already in the wanted state, so its unit
  // members keep their own states too.
  LayoutObject& o = list[index];
  if (bool(o.selected) == on || o.isHiddenComponentText()) return;
  area.set(o, on);
  // A label selects only itself: selecting it does not select its component.
  if (o.isComponentText() || singleOnly) return;
  // The unit includes the element itself; setting it a second time changes nothing and is not
  // counted again.
  for (size_t j : units.unitOf(index)) area.set(list[j], on);
}

// Clears every element whatever its layer's visibility; the area covers only those that were
// selected.
SelectionArea deselected(Board& board) {
  SelectionArea area(board);
  for (LayoutObject& o : board.objects) area.set(o, false);
  return area;
}

// Example: " ab\t" gives "ab"; a string of only blanks gives an empty string.
std::string trimmed(const std::string& s) {
  // Blanks are spaces and control characters, as the naming dialog sees them.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  // The unsigned cast keeps bytes of 128 and above, such as UTF-8 sequences, as non-blank.
  auto b = std::find_if_not(s.begin(), s.end(), blank);
  // The reverse search stops at b, so for an all-blank string e equals b and no range is inverted.
  auto e = std::find_if_not(s.rbegin(), std::make_reverse_iterator(b), blank).base();
  return std::string(b, e);
}

}  // namespace

// Positions are pushed in ascending order, so every list is sorted, which the set_union in unitOf
// needs. Component 0 means none, and groups.back() is the outermost group.
UnitIndex::UnitIndex(const ObjectList& list) : list_(list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (o.component != 0) byComponent_[o.component].push_back(i);
    if (!o.groups.empty()) byOutermostGroup_[o.groups.back()].push_back(i);
  }
}

const std::vector<size_t>& UnitIndex::componentMembers(std::uint16_t component) const {
  // Shared empty list for component 0 and any component with no members, so a reference can always
  // be returned.
  static const std::vector<size_t> none;
  auto it = byComponent_.find(component);
  return it == byComponent_.end() ? none : it->second;
}

std::vector<size_t> UnitIndex::unitOf(size_t index) const {
  const LayoutObject& o = list_[index];
  const std::vector<size_t>* component = o.component != 0 ? &componentMembers(o.component) : nullptr;
  const std::vector<size_t>* group = nullptr;
  if (!o.groups.empty()) {
    auto it = byOutermostGroup_.find(o.groups.back());
    if (it != byOutermostGroup_.end()) group = &it->second;
  }
  // Neither a component nor a group: the element forms a unit of its own.
  if (!component && !group) return {index};
  if (!group) return *component;
  if (!component) return *group;
  std::vector<size_t> unit;
  unit.reserve(component->size() + group->size());
  // Merges the two sorted lists without duplicates. Example: component {2, 5, 7} and group {5, 9}
  // give {2, 5, 7, 9}.
  std::set_union(component->begin(), component->end(), group->begin(), group->end(), std::back_inserter(unit));
  return unit;
}

// Builds a fresh index on each call, a pass over the whole list; selectElements builds one index
// for all its elements.
std::vector<size_t> unitOf(const ObjectList& list, size_t index) { return UnitIndex(list).unitOf(index); }

void UnitCounter::add(const LayoutObject& o) {
  // Once several, later elements cannot undo it.
  if (several_) return;
  Key key;
  if (!o.groups.empty())
    key = {1, o.groups.back()};
  else if (o.component != 0)
    key = {2, o.component};
  else
    key = {3, 0};
  // The first element fixes the key. A single element (kind 3) makes any second element count as
  // several; two elements of outermost group 7 share key {1, 7} and count as one unit.
  if (first_.kind == 0)
    first_ = key;
  else if (key.kind == 3 || first_.kind == 3 || !(key == first_))
    several_ = true;
}

bool onVisibleLayer(const BoardHeader& h, const LayoutObject& o) {
  if (h.visible(o.layer)) return true;
  // A via's own layer is invisible here; it still shows through either outer copper layer, or an
  // inner one when the board has inner layers.
  if (!o.isVia()) return false;
  return h.visible(Layer::C1) || h.visible(Layer::C2) ||
         (h.innerLayers && (h.visible(Layer::I1) || h.visible(Layer::I2)));
}

bool setSelected(LayoutObject& o, bool on) {
  // Single byte state, applied to the element and to each of its strokes.
  const std::uint8_t v = on ? 1 : 0;
  // Only what differs is written: selecting what is selected already leaves
  // a large board's memory untouched.
  bool changed = false;
  if (o.selected != v) {
    o.selected = v;
    changed = true;
  }
  for (TextStroke& s : o.strokes)
    if (s.selected != v) {
      s.selected = v;
      changed = true;
    }
  return changed;
}

void selectElement(Editor& editor, size_t index, bool on, bool singleOnly) {
  selectElements(editor, {index}, on, singleOnly);
}

void selectElements(Editor& editor, const std::vector<size_t>& indices, bool on, bool singleOnly) {
  Board* b = editor.board();
  // No board or no indices: nothing changes and no refresh is reported.
  if (!b || indices.empty()) return;
  ObjectList& list = b->objects;
  const UnitIndex units(list);
  SelectionArea area(*b);
  for (size_t i : indices)
    if (i < list.size()) applySelect(list, units, i, on, singleOnly, area);
  area.report(editor);
}

// Throws away the count, so no refresh is reported; the caller repaints the returned rect.
Rect clearSelectionFlags(Board& board) { return deselected(board).rect; }

void deselectAll(Editor& editor) {
  Board* b = editor.board();
  if (b) deselected(*b).report(editor);
}

void selectAll(Editor& editor) {
  // Refused in these modes before anything is ended or changed.
  if (editor.mode == MouseMode::Connection || editor.mode == MouseMode::Autoroute) return;
  Board* b = editor.board();
  if (!b) return;
  // What is being drawn is finished first and never taken into the selection.
  editor.endInteraction();
  ObjectList& list = b->objects;
  SelectionArea area(*b);
  // Hidden labels are not selectable themselves; they go with their
  // component so that it stays whole when it is moved, copied or deleted.
  std::vector<bool> componentSelected(65536, false);
  for (LayoutObject& o : list) {
    if (o.isHiddenComponentText() || !onVisibleLayer(b->header, o)) continue;
    area.set(o, true);
    componentSelected[o.component] = true;
  }
  // A second pass because a hidden label may come before the visible members of its component in
  // the list.
  for (LayoutObject& o : list)
    if (o.isHiddenComponentText() && o.component != 0 && componentSelected[o.component]) area.set(o, true);
  area.report(editor);
}

bool hasSelection(const Board& board) {
  for (const LayoutObject& o : board.objects)
    if (o.selected && onVisibleLayer(board.header, o)) return true;
  return false;
}

Rect selectionBounds(const Board& board) {
  return selectionBounds(board.objects, GeometryContext::forBoard(board.header));
}

std::string selectByNameTarget(const Board& board, long contextIndex) {
  const ObjectList& list = board.objects;
  // A negative or too large index, or an element without a name, falls back to the selection.
  if (contextIndex >= 0 && size_t(contextIndex) < list.size() && !list[size_t(contextIndex)].name.empty())
    return list[size_t(contextIndex)].name;
  return firstSelectedName(board);
}

void selectByName(Editor& editor, const std::string& name) {
  Board* b = editor.board();
  if (!b || name.empty()) return;
  editor.endInteraction();
  SelectionArea area(*b);
  // Matching elements are selected and all others deselected, replacing the selection; layer
  // visibility and hidden labels are not considered here.
  for (LayoutObject& o : b->objects) area.set(o, o.name == name);
  area.report(editor);
}

std::string firstSelectedName(const Board& board) {
  for (const LayoutObject& o : board.objects)
    if (o.selected && !o.name.empty()) return o.name;
  return {};
}

void nameSelection(Editor& editor, const std::string& name) {
  Board* b = editor.board();
  if (!b) return;
  std::string n = trimmed(name);
  // The cut counts bytes, not characters.
  if (n.size() > kMaxStringBytes) n.resize(kMaxStringBytes);
  std::vector<size_t> renamed;
  for (size_t i = 0; i < b->objects.size(); ++i)
    if (b->objects[i].selected && b->objects[i].name != n) renamed.push_back(i);
  if (renamed.empty()) return;
  BoardChange change = editor.change();
  // The undo step is named with the number of renamed elements.
  change.name(UndoAction::Rename, renamed.size());
  for (size_t i : renamed) change.modify(i).name = n;
}

}  // namespace tracora
