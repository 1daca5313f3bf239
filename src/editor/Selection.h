// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is selected and how: units (a component and an outermost group move
// together), selecting single elements, all, by name, and naming.

#include <string>
#include <unordered_map>
#include <vector>

#include "editor/Editor.h"

namespace tracora {

// Members of every unit, built once per operation so that look-ups are
// linear in the board size.
class UnitIndex {
 public:
  explicit UnitIndex(const ObjectList& list);
  // Positions of the element's unit (the element itself included), ascending.
  std::vector<size_t> unitOf(size_t index) const;
  // Positions of the members of a component (empty for 0), ascending.
  const std::vector<size_t>& componentMembers(std::uint16_t component) const;

 private:
  const ObjectList& list_;
  std::unordered_map<std::uint16_t, std::vector<size_t>> byComponent_;
  std::unordered_map<std::int32_t, std::vector<size_t>> byOutermostGroup_;
};

std::vector<size_t> unitOf(const ObjectList& list, size_t index);

// Tells whether a set of elements forms more than one unit, counting an
// element with groups by its outermost group, one without groups but with a
// component by its component, and every other element on its own (the way
// grouping counts).
class UnitCounter {
 public:
  void add(const LayoutObject& object);
  bool several() const { return several_; }

 private:
  struct Key {
    int kind = 0;  // 0 none yet, 1 group, 2 component, 3 a single element
    std::int64_t value = 0;
    bool operator==(const Key&) const = default;
  };
  Key first_;
  bool several_ = false;
};

// The element is drawn: its layer is visible; a via shows while any copper
// layer of the board is visible.
bool onVisibleLayer(const BoardHeader& header, const LayoutObject& object);

// Sets the selected state of an element and of its text strokes; true when
// it changed.
bool setSelected(LayoutObject& object, bool on);

// Selects or deselects an element and (unless singleOnly, the ALT key) its unit.
void selectElement(Editor& editor, size_t index, bool on, bool singleOnly = false);
// The same for several elements (a rubber rectangle) with one unit look-up.
void selectElements(Editor& editor, const std::vector<size_t>& indices, bool on, bool singleOnly = false);
void deselectAll(Editor& editor);
// Clears every selection flag of the board without running the refresh
// chain (for commands that refresh once at their end); returns the area to
// repaint, which is empty when nothing was selected.
Rect clearSelectionFlags(Board& board);
// Every element on a visible layer; refused in Connection and Autoroute.
void selectAll(Editor& editor);
// At least one selected element on a visible layer.
bool hasSelection(const Board& board);
// Union of the bounding boxes of the selected elements.
Rect selectionBounds(const Board& board);

// The name "Select by name" uses: the element under the right click
// (contextIndex, or -1), else the first selected element with a name.
std::string selectByNameTarget(const Board& board, long contextIndex);
void selectByName(Editor& editor, const std::string& name);
// The name the naming dialog starts with.
std::string firstSelectedName(const Board& board);
// Gives every selected element the name (trimmed; empty removes names).
void nameSelection(Editor& editor, const std::string& name);

}  // namespace tracora
