// SPDX-License-Identifier: GPL-3.0-or-later
// Laying out the strokes of a text.

#include <gtest/gtest.h>

#include <cmath>

#include "model/StrokeFont.h"
#include "model/TextStrokes.h"

namespace tracora {
namespace {

// height in units; style 0 narrow 1 normal 2 wide; weight 0 thin 1 normal 2 bold
LayoutObject textAt(PointF at, const std::string& s, float height = 90000, int style = 1, float weight = 1,
                    int rotation = 0, std::uint8_t layer = Layer::S1) {
  return LayoutObject::makeText(at, s, false, false, layer, style, weight, height, rotation);
}

double minX(const LayoutObject& t) {
  double m = 1e300;
  for (const auto& s : t.strokes)
    for (PointF p : s.points) m = std::min(m, double(p.x));
  return m;
}

// The points of the strokes drawn for the character at index i of the string.
std::vector<PointF> firstPointsOfGlyph(const LayoutObject& t, size_t charIndex) {
  size_t stroke = 0;
  for (size_t i = 0; i < charIndex; ++i) stroke += glyphFor(static_cast<unsigned char>(t.text[i])).strokes.size();
  return t.strokes.at(stroke).points;
}

TEST(TextStrokes, PositionAndSpacingFollowTheWeight) {
  struct Case {
    float weight;
    std::int32_t strokeWidth;
    double secondStart;  // x of the first point of "B" in "AB"
  };
  // k = 1000: advance of A = round(1.2 * 1000 * 50) plus the gap of the weight
  const Case cases[] = {{0, 5556, 60000 + 16000}, {1, 10000, 60000 + 22000}, {2, 14286, 60000 + 28000}};
  for (const Case& c : cases) {
    LayoutObject t = textAt({1000, 2000}, "AB", 90000, 1, c.weight);
    ASSERT_EQ(generateStrokes(t), StrokeResult::Done);
    ASSERT_EQ(t.strokes.size(), 2u + glyphFor('B').strokes.size());
    for (const TextStroke& s : t.strokes) {
      EXPECT_EQ(s.type, Kind::Track);
      EXPECT_EQ(s.width, c.strokeWidth) << c.weight;
      EXPECT_EQ(s.layer, Layer::S1);
    }
    // A starts at the position: (0,0) (25,80) (50,0) scaled by k f and k
    EXPECT_EQ(t.strokes[0].points, (std::vector<PointF>{{1000, 2000}, {31000, 82000}, {61000, 2000}}));
    const GlyphPoint b0 = glyphFor('B').strokes[0][0];
    const PointF got = firstPointsOfGlyph(t, 1)[0];
    EXPECT_FLOAT_EQ(got.x, float(1000 + c.secondStart + b0.x * 1200.0)) << c.weight;
    EXPECT_FLOAT_EQ(got.y, float(2000 + b0.y * 1000.0));
  }
}

TEST(TextStrokes, StyleStretchesTheCharacters) {
  const double factor[] = {0.8, 1.2, 1.6};
  for (int style = 0; style < 3; ++style) {
    LayoutObject t = textAt({0, 0}, "A A", 90000, style);
    generateStrokes(t);
    EXPECT_FLOAT_EQ(t.strokes[0].points[2].x, float(50 * 1000 * factor[style]));
    // the blank advances by round(f * k * 1) plus the gap
    const double second = std::round(factor[style] * 50000) + 22000 + std::round(factor[style] * 1000) + 22000;
    EXPECT_FLOAT_EQ(t.strokes[2].points[0].x, float(second)) << style;
  }
}

TEST(TextStrokes, RotationTurnsClockwiseAboutThePosition) {
  struct Case {
    int rotation;
    double x, y;  // where the right foot of "A" (60000, 0 unturned) ends up
  };
  const double d = 60000 / std::sqrt(2.0);
  const Case cases[] = {{0, 60000, 0}, {90, 0, -60000}, {180, -60000, 0}, {270, 0, 60000}, {45, d, -d}, {315, d, d}};
  for (const Case& c : cases) {
    LayoutObject t = textAt({500, -700}, "A", 90000, 1, 1, c.rotation);
    generateStrokes(t);
    const PointF foot = t.strokes[0].points[2];
    EXPECT_NEAR(foot.x, 500 + c.x, 0.05) << c.rotation;
    EXPECT_NEAR(foot.y, -700 + c.y, 0.05) << c.rotation;
    EXPECT_EQ(t.textRotation(), c.rotation);
    EXPECT_EQ(t.x, 500);  // the position stays
  }
}

TEST(TextStrokes, MirroringOnTheBottomSide) {
  LayoutObject t = LayoutObject::makeText({100000, 50000}, "A", false, true, Layer::S2, 1, 1, 90000, 0);
  generateStrokes(t);
  // horizontal mirror: about the vertical line through the position
  EXPECT_EQ(t.strokes[0].points, (std::vector<PointF>{{100000, 50000}, {70000, 130000}, {40000, 50000}}));
  EXPECT_EQ(t.strokes[0].layer, Layer::S2);
  LayoutObject v = LayoutObject::makeText({0, 0}, "A", true, false, Layer::C2, 1, 1, 90000, 0);
  generateStrokes(v);
  EXPECT_EQ(v.strokes[0].points, (std::vector<PointF>{{0, 0}, {30000, -80000}, {60000, 0}}));
  LayoutObject both = LayoutObject::makeText({0, 0}, "A", true, true, Layer::C2, 1, 1, 90000, 90);
  generateStrokes(both);
  // mirrored both ways, then turned clockwise by 90: (-30000, -80000) -> (-80000, 30000)
  EXPECT_NEAR(both.strokes[0].points[1].x, -80000, 0.05);
  EXPECT_NEAR(both.strokes[0].points[1].y, 30000, 0.05);
  EXPECT_TRUE(both.mirrorHorizontal() && both.mirrorVertical());
}

TEST(TextStrokes, BlankTextsAndCharactersWithoutGlyph) {
  for (const std::string s : {"", "   ", "["}) {
    LayoutObject t = textAt({7, 9}, s);
    generateStrokes(t);
    ASSERT_EQ(t.strokes.size(), 1u) << "'" << s << "'";
    EXPECT_EQ(t.strokes[0].points, (std::vector<PointF>{{7, 9}, {7, 9}}));
    EXPECT_EQ(t.text, s);  // the string itself stays
  }
  // outer blanks of a real string stay and take their room
  LayoutObject t = textAt({0, 0}, " i");
  generateStrokes(t);
  EXPECT_FLOAT_EQ(minX(t), float(1200 + 22000));
}

TEST(TextStrokes, KeepCentreMovesTheNewStrokesOntoTheOldCentre) {
  LayoutObject t = textAt({10000, 10000}, "WIDE TEXT");
  generateStrokes(t);
  const StrokeBox before = strokeBox(t);
  t.text = "ab";
  t.spokePercent = 90;
  ASSERT_EQ(generateStrokes(t, true), StrokeResult::Done);
  const StrokeBox after = strokeBox(t);
  EXPECT_NEAR((before.minX + before.maxX) / 2, (after.minX + after.maxX) / 2, 0.5);
  EXPECT_NEAR((before.minY + before.maxY) / 2, (after.minY + after.maxY) / 2, 0.5);
  EXPECT_NE(t.x, 10000.0f);  // the position moved with the strokes
  // without keeping the centre the position stays
  LayoutObject u = textAt({10000, 10000}, "WIDE");
  generateStrokes(u);
  u.text = "W";
  generateStrokes(u, false);
  EXPECT_EQ(u.x, 10000.0f);
  EXPECT_FLOAT_EQ(minX(u), 10000);
}

TEST(TextStrokes, StrokesBeyondTheCoordinateRangeAreRefused) {
  LayoutObject huge = textAt({0, 0}, "TOO BIG", 2e9f);
  EXPECT_EQ(generateStrokes(huge), StrokeResult::TooLarge);
  EXPECT_TRUE(huge.strokes.empty());
  LayoutObject longText = textAt({0, 0}, std::string(255, 'W'), 1000000);  // 10 cm letters
  generateStrokes(longText);
  const auto before = longText.strokes;
  longText.size1 = 2e6f;
  EXPECT_EQ(generateStrokes(longText), StrokeResult::TooLarge);
  EXPECT_EQ(longText.strokes.size(), before.size());  // left as it was
  LayoutObject far = textAt({3.249e8f, 0}, "AB");
  EXPECT_EQ(generateStrokes(far), StrokeResult::TooLarge);
}

}  // namespace
}  // namespace tracora
