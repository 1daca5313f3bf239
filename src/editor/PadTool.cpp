// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PadTool.h"

#include "editor/Editor.h"
#include "editor/PointSnap.h"

namespace tracora {

PadTool::PadTool(Editor& editor, const ModeOptions& options, Shape shape)
    : editor_(editor), options_(options), shape_(shape) {}

LayoutObject PadTool::padAt(PointF c) const {
  const ToolValues& t = editor_.settings;
  // Each pad goes on the active layer. A through-hole pad becomes a via only when the via tool
  // value is set and that layer is copper.
  const std::uint8_t layer = editor_.board()->header.activeLayerCode();
  LayoutObject o;
  if (shape_ == Shape::ThroughHole) {
    // The tool values hold diameters, and makePad gets half of each: a drill of 800 is passed as
    // 400.
    o = LayoutObject::makePad(c, layer, t.padForm, t.padDrillDiameter / 2.0f, t.padOuterDiameter / 2.0f);
    o.via = t.via && isCopperLayer(layer) ? 1 : 0;
  } else {
    o = LayoutObject::makeSmd(c, float(t.smdSizeX), layer, float(t.smdSizeY));
  }
  o.clearance = t.clearance;
  return o;
}

ToolResponse PadTool::press(const PointerEvent& e) {
  // A right click leaves the mode, and any button other than the left one is ignored.
  if (e.button == Button::Right) return ToolResponse::EndMode;
  if (e.button != Button::Left) return ToolResponse::Nothing;
  const SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  editor_.cursorPoint = s.point;
  editor_.captured = s.captured;
  // Each click appends one pad through a new change.
  editor_.change().append(padAt(s.point));
  return ToolResponse::Committed;
}

ToolResponse PadTool::move(const PointerEvent& e) {
  const SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  // When showSnapped reports no visible change, the move answers Nothing.
  if (!showSnapped(editor_, s)) return ToolResponse::Nothing;
  return ToolResponse::Preview;
}

ToolResponse PadTool::key(const KeyEvent& e) {
  if (e.key != Key::Up && e.key != Key::Down && e.key != Key::Left && e.key != Key::Right) return ToolResponse::Nothing;
  // Worked: Up and Right give +100, Down and Left -100, and Ctrl multiplies by ten, so Ctrl+Left
  // is -1000.
  const int step = (e.key == Key::Up || e.key == Key::Right ? 100 : -100) * (e.ctrl ? 10 : 1);
  const bool vertical = e.key == Key::Up || e.key == Key::Down;
  ToolValues& t = editor_.settings;
  if (shape_ == Shape::ThroughHole) {
    // Up/Down the outer diameter, Right/Left the drill.
    std::int64_t outer = t.padOuterDiameter, drill = t.padDrillDiameter;
    (vertical ? outer : drill) += step;
    // Both values are computed in 64 bits first. A step that would make the drill negative, wider
    // than the outer diameter, or the outer diameter reach kToolSizeLimit is dropped whole.
    // Worked: drill 800 and outer 900 with Ctrl+Right gives a drill of 1800, which is refused.
    if (drill < 0 || drill > outer || outer >= kToolSizeLimit) return ToolResponse::Nothing;
    t.padOuterDiameter = std::int32_t(outer);
    t.padDrillDiameter = std::int32_t(drill);
  } else {
    // Right/Left the width, Up/Down the height.
    std::int32_t& size = vertical ? t.smdSizeY : t.smdSizeX;
    const std::int64_t v = std::int64_t(size) + step;
    // The same range rule as above applies, but there is no relation between width and height.
    if (v < 0 || v >= kToolSizeLimit) return ToolResponse::Nothing;
    size = std::int32_t(v);
  }
  return ToolResponse::Preview;
}

}  // namespace tracora
