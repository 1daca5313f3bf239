// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ModeController.h"

#include "editor/CircleTool.h"
#include "editor/ConnectionTools.h"
#include "editor/Editor.h"
#include "editor/LayerKeys.h"
#include "editor/MeasureTool.h"
#include "editor/PadTool.h"
#include "editor/PathTool.h"
#include "editor/RectangleTool.h"
#include "editor/Selection.h"
#include "editor/SolderMask.h"
#include "editor/TransformCommands.h"

namespace tracora {

std::unique_ptr<MouseTool> ModeController::toolFor(MouseMode mode) {
  // A factory for the mode wins; a null factory falls through to the built-in tool.
  if (auto f = factories_.find(mode); f != factories_.end() && f->second) return f->second(editor_, options);
  switch (mode) {
    case MouseMode::Track: return std::make_unique<PathTool>(editor_, options, PathTool::Shape::Track);
    case MouseMode::Zone: return std::make_unique<PathTool>(editor_, options, PathTool::Shape::Zone);
    case MouseMode::Pad: return std::make_unique<PadTool>(editor_, options, PadTool::Shape::ThroughHole);
    case MouseMode::SmdPad: return std::make_unique<PadTool>(editor_, options, PadTool::Shape::Smd);
    case MouseMode::Circle: return std::make_unique<CircleTool>(editor_, options);
    case MouseMode::Rectangle: return std::make_unique<RectangleTool>(editor_, options);
    case MouseMode::Measure: return std::make_unique<MeasureTool>(editor_, options);
    case MouseMode::SolderMask: return std::make_unique<SolderMaskTool>(editor_);
    // Test and Connection modes (connectivity).
    case MouseMode::Test: return std::make_unique<TestTool>(editor_, options);
    case MouseMode::Connection: return std::make_unique<ConnectionTool>(editor_, false);
    // Modes without a built-in tool get none and receive no events.
    default: return nullptr;
  }
}

ModeController::ModeController(Editor& editor) : editor_(editor) {
  tool_ = toolFor(editor.mode);
  // Registers this controller so the editor can end the interaction before a command changes the
  // board.
  editor_.interaction = {this, [this] { endInteraction(); }};
}

ModeController::~ModeController() {
  finishDrawing();
  // Clears the hook only while it still points to this controller.
  if (editor_.interaction.driver == this) editor_.interaction = {};
}

MouseMode ModeController::mouseMode() const { return editor_.mode; }

void ModeController::setToolFactory(MouseMode mode, ToolFactory factory) { factories_[mode] = std::move(factory); }

void ModeController::setMouseMode(MouseMode mode) {
  // The old tool finishes its drawing before it is deleted.
  finishDrawing();
  tool_.reset();
  const MouseMode old = editor_.mode;
  // Zoom keeps the selection, and so does the way back from it.
  const bool keepSelection = mode == MouseMode::Zoom || (mode == MouseMode::Standard && old == MouseMode::Zoom);
  // Entering Zoom, or going from Zoom back to Standard, keeps the selection; every other switch
  // clears it.
  if (!keepSelection && editor_.board()) deselectAll(editor_);
  editor_.mode = mode;
  editor_.busy = false;
  editor_.captured = false;
  // The keep-out tools last only while their mode does.
  if (mode != MouseMode::Zone) editor_.settings.cutoutZone = false;
  if (mode != MouseMode::Rectangle) editor_.settings.cutoutRectangle = false;
  tool_ = toolFor(mode);
  // Listeners hear only of real changes, not of re-entering the same mode.
  if (old != mode)
    for (const auto& listener : modeChanged) listener(old, mode);
}

ToolResponse ModeController::handled(ToolResponse response) {
  // EndMode switches to Standard here, so callers only need to redraw.
  if (response == ToolResponse::EndMode) setMouseMode(MouseMode::Standard);
  return response;
}

ToolResponse ModeController::press(const PointerEvent& e) {
  if (!tool_ || !editor_.board()) return ToolResponse::Nothing;
  return handled(tool_->press(e));
}

ToolResponse ModeController::move(const PointerEvent& e) {
  if (!tool_ || !editor_.board()) return ToolResponse::Nothing;
  return handled(tool_->move(e));
}

ToolResponse ModeController::release(const PointerEvent& e) {
  if (!tool_ || !editor_.board()) return ToolResponse::Nothing;
  return handled(tool_->release(e));
}

ToolResponse ModeController::key(const KeyEvent& e) {
  // ESC returns the tool's finish response, or EndMode when the tool had nothing to finish.
  if (e.key == Key::Escape && !e.ctrl) {
    const ToolResponse r = finishDrawing();
    setMouseMode(MouseMode::Standard);
    return r == ToolResponse::Nothing ? ToolResponse::EndMode : r;
  }
  // A letter without CTRL or ALT is taken for a mode hotkey and never reaches the tool, even when
  // it selects no mode.
  if (e.key == Key::Letter && !e.ctrl && !e.alt) {
    if (const auto mode = modeForHotkey(hotkeys, e.letter)) {
      setMouseMode(*mode);
      return ToolResponse::Preview;
    }
    return ToolResponse::Nothing;
  }
  if (!editor_.board()) return ToolResponse::Nothing;
  if (tool_) {
    const ToolResponse r = handled(tool_->key(e));
    if (r != ToolResponse::Nothing) return r;
    // The sizes of the tool, whatever they could take.
    const bool sizes = editor_.mode == MouseMode::Pad || editor_.mode == MouseMode::SmdPad ||
                       (editor_.mode == MouseMode::Track && editor_.busy);
    // In the pad modes and while a track is drawn, arrows left unhandled by the tool do not move
    // the selection.
    if (sizes && (e.key == Key::Left || e.key == Key::Right || e.key == Key::Up || e.key == Key::Down))
      return ToolResponse::Nothing;
  }
  return commonKey(e);
}

ToolResponse ModeController::commonKey(const KeyEvent& e) {
  // No common key acts while the tool is busy.
  if (editor_.busy) return ToolResponse::Nothing;
  Board& board = *editor_.board();
  switch (e.key) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down: {
      // Arrows without a selection do nothing and open no undo step.
      if (!hasSelection(board)) return ToolResponse::Nothing;
      commitMove(editor_, arrowStep(board.header, e));
      return ToolResponse::Committed;
    }
    case Key::F9:
      activateLayer(editor_, otherOuterCopper(board.header.activeLayerCode()));
      return ToolResponse::Preview;
    case Key::F11:
      activateLayer(editor_, nextSilkscreenOrOutline(board.header.activeLayerCode()));
      return ToolResponse::Preview;
    case Key::F12:
      // Without the via option F12 does nothing.
      if (!viaOptionAvailable(board)) return ToolResponse::Nothing;
      toggleViaOption(editor_);
      return ToolResponse::Committed;
    default: return ToolResponse::Nothing;
  }
}

ToolResponse ModeController::finishDrawing() { return tool_ ? tool_->finish() : ToolResponse::Nothing; }

void ModeController::endInteraction() {
  // The window's drags end first, then the tool's drawing; an EndMode from the interrupt switches
  // to Standard.
  for (const auto& end : dragEnders) end();
  if (tool_) handled(tool_->interrupt());
}

}  // namespace tracora
