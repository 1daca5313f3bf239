// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Circle mode: press at the centre, drag the radius, release to place a
// full circle of the track width (one undo step; radii below 1000 units
// place nothing).

#include "editor/ModeOptions.h"
#include "editor/MouseTool.h"

namespace tracora {

class Editor;

class CircleTool final : public MouseTool {
 public:
  CircleTool(Editor& editor, const ModeOptions& options);

  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent& event) override;
  ToolResponse release(const PointerEvent& event) override;
  ToolResponse finish() override;

  // The radius the preview shows: the larger coordinate difference between
  // the centre and the cursor.
  double radius() const;

 private:
  PointF radiusPoint(const PointerEvent& event) const;

  Editor& editor_;
  const ModeOptions& options_;
};

}  // namespace tracora
