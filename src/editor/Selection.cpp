#include "editor/Selection.h"

// Being built: stubs so that the window can be wired meanwhile.
namespace tracora {

UnitIndex::UnitIndex(const ObjectList& list) : list_(list) {}
std::vector<size_t> UnitIndex::unitOf(size_t index) const { return {index}; }
std::vector<size_t> unitOf(const ObjectList& list, size_t index) { return UnitIndex(list).unitOf(index); }
void selectElement(Editor&, size_t, bool, bool) {}
void deselectAll(Editor&) {}
void selectAll(Editor&) {}
bool hasSelection(const Board&) { return false; }
Rect selectionBounds(const Board&) { return {}; }
std::string selectByNameTarget(const Board&, long) { return {}; }
void selectByName(Editor&, const std::string&) {}
std::string firstSelectedName(const Board&) { return {}; }
void nameSelection(Editor&, const std::string&) {}

}  // namespace tracora
