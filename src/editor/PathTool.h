// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Track and Zone modes: clicks place vertices of one element, the
// preview bends after the bend mode, a right click or ESC finishes.
//
// The element lives in the board from the first click on, inside one change
// that stays open until the element is finished (one undo step) or dropped
// (no trace: too few vertices).

#include <optional>
#include <vector>

#include "editor/BoardChange.h"
#include "editor/MouseTool.h"
#include "editor/ModeOptions.h"

namespace tracora {

class Editor;

class PathTool final : public MouseTool {
 public:
  enum class Shape { Track, Zone };
  PathTool(Editor& editor, const ModeOptions& options, Shape shape);
  ~PathTool() override;
  PathTool(const PathTool&) = delete;
  PathTool& operator=(const PathTool&) = delete;

  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent& event) override;
  ToolResponse key(const KeyEvent& event) override;
  ToolResponse finish() override;

  bool drawing() const { return element() != nullptr; }
  // The element being drawn, or nullptr.
  const LayoutObject* element() const;
  // The vertices as the preview shows them: the placed ones, then the bend
  // point (if any) and the cursor point.
  std::vector<PointF> preview() const;

 private:
  ToolResponse start(PointF p);
  ToolResponse place(PointF p);
  // F9: the track ends here with a via and goes on on the other side.
  ToolResponse switchLayer();
  void updateBend();
  LayoutObject* drawn();
  LayoutObject& modifyDrawn();
  size_t minimumVertices() const { return shape_ == Shape::Zone ? 3 : 2; }

  Editor& editor_;
  const ModeOptions& options_;
  Shape shape_;
  std::optional<BoardChange> change_;
  ObjectId element_;
};

}  // namespace tracora
