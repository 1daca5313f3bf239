// SPDX-License-Identifier: GPL-3.0-or-later
// The mode controller tells its listener about every switch to another
// mode, once, with the mode left and the mode entered.
#include <gtest/gtest.h>

#include "EditorTestBoard.h"
#include "editor/ModeController.h"

using namespace tracora;

TEST(ModeHandOver, EverySwitchToAnotherModeIsReportedOnce) {
  test::EditorBoard b;
  ModeController modes(b.editor);
  std::vector<std::pair<MouseMode, MouseMode>> seen;
  modes.modeChanged.push_back([&seen](MouseMode from, MouseMode to) { seen.emplace_back(from, to); });
  modes.setMouseMode(MouseMode::PhotoView);
  modes.setMouseMode(MouseMode::PhotoView);  // no switch
  modes.key({Key::Escape, false, false, false});
  const std::vector<std::pair<MouseMode, MouseMode>> expected{{MouseMode::Standard, MouseMode::PhotoView},
                                                              {MouseMode::PhotoView, MouseMode::Standard}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(b.editor.mode, MouseMode::Standard);
}
