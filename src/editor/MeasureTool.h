// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Measure mode: press at the start point, hold the button and move; the
// distance, its parts and the angle stay shown after the release until the
// next move. Nothing on the board changes.

#include "editor/ModeOptions.h"
#include "editor/MouseTool.h"

namespace tracora {

class Editor;

struct Measurement {
  double dx = 0, dy = 0;   // units, end minus start (y upwards)
  double distance = 0;     // units
  double angleDegrees = 0; // counter-clockwise from +x, -180..180
};
Measurement measure(PointF from, PointF to);

class MeasureTool final : public MouseTool {
 public:
  MeasureTool(Editor& editor, const ModeOptions& options) : editor_(editor), options_(options) {}
  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent& event) override;
  ToolResponse release(const PointerEvent& event) override;
  ToolResponse finish() override;

  // A measurement is shown (from the press until the first move after the release).
  bool shown() const { return shown_; }
  Measurement result() const;

 private:
  PointF limited(PointF p) const;
  Editor& editor_;
  const ModeOptions& options_;
  bool shown_ = false;
};

}  // namespace tracora
