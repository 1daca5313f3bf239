// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact predicates on outline polygons in fixed point. Boundary rules:
// a point is inside a contour by the crossing rule (horizontal ray to the
// right, lower edge end included, upper excluded, crossing strictly right of
// the point); segments intersect when both parameters lie in [0, 1];
// parallel segments never intersect.

#include <optional>
#include <vector>

#include "FixedPolygon.h"

namespace tracora {

bool inside(FixedPoint p, const FixedPolygon& a);
// Every vertex of every contour of a is inside b. A polygon without points
// contains nothing and is contained in nothing.
bool containsAll(const FixedPolygon& a, const FixedPolygon& b);
bool overlaps(const FixedPolygon& a, const FixedPolygon& b);
// overlaps(a, b) for a polygon b of which `part` holds every contour whose
// box meets a's bounds, in order (`whole`: all of them): the same answer
// without b's other contours.
bool overlapsPart(const FixedPolygon& a, const FixedPolygon& part, bool whole);
// Intersection points of the edges of a with those of b, in the order of a's
// contours and edges, then b's; empty when one polygon lies wholly in the other.
std::vector<FixedPoint> crossings(const FixedPolygon& a, const FixedPolygon& b);
// a's bounding box meets r and either lies inside r, or some contour's box
// lies inside r, or some edge of a intersects an edge of r.
bool touchesRect(const FixedRect& r, const FixedPolygon& a);

bool segmentsIntersect(FixedPoint p1, FixedPoint p2, FixedPoint q1, FixedPoint q2);
// The intersection point, rounded, when the segments intersect.
std::optional<FixedPoint> segmentIntersection(FixedPoint p1, FixedPoint p2, FixedPoint q1, FixedPoint q2);

}  // namespace tracora
