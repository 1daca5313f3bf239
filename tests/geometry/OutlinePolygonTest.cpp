// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GeometryTestHelpers.h"
#include "checks/ObjectBounds.h"
#include "checks/OutlineCache.h"
#include "checks/OutlineShapes.h"
#include "checks/ThermalSpokes.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"

using namespace tracora;
using namespace tracora::test;

// 10000 units become 65536 fixed units, so 16 fractional bits correspond to 10000 units and scale
// 1 multiplies by 6.5536.
TEST(FixedScale, SixteenFractionalBitsOfMillimetres) {
  const FixedScale one(1.0);
  EXPECT_EQ(one.toFixed(10000.0), 65536);
  EXPECT_EQ(one.toFixed(-5000.0), -32768);
  EXPECT_EQ(one.toFixed(1.0), 7);  // 6.5536
  // A scale of 0.5 halves the result: 10000 units give 32768.
  EXPECT_EQ(FixedScale(0.5).toFixed(10000.0), 32768);
  // Out-of-range inputs clamp to ±kFixedLimit, and NaN maps to zero.
  EXPECT_EQ(one.toFixed(1e30), kFixedLimit);
  EXPECT_EQ(one.toFixed(-1e30), -kFixedLimit);
  EXPECT_EQ(one.toFixed(std::nan("")), 0);
  // fixedToUnits inverts the scale-one conversion, and an empty FixedRect comes back as the
  // no-outline rectangle.
  EXPECT_EQ(fixedToUnits(65536), 10000);
  EXPECT_EQ(fixedToUnits(FixedRect{}), Rect::noOutline());
}

TEST(OutlineShapes, ArcPointsEndOnTheRayOfTheEnd) {
  std::vector<IntPoint> pts;
  // A quarter arc of radius 1000 from the +x ray to the +y ray, with four points.
  arcPoints(pts, {0, 0}, {1000, 0}, {0, 1000}, false, 4, 2000);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts.back(), (IntPoint{0, 1000}));
  EXPECT_EQ(pts[1], (IntPoint{707, 707}));
  pts.clear();
  arcPoints(pts, {0, 0}, {1000, 0}, {0, 1000}, true, 3, 2000);  // the long way round
  // Going the long way from the start ray at angle 0, the first point listed is (0, -1000), a
  // quarter turn clockwise, not the start itself.
  EXPECT_EQ(pts[0], (IntPoint{0, -1000}));
  EXPECT_EQ(pts.back(), (IntPoint{0, 1000}));
  pts.clear();
  arcPoints(pts, {0, 0}, {-1000, 0}, {-1000, 0}, false, 4, 2000);  // full turn
  EXPECT_EQ(pts[0], (IntPoint{0, -1000}));
  EXPECT_EQ(pts.back(), (IntPoint{-1000, 0}));
  pts.clear();
  // A point count of zero adds nothing.
  arcPoints(pts, {0, 0}, {1000, 0}, {0, 1000}, false, 0, 2000);
  EXPECT_TRUE(pts.empty());
}

// A band around a segment: inside within w/2 of it, outside beyond, in every direction.
TEST(OutlineShapes, StadiumCoversTheSegmentBand) {
  // For each direction a track 20000 long and 4000 wide is built, so the band reaches 2000 across
  // it; probes sit 50 units inside or outside that band.
  for (double deg : {0.0, 30.0, 90.0, 135.0, 200.0, 271.0}) {
    const double a = deg * std::numbers::pi / 180, ux = std::cos(a), uy = std::sin(a);
    const LayoutObject t = track({{0, 0}, {float(20000 * ux), float(20000 * uy)}}, 4000);
    // Maps coordinates in the track's own frame (along, across) to the board by rotating through
    // angle a.
    const auto at = [&](double along, double across) {
      return covers(t, along * ux - across * uy, along * uy + across * ux);
    };
    EXPECT_TRUE(at(10000, 1950)) << deg;
    EXPECT_TRUE(at(10000, -1950)) << deg;
    EXPECT_FALSE(at(10000, 2050)) << deg;
    EXPECT_FALSE(at(10000, -2050)) << deg;
    EXPECT_TRUE(at(21900, 0)) << deg;   // round cap at the end
    EXPECT_TRUE(at(-1900, 0)) << deg;   // and at the start
    EXPECT_FALSE(at(22100, 0)) << deg;
    // This point lies 1800·√2 ≈ 2546 from the end point, beyond the 2000 radius but inside a
    // square cap, so it distinguishes round caps from square ones.
    EXPECT_FALSE(at(20000 + 1800, 1800)) << deg;  // the cap is round
  }
}

TEST(OutlineShapes, FlatCapsAreSquare) {
  LayoutObject t = track({{0, 0}, {10000, 0}, {20000, 0}}, 4000);
  // Points within 2000 of the ends are still covered, up to the corners (21900, 1900) and (-1900,
  // -1900), while 22100 lies past the 2000 extension.
  t.form = 3;  // flat start and flat end
  EXPECT_TRUE(covers(t, 21900, 1900));
  EXPECT_TRUE(covers(t, -1900, -1900));
  EXPECT_FALSE(covers(t, 22100, 0));
  // The inner joint stays round: only the first and last pairs are flat.
  const FixedPolygon p = outlinePolygon(t, 1.0, {});
  EXPECT_EQ(p.contourCount(), 2u);
}

TEST(OutlinePolygon, ThinAndDegenerateTracksKeepAMinimumOutline) {
  const LayoutObject zeroWidth = track({{0, 0}, {10000, 0}}, 0);
  // A zero-width track still gets a band 100 units wide: covered 45 units off the centre line, not
  // 55, and its bounds are 100 tall.
  EXPECT_TRUE(covers(zeroWidth, 5000, 45));
  EXPECT_FALSE(covers(zeroWidth, 5000, 55));
  EXPECT_EQ(bounds(zeroWidth, {}).maxY - bounds(zeroWidth, {}).minY, 100);
  // End points less than a unit apart collapse into a single dot of width 300: (5100, 5100) lies
  // about 141 from the centre, within the 150 radius.
  const LayoutObject dot = track({{5000, 5000}, {5000.2f, 5000}, {5000, 4999.9f}}, 300);
  const FixedPolygon p = outlinePolygon(dot, 1.0, {});
  EXPECT_EQ(p.contourCount(), 1u);
  EXPECT_TRUE(covers(dot, 5000, 5000));
  EXPECT_TRUE(covers(dot, 5100, 5100));
}

TEST(OutlinePolygon, RoundPadPointCountGrowsWithRadius) {
  const LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 1, 3000, 8000);
  const FixedPolygon p = outlinePolygon(pad, 1.0, {});
  ASSERT_EQ(p.contourCount(), 1u);
  EXPECT_EQ(p.contour(0).size(), 15u);  // round(8000 / 2500) + 12
  EXPECT_EQ(holePolygon(pad).contour(0).size(), 13u);
  // The hole's edge along x falls between 2900 and 3100.
  EXPECT_TRUE(inside(FixedScale().toFixed(PointD{2900, 0}), holePolygon(pad)));
  EXPECT_FALSE(inside(FixedScale().toFixed(PointD{3100, 0}), holePolygon(pad)));
}

TEST(OutlinePolygon, EveryPadFormCoversItsShape) {
  struct Case { int form; PointD in, out; };
  // r = 1000: oblong forms reach 2r along their long side. Round parts are
  // polygons with few points: a 12-gon for the pad, 3-point caps for oblongs.
  for (Case k : {Case{1, {600, 600}, {720, 720}}, {2, {900, 300}, {900, 900}}, {3, {990, 990}, {1010, 0}},
                 {4, {1800, 0}, {1900, 900}}, {5, {1990, 0}, {1990, 990}}, {6, {1990, 990}, {2010, 0}},
                 {7, {0, 1800}, {900, 1900}}, {8, {0, 1990}, {990, 1990}}, {9, {990, 1990}, {0, 2010}}}) {
    const LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, k.form, 300, 1000);
    EXPECT_TRUE(covers(pad, k.in.x, k.in.y)) << k.form;
    EXPECT_FALSE(covers(pad, k.out.x, k.out.y)) << k.form;
  }
}

// 3000 units is 0.3 mm, so the cut is 1500 · (2 - √2) = 1500 · 0.5858 ≈ 878.68 units.
TEST(OutlinePolygon, ChamferCutsSquareCornersByTheFormula) {
  // For the copper check with d = 0.3 mm the cut is 0.15 mm * (2 - sqrt 2) = 879 units.
  GeometryContext ctx;
  ctx.chamfer = copperCheckChamfer(3000);
  EXPECT_NEAR(ctx.chamfer, 878.68, 0.01);
  const LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 3, 3000, 10000);
  const FixedPolygon p = outlinePolygon(pad, 1.0, ctx);
  // Cutting each of the square's four corners leaves eight vertices.
  ASSERT_EQ(p.contour(0).size(), 8u);
  const FixedScale f;
  // The first two vertices lie on the top edge, each moved 879 units in from its corner.
  EXPECT_EQ(p.contour(0)[0], f.toFixed(IntPoint{-10000 + 879, 10000}));
  EXPECT_EQ(p.contour(0)[1], f.toFixed(IntPoint{10000 - 879, 10000}));
  // The corner point (9800, 9800) is cut off with the chamfer and covered without it.
  EXPECT_FALSE(covers(pad, 9800, 9800, ctx));
  EXPECT_TRUE(covers(pad, 9800, 9800));
  const LayoutObject smd = LayoutObject::makeSmd({0, 0}, 20000, Layer::C1, 10000);
  EXPECT_EQ(outlinePolygon(smd, 1.0, ctx).contour(0).size(), 8u);
  // The SMD rectangle is chamfered too: eight points with a chamfer, four without.
  EXPECT_EQ(outlinePolygon(smd, 1.0, {}).contour(0).size(), 4u);
}

TEST(OutlinePolygon, RingOfEqualRadiiGetsAHundredUnitBand) {
  // 26 points per turn: 180 degrees is a vertex of both arcs.
  const LayoutObject ring = arc(0, 0, 10000, 10000);
  // The probes bracket a thin band just inward of radius 10000: -9960 and -9910 are covered, -9880
  // and -10060 are not.
  EXPECT_TRUE(covers(ring, -9960, 0));
  EXPECT_TRUE(covers(ring, -9910, 0));
  EXPECT_FALSE(covers(ring, -9880, 0));
  EXPECT_FALSE(covers(ring, -10060, 0));
  EXPECT_FALSE(covers(ring, 0, 0));
}

TEST(OutlinePolygon, ArcsCoverTheirSweepAndRoundEnds) {
  // Probes at radius 9000 lie midway between the radii 8000 and 10000, so only the angle decides
  // coverage.
  const LayoutObject quarter = arc(0, 90, 10000, 8000);
  struct Case { double angle; bool in; };
  for (Case k : {Case{1, true}, {45, true}, {89, true}, {180, false}, {270, false}, {-10, false}}) {
    const double a = k.angle * std::numbers::pi / 180;
    EXPECT_EQ(covers(quarter, 9000 * std::cos(a), 9000 * std::sin(a)), k.in) << k.angle;
  }
  // The start cap has radius 1000, half of the 2000-unit band, so y = -900 lies inside it and y =
  // -1100 outside.
  EXPECT_TRUE(covers(quarter, 9000, -900));  // the round cap at the start
  EXPECT_FALSE(covers(quarter, 9000, -1100));
  // Sweeping from 270 to 45 crosses angle 0, so the +x side is covered and the -x side is not.
  const LayoutObject wrapping = arc(270, 45, 10000, 8000);
  EXPECT_TRUE(covers(wrapping, 9000, 0));
  EXPECT_FALSE(covers(wrapping, -9000, 0));
  LayoutObject disc = arc(0, 0, 10000, 0);
  // With option 1 an inner radius of 0 yields a filled disc.
  disc.option = 1;
  EXPECT_TRUE(covers(disc, 0, 0));
  EXPECT_TRUE(covers(disc, 9900, 0));
  // The same ring covers its centre only when it is filled.
  LayoutObject ring = arc(0, 0, 10000, 6000);
  EXPECT_FALSE(covers(ring, 0, 0));
  EXPECT_FALSE(covers(ring, 5000, 0));
  EXPECT_TRUE(covers(ring, 8000, 0));
  ring.option = 1;
  EXPECT_TRUE(covers(ring, 0, 0));
  EXPECT_TRUE(covers(ring, 5000, 0));
}

TEST(OutlinePolygon, ZoneInteriorAndMaskOnlyZones) {
  LayoutObject z = zone({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, 500);
  EXPECT_TRUE(covers(z, 5000, 5000));
  // A stroke of width 500 reaches 250 past the edge at 10000, so 10200 is covered.
  EXPECT_TRUE(covers(z, 10200, 5000));  // the outline stroke
  // Five contours for a square: the interior plus one band per edge.
  EXPECT_EQ(outlinePolygon(z, 1.0, {}).contourCount(), 5u);
  z.maskOnly = 1;
  // A mask-only zone keeps just its interior, with no edge bands.
  EXPECT_EQ(outlinePolygon(z, 1.0, {}).contourCount(), 1u);
  EXPECT_FALSE(covers(z, 10200, 5000));
  const LayoutObject collapsed = zone({{7, 7}, {7, 7}, {7.2f, 7}}, 0);
  // Even a zone whose points nearly coincide keeps an outline that covers its point.
  EXPECT_EQ(outlinePolygon(collapsed, 1.0, {}).contourCount(), 2u);
  EXPECT_TRUE(covers(collapsed, 7, 7));
}

TEST(OutlinePolygon, HiddenComponentTextHasNoOutline) {
  LayoutObject text = LayoutObject::makeText({0, 0}, "R1", false, false, Layer::S1, 1, 1, 10000, 0);
  text.strokes.push_back(track({{0, 0}, {5000, 5000}}, 1000, Layer::S1));
  EXPECT_TRUE(covers(text, 2500, 2500));
  // Form 2 with option 0 hides the text, so it has no outline and its bounds are the no-outline
  // rectangle, whose centre is reported as (0, 0).
  text.form = 2;
  text.option = 0;
  EXPECT_TRUE(outlinePolygon(text, 1.0, {}).isEmpty());
  EXPECT_EQ(bounds(text, {}), Rect::noOutline());
  EXPECT_EQ(rectCentre(bounds(text, {})), (PointD{0, 0}));
}

TEST(ThermalSpokes, OnlyOnTheCurrentLayerWithItsGroundPlane) {
  LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 1, 3000, 8000);
  pad.thermal = 1;
  const size_t plain = outlinePolygon(pad, 1.0, {}).contourCount();
  EXPECT_EQ(plain, 1u);
  // Five contours appear only when the pad is thermal, the context's plane is on the pad's layer
  // and spokes are enabled; each other case below removes one of these conditions and leaves the
  // single pad contour.
  EXPECT_EQ(outlinePolygon(pad, 1.0, planeOn(Layer::C1)).contourCount(), 5u);
  EXPECT_EQ(outlinePolygon(pad, 1.0, planeOn(Layer::C2)).contourCount(), 1u);
  GeometryContext noPlane = planeOn(Layer::C1);
  noPlane.groundPlane.fill(0);
  EXPECT_EQ(outlinePolygon(pad, 1.0, noPlane).contourCount(), 1u);
  GeometryContext off = planeOn(Layer::C1);
  off.spokesEnabled = false;
  EXPECT_EQ(outlinePolygon(pad, 1.0, off).contourCount(), 1u);
  pad.via = 1;  // a via has spokes on every copper layer with a plane
  // Once the pad is a via, a plane on an inner layer is enough.
  EXPECT_EQ(outlinePolygon(pad, 1.0, planeOn(Layer::I2)).contourCount(), 5u);
}

TEST(ThermalSpokes, FourSpokePatternPointsUpRightDownLeft) {
  LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 1, 3000, 8000);
  pad.clearance = 4000;
  struct Case { int k; double dx, dy; };
  const double diagonal = std::sqrt(0.5);
  for (Case c : {Case{1, 0, 1}, {3, 1, 0}, {5, 0, -1}, {7, -1, 0}, {2, diagonal, diagonal}}) {
    const auto q = spokeQuad(pad, c.k, 0);
    const double tipX = (q[1].x + q[2].x) / 2, tipY = (q[1].y + q[2].y) / 2;
    // 4000 clearance + 8000 radius + 500 gives 12500.
    const double reach = 12500;  // c + r + 500 on every spoke of a round pad
    EXPECT_NEAR(tipX, c.dx * reach, 1e-6) << c.k;
    EXPECT_NEAR(tipY, c.dy * reach, 1e-6) << c.k;
    // The spoke's base width is the pad size divided by 1.5: 8000 / 1.5 ≈ 5333.
    EXPECT_NEAR(std::hypot(q[0].x - q[3].x, q[0].y - q[3].y), 8000 / 1.5, 1e-6);
  }
  EXPECT_EQ(spokeMaskFor(pad, Layer::C1), 85);
}

TEST(ThermalSpokes, DiagonalsAimAtTheCornersOfTheClearanceBox) {
  // Half sizes are 10000 by 5000; with clearance 2000 the clearance box reaches 12000 by 7000 from
  // the centre (1000, 2000).
  LayoutObject smd = LayoutObject::makeSmd({1000, 2000}, 20000, Layer::C1, 10000);
  smd.clearance = 2000;
  smd.spokePercent = 50;
  const auto q = spokeQuad(smd, 2, 0);
  const double tipX = (q[1].x + q[2].x) / 2 - 1000, tipY = (q[1].y + q[2].y) / 2 - 2000;
  EXPECT_NEAR(tipY / tipX, 7000.0 / 12000.0, 1e-9);
  // The tip lies on the ray to the box corner, 500 beyond it.
  EXPECT_NEAR(std::hypot(tipX, tipY), std::hypot(12000, 7000) + 500, 1e-6);
  EXPECT_EQ(spokeWidth(smd), 1667);  // round(10000 / 3 / 100 * 50)
  // The pad's rotation turns the spokes clockwise with it.
  rotate(smd, {1000, 2000}, 90);
  const auto turned = spokeQuad(smd, 1, smdRotation(smd));
  // After a 90-degree turn, spoke 1 lies along +x and reaches the short half-extent 5000 + 2000,
  // plus 500.
  EXPECT_NEAR((turned[1].x + turned[2].x) / 2 - 1000, 7000 + 500, 1e-3);
  EXPECT_NEAR((turned[1].y + turned[2].y) / 2 - 2000, 0, 1e-3);
}

TEST(Enlarge, GrownOutlinesReachHalfTheGrowOnEachSide) {
  const std::int32_t grow = 2000;  // 1000 on each side
  const LayoutObject t = track({{0, 0}, {10000, 0}}, 2000);
  // Half-width 1000 plus 1000 of growth gives 2000, so 1950 across is covered and 2050 is not.
  EXPECT_TRUE(covers(t, 5000, 1950, {}, grow));
  EXPECT_FALSE(covers(t, 5000, 2050, {}, grow));
  for (int form : {1, 2, 3, 4, 6, 7, 9}) {
    // A point beyond the narrow side, at r + 950.
    const bool vertical = form == 7 || form == 9;
    const double x = vertical ? 1950 : 0, y = vertical ? 0 : 1950;
    const LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, form, 300, 1000);
    EXPECT_TRUE(covers(pad, x, y, {}, grow)) << form;
    EXPECT_FALSE(covers(pad, x, y)) << form;
  }
  const LayoutObject smd = LayoutObject::makeSmd({0, 0}, 4000, Layer::C1, 2000);
  // The grown SMD reaches 3000 by 2000 with square corners, so (2950, 1950) is covered and 3050 on
  // the axis is not.
  EXPECT_TRUE(covers(smd, 2950, 1950, {}, grow));
  EXPECT_FALSE(covers(smd, 3050, 0, {}, grow));
  const LayoutObject ring = arc(0, 0, 10000, 8000);
  // The ring from 8000 to 10000 grows to span 7000..11000.
  EXPECT_TRUE(covers(ring, 10950, 0, {}, grow));
  EXPECT_TRUE(covers(ring, 7050, 0, {}, grow));
  EXPECT_FALSE(covers(ring, 6950, 0, {}, grow));
  // A round pad of radius 1000 grown by 2000 has bounds of ±2000.
  EXPECT_EQ(bounds(LayoutObject::makePad({0, 0}, Layer::C1, 1, 300, 1000), {}, grow), (Rect{-2000, -2000, 2000, 2000}));
}

TEST(FixedScale, WholeUnitsAtScaleOneMatchTheRoundedProduct) {
  const FixedScale one(1.0);
  // The integer overload must agree with the rounded double product at every seventh whole unit.
  for (std::int32_t x = -200000; x <= 200000; x += 7)
    ASSERT_EQ(one.toFixed(x), one.toFixed(double(x))) << x;
  // The int32 extremes and ±163840000 must also match the double path.
  for (std::int32_t x : {INT32_MIN, INT32_MAX, 163840000, -163840000})
    EXPECT_EQ(one.toFixed(x), one.toFixed(double(x))) << x;
}

TEST(KindContours, OwnShapeOnlyInWholeUnits) {
  const auto count = [](const LayoutObject& o, const GeometryContext& ctx) {
    size_t n = 0;
    // Counts only non-empty contours passed to the callback.
    kindContours(o, ctx, 0, [&](std::span<const IntPoint> c) { n += c.empty() ? 0 : 1; });
    return n;
  };
  const LayoutObject z = zone({{0, 0}, {10000, 0}, {10000, 10000}}, 500);
  // A triangular zone reports its three edge bands, not its interior.
  EXPECT_EQ(count(z, {}), 3u);  // the bands along the edges, not the polygon itself
  LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 2, 300, 1000);
  pad.thermal = 1;
  // A thermal pad on a plane layer still reports one contour: kindContours adds no spokes.
  EXPECT_EQ(count(pad, planeOn(Layer::C1)), 1u);  // no spokes
  std::vector<IntPoint> octagon;
  kindContours(pad, {}, 2000, [&](std::span<const IntPoint> c) { octagon.assign(c.begin(), c.end()); });
  ASSERT_EQ(octagon.size(), 8u);
  EXPECT_EQ(octagon[1], (IntPoint{-2000 + 1170, 2000}));  // g = 2000, k = round(0.585 g)
}

// The copper-distance check grows both objects by d - 10 and looks for crossings.
TEST(Enlarge, TracksCloserThanTheDistanceCrossWhenGrown) {
  // Each track grows 745 on each side, so the outlines touch when the gap is under 1490: gaps 1000
  // and 1480 cross, 1500 and 2000 do not.
  const std::int32_t d = 1500, grow = d - 10;
  struct Case { float gap; bool close; };
  for (Case k : {Case{1000, true}, {1480, true}, {1500, false}, {2000, false}}) {
    const float half = 1250;  // 0.25 mm tracks
    const LayoutObject a = track({{0, 0}, {50000, 0}}, 2500);
    // b's centre line lies 2500 + gap above a's, leaving exactly gap between the edges of two
    // tracks 1250 wide on each side.
    const LayoutObject b = track({{0, 2 * half + k.gap}, {50000, 2 * half + k.gap}}, 2500);
    const FixedPolygon pa = outlinePolygon(a, 1.0, {}, grow), pb = outlinePolygon(b, 1.0, {}, grow);
    EXPECT_EQ(!crossings(pa, pb).empty(), k.close) << k.gap;
    EXPECT_EQ(overlaps(pa, pb), k.close) << k.gap;
    // Ungrown, none of these tracks overlap.
    EXPECT_FALSE(overlaps(outlinePolygon(a, 1.0, {}), outlinePolygon(b, 1.0, {})));
  }
}

// Diagonal spokes of oblong pads: tips pinned for a few pads (outer radius
// 0.1 mm, 0.3 mm), turned towards the corners of the clearance box.
TEST(ThermalSpokes, OblongDiagonalsReachPinnedTips) {
  struct Case {
    int form, radius, clearance, k;
    double tipX, tipY;
  };
  const Case cases[] = {
      {4, 1000, 0, 2, 2156.7, 1078.3},   {4, 1000, 0, 4, 2156.7, -1078.3},  {7, 1000, 0, 2, 1078.3, 2156.7},
      {5, 1000, 2000, 2, 3435.4, 2576.5}, {8, 1000, 2000, 8, -2576.5, 3435.4}, {4, 3000, 4000, 6, -8145.7, -5702.0},
  };
  for (const Case& c : cases) {
    LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, c.form, 300, float(c.radius));
    pad.clearance = c.clearance;
    const auto q = spokeQuad(pad, c.k, 0);
    EXPECT_NEAR((q[1].x + q[2].x) / 2, c.tipX, 0.1) << c.form << " spoke " << c.k;
    EXPECT_NEAR((q[1].y + q[2].y) / 2, c.tipY, 0.1) << c.form << " spoke " << c.k;
  }
  // Measured on the oval of radius 0.1 mm (a 0.2 mm bar with round ends):
  // along the diagonal towards (2000, 1000) its edge lies at 1788.9, the box
  // corner at 2236.1. Without the 0.05 mm extension the tip lies between them.
  LayoutObject oval = LayoutObject::makePad({0, 0}, Layer::C1, 4, 300, 1000);
  oval.clearance = 0;
  // The fourth argument 0 turns off the extension, which the existing check relies on to place the
  // tip between the two measured distances.
  const auto q = spokeQuad(oval, 2, 0, 0);
  const double reach = std::hypot((q[1].x + q[2].x) / 2, (q[1].y + q[2].y) / 2);
  EXPECT_GT(reach, 1788.9);
  EXPECT_LT(reach, 2236.1);
}

TEST(OutlineCache, BuildsEachOutlineOnceUnderItsContext) {
  ObjectList list;
  list.append(track({{0, 0}, {10000, 0}}, 1000));
  LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 1, 300, 1000);
  pad.thermal = 1;
  list.append(pad);
  OutlineCache plane(list, planeOn(Layer::C1), 200);
  // Outline 1 is the thermal pad, built under the cache's plane context and grow of 200.
  const FixedPolygon first = plane.outline(1);
  EXPECT_EQ(first, outlinePolygon(pad, 1.0, planeOn(Layer::C1), 200));
  EXPECT_EQ(first.contourCount(), 5u);
  // The extent matches bounds with the same grow of 200.
  EXPECT_EQ(plane.extent(0), bounds(list[0], {}, 200));
  // Built once: a pad grown behind the cache's back still has its first outline.
  list[1].size1 = 3000;
  EXPECT_EQ(plane.outline(1), first);
  EXPECT_NE(plane.outline(1), outlinePolygon(list[1], 1.0, planeOn(Layer::C1), 200));
  // A cache built with a default context gives the same pad no spokes.
  OutlineCache plain(list, {});
  EXPECT_EQ(plain.outline(1).contourCount(), 1u);
}
