// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "GeometryTestHelpers.h"
#include "checks/ObjectBounds.h"
#include "model/GeometryBounds.h"

using namespace tracora;
using namespace tracora::test;

// Outer radius R 10000 with ring width w 2000 and clearance c 500 gives {-2500, -2500, 12500,
// 10500} for the quarter, while a full turn reaches R + c = 10500 on every side.
TEST(ClearanceBounds, QuarterArcReachesOnlyItsQuadrant) {
  const float R = 10000, w = 2000;
  const std::int32_t c = 500;
  LayoutObject quarter = arc(0, 90, R, R - w);
  quarter.clearance = c;
  // Rect fields are min x, min y, max x, max y.
  EXPECT_EQ(clearanceBounds(quarter, {}), (Rect{std::int32_t(-w - c), std::int32_t(-w - c), std::int32_t(R + w + c),
                                                std::int32_t(R + c)}));
  LayoutObject full = arc(0, 0, R, R - w);
  full.clearance = c;
  EXPECT_EQ(clearanceBounds(full, {}), (Rect{-10500, -10500, 10500, 10500}));
}

// Each case gives a width, a track form and the expected growth on every side with clearance 300.
TEST(ClearanceBounds, LinesGrowByHalfWidthPlusClearance) {
  struct Case { std::int32_t width; std::uint8_t form; std::int32_t amount; };
  // Width 0 or 1: h = width div 2 = 0 is taken as 200.
  for (Case k : {Case{0, 0, 200 + 300}, {1, 0, 200 + 300}, {1000, 0, 500 + 300}, {1000, 1, 1120}, {1000, 2, 1120}}) {
    // The endpoint's y of 5000.4 appears as 5000 in the expected box.
    LayoutObject t = track({{0, 0}, {10000, 5000.4f}}, k.width);
    t.form = k.form;
    t.clearance = 300;
    EXPECT_EQ(clearanceBounds(t, {}), (Rect{-k.amount, -k.amount, 10000 + k.amount, 5000 + k.amount}))
        << k.width << " form " << int(k.form);
  }
  LayoutObject z = zone({{0, 0}, {10000, 0}, {10000, 10000}}, 1000);
  z.clearance = 300;
  // Width 1000 and clearance 300 grow the zone by 500 + 300 = 800 on each side.
  EXPECT_EQ(clearanceBounds(z, {}), (Rect{-800, -800, 10800, 10800}));
}

TEST(ClearanceBounds, PadsAndSmdPads) {
  LayoutObject round = LayoutObject::makePad({1000, 1000}, Layer::C1, 1, 300, 800);
  round.clearance = 100;
  // Size 800 plus clearance 100 around (1000, 1000) gives 1000 ± 900.
  EXPECT_EQ(clearanceBounds(round, {}), (Rect{100, 100, 1900, 1900}));
  // Enlarged for the copper check: half the grow is added as well.
  EXPECT_EQ(clearanceBounds(round, {}, 400), (Rect{-100, -100, 2100, 2100}));
  LayoutObject oblong = LayoutObject::makePad({0, 0}, Layer::C1, 4, 300, 800);
  oblong.clearance = 100;
  // The oblong grows by 1.5 × clearance: 800 + 150 = 950 across, and 800 + 950 = 1750 along its
  // length.
  EXPECT_EQ(clearanceBounds(oblong, {}), (Rect{-800 - 950, -950, 800 + 950, 950}));
  LayoutObject square = LayoutObject::makePad({0, 0}, Layer::C1, 3, 300, 800);
  square.clearance = 0;
  // With clearance 0, the margin is 20, so 800 + 20 = 820.
  EXPECT_EQ(clearanceBounds(square, {}), (Rect{-820, -820, 820, 820}));  // 20 when 1.5 c is 0
  LayoutObject smd = LayoutObject::makeSmd({0, 0}, 2000, Layer::C1, 1000);
  smd.clearance = 1000;
  // The 2000 × 1000 SMD with clearance 1000 gets 1.5 × 1000 = 1500 added to its half sizes: 1000 +
  // 1500 = 2500 and 500 + 1500 = 2000.
  EXPECT_EQ(clearanceBounds(smd, {}), (Rect{-2500, -2000, 2500, 2000}));
  // A grow of 1000 adds half of it, 500, on each side.
  EXPECT_EQ(clearanceBounds(smd, {}, 1000), (Rect{-3000, -2500, 3000, 2500}));
}

TEST(ClearanceBounds, SpokesWidenThermalPadsOnTheirPlane) {
  LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 1, 300, 1500);
  pad.clearance = 0;
  pad.thermal = 1;
  EXPECT_EQ(clearanceBounds(pad, {}), (Rect{-1500, -1500, 1500, 1500}));
  // Only with the ground plane on the pad's layer do the spokes count, widening the box from ±1500
  // to ±2500.
  EXPECT_EQ(clearanceBounds(pad, planeOn(Layer::C1)), (Rect{-2500, -2500, 2500, 2500}));
  LayoutObject smd = LayoutObject::makeSmd({0, 0}, 3000, Layer::C1, 1500);
  smd.clearance = 0;
  smd.thermal = 1;
  // Half sizes 1500 and 750, plus the 20 used for clearance 0, plus 500 for the spokes.
  EXPECT_EQ(clearanceBounds(smd, planeOn(Layer::C1)), (Rect{-1500 - 20 - 500, -750 - 20 - 500, 2020, 1270}));
}

TEST(ClearanceBounds, TextUnitesItsStrokes) {
  LayoutObject text = LayoutObject::makeText({0, 0}, "T", false, false, Layer::S1, 1, 1, 10000, 0);
  // A text with no strokes has an empty box.
  EXPECT_EQ(clearanceBounds(text, {}), Rect{});
  text.strokes.push_back(track({{0, 0}, {1000, 0}}, 200, Layer::S1));
  text.strokes.push_back(track({{5000, 5000}, {6000, 5000}}, 200, Layer::S1));
  // The box unites the strokes, each widened by half its width of 200.
  EXPECT_EQ(clearanceBounds(text, {}), (Rect{-100, -100, 6100, 5100}));
}

TEST(Bounds, ExactExtentFromTheOutline) {
  // A round pad's bounds come from its position; others from the outline.
  const LayoutObject round = LayoutObject::makePad({0.4f, 0}, Layer::C1, 1, 300, 800);
  // The x of 0.4 drops out, so the box is centred on 0.
  EXPECT_EQ(bounds(round, {}), (Rect{-800, -800, 800, 800}));
  const LayoutObject square = LayoutObject::makePad({0, 0}, Layer::C1, 3, 300, 800);
  EXPECT_EQ(bounds(square, {}), (Rect{-800, -800, 800, 800}));
  const LayoutObject t = track({{0, 0}, {10000, 0}}, 1000);
  // Caps of three arc points: the tips are edges at 500 * cos 30° = 433.
  EXPECT_EQ(bounds(t, {}), (Rect{-433, -500, 10433, 500}));
  LayoutObject thermal = LayoutObject::makeSmd({0, 0}, 2000, Layer::C1, 2000);
  thermal.thermal = 1;
  thermal.clearance = 1000;
  // Spoke 1 reaches 1000 + 1000 + 500 = 2500.
  EXPECT_EQ(bounds(thermal, planeOn(Layer::C1)).maxY, 1000 + 1000 + 500);  // spoke 1 reaches c + ry + 500
}

TEST(Bounds, ListsSelectionAndCentres) {
  ObjectList list;
  GeometryContext ctx;
  // An empty list has empty total and selection boxes.
  EXPECT_EQ(allBounds(list, ctx), Rect{});
  EXPECT_EQ(selectionBounds(list, ctx), Rect{});
  list.append(track({{0, 0}, {10000, 0}}, 1000));
  list.append(LayoutObject::makePad({20000, 20000}, Layer::C1, 1, 300, 1000));
  EXPECT_EQ(selectionBounds(list, ctx), Rect{});  // nothing selected
  // The box unites the track, -433..10433, with the pad, 19000..21000.
  EXPECT_EQ(allBounds(list, ctx), (Rect{-433, -500, 21000, 21000}));
  list[1].selected = 1;
  EXPECT_EQ(selectionBounds(list, ctx), (Rect{19000, 19000, 21000, 21000}));
  EXPECT_EQ(selectionCentre(list, ctx), (PointD{20000, 20000}));
  // A zone's centre is that of its extent, not the mean of its vertices.
  const LayoutObject z = zone({{0, 0}, {10000, 0}, {10000, 10000}, {9000, 10000}}, 100);
  // The extent here runs from 0 to 10000 in both axes, giving (5000, 5000).
  const PointD c = *centre(z, ctx);  // the vertices' mean would be (7250, 2500)
  EXPECT_NEAR(c.x, 5000, 10);
  EXPECT_NEAR(c.y, 5000, 10);
  // A track has no centre, so the optional is empty.
  EXPECT_FALSE(centre(track({{0, 0}, {1, 1}}, 10), ctx).has_value());
}

TEST(RepaintRect, MapsNormalisesAndGrowsByFivePixels) {
  // Scales by 0.01, flips y and shifts, so (0, -1000) maps to (-3, 3) and (1000, 0) maps to (7,
  // -7).
  const auto toScreen = [](PointD p) { return PointD{p.x * 0.01 - 3, -p.y * 0.01 - 7}; };
  // The mapped corners are reordered into x -3..7 and y -7..3, then grown by 5 pixels on every
  // side.
  EXPECT_EQ(repaintRect(Rect{0, -1000, 1000, 0}, toScreen), (Rect{-3 - 5, -7 - 5, 7 + 5, 3 + 5}));
}

// Arcs that cross the 0° axis, one running 180..90 that covers nearly a full turn, equal start and
// stop meaning a full turn, and a short 10..20 arc whose box includes the centre cross.
TEST(ClearanceBounds, ArcsAcrossTheRightAxisAndFullTurns) {
  struct Case { double start, stop; Rect expected; };
  // R = 10000, ring width 2000, inner 8000: the centre cross reaches 1600.
  for (Case k : {Case{270, 45, {-2000, -10000, 10000, 9071}}, {90, 180, {-10000, -2000, 2000, 10000}},
                 {180, 90, {-10000, -10000, 10000, 10000}}, {30, 30, {-10000, -10000, 10000, 10000}},
                 {10, 20, {-1600, -1600, 11848, 5420}}}) {
    const LayoutObject a = arc(k.start, k.stop, 10000, 8000);
    EXPECT_EQ(clearanceBounds(a, {}), k.expected) << k.start << ".." << k.stop;
  }
}
