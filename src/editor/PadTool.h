// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Pad and SmdPad modes: every left click places one pad (one undo step)
// at the effective point; the arrow keys change the tool sizes.

#include "editor/ModeOptions.h"
#include "editor/MouseTool.h"
#include "model/LayoutObject.h"

namespace tracora {

class Editor;

class PadTool final : public MouseTool {
 public:
  enum class Shape { ThroughHole, Smd };
  PadTool(Editor& editor, const ModeOptions& options, Shape shape);

  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent& event) override;
  ToolResponse key(const KeyEvent& event) override;

  // The pad the tool values make at a point (the preview, and what a click places).
  LayoutObject padAt(PointF centre) const;

 private:
  Editor& editor_;
  const ModeOptions& options_;
  Shape shape_;
};

}  // namespace tracora
