// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ConnectionCommands.h"

#include <algorithm>

#include "checks/Connectivity.h"
#include "editor/Selection.h"
#include "model/GeometryBounds.h"

namespace tracora {

namespace {

// Whether o's connection list names id.
bool lists(const LayoutObject& o, ObjectId id) {
  return std::find(o.connections.begin(), o.connections.end(), id) != o.connections.end();
}

}  // namespace

bool toggleConnection(Editor& editor, ObjectId a, ObjectId b) {
  Board* board = editor.board();
  if (!board || a == b) return false;
  LayoutObject* pa = board->objects.find(a);
  LayoutObject* pb = board->objects.find(b);
  if (!pa || !pb || !pa->isPadLike() || !pb->isPadLike()) return false;
  // A link named on only one side still counts as connected, so a toggle then removes it from both
  // sides.
  const bool connected = lists(*pa, b) || lists(*pb, a);
  BoardChange change = editor.change();
  LayoutObject& ma = change.modify(*pa);
  LayoutObject& mb = change.modify(*pb);
  if (connected) {
    std::erase(ma.connections, b);
    std::erase(mb.connections, a);
  } else {
    ma.connections.push_back(b);
    mb.connections.push_back(a);
  }
  change.finish();
  // True when the call made a connection, false when it removed one.
  return !connected;
}

RemovedConnections removeRealisedConnections(Editor& editor) {
  RemovedConnections result;
  Board* board = editor.board();
  if (!board) return result;
  clearSelectionFlags(*board);
  ObjectList& list = board->objects;
  // The flood never follows connections here, so removing them changes
  // nothing it looks at: one preparation serves every pad.
  Connectivity connectivity(*board);
  std::optional<BoardChange> change;
  // Marks the flood set of the current pad; it is cleared after each pad so one buffer serves the
  // whole pass.
  std::vector<std::uint8_t> reached(list.size(), 0);
  std::size_t ends = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].isPadLike() || list[i].connections.empty()) continue;
    const std::vector<std::uint32_t> set = connectivity.flood(i);
    for (std::uint32_t k : set) reached[k] = 1;
    // Copied, because the pad's own list is changed while its partners are walked.
    const std::vector<ObjectId> partners = list[i].connections;
    for (ObjectId partner : partners) {
      const long j = list.indexOf(partner);
      if (j < 0 || !reached[size_t(j)]) continue;
      // The change is opened only at the first removal, so a pass that removes nothing makes no
      // undo step.
      if (!change) change.emplace(editor.change());
      std::erase(change->modify(i).connections, partner);
      std::erase(change->modify(size_t(j)).connections, list[i].id());
      ++result.removed;
    }
    for (std::uint32_t k : set) reached[k] = 0;
  }
  for (const LayoutObject& o : list)
    if (o.isPadLike()) ends += o.connections.size();
  // Each connection is listed at both of its ends, so the sum of the lists is halved.
  result.remaining = ends / 2;
  if (change) change->finish();
  else editor.selectionChanged();
  return result;
}

std::size_t selectConnected(Editor& editor, long index, bool followConnections, bool add) {
  Board* board = editor.board();
  if (!board) return 0;
  ObjectList& list = board->objects;
  // Unless adding, the old selection is cleared first, and the area it returns is redrawn with the
  // new one.
  Rect area = add ? Rect::noOutline() : clearSelectionFlags(*board);
  std::size_t count = 0;
  if (index >= 0 && size_t(index) < list.size()) {
    const LayoutObject& start = list[size_t(index)];
    if (isCopperLayer(start.layer) && Connectivity::conducts(start)) {
      Connectivity connectivity(*board);
      const GeometryContext ctx = GeometryContext::forBoard(board->header);
      for (std::uint32_t k : connectivity.flood(size_t(index), {followConnections})) {
        if (setSelected(list[k], true)) area = area.united(clearanceBounds(list[k], ctx));
        // The count includes elements that were already selected; only newly selected ones widen
        // the area to redraw.
        ++count;
      }
    }
  }
  editor.selectionChanged({false, area});
  return count;
}

bool hasConnections(const Board& board) {
  for (const LayoutObject& o : board.objects)
    if (o.isPadLike() && !o.connections.empty()) return true;
  return false;
}

}  // namespace tracora
