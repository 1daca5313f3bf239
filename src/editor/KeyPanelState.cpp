// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/KeyPanelState.h"

namespace tracora {

namespace {

// The modes in which the modifiers change what a click means.
bool panelMode(MouseMode m) {
  // Standard is not listed: it shows the panel only while dragging.
  switch (m) {
    case MouseMode::Track:
    case MouseMode::Pad:
    case MouseMode::Zone:
    case MouseMode::Circle:
    case MouseMode::Text:
    case MouseMode::SpecialShape:
    case MouseMode::Place:
    case MouseMode::Measure:
    case MouseMode::SmdPad:
    case MouseMode::Rectangle: return true;
    default: return false;
  }
}

}  // namespace

KeyPanelState keyPanelState(const EditorState& s, const KeySituation& k) {
  KeyPanelState p;
  // A knob drag shows the panel whatever the mode or pointer position; SHIFT keeps its default
  // half-grid meaning.
  if (k.knobDrag) {
    p.shown = true;
    p.ctrlLit = k.ctrl;
    p.ctrlMeaning = KeyPanelState::CtrlMeaning::FineAdjustment;
    p.shiftLit = k.shift;
    return p;
  }
  p.shown = k.pointerOverCanvas && (panelMode(s.mode) || (s.mode == MouseMode::Standard && k.dragging));
  if (!p.shown) return p;
  p.ctrlLit = k.ctrl;
  p.shiftLit = k.shift;
  // With CTRL held, SHIFT means capture off instead of half grid.
  p.shiftMeaning = k.ctrl ? KeyPanelState::ShiftMeaning::CaptureOff : KeyPanelState::ShiftMeaning::HalfGrid;
  p.spaceShown = s.busy && (s.mode == MouseMode::Track || s.mode == MouseMode::Zone);
  // bendMode counts from 0, so 0 shows "[1/5]".
  if (p.spaceShown) p.bendCounter = "[" + std::to_string(s.bendMode + 1) + "/5]";
  return p;
}

}  // namespace tracora
