// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeometryPoints.h"

#include <cmath>
#include <numbers>

#include "PadShape.h"
#include "Rounding.h"

namespace tracora {

IntPoint roundPoint(PointD p) { return {roundToInt32(p.x), roundToInt32(p.y)}; }

PointD midpoint(PointD p, PointD q) { return {q.x - (q.x - p.x) * 0.5, q.y - (q.y - p.y) * 0.5}; }

double distance(PointD p, PointD q) { return std::hypot(q.x - p.x, q.y - p.y); }

bool near(PointD p, PointD q, std::int64_t t) {
  const IntPoint a = roundPoint(p), b = roundPoint(q);
  // Widened to 64 bits before subtracting, so the difference of two extreme int32 values cannot
  // overflow.
  return std::llabs(std::int64_t(a.x) - b.x) <= t && std::llabs(std::int64_t(a.y) - b.y) <= t;
}

bool samePoint(PointD p, PointD q) { return roundPoint(p) == roundPoint(q); }

void rotatePoints(std::vector<PointF>& points, PointF centre, double angleDegrees) {
  // One sine and cosine for all points: the long double ones are slow.
  const PointTurn turn(centre, angleDegrees);
  for (PointF& p : points) p = turn(p);
}

PointD pointOnCircle(const LayoutObject& o, double r, double a) {
  // Degrees to radians.
  const double rad = a * std::numbers::pi / 180.0;
  return {o.x + r * std::cos(rad), o.y + r * std::sin(rad)};
}

PointD pointOnMidRadius(const LayoutObject& circle, double a) {
  // An outer radius of 1000 and an inner one of 600 give a mid radius of 800.
  const double mid = double(circle.size1) - (double(circle.size1) - circle.size2) / 2;
  return pointOnCircle(circle, mid, a);
}

double angleAround(const LayoutObject& circle, PointD p) {
  if (circle.type != Kind::Circle) return 0;
  const double dx = circle.x - p.x;
  const double dy = circle.y - p.y;
  // A point straight above or below the centre is answered directly, which avoids dividing by
  // zero.
  if (dx == 0) return dy > 0 ? 270 : 90;
  // atan covers only -90..90 degrees, so the quadrant is rebuilt from the signs of dx and dy after
  // rounding to 0.01°.
  double a = std::atan(dy / dx) * 180.0 / std::numbers::pi;
  a = roundHalfEven(a * 100) / 100;
  if (a < 0) a += 180;
  if (dy > 0) a += 180;
  // These two lines settle points that round to the horizontal, which would otherwise land on the
  // wrong side.
  if (a == 0 && dx > 0) a = 180;
  if (a == 180 && dx < 0) a = 0;
  return a;
}

PointD smdCentre(const LayoutObject& smd) {
  // With fewer than three corners there is no diagonal, so the stored position is used.
  if (smd.points.size() < 3) return {smd.x, smd.y};
  return midpoint(toPointD(smd.points[0]), toPointD(smd.points[2]));
}

PointD segmentMidpoint(const LayoutObject& o, size_t i) {
  const size_t n = o.points.size();
  if (n == 0) return {};
  // The modulo makes the last index the closing segment back to vertex 0; an empty list returns
  // the origin.
  const PointF a = o.points[i % n];
  const PointF b = o.points[(i + 1) % n];
  return midpoint(toPointD(a), toPointD(b));
}

}  // namespace tracora
