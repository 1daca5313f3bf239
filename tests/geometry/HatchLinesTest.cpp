// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "GeometryTestHelpers.h"
#include "checks/HatchLines.h"

using namespace tracora;
using namespace tracora::test;

TEST(HatchLines, SquareGivesVerticalThenHorizontalSegments) {
  const LayoutObject z = zone({{100, 100}, {2100, 100}, {2100, 2100}, {100, 2100}}, 0);
  const auto lines = hatchLines(z, 1000);
  const std::vector<HatchSegment> expected{
      {{1000, 100}, {1000, 2100}}, {{2000, 100}, {2000, 2100}},  // x = 0 lies left of the zone
      {{100, 1000}, {2100, 1000}}, {{100, 2000}, {2100, 2000}}};
  EXPECT_EQ(lines, expected);
}

TEST(HatchLines, VerticesOnGridLinesMoveByTwoUnits) {
  const LayoutObject z = zone({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, 0);
  const auto lines = hatchLines(z, 1000);
  // The square becomes (2, 2)..(2002, 2002): lines at 1000 and 2000.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (HatchSegment{{1000, 2}, {1000, 2002}}));
  EXPECT_EQ(lines[1], (HatchSegment{{2000, 2}, {2000, 2002}}));
  EXPECT_EQ(lines[2], (HatchSegment{{2, 1000}, {2002, 1000}}));
}

TEST(HatchLines, ConcaveZoneGivesOneSegmentPerInsideStretch) {
  // A U shape: the vertical line through both arms, the horizontal one cuts twice.
  const LayoutObject u = zone({{100, 100}, {3100, 100}, {3100, 3100}, {2100, 3100}, {2100, 1100}, {1100, 1100},
                               {1100, 3100}, {100, 3100}},
                              0);
  const auto lines = hatchLines(u, 2000);
  const std::vector<HatchSegment> expected{{{2000, 100}, {2000, 1100}}, {{100, 2000}, {1100, 2000}},
                                           {{2100, 2000}, {3100, 2000}}};
  EXPECT_EQ(lines, expected);
}

TEST(HatchLines, NonPositivePitchOrDegenerateZoneGivesNothing) {
  const LayoutObject z = zone({{0, 0}, {2000, 0}, {2000, 2000}}, 0);
  EXPECT_TRUE(hatchLines(z, 0).empty());
  EXPECT_TRUE(hatchLines(z, -500).empty());
  EXPECT_TRUE(hatchLines(zone({{5, 5}}, 0), 100).empty());
  // A pitch far too fine for the zone is refused instead of running for ever.
  const LayoutObject huge = zone({{0, 0}, {5000000, 0}, {5000000, 5000000}}, 0);
  EXPECT_TRUE(hatchLines(huge, 1).empty());
}
