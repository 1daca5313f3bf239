// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CircleTool.h"

#include <algorithm>
#include <cmath>

#include "editor/Editor.h"
#include "editor/PointSnap.h"

namespace tracora {

namespace {
// A release with a radius below this, in board units, cancels instead of placing a circle.
constexpr double kMinimumRadius = 1000;
}

CircleTool::CircleTool(Editor& editor, const ModeOptions& options) : editor_(editor), options_(options) {}

double CircleTool::radius() const {
  // The radius is the larger of |dx| and |dy|, not the Euclidean distance. For example, a centre
  // at (0,0) and a cursor at (3000,-5000) give 5000.
  return std::max(std::fabs(double(editor_.cursorPoint.x) - editor_.startPoint.x),
                  std::fabs(double(editor_.cursorPoint.y) - editor_.startPoint.y));
}

// The radius follows the grid only; a pad under the cursor says nothing
// about the radius wanted.
PointF CircleTool::radiusPoint(const PointerEvent& e) const {
  // Ctrl takes the raw board point; otherwise the point goes to the grid, with shift passed on to
  // gridPoint.
  return e.ctrl ? e.board : gridPoint(editor_.board()->header, e.board, e.shift);
}

ToolResponse CircleTool::press(const PointerEvent& e) {
  // A right click during a drag is swallowed; outside a drag it ends the mode.
  if (e.button == Button::Right) return editor_.busy ? ToolResponse::Nothing : ToolResponse::EndMode;
  if (e.button != Button::Left) return ToolResponse::Nothing;
  const SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  // The centre and the cursor start at the same snapped point, so the radius begins at 0.
  editor_.startPoint = editor_.cursorPoint = s.point;
  editor_.captured = s.captured;
  editor_.busy = true;
  return ToolResponse::Preview;
}

ToolResponse CircleTool::move(const PointerEvent& e) {
  SnapResult s{radiusPoint(e), false};
  // Before the press, the cursor snaps like the centre will. During the drag it follows
  // radiusPoint, the grid only.
  if (!editor_.busy) s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  if (!showSnapped(editor_, s)) return ToolResponse::Nothing;
  return ToolResponse::Preview;
}

ToolResponse CircleTool::release(const PointerEvent& e) {
  if (!editor_.busy || e.button != Button::Left) return ToolResponse::Nothing;
  editor_.cursorPoint = radiusPoint(e);
  editor_.busy = false;
  const double r = radius();
  // busy is already cleared, so a too-small circle ends the drag just like a placed one.
  if (r < kMinimumRadius) return ToolResponse::Cancelled;
  const ToolValues& t = editor_.settings;
  const double half = t.trackWidth / 2.0;
  // A line wider than the diameter makes a disc, not a ring with a negative hole.
  LayoutObject c = LayoutObject::makeCircle(editor_.startPoint, float(r + half),
                                            editor_.board()->header.activeLayerCode(), float(std::max(0.0, r - half)));
  c.clearance = t.clearance;
  editor_.change().append(std::move(c));
  return ToolResponse::Committed;
}

ToolResponse CircleTool::finish() {
  // finish during a drag cancels it; when idle it does nothing.
  if (!editor_.busy) return ToolResponse::Nothing;
  editor_.busy = false;
  return ToolResponse::Cancelled;
}

}  // namespace tracora
