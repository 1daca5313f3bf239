// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Building blocks of outline contours. Every point is rounded to whole
// units as it is appended.

#include <array>
#include <vector>

#include "model/GeometryPoints.h"

namespace tracora {

// Upper bound of the points one arc or cap may add, so that absurd sizes
// from a damaged file cannot exhaust memory.
inline constexpr int kMaxArcPoints = 10000;

// A point count of base + value, rounded, within 1 .. kMaxArcPoints.
int arcPointCount(double value, int base);

// n points on the radius diameter / 2 about c, from the ray of s towards the
// ray of e (counter-clockwise, or clockwise when reverse); the last one lies
// on e's ray. s = e gives a full turn. arcError above 0 raises n so that no
// chord lies farther than that from the arc.
void arcPoints(std::vector<IntPoint>& out, PointD c, PointD s, PointD e, bool reverse, int n, double diameter,
               double arcError = 0);

// A band of width w around the segment p0 -> p1 with round caps (m points
// each, m = w div 3000 + 3, or more for arcError as above), or square ones
// where asked for.
void stadium(std::vector<IntPoint>& out, IntPoint p0, IntPoint p1, std::int32_t w, bool flatEnd = false,
             bool flatStart = false, double arcError = 0);

// The quadrilateral p0..p3 with each corner cut back by c along both edges.
void chamfer(std::vector<IntPoint>& out, const std::array<PointD, 4>& corners, double c);

// The corner cut that the copper-distance check uses for its distance d.
double copperCheckChamfer(double d);

}  // namespace tracora
