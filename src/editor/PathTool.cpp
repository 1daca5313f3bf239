// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PathTool.h"

#include "editor/BendPoint.h"
#include "editor/Editor.h"
#include "editor/LayerKeys.h"
#include "editor/PointSnap.h"
#include "editor/Selection.h"
#include "editor/TidyOutline.h"

namespace tracora {

PathTool::PathTool(Editor& editor, const ModeOptions& options, Shape shape)
    : editor_(editor), options_(options), shape_(shape) {}

// Destroying the tool finishes what is in progress, so no held change stays open.
PathTool::~PathTool() { finish(); }

// The element goes with its change: taken back from outside, or removed,
// there is nothing left to draw on.
const LayoutObject* PathTool::element() const {
  return change_ && change_->active() && editor_.board() ? editor_.board()->objects.find(element_) : nullptr;
}

LayoutObject* PathTool::drawn() {
  return change_ && change_->active() && editor_.board() ? editor_.board()->objects.find(element_) : nullptr;
}

// Requires drawn() to be non-null; the callers check drawing() first.
LayoutObject& PathTool::modifyDrawn() { return change_->modify(*drawn()); }

std::vector<PointF> PathTool::preview() const {
  const LayoutObject* o = element();
  if (!o) return {};
  std::vector<PointF> points = o->points;
  if (editor_.bendUsed) points.push_back(editor_.bendPoint);
  // The cursor point is added only when it differs from the last point, so the preview never
  // repeats a vertex.
  if (!(editor_.cursorPoint == points.back())) points.push_back(editor_.cursorPoint);
  return points;
}

void PathTool::updateBend() {
  // The bend is computed from the last placed vertex to the cursor. When no bend results, bendUsed
  // turns false and the old bendPoint is ignored.
  const auto bend = bendPoint(editor_.startPoint, editor_.cursorPoint, editor_.bendMode);
  editor_.bendUsed = bend.has_value();
  if (bend) editor_.bendPoint = *bend;
}

ToolResponse PathTool::press(const PointerEvent& e) {
  if (e.button == Button::Right) {
    // A right click leaves the mode when nothing is being drawn. While drawing, it finishes the
    // element and clears the selection.
    if (!drawing()) return ToolResponse::EndMode;
    const ToolResponse r = finish();
    deselectAll(editor_);
    return r;
  }
  if (e.button != Button::Left) return ToolResponse::Nothing;
  const SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  editor_.captured = s.captured;
  editor_.cursorPoint = s.point;
  return drawing() ? place(s.point) : start(s.point);
}

ToolResponse PathTool::start(PointF p) {
  const Board& board = *editor_.board();
  const ToolValues& tools = editor_.settings;
  std::uint8_t layer = board.header.activeLayerCode();
  LayoutObject o;
  if (shape_ == Shape::Track) {
    o = LayoutObject::makeTrack(tools.trackWidth, layer);
  } else {
    // A keep-out area belongs to the copper of its side.
    if (tools.cutoutZone) layer = copperOfSide(layer);
    o = LayoutObject::makeZone(tools.trackWidth, layer);
    o.cutout = tools.cutoutZone ? 1 : 0;
  }
  o.clearance = tools.clearance;
  o.addPoint(p);
  // The element is appended at once, inside a held change, so it is on the board from the first
  // click. Its id is kept to find it again later.
  change_.reset();
  change_.emplace(editor_.holdChange());
  element_ = change_->append(std::move(o)).id();
  editor_.busy = true;
  editor_.startPoint = p;
  updateBend();
  return ToolResponse::Preview;
}

ToolResponse PathTool::place(PointF c) {
  const LayoutObject* o = element();
  // A click on the last vertex does nothing, so two equal vertices never follow each other.
  if (c == o->points.back()) return ToolResponse::Nothing;
  updateBend();
  // Closing is tested before the bend point is added, because adding it can change the points that
  // o refers to. The bend point is still added before the zone finishes.
  const bool closing = shape_ == Shape::Zone && c == o->points.front();
  LayoutObject& m = modifyDrawn();
  if (editor_.bendUsed) m.addPoint(editor_.bendPoint);
  // Clicking the first vertex closes a zone; it is not repeated.
  if (closing) return finish();
  m.addPoint(c);
  editor_.startPoint = c;
  updateBend();
  return ToolResponse::Preview;
}

ToolResponse PathTool::move(const PointerEvent& e) {
  const SnapResult s = snapPoint(*editor_.board(), e, options_.capture, options_.captureIndex);
  if (!showSnapped(editor_, s)) return ToolResponse::Nothing;
  if (drawing()) updateBend();
  return ToolResponse::Preview;
}

ToolResponse PathTool::key(const KeyEvent& e) {
  if (!drawing()) return ToolResponse::Nothing;
  switch (e.key) {
    case Key::Space:
      // Cycles through bend modes 0..kBendModes-1.
      editor_.bendMode = (editor_.bendMode + 1) % kBendModes;
      updateBend();
      return ToolResponse::Preview;
    case Key::Delete: {
      // Always keeps at least one vertex. The start point moves to the new last vertex.
      if (element()->points.size() < 2) return ToolResponse::Nothing;
      LayoutObject& o = modifyDrawn();
      o.points.pop_back();
      editor_.startPoint = o.points.back();
      updateBend();
      return ToolResponse::Preview;
    }
    case Key::Up:
    case Key::Right:
    case Key::Left:
    case Key::Down: {
      if (shape_ != Shape::Track) return ToolResponse::Nothing;
      const int step = (e.key == Key::Up || e.key == Key::Right ? 100 : -100) * (e.ctrl ? 10 : 1);
      const std::int64_t width = std::int64_t(editor_.settings.trackWidth) + step;
      // The same range rule holds as for the pad sizes. The new width changes both the tool value
      // and the track being drawn.
      if (width < 0 || width >= kToolSizeLimit) return ToolResponse::Nothing;
      editor_.settings.trackWidth = std::int32_t(width);
      modifyDrawn().width = std::int32_t(width);
      return ToolResponse::Preview;
    }
    case Key::F9: return switchLayer();
    case Key::F11: {
      // F11 moves the element and the active layer together to the next silkscreen or outline
      // layer.
      const int layer = nextSilkscreenOrOutline(editor_.board()->header.activeLayerCode());
      modifyDrawn().layer = std::uint8_t(layer);
      activateLayer(editor_, layer);
      return ToolResponse::Preview;
    }
    default: return ToolResponse::Nothing;
  }
}

ToolResponse PathTool::switchLayer() {
  const int layer = drawn()->layer;
  const int other = otherOuterCopper(layer);
  if (shape_ == Shape::Zone) {
    // The zone goes to the other side with the active layer.
    modifyDrawn().layer = std::uint8_t(other);
    activateLayer(editor_, other);
    return ToolResponse::Preview;
  }
  // The end point is read before finish(), because finishing closes the change and drawn() then
  // gives null.
  const PointF p = drawn()->points.back();
  finish();
  bool startAgain = true;
  // When the finished track ends at p on the old layer, a via is placed there. Otherwise, if
  // undoLayerVia succeeds, drawing is not restarted.
  if (trackEndsAt(*editor_.board(), layer, p)) {
    placeLayerVia(editor_, p, options_.confirmViaConversion);
  } else if (undoLayerVia(editor_)) {
    // The key pressed twice takes the via back and stays on the old side.
    startAgain = false;
  }
  activateLayer(editor_, other);
  // Drawing restarts at p as a new element on the other side.
  if (startAgain) start(p);
  return ToolResponse::Committed;
}

ToolResponse PathTool::finish() {
  if (!change_) return ToolResponse::Nothing;
  ToolResponse r = ToolResponse::Cancelled;
  // When the element is gone, because it was taken back or removed from outside, the change is
  // finished with nothing to tidy and the result stays Cancelled.
  if (!drawn()) {
    change_->finish();
  } else if (drawn()->points.size() >= minimumVertices()) {
    tidyOutline(modifyDrawn(), editor_.board()->objects, options_.optimiseTracks);
    change_->finish();
    r = ToolResponse::Committed;
  } else {
    change_->cancel();
  }
  // Resetting the change makes drawing() false, and the busy and bend state are cleared.
  change_.reset();
  editor_.busy = false;
  editor_.bendUsed = false;
  return r;
}

}  // namespace tracora
