// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/BoardEditCommands.h"

#include <unordered_set>

#include "checks/BoardCleanup.h"
#include "editor/GroupCommands.h"
#include "model/GeometryContext.h"
#include "model/GridSnap.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// Removes the objects at `positions` with every connection that points to
// them (partners are recorded before they change).
void removeWithConnections(BoardChange& change, const std::vector<size_t>& positions) {
  const ObjectList& list = change.objects();
  std::unordered_set<ObjectId> gone;
  for (size_t i : positions) gone.insert(list[i].id());
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (gone.count(o.id())) continue;
    const bool pointsAtGone =
        std::any_of(o.connections.begin(), o.connections.end(), [&](ObjectId id) { return gone.count(id) != 0; });
    if (pointsAtGone)
      std::erase_if(change.modify(i).connections, [&](ObjectId id) { return gone.count(id) != 0; });
  }
  change.removeAt(positions);
}

}  // namespace

size_t deleteOutsideBoard(Editor& editor) {
  Board* board = editor.board();
  if (!board) return 0;
  editor.endInteraction();
  const OutsideBoard outside = findObjectsOutsideBoard(*board, GeometryContext::forBoard(board->header));
  if (outside.positions.empty()) return 0;
  BoardChange change = editor.change();
  removeWithConnections(change, outside.positions);
  if (outside.unitsInvolved) compactNumbers(change, true);
  return outside.positions.size();
}

void setOrigin(Editor& editor, std::int32_t x, std::int32_t y) {
  Board* board = editor.board();
  // An origin equal to the current one returns before editor.change() is called, so no step is
  // made.
  if (!board || (board->header.originX == x && board->header.originY == y)) return;
  editor.change().setOrigin(x, y);
}

std::pair<std::int32_t, std::int32_t> originAt(PointF p, double grid, bool exact) {
  // The test is written as !(grid > 0) so a NaN grid, like zero or a negative one, also falls back
  // to plain rounding of the point.
  if (exact || !(grid > 0)) return {roundToInt32(p.x), roundToInt32(p.y)};
  // Absolute multiples of the grid, not relative to the previous origin.
  const PointF snapped = gridSnap(p, grid, 0, 0);
  return {roundToInt32(snapped.x), roundToInt32(snapped.y)};
}

void resizeBoard(Editor& editor, std::int32_t width, std::int32_t height) {
  Board* board = editor.board();
  // Zero or negative sizes are ignored, and an unchanged size returns before editor.change(), so
  // neither makes a step.
  if (!board || width <= 0 || height <= 0) return;
  if (board->header.width == width && board->header.height == height) return;
  editor.change().setSize(width, height);
}

void setInnerLayers(Editor& editor, bool on) {
  Board* board = editor.board();
  if (!board) return;
  {
    // The block scope ends this change before the active layer is touched below, so that header
    // edit stays outside the step.
    BoardChange change = editor.change();
    // Objects on I1 and I2 are removed, with every connection pointing at them, before the flag is
    // cleared in the same change.
    if (!on)
      removeWithConnections(change, board->objects.positionsWhere([](const LayoutObject& o) {
        return o.layer == Layer::I1 || o.layer == Layer::I2;
      }));
    change.setInnerLayers(on);
  }
  // The active layer is view state, not part of the step.
  BoardHeader& h = board->header;
  if (!on && (h.activeLayerCode() == Layer::I1 || h.activeLayerCode() == Layer::I2))
    h.activeLayer = (h.activeLayer & ~0xFFu) | Layer::C2;
}

void renameBoard(Editor& editor, const std::string& name) {
  Board* board = editor.board();
  if (!board) return;
  std::string trimmed = name;
  const auto notBlank = [](unsigned char c) { return c != ' '; };
  // Only space characters are trimmed from both ends; tabs and other blanks stay. A name of spaces
  // only becomes empty.
  trimmed.erase(trimmed.begin(), std::find_if(trimmed.begin(), trimmed.end(), notBlank));
  trimmed.erase(std::find_if(trimmed.rbegin(), trimmed.rend(), notBlank).base(), trimmed.end());
  // A name that matches the current one after trimming changes nothing and marks nothing modified.
  if (trimmed == board->name) return;
  // The name is written straight to the board rather than through editor.change(), so the project
  // is flagged modified by hand.
  board->name = trimmed;
  editor.project().modified = true;
  editor.selectionChanged();
}

}  // namespace tracora
