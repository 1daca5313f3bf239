// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Rectangle mode: press at one corner, drag to the other, release to
// place a closed track or a zone (one undo step; a diagonal of 1000 units
// or less places nothing).

#include <vector>

#include "editor/ModeOptions.h"
#include "editor/MouseTool.h"

namespace tracora {

class Editor;

class RectangleTool final : public MouseTool {
 public:
  RectangleTool(Editor& editor, const ModeOptions& options);

  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent& event) override;
  ToolResponse release(const PointerEvent& event) override;
  ToolResponse finish() override;

  // The corners from the press point round to the cursor.
  std::vector<PointF> corners() const;

 private:
  Editor& editor_;
  const ModeOptions& options_;
};

}  // namespace tracora
