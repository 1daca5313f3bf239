// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the key panel beside the help line shows: whether it is shown at
// all, which modifier labels are lit, what SHIFT means now and the bend
// mode counter while a track or zone is drawn.

#include <string>

#include "editor/EditorState.h"

namespace tracora {

struct KeySituation {
  bool pointerOverCanvas = false;
  bool ctrl = false;
  bool shift = false;
  // Standard: a selection, a node or the origin is dragged.
  bool dragging = false;
  // The knob of a length field is dragged (wherever the pointer is).
  bool knobDrag = false;
};

struct KeyPanelState {
  bool shown = false;
  bool ctrlLit = false;
  // CTRL switches the grid off, or, while a knob is dragged, gives fine steps.
  enum class CtrlMeaning { GridOff, FineAdjustment } ctrlMeaning = CtrlMeaning::GridOff;
  bool shiftLit = false;
  // SHIFT halves the grid, or, with CTRL held, switches capture off.
  enum class ShiftMeaning { HalfGrid, CaptureOff } shiftMeaning = ShiftMeaning::HalfGrid;
  // SPACE changes the bend mode: only while a track or zone is drawn.
  bool spaceShown = false;
  std::string bendCounter;  // "[n/5]"
};

KeyPanelState keyPanelState(const EditorState& state, const KeySituation& situation);

}  // namespace tracora
