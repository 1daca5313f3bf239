// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RectangleTool.h"

#include <cmath>

#include "editor/Editor.h"
#include "editor/PointSnap.h"

namespace tracora {

namespace {
// The drag from press to release must be longer than this many board units to place anything; a
// drag of exactly 1000, such as from (0,0) to (600,800), is cancelled.
constexpr double kMinimumDiagonal = 1000;
}

// Both are kept as references, so the editor and the mode options must outlive the tool.
RectangleTool::RectangleTool(Editor& editor, const ModeOptions& options) : editor_(editor), options_(options) {}

// The corners go round the rectangle from the press point: a start of (0,0) and a cursor at
// (2000,1000) give (0,0), (2000,0), (2000,1000), (0,1000).
std::vector<PointF> RectangleTool::corners() const {
  const PointF s = editor_.startPoint, c = editor_.cursorPoint;
  return {s, {c.x, s.y}, c, {s.x, c.y}};
}

ToolResponse RectangleTool::press(const PointerEvent& e) {
  // A right press ends the mode only when no drag is in progress; during a drag it is ignored.
  if (e.button == Button::Right) return editor_.busy ? ToolResponse::Nothing : ToolResponse::EndMode;
  if (e.button != Button::Left) return ToolResponse::Nothing;
  const SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  // Both points start at the snapped press point, so the first preview is a rectangle with no size
  // that grows as the cursor moves.
  editor_.startPoint = editor_.cursorPoint = s.point;
  editor_.captured = s.captured;
  editor_.busy = true;
  return ToolResponse::Preview;
}

ToolResponse RectangleTool::move(const PointerEvent& e) {
  const SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  // The preview is redrawn only when showSnapped reports that the shown point changed.
  if (!showSnapped(editor_, s)) return ToolResponse::Nothing;
  return ToolResponse::Preview;
}

ToolResponse RectangleTool::release(const PointerEvent& e) {
  if (!editor_.busy || e.button != Button::Left) return ToolResponse::Nothing;
  const SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  editor_.cursorPoint = s.point;
  editor_.captured = s.captured;
  editor_.busy = false;
  const PointF a = editor_.startPoint, b = s.point;
  // The comparison is negated so that a NaN distance also cancels, just as a short one does.
  if (!(std::hypot(double(b.x) - a.x, double(b.y) - a.y) > kMinimumDiagonal)) return ToolResponse::Cancelled;
  // With one side zero there is no rectangle: a zone without area, a track
  // running over its own vertices.
  if (a.x == b.x || a.y == b.y) return ToolResponse::Cancelled;
  const ToolValues& t = editor_.settings;
  std::uint8_t layer = editor_.board()->header.activeLayerCode();
  LayoutObject o;
  if (t.rectangleAsZone || t.cutoutRectangle) {
    // A cutout rectangle takes precedence over rectangleAsZone and is moved to the copper layer of
    // the active layer's side.
    if (t.cutoutRectangle) layer = copperOfSide(layer);
    o = LayoutObject::makeZone(t.trackWidth, layer);
    o.cutout = t.cutoutRectangle ? 1 : 0;
    o.points = corners();
  } else {
    o = LayoutObject::makeTrack(t.trackWidth, layer);
    o.points = corners();
    // The track gets five points, the last repeating the start, so that it closes.
    o.addPoint(a);  // a track closes by coming back
  }
  o.clearance = t.clearance;
  editor_.change().append(std::move(o));
  return ToolResponse::Committed;
}

ToolResponse RectangleTool::finish() {
  // finish cancels only a drag in progress; otherwise there is nothing to undo.
  if (!editor_.busy) return ToolResponse::Nothing;
  editor_.busy = false;
  return ToolResponse::Cancelled;
}

}  // namespace tracora
