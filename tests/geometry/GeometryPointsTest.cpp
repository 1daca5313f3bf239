// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "model/GeometryPick.h"
#include "model/GeometryPoints.h"

using namespace tracora;

namespace {

// The start angle is stored in spokes and the stop angle in width, both in thousandths of a
// degree, so 90 becomes 90000.
LayoutObject arc(double startDeg, double stopDeg, float outer = 10000, float inner = 8000) {
  LayoutObject c = LayoutObject::makeCircle({0, 0}, outer, Layer::C1, inner);
  c.spokes = std::int32_t(startDeg * 1000);
  c.width = std::int32_t(stopDeg * 1000);
  return c;
}

}  // namespace

// Angles are in degrees from the centre, counter-clockwise from the positive x axis; (200, 300)
// lies at (+100, +100) from (100, 200), which gives 45.
TEST(AngleAround, CountsCounterClockwiseFromTheRight) {
  const LayoutObject c = LayoutObject::makeCircle({100, 200}, 50, Layer::C1, 0);
  struct Case { PointD p; double angle; };
  for (Case k : {Case{{150, 200}, 0}, {{100, 300}, 90}, {{0, 200}, 180}, {{100, 100}, 270}, {{200, 300}, 45},
                 {{0, 300}, 135}, {{0, 100}, 225}, {{200, 100}, 315}})
    EXPECT_DOUBLE_EQ(angleAround(c, k.p), k.angle) << k.p.x << "," << k.p.y;
}

// A point just below the right axis may give 0 or a value just under 360, but never 360 itself.
TEST(AngleAround, JustBelowTheRightAxisNeverGives360) {
  const LayoutObject c = LayoutObject::makeCircle({0, 0}, 50, Layer::C1, 0);
  for (double dy : {1e-1, 1e-3, 1e-6, 1e-12}) {
    const double a = angleAround(c, {1000, -dy});
    EXPECT_LT(a, 360) << dy;
    EXPECT_TRUE(a == 0 || a > 359.9) << dy << " gives " << a;
  }
  // For a track, which is not a circle, the angle is 0.
  EXPECT_EQ(angleAround(LayoutObject::makeTrack(10, Layer::C1), {5, 5}), 0);
}

// near compares coordinates after rounding them to integers.
TEST(PointOperations, MidpointDistanceNearSame) {
  EXPECT_EQ(midpoint({0, 0}, {10, -4}), (PointD{5, -2}));
  EXPECT_DOUBLE_EQ(distance({0, 0}, {3, 4}), 5);
  EXPECT_TRUE(near({0.4, 0}, {2.5, 0}, 2));   // 0 and 2 after rounding
  EXPECT_FALSE(near({0.6, 0}, {3.5, 0}, 2));  // 1 and 4
  EXPECT_TRUE(samePoint({0.5, 1.5}, {-0.4, 2.4}));  // halves to even: (0, 2)
  EXPECT_FALSE(samePoint({0.5, 0}, {0.6, 0}));
}

TEST(PointOperations, MidRadiusAndSegmentMidpoints) {
  // Outer 10000 and inner 6000 give a mid radius of 8000, so 90° lands at (0, 8000).
  const LayoutObject ring = arc(0, 0, 10000, 6000);
  const PointD p = pointOnMidRadius(ring, 90);
  EXPECT_NEAR(p.x, 0, 1e-9);
  EXPECT_NEAR(p.y, 8000, 1e-9);
  LayoutObject zone = LayoutObject::makeZone(10, Layer::C1);
  zone.points = {{0, 0}, {100, 0}, {100, 50}};
  EXPECT_EQ(segmentMidpoint(zone, 0), (PointD{50, 0}));
  // Segment 2 closes the zone from (100, 50) back to (0, 0).
  EXPECT_EQ(segmentMidpoint(zone, 2), (PointD{50, 25}));  // closing segment
}

TEST(ReferencePoint, PerKind) {
  LayoutObject track = LayoutObject::makeTrack(100, Layer::C1);
  track.points = {{10.5, 11.5}, {100, 100}};
  // A track's reference is its first point rounded half to even: 10.5 becomes 10 and 11.5 becomes
  // 12.
  EXPECT_EQ(referencePoint(track), (IntPoint{10, 12}));
  // An arc's reference is its start angle on the mid radius: 90° at radius 9000.
  EXPECT_EQ(referencePoint(arc(90, 180)), (IntPoint{0, 9000}));
  const LayoutObject smd = LayoutObject::makeSmd({501, -300}, 200, Layer::C1, 100);
  EXPECT_EQ(referencePoint(smd), (IntPoint{501, -300}));
  LayoutObject text = LayoutObject::makeText({0, 0}, "A", false, false, Layer::S1, 1, 1, 10000, 0);
  LayoutObject stroke = LayoutObject::makeTrack(100, Layer::S1);
  stroke.points = {{7, 8}, {9, 9}};
  text.strokes.push_back(stroke);
  // A text's reference is the first point of its first stroke.
  EXPECT_EQ(referencePoint(text), (IntPoint{7, 8}));
}

TEST(GrabPoint, NearestVertexFirstOfEqual) {
  LayoutObject track = LayoutObject::makeTrack(100, Layer::C1);
  track.points = {{0, 0}, {100, 0}, {0, 0}};
  // (10, 0) is equally near vertices 0 and 2, which are both (0, 0); the first one wins.
  EXPECT_EQ(grabPoint(track, {10, 0}), (PointD{0, 0}));
  EXPECT_EQ(grabPoint(track, {60, 0}), (PointD{100, 0}));
  const LayoutObject pad = LayoutObject::makePad({5, 6}, Layer::C1, 1, 100, 200);
  // A pad grabs at its position, however far away the cursor is.
  EXPECT_EQ(grabPoint(pad, {1000, 1000}), (PointD{5, 6}));
}

TEST(GrabPoint, CircleEndsWithinASixthOfTheSpan) {
  // A sixth of the 90° span is 15°, so 350 lies 10° past the start and grabs it, while 45 and 200
  // grab the centre (0, 0).
  const LayoutObject quarter = arc(0, 90);  // span 90: ends grab within 15 degrees
  const PointD start = pointOnMidRadius(quarter, 0), stop = pointOnMidRadius(quarter, 90);
  struct Case { double angle; PointD expected; };
  for (Case k : {Case{10, start}, {80, stop}, {45, {0, 0}}, {350, start}, {200, {0, 0}}}) {
    const double a = k.angle * 3.14159265358979 / 180;
    const PointD got = grabPoint(quarter, {9000 * std::cos(a), 9000 * std::sin(a)});
    EXPECT_NEAR(got.x, k.expected.x, 1e-6) << k.angle;
    EXPECT_NEAR(got.y, k.expected.y, 1e-6) << k.angle;
  }
  // A full circle spans 360: its start handle reaches 60 degrees.
  const LayoutObject full = arc(0, 0);
  // Within the 60° reach of the start handle, so the grab lands on (9000, 0).
  const PointD got = grabPoint(full, {9000 * std::cos(0.9), 9000 * std::sin(0.9)});  // about 51.6°
  EXPECT_NEAR(got.x, 9000, 1e-6);
}

TEST(NodeHit, VerticesThenSegmentMidpoints) {
  // The hit square is [v - t, v + t) around each vertex: (-1000, -1000) hits, but (1000, 0)
  // misses.
  LayoutObject track = LayoutObject::makeTrack(2100, Layer::C1);  // t = 1000 units
  track.points = {{0, 0}, {10000, 0}, {10000, 10000}};
  const double zoom = 0.01;  // t * zoom = 10 pixels
  struct Case { IntPoint p; int hit; };
  // Outside every vertex square, a segment's midpoint gives kSegmentHandleBase plus the segment's
  // index.
  for (Case k : {Case{{0, 0}, 0}, {{-1000, -1000}, 0}, {{999, 999}, 0}, {{1000, 0}, -1}, {{10500, 9500}, 2},
                 {{5000, 0}, kSegmentHandleBase + 0}, {{10000, 5000}, kSegmentHandleBase + 1}, {{5000, 5000}, -1}})
    EXPECT_EQ(nodeHit(track, k.p, zoom), k.hit) << k.p.x << "," << k.p.y;
  LayoutObject zone = LayoutObject::makeZone(2100, Layer::C1);
  zone.points = track.points;
  // The closing segment runs from (10000, 10000) to (0, 0), with its midpoint at (5000, 5000).
  EXPECT_EQ(nodeHit(zone, {5000, 5000}, zoom), kSegmentHandleBase + 2);  // the closing segment
}

TEST(NodeHit, ThinTracksGetThreePixelsAndTheLaterVertexWins) {
  LayoutObject track = LayoutObject::makeTrack(210, Layer::C1);  // t = 100 units
  track.points = {{0, 0}, {200, 0}};
  // t becomes 3 / 0.001 = 3000 units.
  const double zoom = 0.001;  // t * zoom = 0.1 px < 3: t = 3000 units
  EXPECT_EQ(nodeHit(track, {2900, 0}, zoom), 1);
  // -2700 is 2700 from vertex 0 and 2900 from vertex 1, so both squares hold it.
  EXPECT_EQ(nodeHit(track, {-2700, 0}, zoom), 1);  // both squares hold it: the later vertex
  // -2900 is 3100 from vertex 1, so only vertex 0 is hit.
  EXPECT_EQ(nodeHit(track, {-2900, 0}, zoom), 0);
  EXPECT_EQ(nodeHit(track, {-3001, 0}, zoom), -1);
  EXPECT_EQ(nodeHit(track, {3199, 0}, zoom), 1);
  // 3200 is exactly t past vertex 1 at 200, the excluded edge of the square.
  EXPECT_EQ(nodeHit(track, {3200, 0}, zoom), -1);  // half-open square
}

TEST(NodeHit, CircleStopHandleBeforeStart) {
  const LayoutObject full = arc(0, 0);  // both handles at (9000, 0)
  // On a full circle both handles coincide, and the stop handle (1) is tried first.
  EXPECT_EQ(nodeHit(full, {9000, 0}, 1.0), 1);
  const LayoutObject quarter = arc(0, 90);
  EXPECT_EQ(nodeHit(quarter, {9000, 0}, 1.0), 0);
  EXPECT_EQ(nodeHit(quarter, {0, 9000}, 1.0), 1);
  EXPECT_EQ(nodeHit(quarter, {6000, 6000}, 1.0), -1);
  // A pad has no node handles.
  EXPECT_EQ(nodeHit(LayoutObject::makePad({0, 0}, Layer::C1, 1, 10, 20), {0, 0}, 1.0), -1);
}
