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

 private:
  const ObjectList& list_;
  std::unordered_map<std::uint16_t, std::vector<size_t>> byComponent_;
  std::unordered_map<std::int32_t, std::vector<size_t>> byOutermostGroup_;
};

std::vector<size_t> unitOf(const ObjectList& list, size_t index);

// Selects or deselects an element and (unless singleOnly, the ALT key) its unit.
void selectElement(Editor& editor, size_t index, bool on, bool singleOnly = false);
void deselectAll(Editor& editor);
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
