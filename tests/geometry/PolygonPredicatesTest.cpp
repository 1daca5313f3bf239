// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLineF>
#include <QPolygon>
#include <cmath>
#include <random>

#include "checks/PolygonPredicates.h"

using namespace tracora;

namespace {

// Adds the contours in the order given.
FixedPolygon polygon(std::initializer_list<std::vector<FixedPoint>> contours) {
  FixedPolygon p;
  for (const auto& c : contours) p.addContour(c);
  return p;
}

// One contour, going from (x0, y0) through (x1, y0) and (x1, y1) to (x0, y1).
FixedPolygon square(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  return polygon({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}});
}

}  // namespace

// Points on the left and bottom edges count as inside, points on the right and top edges do not,
// so squares that share an edge claim none of its points twice.
TEST(Inside, BoundaryRulesOfTheCrossingTest) {
  const FixedPolygon sq = square(0, 0, 10, 10);
  struct Case { FixedPoint p; bool in; const char* why; };
  for (Case k : {Case{{5, 5}, true, "interior"},
                 {{0, 5}, true, "left edge: the right edge crosses strictly right"},
                 {{10, 5}, false, "right edge: its crossing is not right of the point"},
                 {{5, 0}, true, "bottom edge: lower ends included"},
                 {{5, 10}, false, "top edge: upper ends excluded"},
                 {{0, 0}, true, "bottom-left corner"},
                 {{10, 0}, false, "bottom-right corner"},
                 {{0, 10}, false, "top-left corner"},
                 {{-1, 5}, false, "left of the square"},
                 {{5, -1}, false, "below"}})
    EXPECT_EQ(inside(k.p, sq), k.in) << k.why;
}

// A point inside any single contour is inside the polygon, and an empty polygon contains nothing.
TEST(Inside, AnyContourCountsAndEmptyPolygonsHoldNothing) {
  const FixedPolygon two = polygon({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{100, 100}, {110, 100}, {110, 110}}});
  EXPECT_TRUE(inside({105, 101}, two));
  EXPECT_TRUE(inside({5, 5}, two));
  EXPECT_FALSE(inside({50, 50}, two));
  EXPECT_FALSE(inside({0, 0}, FixedPolygon{}));
  // Overlapping contours are a union, not an even-odd fill.
  const FixedPolygon overlapping = polygon({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
  EXPECT_TRUE(inside({5, 5}, overlapping));
}

// Both segment parameters must lie in [0, 1], so end points and T junctions count; parallel pairs,
// including collinear overlaps, never count, and neither does a zero-length segment.
TEST(SegmentsIntersect, ParametersInTheClosedUnitRangeParallelNever) {
  struct Case { FixedPoint p1, p2, q1, q2; bool hit; const char* why; };
  for (Case k : {Case{{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, "cross"},
                 {{0, 0}, {10, 0}, {10, 0}, {10, 10}, true, "shared end point"},
                 {{0, 0}, {10, 0}, {5, 0}, {5, 10}, true, "T junction"},
                 {{0, 0}, {10, 0}, {5, 1}, {5, 10}, false, "one unit short"},
                 {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false, "collinear overlap is parallel"},
                 {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, "parallel"},
                 {{0, 0}, {0, 0}, {0, 0}, {1, 1}, false, "degenerate segment"}})
    EXPECT_EQ(segmentsIntersect(k.p1, k.p2, k.q1, k.q2), k.hit) << k.why;
  // The crossing of the two diagonals of the 10 by 10 square is its centre, (5, 5).
  EXPECT_EQ(segmentIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}), (FixedPoint{5, 5}));
  // Extreme coordinates do not overflow.
  const std::int32_t m = kFixedLimit;
  EXPECT_TRUE(segmentsIntersect({-m, -m}, {m, m}, {-m, m}, {m, -m}));
  EXPECT_EQ(segmentIntersection({-m, -m}, {m, m}, {-m, m}, {m, -m}), (FixedPoint{0, 0}));
}

// containsAll(a, b) asks whether all of a lies inside b; overlaps holds in both directions even
// though no edges cross.
TEST(OverlapsAndCrossings, SmallOutlineInsideALargeOne) {
  const FixedPolygon large = square(0, 0, 1000, 1000), small = square(400, 400, 600, 600);
  EXPECT_TRUE(containsAll(small, large));
  EXPECT_FALSE(containsAll(large, small));
  EXPECT_TRUE(overlaps(small, large));
  EXPECT_TRUE(overlaps(large, small));
  EXPECT_TRUE(crossings(small, large).empty());
  EXPECT_TRUE(crossings(large, small).empty());
}

TEST(OverlapsAndCrossings, CrossingPointsInEdgeOrder) {
  const FixedPolygon a = square(0, 0, 10, 10), b = square(5, 5, 15, 15);
  EXPECT_TRUE(overlaps(a, b));
  const std::vector<FixedPoint> expected{{10, 5}, {5, 10}};
  // The points follow a's edges in order: its right edge meets b at (10, 5), then its top edge at
  // (5, 10).
  EXPECT_EQ(crossings(a, b), expected);
  // b's bottom edge meets a first, then b's left edge.
  EXPECT_EQ(crossings(b, a), expected);
  const FixedPolygon bar = square(-5, 3, 15, 6);
  // a's right edge crosses the bar at y = 3 and y = 6, then its left edge does the same.
  EXPECT_EQ(crossings(a, bar), (std::vector<FixedPoint>{{10, 3}, {10, 6}, {0, 3}, {0, 6}}));
  // Disjoint, and a polygon without points, overlap nothing.
  EXPECT_FALSE(overlaps(a, square(20, 20, 30, 30)));
  EXPECT_FALSE(overlaps(a, FixedPolygon{}));
  EXPECT_FALSE(overlaps(FixedPolygon{}, a));
  EXPECT_FALSE(containsAll(FixedPolygon{}, a));
  // Touching along a shared edge: the perpendicular edges meet at the corners.
  EXPECT_TRUE(overlaps(a, square(10, 0, 20, 10)));
}

// touchesRect is true when a contour lies inside the rectangle or an edge crosses it, but false
// when the rectangle sits wholly inside the polygon.
TEST(TouchesRect, BoxesContoursAndEdges) {
  const FixedRect r{0, 0, 100, 100};
  struct Case { FixedPolygon a; bool touches; const char* why; };
  const FixedPolygon twoContours = polygon({{{10, 10}, {20, 10}, {20, 20}}, {{500, 500}, {600, 500}, {600, 600}}});
  for (const Case& k : {Case{square(10, 10, 20, 20), true, "inside the rectangle"},
                        Case{twoContours, true, "one contour inside"},
                        Case{square(50, 50, 150, 150), true, "edges cross"},
                        Case{square(200, 200, 300, 300), false, "apart"},
                        Case{square(-100, -100, 200, 200), false, "the rectangle lies wholly inside"},
                        Case{polygon({{{-50, 150}, {150, -50}, {200, 200}}}), true, "a corner cut off"}})
    EXPECT_EQ(touchesRect(r, k.a), k.touches) << k.why;
}

// Away from boundaries the crossing rule agrees with an even-odd fill.
TEST(Inside, AgreesWithQtOnRandomPolygonsAwayFromEdges) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-1000, 1000);
  int compared = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<FixedPoint> pts;
    QPolygon qt;
    const int n = 3 + round % 9;
    for (int i = 0; i < n; ++i) {
      // Vertices lie on even coordinates and probes on odd ones, so a probe never coincides with a
      // vertex.
      const FixedPoint p{coord(rng) * 2, coord(rng) * 2};
      pts.push_back(p);
      qt << QPoint(p.x, p.y);
    }
    FixedPolygon poly;
    poly.addContour(pts);
    for (int probe = 0; probe < 50; ++probe) {
      const FixedPoint p{coord(rng) * 2 + 1, coord(rng) * 2 + 1};
      bool nearEdge = false;
      for (int i = 0; i < n && !nearEdge; ++i) {
        const QLineF e(qt[i], qt[(i + 1) % n]);
        const QPointF d = e.p2() - e.p1();
        const double len2 = d.x() * d.x() + d.y() * d.y();
        // Projects the probe onto the edge, clamped to the segment, to find the nearest point on
        // it; a zero-length edge uses its start point.
        const double t = len2 > 0 ? std::clamp(((p.x - e.p1().x()) * d.x() + (p.y - e.p1().y()) * d.y()) / len2, 0.0, 1.0) : 0;
        nearEdge = std::hypot(e.p1().x() + t * d.x() - p.x, e.p1().y() + t * d.y() - p.y) < 2;
      }
      // Probes within 2 units of an edge are skipped, since there the half-open boundary rule and
      // Qt's even-odd fill may disagree.
      if (nearEdge) continue;
      ++compared;
      EXPECT_EQ(inside(p, poly), qt.containsPoint(QPoint(p.x, p.y), Qt::OddEvenFill)) << round << " " << probe;
    }
  }
  // Ensures that most probes were actually compared rather than skipped.
  EXPECT_GT(compared, 5000);
}

TEST(SegmentsIntersect, AgreesWithQtAwayFromEndPoints) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-100000, 100000);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    const FixedPoint p1{coord(rng), coord(rng)}, p2{coord(rng), coord(rng)}, q1{coord(rng), coord(rng)},
        q2{coord(rng), coord(rng)};
    const QLineF a(p1.x, p1.y, p2.x, p2.y), b(q1.x, q1.y, q2.x, q2.y);
    QPointF at;
    const auto kind = a.intersects(b, &at);
    // Qt reports NoIntersection only for parallel lines, so only pairs whose infinite lines meet
    // are kept.
    if (kind == QLineF::NoIntersection) continue;
    // Skip near-touching cases where rounding in Qt's doubles could decide.
    const double ta = QLineF(a.p1(), at).length() / a.length(), tb = QLineF(b.p1(), at).length() / b.length();
    // The ratios are unsigned length ratios, so these tests drop crossings within about a
    // millionth of either end of either segment.
    if (std::fabs(ta) < 1e-6 || std::fabs(ta - 1) < 1e-6 || std::fabs(tb) < 1e-6 || std::fabs(tb - 1) < 1e-6) continue;
    ++compared;
    // A bounded intersection in Qt must match segmentsIntersect, and an unbounded one must not.
    EXPECT_EQ(segmentsIntersect(p1, p2, q1, q2), kind == QLineF::BoundedIntersection) << i;
  }
  // At least three quarters of the 20000 random pairs must reach the comparison.
  EXPECT_GT(compared, 15000);
}
