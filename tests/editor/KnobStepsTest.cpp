// SPDX-License-Identifier: GPL-3.0-or-later
// The knob of a length field: clicks, drags, coarse and fine steps.
#include <gtest/gtest.h>

#include <vector>

#include "editor/KnobSteps.h"

namespace tracora {
namespace {

const KnobField kWidth{0, 99.99, 0.05, 2};      // coarse: steps of 0.5, rounded
const KnobField kClearance{0, 10, 0.1, 1};      // one decimal, maximum under 100: fine
const KnobField kAngle{-180, 180, 1, 0};        // whole degrees: fine

TEST(Knob, coarseModeFollowsDecimalsMaximumAndStep) {
  EXPECT_TRUE(coarseMode(kWidth));
  EXPECT_FALSE(coarseMode(kClearance));
  EXPECT_FALSE(coarseMode(kAngle));
  EXPECT_TRUE(coarseMode({0, 500, 0.1, 1}));   // one decimal, maximum 100 or more
  EXPECT_FALSE(coarseMode({0, 99.99, 0.25, 2}));  // the step is not fine
}

TEST(Knob, clicks) {
  struct Case {
    KnobField field;
    double value;
    bool up, ctrl;
    double expected;
  } cases[] = {
      {kWidth, 0.80, true, false, 1.00},    // five steps, rounded to them
      {kWidth, 0.83, true, false, 1.00},
      {kWidth, 0.83, false, false, 0.50},
      {kWidth, 0.83, true, true, 0.88},     // CTRL: exactly one fine step
      {kWidth, 0.83, false, true, 0.78},
      {kClearance, 0.4, true, false, 0.5},  // fine field: one step
      {kClearance, 10, true, false, 10},    // clamped
      {kWidth, 0.1, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(knobClick(c.field, c.value, c.up, c.ctrl), c.expected);
  }
}

TEST(Knob, dragsStepEveryEightPixelsAndSpeedUp) {
  struct Case {
    const char* name;
    KnobField field;
    double start;
    std::vector<double> positions;  // pixels above the press point, in order
    bool ctrl;
    double expected;
  } cases[] = {
      {"less than a step", kClearance, 1.0, {3, 7}, false, 1.0},
      {"one step up", kClearance, 1.0, {8}, false, 1.1},
      {"one step down", kClearance, 1.0, {-9}, false, 0.9},
      // Counts 1, 2, 3: steps 1, then 1 x 2, then 1 x 3.
      {"accelerates", kClearance, 1.0, {8, 16, 24}, false, 1.6},
      {"a jump of two steps at once", kClearance, 1.0, {16}, false, 1.4},
      {"coarse steps of ten, rounded", kWidth, 0.83, {8}, false, 1.5},
      {"CTRL: fine", kWidth, 0.83, {8}, true, 0.88},
      {"clamped at the bottom", kClearance, 0.1, {-8, -16, -24}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KnobDrag drag(c.field, c.start);
    for (double y : c.positions) drag.moveTo(y, c.ctrl);
    EXPECT_NEAR(drag.value(), c.expected, 1e-9);
  }
}

}  // namespace
}  // namespace tracora
