#pragma once
// Drives the mouse modes of the drawing area without a window: switches
// modes with their entry rules and hands the canvas events to the current
// mode. The window turns its events into PointerEvent and KeyEvent and
// redraws after the response.

#include <functional>
#include <memory>

#include "editor/ModeOptions.h"
#include "editor/MouseTool.h"
#include "editor/MouseMode.h"

namespace tracora {

class Editor;

class ModeController {
 public:
  explicit ModeController(Editor& editor);
  ~ModeController();
  ModeController(const ModeController&) = delete;
  ModeController& operator=(const ModeController&) = delete;

  // Finishes what is drawn, clears the selection (except around Zoom) and
  // enters the mode.
  void setMouseMode(MouseMode mode);
  MouseMode mouseMode() const;

  // A response of EndMode has already switched to Standard.
  ToolResponse press(const PointerEvent& event);
  ToolResponse move(const PointerEvent& event);
  ToolResponse release(const PointerEvent& event);
  // ESC finishes and selects Standard; other keys go to the mode.
  ToolResponse key(const KeyEvent& event);
  // Ends a track or zone being drawn, for commands that end drawing.
  ToolResponse finishDrawing();

  // The current mode's tool, or nullptr for modes without one here.
  MouseTool* tool() { return tool_.get(); }

  ModeOptions options;
  // Told after every switch to another mode (the window docks and undocks
  // the photo view's option strip here).
  std::function<void(MouseMode from, MouseMode to)> modeChanged;

 private:
  ToolResponse handled(ToolResponse response);

  Editor& editor_;
  std::unique_ptr<MouseTool> tool_;
};

}  // namespace tracora
