// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "BoardFixture.h"
#include "cam/DrillCollection.h"
#include "cam/NearestNeighbourOrder.h"

namespace tracora {
namespace {

using test::addPad;
using test::emptyBoard;

// Both pads share one place and one 8000-unit drill, so the result is a single tool holding a
// single hole.
TEST(CollectDrills, EqualHolesAtOnePlaceLeaveOne) {
  Board b = emptyBoard();
  addPad(b, 100000, -100000, 8000);
  addPad(b, 100000, -100000, 8000);
  DrillList d = collectDrills(b, {});
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].holes.size(), 1u);
  // The later of two equal holes is kept.
  EXPECT_EQ(d[0].holes[0].pad, b.objects[1].id());
}

// Only the 13000-unit tool is left: the 8000-unit hole lies inside the larger one and is not
// listed under any tool.
TEST(CollectDrills, SmallHoleInsideBigHoleIsDropped) {
  Board b = emptyBoard();
  addPad(b, 100000, -100000, 13000);
  addPad(b, 102000, -100000, 8000);  // 0.2 + 0.4 - 0.65 < 0.05 mm
  DrillList d = collectDrills(b, {});
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].diameter, 13000);
}

// The two 0.8 mm circles overlap, since the 0.6 mm centre distance is below the 0.8 mm sum of
// radii, yet both holes stay; only a hole lying inside another is dropped.
TEST(CollectDrills, NeighbouringHolesBothStay) {
  Board b = emptyBoard();
  addPad(b, 100000, -100000, 8000);
  addPad(b, 106000, -100000, 8000);  // squares overlap, distance 0.6 mm
  EXPECT_EQ(holeCount(collectDrills(b, {})), 2u);
}

// Tools come out by ascending diameter, so object 1 alone forms the 10000 tool. In the 8000 tool
// the walk goes from object 2 at (10000, -990000) to object 3 at (200000, -800000), about 269000
// units away, and then on to object 0.
TEST(CollectDrills, ToolsAscendingAndHolesInNearestNeighbourOrder) {
  Board b = emptyBoard();
  addPad(b, 500000, -500000, 8000);
  addPad(b, 300000, -300000, 10000);
  addPad(b, 10000, -990000, 8000);
  addPad(b, 200000, -800000, 8000);
  DrillList d = collectDrills(b, {});
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].diameter, 8000);
  EXPECT_EQ(d[1].diameter, 10000);
  ASSERT_EQ(d[0].holes.size(), 3u);
  // Starts at the bottom-left corner.
  EXPECT_EQ(d[0].holes[0].pad, b.objects[2].id());
  EXPECT_EQ(d[0].holes[1].pad, b.objects[3].id());
  EXPECT_EQ(d[0].holes[2].pad, b.objects[0].id());
}

// Of the four pads only the one on layer O and the via on C2 count by default; the C1 pad has a
// zero drill. Each of the two DrillQuery switches drops one of those two holes, and
// countSilkscreenDrills still finds the drilled S1 pad.
TEST(CollectDrills, FiltersLayersViasAndBareDrills) {
  Board b = emptyBoard();
  addPad(b, 1000, -1000, 8000, 0, Layer::S1);  // silkscreen pads are never holes
  addPad(b, 50000, -1000, 8000, 0, Layer::O);
  LayoutObject& via = addPad(b, 100000, -1000, 6000, 0, Layer::C2);
  via.via = 1;
  addPad(b, 150000, -1000, 0, 16000, Layer::C1);  // no drill
  EXPECT_EQ(holeCount(collectDrills(b, {})), 2u);
  EXPECT_EQ(holeCount(collectDrills(b, DrillQuery{true, false})), 1u);
  EXPECT_EQ(holeCount(collectDrills(b, DrillQuery{false, true})), 1u);
  EXPECT_EQ(countSilkscreenDrills(b), 1);
}

// 8400 and 7600 give two tools when kept exact; rounding to tenths of a millimetre (1000 units)
// brings both to 8000. The third switch puts both holes under one tool of diameter 0.
TEST(CollectDrills, RoundingAndSingleTool) {
  Board b = emptyBoard();
  addPad(b, 100000, -100000, 8400);
  addPad(b, 300000, -100000, 7600);
  DrillList exact = collectDrills(b, {});
  EXPECT_EQ(exact.size(), 2u);
  DrillList tenth = collectDrills(b, DrillQuery{true, true, false, DrillRounding::TenthMm});
  ASSERT_EQ(tenth.size(), 1u);
  EXPECT_EQ(tenth[0].diameter, 8000);
  DrillList single = collectDrills(b, DrillQuery{true, true, true});
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].diameter, 0);
  EXPECT_EQ(single[0].holes.size(), 2u);
}

// With the fifth DrillQuery field set, only objects with selected set are collected, so the second
// pad is skipped.
TEST(CollectDrills, SelectedOnly) {
  Board b = emptyBoard();
  addPad(b, 100000, -100000, 8000).selected = 1;
  addPad(b, 300000, -100000, 8000);
  EXPECT_EQ(holeCount(collectDrills(b, DrillQuery{true, true, false, DrillRounding::Exact, true})), 1u);
}

// The grid search must give exactly the order of the plain quadratic walk.
std::vector<size_t> plainNearestNeighbour(const std::vector<PointF>& pts, PointF start) {
  std::vector<size_t> order;
  std::vector<char> used(pts.size(), 0);
  PointF cur = start;
  for (size_t n = 0; n < pts.size(); ++n) {
    size_t best = 0;
    // Starts above any squared distance the points can give, so the first unused point always wins
    // the first comparison.
    double bestD = 1e300;
    for (size_t i = 0; i < pts.size(); ++i) {
      if (used[i]) continue;
      // Differences are taken in double so float rounding cannot reorder near-equal distances.
      const double dx = double(pts[i].x) - cur.x, dy = double(pts[i].y) - cur.y;
      // Strict less-than keeps the lowest index on equal distances, which is the tie rule the grid
      // points test.
      if (dx * dx + dy * dy < bestD) {
        bestD = dx * dx + dy * dy;
        best = i;
      }
    }
    used[best] = 1;
    order.push_back(best);
    // Each step measures from the point just chosen, not from the start.
    cur = pts[best];
  }
  return order;
}

TEST(NearestNeighbourOrder, MatchesPlainWalkOnRandomAndGridPoints) {
  // A fixed seed makes every run draw the same 1500 random points per round.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1000000);
  for (int round = 0; round < 4; ++round) {
    std::vector<PointF> pts;
    for (int i = 0; i < 1500; ++i) pts.push_back({u(rng), -u(rng)});
    // Points on a grid give many equal distances; ties go to the first.
    for (int i = 0; i < 500; ++i) pts.push_back({float((i % 25) * 25400), float(-(i / 25) * 25400)});
    // Duplicates.
    pts.push_back(pts[3]);
    // Two more copies of pts[3] sit at distance zero from it and must follow in index order.
    pts.push_back(pts[3]);
    EXPECT_EQ(nearestNeighbourOrder(pts, {0, -1000000}), plainNearestNeighbour(pts, {0, -1000000}));
  }
}

}  // namespace
}  // namespace tracora
