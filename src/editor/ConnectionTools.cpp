// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ConnectionTools.h"

#include <algorithm>
#include <cmath>

#include "checks/ObjectBounds.h"
#include "editor/ConnectionCommands.h"
#include "editor/PickElement.h"
#include "editor/Selection.h"
#include "model/GeometryBounds.h"
#include "model/Rounding.h"

namespace tracora {

// Right ends the Test mode, and any button other than left does nothing. The picked index goes to
// selectConnected unchecked, so a miss is left to it. Shift adds the flood to the selection
// instead of replacing it. Preview comes back even when nothing was found, so the cleared
// selection is redrawn too.
ToolResponse TestTool::press(const PointerEvent& e) {
  if (e.button == Button::Right) return ToolResponse::EndMode;
  if (e.button != Button::Left) return ToolResponse::Nothing;
  Board* board = editor_.board();
  if (!board) return ToolResponse::Nothing;
  const long index = pickElement(*board, e.board, board->header.zoom);
  selectConnected(editor_, index, options_.testFollowsConnections, e.shift);
  return ToolResponse::Preview;
}

std::optional<std::pair<ObjectId, ObjectId>> connectionAt(const Board& board, PointF p, double zoom) {
  // The negated test also rejects NaN, and it keeps every pixel coordinate below from collapsing
  // to zero.
  if (!(zoom > 0)) return std::nullopt;
  // The tolerance in pixels: zoom 0.1 gives 6; zoom 0.01 gives 0.6, rounded to 1 and raised to 3;
  // zoom 1 gives 60, cut to 10.
  const double c = std::clamp(roundHalfEven(zoom * 60), 3.0, 10.0);
  const GeometryContext ctx = GeometryContext::forBoard(board.header);
  // In pixels, as on the screen.
  const double x = p.x * zoom, y = p.y * zoom;
  for (const LayoutObject& a : board.objects) {
    if (!a.isPadLike()) continue;
    // A pair listed on both pads is met from each side. The first pad in list order owns the
    // result, so it comes back as the first id.
    for (ObjectId partner : a.connections) {
      const LayoutObject* b = board.objects.find(partner);
      if (!b) continue;
      const auto ca = centre(a, ctx), cb = centre(*b, ctx);
      // Objects without a centre cannot draw a line and are skipped.
      if (!ca || !cb) continue;
      const double x1 = ca->x * zoom, y1 = ca->y * zoom, x2 = cb->x * zoom, y2 = cb->y * zoom;
      // The box around the two centres, grown by c on every side, rejects far points cheaply
      // before any division.
      if (x < std::min(x1, x2) - c || x > std::max(x1, x2) + c) continue;
      if (y < std::min(y1, y2) - c || y > std::max(y1, y2) + c) continue;
      // An axis-parallel line already lies within c of every point that passed the box test.
      bool on = x1 == x2 || y1 == y2;
      if (!on) {
        // Neither difference can be zero in this branch, so both divisions are defined. Example: a
        // line from (0,0) to (100,50) and the pointer at (40,26) give yAtX = 20, which is 6 pixels
        // off, so the point is on the line when c is 6 or more.
        const double yAtX = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        const double xAtY = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        on = std::abs(yAtX - y) <= c || std::abs(xAtY - x) <= c;
      }
      // Near its ends the pointer means the pads, not the line.
      const bool nearEnd = std::hypot(x - x1, y - y1) <= c || std::hypot(x - x2, y - y2) <= c;
      if (on && !nearEnd) return std::pair{a.id(), partner};
    }
  }
  return std::nullopt;
}

std::vector<ObjectId> connectedPadsAt(const Board& board, PointF p, double zoom) {
  const long index = pickElement(board, p, zoom);
  if (index < 0) return {};
  const LayoutObject& pad = board.objects[size_t(index)];
  // Anything but a pad, or a pad without connections, yields no group.
  if (!pad.isPadLike() || pad.connections.empty()) return {};
  std::vector<ObjectId> group{pad.id()};
  // The pad comes first. Partners that no longer exist, and duplicate entries, are left out.
  for (ObjectId partner : pad.connections)
    if (board.objects.find(partner) && std::find(group.begin(), group.end(), partner) == group.end())
      group.push_back(partner);
  return group;
}

void ConnectionTool::highlight(std::optional<std::pair<ObjectId, ObjectId>> pair) {
  // Without selectsLine the pair is stored even when unchanged, so highlightedLine always reflects
  // the last hover.
  if (!selectsLine_) {
    // Only marked: hovering never changes the selection.
    highlighted_ = pair;
    return;
  }
  Board* board = editor_.board();
  // The same pair again costs no selection pass and no refresh.
  if (!board || pair == highlighted_) return;
  ObjectList& list = board->objects;
  auto both = [&](const std::pair<ObjectId, ObjectId>& p, bool on) {
    for (ObjectId id : {p.first, p.second})
      if (LayoutObject* o = list.find(id)) setSelected(*o, on);
  };
  if (pair) {
    const LayoutObject* a = list.find(pair->first);
    const LayoutObject* b = list.find(pair->second);
    // When both new pads are already selected, nothing changes, not even highlighted_, so the
    // previous highlight and its selection stay.
    if (a && b && a->selected && b->selected) return;
  }
  // The old pads are deselected before the new ones are selected, so a pad shared by both lines
  // ends up selected.
  if (highlighted_) both(*highlighted_, false);
  highlighted_ = pair;
  if (pair) {
    both(*pair, true);
    // Only the first selected track in list order is deselected.
    for (LayoutObject& o : list)
      if (o.type == Kind::Track && o.selected) {
        setSelected(o, false);
        break;
      }
  }
  editor_.selectionChanged();
}

ToolResponse ConnectionTool::move(const PointerEvent& e) {
  Board* board = editor_.board();
  if (!board) return ToolResponse::Nothing;
  const ObjectId before = hovered_;
  pointer_ = e.board;
  const long index = pickElement(*board, e.board, board->header.zoom);
  // Only pad-like objects count as hovered; anything else leaves an empty id.
  hovered_ = index >= 0 && board->objects[size_t(index)].isPadLike() ? board->objects[size_t(index)].id() : ObjectId{};
  const auto old = highlighted_;
  // Where the pointer lies on a pad the pad wins: it starts or ends a
  // connection, and none of the lines ending on it is removed.
  highlight(hovered_ ? std::nullopt : connectionAt(*board, e.board, board->header.zoom));
  // While a first pad is pending, every move returns Preview, so the rubber line follows the
  // pointer.
  return hovered_ != before || old != highlighted_ || first_ ? ToolResponse::Preview : ToolResponse::Nothing;
}

ToolResponse ConnectionTool::press(const PointerEvent& e) {
  // The right button drops a half-drawn connection, or leaves the mode.
  if (e.button == Button::Right) {
    if (!first_) return ToolResponse::EndMode;
    first_ = {};
    return ToolResponse::Cancelled;
  }
  if (e.button != Button::Left || !editor_.board()) return ToolResponse::Nothing;
  pointer_ = e.board;
  // A highlighted line takes precedence and drops any pending first pad. The highlight is cleared
  // first, so its pads are deselected before the toggle opens its change.
  if (highlighted_) {
    const auto pair = *highlighted_;
    highlight(std::nullopt);
    toggleConnection(editor_, pair.first, pair.second);
    first_ = {};
    return ToolResponse::Committed;
  }
  // A different second pad completes the pair. Pressing the pending pad again falls through to
  // Nothing.
  if (first_ && hovered_ && hovered_ != first_) {
    toggleConnection(editor_, first_, hovered_);
    first_ = {};
    return ToolResponse::Committed;
  }
  // With no pad pending, this sets the first one.
  if (hovered_ && hovered_ != first_) {
    first_ = hovered_;
    return ToolResponse::Preview;
  }
  return ToolResponse::Nothing;
}

std::optional<ConnectionTool::Line> ConnectionTool::pendingLine() const {
  const Board* board = editor_.board();
  if (!first_ || !board) return std::nullopt;
  const LayoutObject* pad = board->objects.find(first_);
  // The pending pad may have vanished, for example through Undo; then no line is drawn.
  if (!pad) return std::nullopt;
  const auto c = centre(*pad, GeometryContext::forBoard(board->header));
  if (!c) return std::nullopt;
  return Line{PointF{float(c->x), float(c->y)}, pointer_};
}

ToolResponse ConnectionTool::finish() {
  // Cancelled is reported only when there was something to drop.
  const bool had = bool(first_) || highlighted_.has_value();
  first_ = {};
  if (highlighted_) highlight(std::nullopt);
  return had ? ToolResponse::Cancelled : ToolResponse::Nothing;
}

}  // namespace tracora
