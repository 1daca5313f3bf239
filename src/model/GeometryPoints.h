// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Point operations and the points of circles that every tool builds on.

#include <cstdint>
#include <vector>

#include "LayoutObject.h"

namespace tracora {

// A computed point in board units; stored coordinates stay PointF.
struct PointD {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointD&, const PointD&) = default;
};

struct IntPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

inline PointD toPointD(PointF p) { return {p.x, p.y}; }
inline PointF toPointF(PointD p) { return {float(p.x), float(p.y)}; }

// Each coordinate rounded, halves to even.
IntPoint roundPoint(PointD p);
inline IntPoint roundPoint(PointF p) { return roundPoint(toPointD(p)); }

// Computed as q - (q - p) * 0.5.
PointD midpoint(PointD p, PointD q);
double distance(PointD p, PointD q);
// |dx| <= t and |dy| <= t on the rounded points.
bool near(PointD p, PointD q, std::int64_t tolerance);
bool samePoint(PointD p, PointD q);

// rotatePoint applied to every point of the list.
void rotatePoints(std::vector<PointF>& points, PointF centre, double angleDegrees);

// (x + r cos a, y + r sin a) about the object's position; a counter-clockwise degrees.
PointD pointOnCircle(const LayoutObject& object, double radius, double angleDegrees);
// On the mid radius size1 - (size1 - size2) / 2 of a circle.
PointD pointOnMidRadius(const LayoutObject& circle, double angleDegrees);
// Counter-clockwise angle of p seen from a circle's centre, [0, 360), 0.01°
// steps; 0 for other kinds.
double angleAround(const LayoutObject& circle, PointD p);

// Midpoint of the first and the third corner of an SMD pad.
PointD smdCentre(const LayoutObject& smd);

// Midpoint of vertex i and the next one (vertex 0 after the last) of a
// track or zone.
PointD segmentMidpoint(const LayoutObject& object, size_t i);

}  // namespace tracora
