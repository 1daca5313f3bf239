// SPDX-License-Identifier: GPL-3.0-or-later
// Tiles and the circular arrangement of the selection.
#include "BoardSketch.h"
#include "editor/TileArrange.h"
#include "editor/Selection.h"

namespace tracora {
namespace {

using namespace sketch;

// Adds nothing to Sketch; it gives the tile tests below the shared editor and board.
struct TileTest : Sketch {};

TEST(TileLimits, KeepTheNumberOfNewElementsNear3000) {
  EXPECT_EQ(tileLimit(1), 3000);
  // For 1600 and for 5000 the limit is 2 alike.
  EXPECT_EQ(tileLimit(1600), 2);
  EXPECT_EQ(tileLimit(5000), 2);
  TileSettings s;
  s.countX = 40;
  s.countY = 3;
  // With true the count on X is cut, from 40 to 33; with false below, it is Y that is cut, from 10
  // to 3.
  limitTileCounts(s, 100, true);
  EXPECT_EQ(s.countX, 33);
  s.countY = 10;
  limitTileCounts(s, 100, false);
  EXPECT_EQ(s.countY, 3);
}

TEST_F(TileTest, ThreeByTwoTilesGoDownwardsInOneStep) {
  build({chosen(pad(100000, -100000)), pad(500000, -500000)});
  TileSettings s;
  s.countX = 3;
  s.countY = 2;
  // 5 mm and 4 mm become steps of 50000 and 40000, and the rows go towards negative y.
  s.dxMm = 5;
  s.dyMm = 4;
  const std::vector<LayoutObject> clipboardBefore = editor.clipboard;
  ASSERT_TRUE(tileSelection(editor, s));
  std::vector<std::pair<float, float>> at;
  for (const LayoutObject& o : objects()) at.push_back({o.x, o.y});
  // The copies are appended after both originals, row by row: the first row's two further tiles,
  // then the whole second row 40000 lower.
  EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{100000, -100000}, {500000, -500000}, {150000, -100000},
                                                      {200000, -100000}, {100000, -140000}, {150000, -140000},
                                                      {200000, -140000}}));
  // originals and copies selected and grouped as one
  for (size_t i : {0u, 2u, 3u, 4u, 5u, 6u}) {
    EXPECT_TRUE(objects()[i].selected) << i;
    ASSERT_EQ(objects()[i].groups.size(), 1u) << i;
    // All six share the group of the original at index 0.
    EXPECT_EQ(objects()[i].groups[0], objects()[0].groups[0]);
  }
  EXPECT_FALSE(objects()[1].selected);
  // Five copies were made, and the test expects the clipboard to hold five elements afterwards.
  EXPECT_EQ(editor.clipboard.size(), 5u);
  // One undo removes all five copies and the group together.
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(objects().size(), 2u);
  EXPECT_TRUE(objects()[0].groups.empty());
}

TEST_F(TileTest, CircularArrangementTurnsTheCopies) {
  // a track from the centre to the right: turned copies point elsewhere
  LayoutObject t = track(0, 0);
  t.points = {{300000, -300000}, {320000, -300000}};
  build({chosen(t)});
  TileSettings s;
  s.circular = true;
  s.number = 4;
  s.angle = 90;
  s.radiusMm = 10;
  s.rotate = true;
  ASSERT_TRUE(tileSelection(editor, s));
  ASSERT_EQ(objects().size(), 4u);
  // centre c = (310000, -300000); copies at (10, -10), (0, -20), (-10, -10) mm from it
  const PointF expectedCentre[] = {{410000, -400000}, {310000, -500000}, {210000, -400000}};
  // Index 0 is the original; indices 1 to 3 are the copies, each checked by the middle of its two
  // points within 0.5.
  for (size_t i = 1; i < 4; ++i) {
    const auto& p = objects()[i].points;
    EXPECT_NEAR((p[0].x + p[1].x) / 2, expectedCentre[i - 1].x, 0.5) << i;
    EXPECT_NEAR((p[0].y + p[1].y) / 2, expectedCentre[i - 1].y, 0.5) << i;
  }
  // turned clockwise by 90: the track now runs downwards from its first point
  EXPECT_NEAR(objects()[1].points[1].y - objects()[1].points[0].y, -20000, 0.5);
  EXPECT_NEAR(objects()[2].points[1].x - objects()[2].points[0].x, -20000, 0.5);
}

TEST_F(TileTest, PreviewLeavesTheClipboardAlone) {
  build({chosen(pad(100000, -100000)), pad(500000, -500000)});
  editor.clipboard = {pad(1, 1)};
  const ObjectId kept = editor.clipboard[0].id();
  TileSettings s;
  s.circular = true;
  s.number = 3;
  // The preview only builds display elements: the clipboard keeps the same element id, and the
  // board keeps its two elements.
  const auto preview = tilePreview(editor, s);
  EXPECT_GE(preview.size(), 3u);  // the three positions and construction lines
  ASSERT_EQ(editor.clipboard.size(), 1u);
  EXPECT_EQ(editor.clipboard[0].id(), kept);
  EXPECT_EQ(objects().size(), 2u);
}

TEST_F(TileTest, PlacementRotationOfIdTextsFollowsTheSide) {
  // a top-side component (silkscreen on S1) turned by the arrangement
  LayoutObject id = label(1, "R1", 1);
  id.componentData().pnpRotation = 10;
  build({chosen(in(pad(100000, -100000), 1)), chosen(id)});
  TileSettings s;
  s.circular = true;
  s.number = 2;
  s.angle = 30;
  ASSERT_TRUE(tileSelection(editor, s));
  double rotation = -1;
  for (size_t i = 2; i < objects().size(); ++i)
    if (objects()[i].isIdText()) rotation = objects()[i].componentData().pnpRotation;
  // 340 is the original 10 with the 30-degree step taken off, modulo 360.
  EXPECT_DOUBLE_EQ(rotation, 340);
}

}  // namespace
}  // namespace tracora
