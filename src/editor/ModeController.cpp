#include "editor/ModeController.h"

#include "editor/CircleTool.h"
#include "editor/ConnectionTools.h"
#include "editor/Editor.h"
#include "editor/PadTool.h"
#include "editor/PathTool.h"
#include "editor/RectangleTool.h"
#include "editor/Selection.h"

namespace tracora {

namespace {

std::unique_ptr<MouseTool> toolFor(MouseMode mode, Editor& editor, const ModeOptions& options) {
  switch (mode) {
    case MouseMode::Track: return std::make_unique<PathTool>(editor, options, PathTool::Shape::Track);
    case MouseMode::Zone: return std::make_unique<PathTool>(editor, options, PathTool::Shape::Zone);
    case MouseMode::Pad: return std::make_unique<PadTool>(editor, options, PadTool::Shape::ThroughHole);
    case MouseMode::SmdPad: return std::make_unique<PadTool>(editor, options, PadTool::Shape::Smd);
    case MouseMode::Circle: return std::make_unique<CircleTool>(editor, options);
    case MouseMode::Rectangle: return std::make_unique<RectangleTool>(editor, options);
    // Test and Connection modes (connectivity).
    case MouseMode::Test: return std::make_unique<TestTool>(editor, options);
    case MouseMode::Connection: return std::make_unique<ConnectionTool>(editor);
    default: return nullptr;
  }
}

}  // namespace

ModeController::ModeController(Editor& editor) : editor_(editor) { tool_ = toolFor(editor.mode, editor, options); }

ModeController::~ModeController() { finishDrawing(); }

MouseMode ModeController::mouseMode() const { return editor_.mode; }

void ModeController::setMouseMode(MouseMode mode) {
  finishDrawing();
  tool_.reset();
  const MouseMode old = editor_.mode;
  // Zoom keeps the selection, and so does the way back from it.
  const bool keepSelection = mode == MouseMode::Zoom || (mode == MouseMode::Standard && old == MouseMode::Zoom);
  if (!keepSelection && editor_.board()) deselectAll(editor_);
  editor_.mode = mode;
  editor_.busy = false;
  editor_.captured = false;
  tool_ = toolFor(mode, editor_, options);
}

ToolResponse ModeController::handled(ToolResponse response) {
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
  if (e.key == Key::Escape && !e.ctrl) {
    const ToolResponse r = finishDrawing();
    setMouseMode(MouseMode::Standard);
    return r == ToolResponse::Nothing ? ToolResponse::EndMode : r;
  }
  if (!tool_ || !editor_.board()) return ToolResponse::Nothing;
  return handled(tool_->key(e));
}

ToolResponse ModeController::finishDrawing() { return tool_ ? tool_->finish() : ToolResponse::Nothing; }

}  // namespace tracora
