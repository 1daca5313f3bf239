// SPDX-License-Identifier: GPL-3.0-or-later
// The generators of the special-shape dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "editor/ShapeGenerators.h"
#include "model/TextStrokes.h"

namespace tracora {
namespace {

TEST(ShapeGenerators, HexagonOutlineZoneAndRays) {
  PolygonShape s;  // 6 corners, 12 mm, offset 0, 0.4 mm
  // The third argument lands in the clearance of each generated element, and 0.4 mm gives width
  // 4000, so one millimetre is 10000 units.
  auto open = polygonShape(s, Layer::S1, 3000);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].type, Kind::Track);
  ASSERT_EQ(open[0].points.size(), 7u);
  EXPECT_EQ(open[0].points[0], (PointF{120000, 0}));
  // The second corner lies 60 degrees further on: 120000 × cos 60° = 60000 and 120000 × sin 60° ≈
  // 103923.
  EXPECT_EQ(open[0].points[1], (PointF{60000, 103923}));
  // The outline is closed by repeating the first corner, hence 7 points for 6 corners.
  EXPECT_EQ(open[0].points[6], open[0].points[0]);
  EXPECT_EQ(open[0].width, 4000);
  EXPECT_EQ(open[0].clearance, 3000);
  EXPECT_EQ(open[0].layer, Layer::S1);
  s.filled = true;
  s.rays = true;
  auto filled = polygonShape(s, Layer::C1, 3000);
  // Filled with rays gives one zone plus one track from the centre to each corner, 1 + 6 elements.
  ASSERT_EQ(filled.size(), 7u);
  EXPECT_EQ(filled[0].type, Kind::Zone);
  // The zone lists its 6 corners without the closing repeat.
  EXPECT_EQ(filled[0].points.size(), 6u);
  for (size_t i = 1; i < 7; ++i) {
    EXPECT_EQ(filled[i].type, Kind::Track);
    EXPECT_EQ(filled[i].points, (std::vector<PointF>{{0, 0}, filled[0].points[i - 1]}));
  }
  s.angleOffset = 90;
  s.corners = 3;
  s.filled = s.rays = false;
  // An offset of 90 degrees moves the first corner from the +x axis to +y at the same radius.
  EXPECT_EQ(polygonShape(s, 1, 0)[0].points[0], (PointF{0, 120000}));
}

TEST(ShapeGenerators, RoundSpiralOfQuarterArcsThatJoin) {
  SpiralShape s;
  s.turns = 1;  // start radius 2, distance 2, width 0.4
  auto arcs = spiralShape(s, Layer::C1, 4000);
  ASSERT_EQ(arcs.size(), 4u);
  // The middle radius grows by 6000 with each quarter arc.
  const double mid[] = {17000, 23000, 29000, 35000};
  for (size_t i = 0; i < 4; ++i) {
    const LayoutObject& a = arcs[i];
    EXPECT_EQ(a.type, Kind::Circle);
    EXPECT_DOUBLE_EQ((a.size1 + a.size2) / 2.0, mid[i]) << i;
    EXPECT_DOUBLE_EQ(a.size1 - a.size2, 4000) << i;
    // Angles are in thousandths of a degree, so 90000 is a quarter turn; arc i runs from i·90° to
    // (i+1)·90°.
    EXPECT_EQ(a.startAngle(), int(i % 4) * 90000);
    EXPECT_EQ(a.stopAngle(), int((i + 1) % 4) * 90000);
    if (i == 0) continue;
    // each starts where the previous ended
    const LayoutObject& p = arcs[i - 1];
    // The end of arc i-1 and the start of arc i are each computed from their own centre and
    // radius, so the centres may differ as long as the points meet within 0.01.
    const double r0 = (p.size1 + p.size2) / 2, r1 = (a.size1 + a.size2) / 2;
    const double e = p.stopAngle() / 1000.0 * M_PI / 180, b = a.startAngle() / 1000.0 * M_PI / 180;
    EXPECT_NEAR(p.x + r0 * std::cos(e), a.x + r1 * std::cos(b), 0.01) << i;
    EXPECT_NEAR(p.y + r0 * std::sin(e), a.y + r1 * std::sin(b), 0.01) << i;
  }
  EXPECT_EQ(roundedTurns(1.1), 1.0);
  // Turns round to quarter turns: 1.1 goes down to 1.0, and 1.2 goes up to 1.25.
  EXPECT_EQ(roundedTurns(1.2), 1.25);
}

TEST(ShapeGenerators, SquareSpiralShortensItsLastSegment) {
  SpiralShape s;
  s.turns = 1;
  s.square = true;
  auto t = spiralShape(s, Layer::C1, 4000);
  ASSERT_EQ(t.size(), 1u);
  // q = 12000, L starts at 40000: -x 40000, +y 52000, +x 64000, -y 76000 - 24000
  EXPECT_EQ(t[0].points, (std::vector<PointF>{{0, 0}, {-40000, 0}, {-40000, 52000}, {24000, 52000}, {24000, 0}}));
  EXPECT_EQ(t[0].width, 4000);
}

// Collects the texts among the generated elements in their order and skips the other kinds.
std::vector<std::string> labels(const std::vector<LayoutObject>& list) {
  std::vector<std::string> out;
  for (const LayoutObject& o : list)
    if (o.type == Kind::Text) out.push_back(o.text);
  return out;
}

TEST(ShapeGenerators, FrameWithLetteredColumns) {
  FrameShape f;
  f.columns = 3;
  f.columnBands = FrameBands::Both;
  f.rows = 0;
  f.rowBands = FrameBands::None;
  auto list = frameShape(f, Layer::S1, 4000);
  // With bands on both sides, each column letter appears twice, once in the top band and once in
  // the bottom band.
  EXPECT_EQ(labels(list), (std::vector<std::string>{"A", "A", "B", "B", "C", "C"}));
  // outline, two band lines, two separators in each band, six labels
  EXPECT_EQ(list.size(), 1u + 2u + 4u + 6u);
  // The outline starts at the origin and runs 900000 across and 500000 down, giving three columns
  // of 300000.
  EXPECT_EQ(list[0].points, (std::vector<PointF>{{0, 0}, {900000, 0}, {900000, -500000}, {0, -500000}, {0, 0}}));
  EXPECT_EQ(list[0].width, 4000);
  // every label centred in its cell: column 1 top band x 0..300000, y -37100..-2000
  const LayoutObject& a = *std::find_if(list.begin(), list.end(), [](const LayoutObject& o) { return o.type == Kind::Text; });
  ASSERT_EQ(a.text, "A");
  EXPECT_EQ(a.size1, 22860.0f);
  const StrokeBox b = strokeBox(a);
  EXPECT_NEAR((b.minX + b.maxX) / 2, 150000, 1);
  EXPECT_NEAR((b.minY + b.maxY) / 2, -19550, 1);
  f.columns = -3;
  // A negative column count letters the columns from right to left.
  EXPECT_EQ(labels(frameShape(f, 1, 0)), (std::vector<std::string>{"C", "C", "B", "B", "A", "A"}));
  EXPECT_EQ(frameLabel(27, true), "A");
  // Column 26 is Z and 27 wraps back to A; without lettering, the number itself is printed.
  EXPECT_EQ(frameLabel(26, true), "Z");
  EXPECT_EQ(frameLabel(27, false), "27");
}

TEST(ShapeGenerators, FrameRowsCountFromTheTop) {
  FrameShape f;
  f.columns = 0;
  f.rows = 2;
  f.rowBands = FrameBands::First;
  auto list = frameShape(f, Layer::S1, 4000);
  EXPECT_EQ(labels(list), (std::vector<std::string>{"1", "2"}));
  const LayoutObject* first = nullptr;
  for (const LayoutObject& o : list)
    if (o.type == Kind::Text && o.text == "1") first = &o;
  ASSERT_NE(first, nullptr);
  const StrokeBox b = strokeBox(*first);
  // -250000 is the middle of the 500000-high frame, so row 1 sits in the upper half.
  EXPECT_GT((b.minY + b.maxY) / 2, -250000);  // the upper half
}

}  // namespace
}  // namespace tracora
