// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "model/GeometryPoints.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"

using namespace tracora;

// Angles are in thousandths of a degree; a positive turn subtracts from them and the result wraps
// into 0..359999.
TEST(Rotate, CircleAnglesWrapIntoOneTurn) {
  struct Case { std::int32_t start; double by; std::int32_t expected; };
  // For example, 1000 turned by 5 gives -4000, which wraps to 356000; 0 turned by -725 gives
  // 725000, which wraps to 5000; 359999 turned by -0.001 reaches 360000, which wraps to 0.
  for (Case k : {Case{1000, -5, 6000}, {1000, 5, 356000}, {358000, -5, 3000}, {0, 720, 0}, {0, -725, 5000},
                 {359999, -0.001, 0}}) {
    LayoutObject c = LayoutObject::makeCircle({0, 0}, 100, Layer::C1, 0);
    c.spokes = k.start;
    c.width = k.start;
    rotate(c, {0, 0}, k.by);
    EXPECT_EQ(c.spokes, k.expected) << k.start << " by " << k.by;
    EXPECT_EQ(c.width, k.expected);
  }
}

TEST(Rotate, TextRotationWrapsAndStrokesTurnAlong) {
  LayoutObject text = LayoutObject::makeText({1000, 0}, "A", false, false, Layer::S1, 1, 1, 10000, 350);
  LayoutObject stroke = LayoutObject::makeTrack(100, Layer::S1);
  stroke.points = {{1000, 0}, {2000, 0}};
  text.strokes.push_back(stroke);
  rotate(text, {0, 0}, 15);
  // The text's rotation of 350 turned by 15 gives 365, which wraps to 5.
  EXPECT_EQ(text.textRotation(), 5);
  rotate(text, {0, 0}, 75);  // clockwise: (1000, 0) goes to (0, -1000)
  EXPECT_NEAR(text.x, 0, 1e-3);
  EXPECT_NEAR(text.y, -1000, 1e-3);
  // The stroke's point (2000, 0) turns along with the text to (0, -2000).
  EXPECT_NEAR(text.strokes[0].points[1].y, -2000, 1e-3);
  rotate(text, {0, 0}, -800);
  // 5 + 75 - 800 = -720 wraps to 0.
  EXPECT_EQ(text.textRotation(), 0);
}

TEST(Rotate, PadTurnsItsPointsClockwise) {
  LayoutObject pad = LayoutObject::makePad({1000, 0}, Layer::C1, 4, 300, 800);
  rotate(pad, {0, 0}, 90);
  EXPECT_NEAR(pad.x, 0, 1e-3);
  EXPECT_NEAR(pad.y, -1000, 1e-3);
  // The rotation is derived from the turned points.
  EXPECT_DOUBLE_EQ(padRotation(pad), 90);
  EXPECT_EQ(pad.form, 4);  // turning never exchanges the form
  rebuildPadPoints(pad, 4);
  // Rebuilding the points with form 4 stores form 7 for this turned pad and keeps its rotation of
  // 90.
  EXPECT_EQ(pad.form, 7);
  EXPECT_DOUBLE_EQ(padRotation(pad), 90);
}

// Translating an SMD moves its corners but leaves x and y as they were.
TEST(Translate, SmdPositionStaysAsStored) {
  LayoutObject smd = LayoutObject::makeSmd({0, 0}, 200, Layer::C1, 100);
  translate(smd, 10, 20);
  EXPECT_EQ(smd.x, 0);
  // The 200 × 100 pad's corner (-100, 50) moves to (-90, 70).
  EXPECT_EQ(smd.points[0], (PointF{-90, 70}));
  LayoutObject text = LayoutObject::makeText({0, 0}, "A", false, false, Layer::S1, 1, 1, 10000, 0);
  text.strokes.push_back(LayoutObject::makeTrack(100, Layer::S1));
  text.strokes[0].points = {{1, 1}};
  translate(text, 10, 20);
  // A text's strokes and its position both move.
  EXPECT_EQ(text.strokes[0].points[0], (PointF{11, 21}));
  EXPECT_EQ(text.x, 10);
}

TEST(SmdResize, KeepsCentreAndRotation) {
  LayoutObject smd = LayoutObject::makeSmd({500, -500}, 2000, Layer::C1, 1000);
  rotate(smd, {500, -500}, 30);
  const double theta = smdRotation(smd);
  const auto before = smd.points;
  // Passing -1 keeps a size as it is, so the corners stay put.
  smdResize(smd, -1, -1);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(smd.points[i].x, before[i].x, 1e-2);
    EXPECT_NEAR(smd.points[i].y, before[i].y, 1e-2);
  }
  // Only the length changes, to 4000; the height of 1000, the centre and the rotation stay the
  // same.
  smdResize(smd, 4000, -1);
  EXPECT_EQ(smd.size1, 4000);
  EXPECT_NEAR(smd.size2, 1000, 1e-2);
  EXPECT_NEAR(smdRotation(smd), theta, 1e-4);
  const PointD c = smdCentre(smd);
  EXPECT_NEAR(c.x, 500, 1e-2);
  EXPECT_NEAR(c.y, -500, 1e-2);
  EXPECT_NEAR(distance(toPointD(smd.points[0]), toPointD(smd.points[1])), 4000, 1e-2);
}

TEST(SpokeMasks, RotateMovesEachSpokeOneStepClockwise) {
  // Each bit moves up one place, and bit 7 wraps round to bit 0.
  EXPECT_EQ(rotateSpokeMask(0b00000001), 0b00000010);
  EXPECT_EQ(rotateSpokeMask(0b10000000), 0b00000001);
  // 85 is 0b01010101 and 170 is 0b10101010.
  EXPECT_EQ(rotateSpokeMask(85), 170);
}

// Spoke k of a pad points (k - 1) * 45 + rotation degrees clockwise from up.
// After mirroring the pad's points, the permuted mask must show the mirror
// images of the former spokes at the pad's new derived rotation.
TEST(SpokeMasks, MirroredMaskShowsTheMirrorImagesOfTheSpokes) {
  // Checks every single-spoke mask for all nine forms, four turns and both mirror axes.
  for (int form : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    for (double turn : {0.0, 30.0, 90.0, 135.0}) {
      for (bool aboutVertical : {true, false}) {
        LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, form, 300, 800);
        rotate(pad, {0, 0}, turn);
        const double before = padRotation(pad);
        LayoutObject mirrored = pad;
        // Negates x for a mirror about the vertical axis, or y for a mirror about the horizontal
        // axis.
        for (PointF& p : mirrored.points) (aboutVertical ? p.x : p.y) = -(aboutVertical ? p.x : p.y);
        const double after = padRotation(mirrored);
        for (int k = 1; k <= 8; ++k) {
          const std::uint8_t mask = mirrorSpokeMask(std::uint8_t(1 << (k - 1)), pad);
          // A single spoke must map to exactly one spoke.
          ASSERT_EQ(std::popcount(unsigned(mask)), 1);
          const int k2 = std::countr_zero(unsigned(mask)) + 1;
          const double dirBefore = (k - 1) * 45 + before;  // clockwise from up
          // Mirroring about the vertical axis sends a direction d to -d; mirroring about the
          // horizontal axis sends it to 180 - d.
          const double image = aboutVertical ? -dirBefore : 180 - dirBefore;
          const double dirAfter = (k2 - 1) * 45 + after;
          // std::remainder folds the difference into -180..180, so 359.99 and -0.01 both count as
          // near 0.
          const double diff = std::remainder(dirAfter - image, 360.0);
          EXPECT_NEAR(diff, 0, 0.02) << "form " << form << " turn " << turn << " spoke " << k << " vertical "
                                     << aboutVertical;
        }
      }
    }
  }
}

TEST(SpokeMasks, MirroredSpokesPermutesEveryLayerOfAPadButOnlyTheSmdMask) {
  LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 1, 300, 800);
  // Each of the four bytes is mirrored: 0x01 becomes 0x10, 0x04 stays 0x04, and 0x02 becomes 0x08.
  pad.spokes = 0x01020401;  // spoke 1 / 3 / 2 / 1 on the four layers
  EXPECT_EQ(mirroredSpokes(pad), 0x10080410);
  LayoutObject smd = LayoutObject::makeSmd({0, 0}, 100, Layer::C1, 100);
  // For an SMD only the low byte is permuted, from 0x02 to 0x08, and the upper three bytes stay as
  // they are.
  smd.spokes = 0x01010102;
  EXPECT_EQ(mirroredSpokes(smd), 0x01010108);
}

TEST(PadRotation, ZeroForEveryUnrotatedFormAndFollowsTurns) {
  for (int form = 1; form <= 9; ++form) {
    LayoutObject pad = LayoutObject::makePad({100, -100}, Layer::C1, form, 300, 800);
    EXPECT_DOUBLE_EQ(padRotation(pad), 0) << form;
    rotate(pad, {0, 0}, 30);
    EXPECT_DOUBLE_EQ(padRotation(pad), 30) << form;
    // 30 + 330 = 360, which must give exactly 0.
    rotate(pad, {0, 0}, 330);
    EXPECT_DOUBLE_EQ(padRotation(pad), 0) << form;
  }
}
