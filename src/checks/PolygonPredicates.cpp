// SPDX-License-Identifier: GPL-3.0-or-later
#include "PolygonPredicates.h"

#include <algorithm>

#include "model/Rounding.h"

namespace tracora {

namespace {

using i64 = std::int64_t;

// Cross product of (ax, ay) and (bx, by): positive when b turns counter-clockwise from a, zero
// when they are parallel.
i64 cross(i64 ax, i64 ay, i64 bx, i64 by) { return ax * by - ay * bx; }

// Numerators and common denominator of the two intersection parameters.
struct Parameters {
  i64 t, u, den;
};

// Solves p1 + t·(p2 − p1) = q1 + u·(q2 − q1) in integers only. For p1 (0,0), p2 (2,0), q1 (1,−1),
// q2 (1,1): den = 4, t = 2 and u = 2, so both parameters are 2/4.
std::optional<Parameters> intersectionParameters(FixedPoint p1, FixedPoint p2, FixedPoint q1, FixedPoint q2) {
  const i64 d1x = i64(p2.x) - p1.x, d1y = i64(p2.y) - p1.y;
  const i64 d2x = i64(q2.x) - q1.x, d2y = i64(q2.y) - q1.y;
  const i64 den = cross(d1x, d1y, d2x, d2y);
  // Parallel and collinear segments end here, as does any segment of zero length, so overlapping
  // collinear segments count as not intersecting.
  if (den == 0) return std::nullopt;
  const i64 rx = i64(q1.x) - p1.x, ry = i64(q1.y) - p1.y;
  i64 t = cross(rx, ry, d2x, d2y);
  i64 u = cross(rx, ry, d1x, d1y);
  i64 d = den;
  // A positive denominator lets the range test below compare numerators with it instead of
  // dividing.
  if (d < 0) {
    t = -t;
    u = -u;
    d = -d;
  }
  // The bounds are inclusive, so segments that only touch at an end point intersect.
  if (t < 0 || t > d || u < 0 || u > d) return std::nullopt;
  return Parameters{t, u, d};
}

FixedRect segmentBox(FixedPoint a, FixedPoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A crossing strictly right of p needs an edge reaching past p.x, and the half-open rule needs
// minY <= p.y < maxY. A point failing either test cannot be inside.
bool insideContour(FixedPoint p, std::span<const FixedPoint> c, const FixedRect& box) {
  if (p.y < box.minY || p.y >= box.maxY || p.x >= box.maxX) return false;
  bool odd = false;
  const size_t n = c.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    FixedPoint lo = c[j], hi = c[i];
    // With lo below hi, the half-open test skips horizontal edges and counts a vertex shared by
    // two edges once.
    if (lo.y > hi.y) std::swap(lo, hi);
    if (!(lo.y <= p.y && p.y < hi.y)) continue;
    // Crossing x strictly right of p, with hi.y - lo.y > 0.
    const i64 side = (i64(lo.x) - p.x) * (i64(hi.y) - lo.y) + (i64(p.y) - lo.y) * (i64(hi.x) - lo.x);
    // side is (crossing x − p.x) times the positive edge height. For edge (2,0)-(2,4) and p (0,1),
    // side = 2·4 + 1·0 = 8, which is a crossing. A point on the edge gives 0 and is not counted.
    if (side > 0) odd = !odd;
  }
  return odd;
}

// Calls f(edge start, edge end, edge box) for every edge of contour c.
template <class F>
bool anyEdge(std::span<const FixedPoint> c, F f) {
  const size_t n = c.size();
  for (size_t i = 0; i < n; ++i) {
    // The last edge runs back to the first vertex, and the walk stops at the first edge for which
    // f returns true.
    const FixedPoint a = c[i], b = c[i + 1 == n ? 0 : i + 1];
    if (f(a, b)) return true;
  }
  return false;
}

bool anyEdgesIntersect(const FixedPolygon& a, const FixedPolygon& b) {
  for (size_t ca = 0; ca < a.contourCount(); ++ca) {
    const FixedRect& boxA = a.contourBounds(ca);
    for (size_t cb = 0; cb < b.contourCount(); ++cb) {
      // Contour boxes, then each edge's box, prune pairs before the exact segment test.
      if (!boxA.meets(b.contourBounds(cb))) continue;
      const auto contourB = b.contour(cb);
      const bool hit = anyEdge(a.contour(ca), [&](FixedPoint p1, FixedPoint p2) {
        const FixedRect e = segmentBox(p1, p2);
        if (!e.meets(b.contourBounds(cb))) return false;
        return anyEdge(contourB, [&](FixedPoint q1, FixedPoint q2) {
          return e.meets(segmentBox(q1, q2)) && segmentsIntersect(p1, p2, q1, q2);
        });
      });
      if (hit) return true;
    }
  }
  return false;
}

}  // namespace

bool segmentsIntersect(FixedPoint p1, FixedPoint p2, FixedPoint q1, FixedPoint q2) {
  return intersectionParameters(p1, p2, q1, q2).has_value();
}

std::optional<FixedPoint> segmentIntersection(FixedPoint p1, FixedPoint p2, FixedPoint q1, FixedPoint q2) {
  const auto prm = intersectionParameters(p1, p2, q1, q2);
  if (!prm) return std::nullopt;
  // In the example above, t = 2/4 and the point is (0 + 2·0.5, 0) = (1, 0) before rounding to
  // whole units.
  const long double t = static_cast<long double>(prm->t) / prm->den;
  const double x = static_cast<double>(p1.x + (static_cast<long double>(p2.x) - p1.x) * t);
  const double y = static_cast<double>(p1.y + (static_cast<long double>(p2.y) - p1.y) * t);
  return FixedPoint{roundToInt32(x), roundToInt32(y)};
}

// p is inside when any single contour holds it on its own; contours are not combined by parity.
bool inside(FixedPoint p, const FixedPolygon& a) {
  for (size_t i = 0; i < a.contourCount(); ++i)
    if (insideContour(p, a.contour(i), a.contourBounds(i))) return true;
  return false;
}

bool containsAll(const FixedPolygon& a, const FixedPolygon& b) {
  // a's box must lie within b's; after that only a's vertices are tested, not its edges.
  if (a.isEmpty() || b.isEmpty() || !b.bounds().contains(a.bounds())) return false;
  for (size_t i = 0; i < a.contourCount(); ++i)
    for (FixedPoint p : a.contour(i))
      if (!inside(p, b)) return false;
  return true;
}

bool overlaps(const FixedPolygon& a, const FixedPolygon& b) {
  if (a.isEmpty() || b.isEmpty() || !a.bounds().meets(b.bounds())) return false;
  return containsAll(a, b) || containsAll(b, a) || anyEdgesIntersect(a, b);
}

bool overlapsPart(const FixedPolygon& a, const FixedPolygon& part, bool whole) {
  if (whole) return overlaps(a, part);
  // A contour left out lies outside a's bounds: b is not inside a, and
  // only the contours kept can hold a's points or cross its edges.
  if (a.isEmpty() || part.isEmpty() || !a.bounds().meets(part.bounds())) return false;
  return containsAll(a, part) || anyEdgesIntersect(a, part);
}

std::vector<FixedPoint> crossings(const FixedPolygon& a, const FixedPolygon& b) {
  std::vector<FixedPoint> out;
  if (a.isEmpty() || b.isEmpty() || !a.bounds().meets(b.bounds())) return out;
  // One polygon holds every vertex of the other here, so no points are reported.
  if (containsAll(a, b) || containsAll(b, a)) return out;
  for (size_t ca = 0; ca < a.contourCount(); ++ca) {
    const FixedRect& boxA = a.contourBounds(ca);
    anyEdge(a.contour(ca), [&](FixedPoint p1, FixedPoint p2) {
      const FixedRect e = segmentBox(p1, p2);
      if (!e.meets(b.bounds())) return false;
      for (size_t cb = 0; cb < b.contourCount(); ++cb) {
        // b's contour box must meet both a's contour box and the edge's own box.
        if (!boxA.meets(b.contourBounds(cb)) || !e.meets(b.contourBounds(cb))) continue;
        anyEdge(b.contour(cb), [&](FixedPoint q1, FixedPoint q2) {
          if (e.meets(segmentBox(q1, q2)))
            if (auto x = segmentIntersection(p1, p2, q1, q2)) out.push_back(*x);
          // The lambda always returns false, so every edge pair is visited. A crossing at a vertex
          // of one polygon can be found from both edges meeting there and appear twice.
          return false;
        });
      }
      return false;
    });
  }
  return out;
}

bool touchesRect(const FixedRect& r, const FixedPolygon& a) {
  if (a.isEmpty() || r.isEmpty() || !a.bounds().meets(r)) return false;
  // If r covers a's whole box, it touches a at once; the loop below applies the same test to each
  // contour's box.
  if (r.contains(a.bounds())) return true;
  for (size_t i = 0; i < a.contourCount(); ++i)
    if (r.contains(a.contourBounds(i))) return true;
  // The corners go in turn around r, so corners k and (k + 1) mod 4 span one side.
  const FixedPoint corners[4] = {{r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}, {r.minX, r.maxY}};
  for (size_t i = 0; i < a.contourCount(); ++i) {
    if (!a.contourBounds(i).meets(r)) continue;
    const bool hit = anyEdge(a.contour(i), [&](FixedPoint p1, FixedPoint p2) {
      if (!segmentBox(p1, p2).meets(r)) return false;
      for (int k = 0; k < 4; ++k)
        if (segmentsIntersect(p1, p2, corners[k], corners[(k + 1) % 4])) return true;
      return false;
    });
    if (hit) return true;
  }
  return false;
}

}  // namespace tracora
