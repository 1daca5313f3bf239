// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives the mouse modes of the drawing area without a window: switches
// modes with their entry rules and hands the canvas events to the current
// mode. The window turns its events into PointerEvent and KeyEvent and
// redraws after the response.
//
// Modes built elsewhere (Test, Connection, Autoroute, Text, SpecialShape,
// PhotoView, or a replacement of any mode here) plug in with
// setToolFactory(): the controller then creates that tool on entering the
// mode, hands it every press, move, release and key, calls finish() on
// leaving and deletes it. A mode without a tool gets no events here; the
// window still shows its button, cursor and help line. modeChanged tells
// listeners (panels, the photo view, the autorouter panel) of every switch.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/ModeHotkeys.h"
#include "editor/ModeOptions.h"
#include "editor/MouseMode.h"
#include "editor/MouseTool.h"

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
  // ESC finishes and selects Standard; a mode's hotkey (no CTRL) selects
  // it; the mode's tool gets the other keys first; what it leaves: arrows
  // move the selection by a grid step, F9 and F11 switch the active layer,
  // F12 toggles the via option.
  ToolResponse key(const KeyEvent& event);
  // Ends a track or zone being drawn, for commands that end drawing.
  ToolResponse finishDrawing();
  // Ends the interaction in progress as ESC would, short of leaving the
  // mode: the tool's drawing (MouseTool::interrupt) and the drags run
  // outside the tools (dragEnders). The editor calls this before a command
  // changes the board.
  void endInteraction();
  // The drags of the window (moving the selection, a node, the origin, a
  // rubber rectangle) end through these.
  std::vector<std::function<void()>> dragEnders;

  // The current mode's tool, or nullptr for modes without one here.
  MouseTool* tool() { return tool_.get(); }
  const MouseTool* tool() const { return tool_.get(); }

  // --- hand-over to the modes built elsewhere ---
  using ToolFactory = std::function<std::unique_ptr<MouseTool>(Editor& editor, const ModeOptions& options)>;
  // Replaces the tool of a mode (null: back to the built-in one, if any);
  // takes effect the next time the mode is entered.
  void setToolFactory(MouseMode mode, ToolFactory factory);
  // Called after every switch, with the old and the new mode.
  std::vector<std::function<void(MouseMode from, MouseMode to)>> modeChanged;

  ModeOptions options;
  // Fifteen letters in the order of kHotkeyModes, "_" for none.
  std::string hotkeys = std::string(kDefaultHotkeys);

 private:
  ToolResponse handled(ToolResponse response);
  std::unique_ptr<MouseTool> toolFor(MouseMode mode);
  ToolResponse commonKey(const KeyEvent& event);

  Editor& editor_;
  std::unique_ptr<MouseTool> tool_;
  std::map<MouseMode, ToolFactory> factories_;
};

}  // namespace tracora
