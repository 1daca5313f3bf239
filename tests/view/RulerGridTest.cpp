// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "view/GridLines.h"
#include "view/Ruler.h"

using namespace tracora;

namespace {
// Builds the 160 x 100 mm board in an 800 x 600 area at the given zoom, resets scroll to 0 after
// zooming and then places the drawing origin, so each test starts from the top-left corner.
Viewport view(double zoom, double originX, double originY) {
  Viewport v;
  v.setBoardSize(1600000, 1000000);
  v.setClientSize(800, 600);
  v.setZoom(std::nullopt, zoom);
  v.setScroll(0, 0);
  v.setOrigin(originX, originY);
  return v;
}
// Returns the first tick carrying the label, or nullptr. The vertical ruler can show the same
// label twice, so a second match must be searched for separately.
const RulerTick* labelled(const std::vector<RulerTick>& ticks, const QString& label) {
  auto it = std::find_if(ticks.begin(), ticks.end(), [&](const RulerTick& t) { return t.label == label; });
  return it == ticks.end() ? nullptr : &*it;
}
}  // namespace

// Each case pins a label step f for a k, then feeds that f (not k) to the tick step. For example,
// k = 4 gives labels every 50000 and ticks every 10000. The pairs 4/5, 19/20, 199/200 and
// 4999/5000 fix the boundaries between the table rows.
TEST(Ruler, StepTables) {
  struct Case { int k, f, g; };
  const Case cases[] = {{4, 50000, 10000}, {5, 10000, 1000}, {19, 10000, 1000}, {20, 5000, 1000},
                        {199, 1000, 100},  {200, 500, 100},  {500, 100, 10},    {4999, 50, 10},
                        {5000, 10, 1},     {20000, 5, 1},    {50000, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(rulerLabelStep(c.k), c.f) << c.k;
    EXPECT_EQ(rulerTickStep(c.f), c.g) << c.f;
  }
}

TEST(Ruler, HorizontalZeroSitsAtOrigin) {
  // Origin 30 mm right of the board's left edge: label 0 at its pixel.
  const Viewport v = view(0.002, 300000, -1000000);
  const auto ticks = horizontalRulerTicks(v, LengthUnit::Mm, 25);
  const RulerTick* ten = labelled(ticks, "10");
  ASSERT_TRUE(ten);
  // The tick pixel is the ruler offset plus the board point's screen coordinate.
  EXPECT_EQ(ten->pixel, 25 + int(v.boardToScreen(400000, 0).x()));
  EXPECT_EQ(ten->size, TickSize::Long);
  const RulerTick* minusTen = labelled(ticks, "-10");
  ASSERT_TRUE(minusTen);
  EXPECT_EQ(minusTen->pixel, 25 + int(v.boardToScreen(200000, 0).x()));
}

TEST(Ruler, TicksStandAtTheirBoardPointsWhereverTheAreaBegins) {
  Viewport v = view(0.002, 300000, -600000);
  v.setScroll(100, 1000);
  // Whatever the offset where the ruler area begins, label 0 lands on the origin's screen pixel,
  // even with the view scrolled by 100 and 1000.
  for (int offset : {0, 2, 25}) {
    const RulerTick* h0 = labelled(horizontalRulerTicks(v, LengthUnit::Mm, offset), "0");
    ASSERT_TRUE(h0) << offset;
    EXPECT_EQ(h0->pixel, offset + int(v.boardToScreen(300000, -600000).x())) << offset;
    const auto vertical = verticalRulerTicks(v, LengthUnit::Mm, offset);
    const RulerTick* v0 = labelled(vertical, "0");
    ASSERT_TRUE(v0) << offset;
    EXPECT_EQ(v0->pixel, offset + int(v.boardToScreen(300000, -600000).y())) << offset;
    // 10 mm below the origin.
    auto below = std::find_if(vertical.begin(), vertical.end(), [&](const RulerTick& t) {
      return t.label == "10" && t.pixel > v0->pixel;
    });
    // The board's y grows upward, so -700000 is 10 mm below the origin at -600000 and has the
    // larger pixel.
    ASSERT_NE(below, vertical.end()) << offset;
    EXPECT_EQ(below->pixel, offset + int(v.boardToScreen(300000, -700000).y())) << offset;
  }
}

TEST(Ruler, VerticalShowsDistanceWithoutSign) {
  Viewport v = view(0.002, 0, -500000);
  // Origin y 500000 units down gives 500000 * 0.002 - 700 = 300, the middle of the 600-pixel
  // height.
  v.setScroll(0, 700);  // origin in the middle of the view
  const auto ticks = verticalRulerTicks(v, LengthUnit::Mm, 0);
  int tens = 0;
  for (const RulerTick& t : ticks)
    if (t.label == "10") ++tens;
  EXPECT_EQ(tens, 2);  // 10 mm above and 10 mm below the origin
}

TEST(Ruler, MilLabels) {
  const Viewport v = view(0.001, 0, 0);
  const auto ticks = horizontalRulerTicks(v, LengthUnit::Mil, 25);
  // k = round(25.4) = 25 -> labels every 500 mil.
  EXPECT_TRUE(labelled(ticks, "500"));
  // Only every 500 mil is labelled at this zoom, so the halfway value gets no label.
  EXPECT_FALSE(labelled(ticks, "250"));
}

TEST(GridLines, DrawnOnlyAboveSixPixels) {
  // The grid's pixel spacing is zoom times grid: 12.7 px is drawn. 5 px and exactly 6 px are not,
  // so the spacing must be strictly above six.
  EXPECT_TRUE(gridIsDrawn(0.001, 12700));
  EXPECT_FALSE(gridIsDrawn(0.001, 5000));
  EXPECT_FALSE(gridIsDrawn(0.001, 6000));
}

TEST(GridLines, EmphasisFollowsOrigin) {
  // The origin lies 3 grid steps right and 7 grid steps down, at 127 pixels per step. Every fourth
  // line counted from there is emphasised.
  const Viewport v = view(0.01, 12700 * 3, -12700 * 7);
  v.grid();
  Viewport w = v;
  w.setGrid(12700);
  const GridLayout layout = gridLayout(w, 4);
  ASSERT_FALSE(layout.columns.empty());
  for (const GridLine& c : layout.columns) {
    const long long index = std::llround(c.position / 12700);
    // The + 4 and second % 4 keep the remainder non-negative, because C++ % of a negative index is
    // negative.
    EXPECT_EQ(c.emphasised, ((index - 3) % 4 + 4) % 4 == 0) << c.position;
  }
  for (const GridLine& r : layout.rows) {
    const long long index = std::llround(r.position / 12700);
    EXPECT_EQ(r.emphasised, ((index + 7) % 4 + 4) % 4 == 0) << r.position;
  }
}

TEST(GridLines, CoversVisibleArea) {
  Viewport v = view(0.001, 0, -1000000);
  v.setGrid(12700);
  // Emphasis 0 marks no line. At 12.7 pixels per step, the first column lies within one step plus
  // 2 pixels of board x 0.
  const GridLayout layout = gridLayout(v, 0);
  // 800 pixels / 12.7 pixels per column, plus the partial ones at the ends.
  EXPECT_GE(layout.columns.size(), 63u);
  EXPECT_LE(layout.columns.size(), 66u);
  EXPECT_NEAR(layout.columns.front().position * 0.001, 0, 12.7 + 2);
  for (const GridLine& c : layout.columns) EXPECT_FALSE(c.emphasised);
}
