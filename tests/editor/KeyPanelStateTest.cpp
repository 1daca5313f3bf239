// SPDX-License-Identifier: GPL-3.0-or-later
// What the key panel shows for a mode, the modifiers held and the pointer.
#include <gtest/gtest.h>

#include <string>

#include "editor/KeyPanelState.h"

namespace tracora {
namespace {

// shown, CTRL lit, SHIFT lit, SHIFT meaning (g = half grid, c = capture
// off), SPACE counter ("-" when not shown); "off" when the panel is hidden.
std::string summary(const KeyPanelState& p) {
  if (!p.shown) return "off";
  std::string s = std::string(p.ctrlLit ? "C" : "c") + (p.shiftLit ? "S" : "s") + " ";
  s += p.shiftMeaning == KeyPanelState::ShiftMeaning::CaptureOff ? "capture" : "grid";
  s += " " + (p.spaceShown ? p.bendCounter : std::string("-"));
  if (p.ctrlMeaning == KeyPanelState::CtrlMeaning::FineAdjustment) s += " fine";
  return s;
}

TEST(KeyPanel, followsModeModifiersAndPointer) {
  struct Case {
    MouseMode mode;
    bool busy;
    int bendMode;
    KeySituation k;
    const char* expected;
  } cases[] = {
      {MouseMode::Track, false, 0, {true, false, false, false}, "cs grid -"},
      {MouseMode::Track, false, 0, {false, true, true, false}, "off"},  // pointer elsewhere
      {MouseMode::Track, true, 2, {true, false, false, false}, "cs grid [3/5]"},
      {MouseMode::Zone, true, 4, {true, false, true, false}, "cS grid [5/5]"},
      {MouseMode::Zone, true, 0, {true, true, true, false}, "CS capture [1/5]"},
      {MouseMode::Pad, false, 0, {true, true, false, false}, "Cs capture -"},
      {MouseMode::SmdPad, false, 0, {true, false, false, false}, "cs grid -"},
      {MouseMode::Circle, true, 0, {true, false, false, false}, "cs grid -"},
      {MouseMode::Rectangle, false, 0, {true, false, false, false}, "cs grid -"},
      {MouseMode::Measure, false, 0, {true, false, false, false}, "cs grid -"},
      {MouseMode::Text, false, 0, {true, false, false, false}, "cs grid -"},
      {MouseMode::SpecialShape, false, 0, {true, false, false, false}, "cs grid -"},
      {MouseMode::Place, false, 0, {true, false, true, false}, "cS grid -"},
      {MouseMode::Standard, false, 0, {true, true, false, false}, "off"},
      {MouseMode::Standard, true, 0, {true, true, false, true}, "Cs capture -"},  // a drag
      {MouseMode::Zoom, false, 0, {true, false, false, false}, "off"},
      {MouseMode::Test, false, 0, {true, false, false, false}, "off"},
      {MouseMode::Connection, false, 0, {true, false, false, false}, "off"},
      {MouseMode::SolderMask, false, 0, {true, false, false, false}, "off"},
      // A knob drag shows the panel anywhere, CTRL meaning fine steps.
      {MouseMode::Standard, false, 0, {false, true, false, false, true}, "Cs grid - fine"},
      {MouseMode::Track, true, 1, {true, false, false, false, true}, "cs grid - fine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.mode)) + (c.busy ? " busy" : ""));
    EditorState s;
    s.mode = c.mode;
    s.busy = c.busy;
    s.bendMode = c.bendMode;
    EXPECT_EQ(summary(keyPanelState(s, c.k)), c.expected);
  }
}

}  // namespace
}  // namespace tracora
