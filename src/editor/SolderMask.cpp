// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SolderMask.h"

#include "editor/Editor.h"
#include "editor/PickElement.h"

namespace tracora {

long solderMaskCandidate(const Board& board, PointF p, double zoom) {
  // Only the topmost element under the point is considered; there is no fallback to one below it.
  const long hit = pickElement(board, p, zoom);
  if (hit < 0) return -1;
  const LayoutObject& o = board.objects[size_t(hit)];
  if (o.isMaskOnlyZone()) return -1;
  // Only outer copper layers take solder mask openings, except vias, which qualify on any layer.
  if (!isOuterCopperLayer(o.layer) && !o.isVia()) return -1;
  return hit;
}

void toggleSolderMask(Editor& editor, size_t index) {
  // Each toggle is one undo step.
  BoardChange change = editor.change();
  LayoutObject& o = change.modify(index);
  o.solderMask = o.solderMask ? 0 : 1;
}

bool resetSolderMask(Editor& editor) {
  Board* board = editor.board();
  if (!board) return false;
  BoardChange change = editor.change();
  bool changed = false;
  for (size_t i = 0; i < board->objects.size(); ++i) {
    const LayoutObject& o = board->objects[i];
    // Pad-like elements on copper get an opening and every other element gets none.
    const std::uint8_t want = o.isPadLike() && isCopperLayer(o.layer) ? 1 : 0;
    // Elements already in the wanted state are not modified, so the return value is true only if
    // something was written.
    if (o.solderMask == want) continue;
    change.modify(i).solderMask = want;
    changed = true;
  }
  return changed;
}

ToolResponse SolderMaskTool::press(const PointerEvent& e) {
  // The right button ends the mode; the remaining non-left buttons are ignored.
  if (e.button == Button::Right) return ToolResponse::EndMode;
  if (e.button != Button::Left) return ToolResponse::Nothing;
  const Board& board = *editor_.board();
  const long hit = solderMaskCandidate(board, e.board, board.header.zoom);
  if (hit < 0) return ToolResponse::Nothing;
  toggleSolderMask(editor_, size_t(hit));
  return ToolResponse::Committed;
}

ToolResponse SolderMaskTool::move(const PointerEvent& e) {
  const Board& board = *editor_.board();
  const long hit = solderMaskCandidate(board, e.board, board.header.zoom);
  // An empty ObjectId means no candidate is under the pointer.
  const ObjectId id = hit < 0 ? ObjectId{} : board.objects[size_t(hit)].id();
  // Asks for a preview only when the hovered candidate changes.
  if (id == hovered_) return ToolResponse::Nothing;
  hovered_ = id;
  return ToolResponse::Preview;
}

}  // namespace tracora
