// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solder mask: the SolderMask mode toggles the opening of the element
// under the pointer; the reset gives openings back to pads and SMD pads only.

#include "editor/ModeOptions.h"
#include "editor/MouseTool.h"

namespace tracora {

class Editor;
class Board;

// The element the SolderMask mode means at p: on C1 or C2 (or a via), not a
// mask-only zone; -1 when there is none.
long solderMaskCandidate(const Board& board, PointF p, double zoom);

// Toggles the opening of one element (one undo step).
void toggleSolderMask(Editor& editor, size_t index);

// Every element loses its opening except pads and SMD pads on copper
// layers, which get one. One undo step; false when nothing changed.
bool resetSolderMask(Editor& editor);

class SolderMaskTool final : public MouseTool {
 public:
  explicit SolderMaskTool(Editor& editor) : editor_(editor) {}
  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent& event) override;
  ObjectId highlighted() const override { return hovered_; }

 private:
  Editor& editor_;
  ObjectId hovered_;
};

}  // namespace tracora
