// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One mouse mode of the drawing area. The mode gets the canvas events in
// board units and only reports what happened, so that the window decides
// how to redraw and a test can drive it with made-up events.

#include "editor/InputEvents.h"
#include "model/ObjectId.h"

namespace tracora {

enum class ToolResponse {
  Nothing,      // the event changed nothing visible
  Preview,      // the preview or the effective point changed
  Committed,    // the board changed (an element was placed or finished)
  Cancelled,    // a started element was dropped without a trace
  EndMode,      // the mode is done; Standard follows
};

class MouseTool {
 public:
  virtual ~MouseTool() = default;
  virtual ToolResponse press(const PointerEvent& event) = 0;
  virtual ToolResponse move(const PointerEvent& event) = 0;
  virtual ToolResponse release(const PointerEvent&) { return ToolResponse::Nothing; }
  virtual ToolResponse key(const KeyEvent&) { return ToolResponse::Nothing; }
  // Ends whatever is in progress, as ESC, a mode change or a command that
  // ends drawing do.
  virtual ToolResponse finish() { return ToolResponse::Nothing; }
  // Ends what is in progress because a command changes the board; the
  // mode stays and the tool is ready for its next element.
  virtual ToolResponse interrupt() { return finish(); }
  // The element the pointer hovers over and the mode marks (drawn like a
  // selection, but never part of it: edits act on the selection only).
  virtual ObjectId highlighted() const { return {}; }
};

}  // namespace tracora
