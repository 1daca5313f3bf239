// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MeasureTool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/Editor.h"
#include "editor/PointSnap.h"

namespace tracora {

// The differences are taken in double; a zero distance gives angle 0 instead of atan2's result.
// Example: from (0,0) to (0,-10) gives dy -10, distance 10, angle -90.
Measurement measure(PointF from, PointF to) {
  Measurement m;
  m.dx = double(to.x) - from.x;
  m.dy = double(to.y) - from.y;
  m.distance = std::hypot(m.dx, m.dy);
  m.angleDegrees = m.distance > 0 ? std::atan2(m.dy, m.dx) * 180 / std::numbers::pi : 0;
  return m;
}

// Clamps to the board: x in [0, width] and y in [-height, 0], as the board lies below the x axis.
PointF MeasureTool::limited(PointF p) const {
  const BoardHeader& h = editor_.board()->header;
  return {std::clamp(p.x, 0.0f, float(h.width)), std::clamp(p.y, -float(h.height), 0.0f)};
}

Measurement MeasureTool::result() const { return measure(editor_.startPoint, editor_.cursorPoint); }

ToolResponse MeasureTool::press(const PointerEvent& e) {
  // The right button leaves the mode unless a measurement is in progress.
  if (e.button == Button::Right) return editor_.busy ? ToolResponse::Nothing : ToolResponse::EndMode;
  if (e.button != Button::Left) return ToolResponse::Nothing;
  SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  s.point = limited(s.point);
  // Start and cursor begin equal, so the result is zero until the pointer moves.
  editor_.startPoint = editor_.cursorPoint = s.point;
  editor_.captured = s.captured;
  editor_.busy = true;
  shown_ = true;
  return ToolResponse::Preview;
}

ToolResponse MeasureTool::move(const PointerEvent& e) {
  SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  s.point = limited(s.point);
  if (!editor_.busy) {
    // The last result stays until the pointer moves on.
    const bool hide = shown_;
    shown_ = false;
    return showSnapped(editor_, s) || hide ? ToolResponse::Preview : ToolResponse::Nothing;
  }
  return showSnapped(editor_, s) ? ToolResponse::Preview : ToolResponse::Nothing;
}

ToolResponse MeasureTool::release(const PointerEvent& e) {
  if (!editor_.busy || e.button != Button::Left) return ToolResponse::Nothing;
  editor_.busy = false;
  return ToolResponse::Preview;
}

ToolResponse MeasureTool::finish() {
  shown_ = false;
  if (!editor_.busy) return ToolResponse::Nothing;
  editor_.busy = false;
  return ToolResponse::Preview;
}

}  // namespace tracora
