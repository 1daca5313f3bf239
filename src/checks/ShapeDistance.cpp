// SPDX-License-Identifier: GPL-3.0-or-later
// Exact distances between the cores of copper shapes: points, segments and
// arcs, with the areas of polygons and closed arcs.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CopperShape.h"

namespace tracora {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHuge = 1e300;

// The smallest distance found so far with its pair of nearest points; d stays kHuge until some
// pair is taken.
struct Near {
  double d = kHuge;
  PointD p, q;  // p on the first element, q on the second
  void take(const Near& n) {
    // Strictly smaller only, so on a tie the earlier candidate is kept.
    if (n.d < d) *this = n;
  }
  // For a result computed with the two elements given in the other order, so that p stays on the
  // caller's first element.
  Near swapped() const { return {d, q, p}; }
};

// Twice the signed area of the triangle o, a, b: its sign tells on which side of the line o–a the
// point b lies, and 0 means the three are collinear.
double cross(PointD o, PointD a, PointD b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double dist(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

Near pointPoint(PointD p, PointD q) { return {dist(p, q), p, q}; }

Near pointSegment(PointD p, PointD a, PointD b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // Projects p onto the line, clamped to the segment; a zero-length segment gives t = 0, the point
  // a. Example: p (5,5) on (0,0)–(10,0) gives t 0.5, q (5,0), d 5.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const PointD q{a.x + t * dx, a.y + t * dy};
  return {dist(p, q), p, q};
}

Near segmentSegment(PointD a, PointD b, PointD c, PointD d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  // Only a proper crossing with strict sign changes is handled here; touching ends and collinear
  // overlap fall through to the endpoint candidates, which then give distance 0.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    // d1 and d2 are proportional to the distances of a and b from the line cd, so this ratio is
    // where ab crosses it.
    const double t = d1 / (d1 - d2);
    const PointD x{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    return {0, x, x};
  }
  const Near candidates[4] = {pointSegment(a, c, d), pointSegment(b, c, d), pointSegment(c, a, b).swapped(),
                              pointSegment(d, a, b).swapped()};
  Near n;
  for (const Near& k : candidates) n.take(k);
  // Parallel segments are nearest along a stretch: take its middle, where
  // a marker shows it best.
  Near sum{0, {0, 0}, {0, 0}};
  int count = 0;
  // Example: (0,0)–(10,0) against (2,1)–(12,1) gives two candidates at distance 1, b to (10,1) and
  // (2,0) to c; their averages (6,0) and (6,1) lie mid-overlap.
  for (const Near& k : candidates)
    if (k.d <= n.d + 1e-9 * (1 + n.d)) {
      sum.p = {sum.p.x + k.p.x, sum.p.y + k.p.y};
      sum.q = {sum.q.x + k.q.x, sum.q.y + k.q.y};
      ++count;
    }
  if (count > 1) {
    n.p = {sum.p.x / count, sum.p.y / count};
    n.q = {sum.q.x / count, sum.q.y / count};
  }
  return n;
}

Near pointArc(PointD p, const ArcCore& arc) {
  Near n = pointPoint(p, arc.first());
  n.take(pointPoint(p, arc.last()));
  const double r = dist(p, arc.centre);
  // At the centre every arc point is one radius away, so the first end stands for all.
  if (r == 0) return {arc.radius, p, arc.first()};
  const double angle = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x);
  // The radial projection is the nearest point of the full circle, and it counts only when its
  // direction lies within the arc's sweep; the two ends cover the rest.
  if (arc.spans(angle)) {
    const PointD q{arc.centre.x + (p.x - arc.centre.x) / r * arc.radius,
                   arc.centre.y + (p.y - arc.centre.y) / r * arc.radius};
    n.take({std::fabs(r - arc.radius), p, q});
  }
  return n;
}

double angleFrom(PointD c, PointD p) { return std::atan2(p.y - c.y, p.x - c.x); }

Near segmentArc(PointD a, PointD b, const ArcCore& arc) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double fx = a.x - arc.centre.x, fy = a.y - arc.centre.y;
  const double qa = dx * dx + dy * dy;
  // Solves |a + t(b − a) − centre|² = radius² for t; a root within 0..1 whose direction the arc
  // spans is a contact at distance 0.
  if (qa > 0) {
    // Where the segment meets the full circle.
    const double qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - arc.radius * arc.radius;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc >= 0) {
      const double root = std::sqrt(disc);
      for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
        if (t < 0 || t > 1) continue;
        const PointD x{a.x + t * dx, a.y + t * dy};
        if (arc.spans(angleFrom(arc.centre, x))) return {0, x, x};
      }
    }
  }
  Near n = pointArc(a, arc);
  n.take(pointArc(b, arc));
  n.take(pointSegment(arc.first(), a, b).swapped());
  n.take(pointSegment(arc.last(), a, b).swapped());
  // Interior to interior: along the perpendicular through the centre.
  const Near foot = pointSegment(arc.centre, a, b);
  const double r = foot.d;
  // When the segment passes through the centre there is no radial direction, and only the end
  // candidates remain.
  if (r > 0) {
    const double ux = (foot.q.x - arc.centre.x) / r, uy = (foot.q.y - arc.centre.y) / r;
    for (double sign : {1.0, -1.0}) {
      // The arc points nearest a segment's interior lie on the radius through the foot of the
      // perpendicular, towards it or away from it; each is kept only when the arc spans it.
      const PointD q{arc.centre.x + sign * ux * arc.radius, arc.centre.y + sign * uy * arc.radius};
      if (arc.spans(angleFrom(arc.centre, q))) n.take(pointSegment(q, a, b).swapped());
    }
  }
  return n;
}

Near arcArc(const ArcCore& a, const ArcCore& b) {
  const double dx = b.centre.x - a.centre.x, dy = b.centre.y - a.centre.y;
  const double d = std::hypot(dx, dy);
  // The circles meet only when the centre distance lies between the difference and the sum of the
  // radii.
  if (d > 0 && d <= a.radius + b.radius && d >= std::fabs(a.radius - b.radius)) {
    // Where the two circles meet.
    const double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2 * d);
    const double h = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
    const PointD m{a.centre.x + along * dx / d, a.centre.y + along * dy / d};
    for (double sign : {1.0, -1.0}) {
      const PointD x{m.x - sign * h * dy / d, m.y + sign * h * dx / d};
      if (a.spans(angleFrom(a.centre, x)) && b.spans(angleFrom(b.centre, x))) return {0, x, x};
    }
  }
  Near n = pointArc(a.first(), b);
  n.take(pointArc(a.last(), b));
  n.take(pointArc(b.first(), a).swapped());
  n.take(pointArc(b.last(), a).swapped());
  // For circles with different centres, the nearest and farthest points between them lie on the
  // line through both centres.
  if (d > 0) {
    // Interior to interior: on the line through both centres.
    const double ux = dx / d, uy = dy / d;
    for (double sign : {1.0, -1.0}) {
      const PointD p{a.centre.x + sign * ux * a.radius, a.centre.y + sign * uy * a.radius};
      if (a.spans(angleFrom(a.centre, p))) n.take(pointArc(p, b));
      const PointD q{b.centre.x + sign * ux * b.radius, b.centre.y + sign * uy * b.radius};
      if (b.spans(angleFrom(b.centre, q))) n.take(pointArc(q, a).swapped());
    }
  } else {
    // Concentric: wherever both arcs span the same direction.
    for (const ArcCore* arc : {&a, &b})
      for (double angle : {arc->start, arc->start + arc->sweep})
        if (a.spans(angle) && b.spans(angle)) n.take({std::fabs(a.radius - b.radius), a.at(angle), b.at(angle)});
  }
  return n;
}

// One piece of a core's boundary.
struct Element {
  enum Type : std::uint8_t { Point, Segment, Arc } type = Point;
  PointD a, b;
  const ArcCore* arc = nullptr;
  // Bounding box of the element, used to skip pairs that are too far apart to matter.
  BoxD box;
};

// Each mixed pair is computed by the simpler routine and swapped back, so p always lies on e; the
// final return yields kHuge.
Near elementNear(const Element& e, const Element& f) {
  switch (e.type) {
    case Element::Point:
      switch (f.type) {
        case Element::Point: return pointPoint(e.a, f.a);
        case Element::Segment: return pointSegment(e.a, f.a, f.b);
        case Element::Arc: return pointArc(e.a, *f.arc);
      }
      break;
    case Element::Segment:
      switch (f.type) {
        case Element::Point: return pointSegment(f.a, e.a, e.b).swapped();
        case Element::Segment: return segmentSegment(e.a, e.b, f.a, f.b);
        case Element::Arc: return segmentArc(e.a, e.b, *f.arc);
      }
      break;
    case Element::Arc:
      switch (f.type) {
        case Element::Point: return pointArc(f.a, *e.arc).swapped();
        case Element::Segment: return segmentArc(f.a, f.b, *e.arc).swapped();
        case Element::Arc: return arcArc(*e.arc, *f.arc);
      }
      break;
  }
  return {};
}

// A sweep within 1e-12 of a full turn counts as a whole circle, which has no chord.
bool closedAll(const ArcCore& arc) { return arc.sweep >= 2 * kPi - 1e-12; }

template <class F>
void forEachElement(const CopperShape& s, const ShapePart& part, F&& f) {
  // One Element is reused for every call, so f must copy anything it keeps.
  Element e;
  auto segment = [&](PointD a, PointD b) {
    e.type = Element::Segment;
    e.a = a;
    e.b = b;
    // Cleared first because the reused box would otherwise still hold the previous edge.
    e.box = BoxD{};
    e.box.include(a);
    e.box.include(b);
    f(e);
  };
  switch (part.core) {
    case CorePart::Point:
      e.type = Element::Point;
      e.a = s.points[part.first];
      e.box.include(e.a);
      f(e);
      break;
    case CorePart::Segment: segment(s.points[part.first], s.points[part.first + 1]); break;
    case CorePart::Polygon:
      if (part.count == 1) {
        e.type = Element::Point;
        e.a = s.points[part.first];
        e.box.include(e.a);
        f(e);
        break;
      }
      for (std::uint32_t k = 0; k < part.count; ++k)
        segment(s.points[part.first + k], s.points[part.first + (k + 1) % part.count]);
      break;
    case CorePart::ArcSegment:
      // A part arc gets its chord from last to first, unless it is a full circle, and then falls
      // through to add the arc itself.
      if (!closedAll(part.arc)) segment(part.arc.last(), part.arc.first());
      [[fallthrough]];
    case CorePart::Arc:
      e.type = Element::Arc;
      e.arc = &part.arc;
      // The part's box with its radius taken off, the same shrinking partNear applies to b's box.
      e.box = part.box.grown(-part.radius);
      f(e);
      break;
  }
}

// A point of the core, where a core lying wholly inside another is tested.
PointD somePoint(const CopperShape& s, const ShapePart& part) {
  if (part.core == CorePart::Arc || part.core == CorePart::ArcSegment) return part.arc.first();
  return s.points[part.first];
}

// The filled area of a polygon (even-odd) or closed arc contains p.
bool areaContains(const CopperShape& s, const ShapePart& part, PointD p) {
  if (part.core == CorePart::Polygon) {
    if (part.count < 3) return false;
    bool in = false;
    for (std::uint32_t k = 0, j = part.count - 1; k < part.count; j = k++) {
      const PointD a = s.points[part.first + k], b = s.points[part.first + j];
      // Even-odd ray test: each edge straddling p's y whose crossing lies to the right of p
      // toggles in.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  }
  if (part.core == CorePart::ArcSegment) {
    const ArcCore& arc = part.arc;
    if (dist(p, arc.centre) > arc.radius) return false;
    if (closedAll(arc)) return true;
    // Inside the disc and on the same side of the chord as the arc's midpoint; a point exactly on
    // the chord counts as inside.
    const PointD f = arc.first(), l = arc.last(), m = arc.at(arc.start + arc.sweep / 2);
    const double side = cross(f, l, p), arcSide = cross(f, l, m);
    return side == 0 || (side > 0) == (arcSide > 0);
  }
  return false;
}

Near partNear(const CopperShape& sa, const ShapePart& a, const CopperShape& sb, const ShapePart& b, double limit) {
  // Two boxes whose gap reaches limit plus both radii cannot give a surface gap below limit, so
  // such element pairs are skipped.
  const double reach = limit + a.radius + b.radius;
  const PointD pb = somePoint(sb, b), pa = somePoint(sa, a);
  // A core lying wholly inside the other's area crosses no boundary, so this containment test
  // catches what the element search would miss.
  if (areaContains(sa, a, pb)) return {0, pb, pb};
  if (areaContains(sb, b, pa)) return {0, pa, pa};
  Near best;
  forEachElement(sa, a, [&](const Element& e) {
    // Once a distance of 0 is found, nothing smaller can follow, so all remaining pairs are
    // skipped.
    if (best.d == 0 || e.box.gap(b.box.grown(-b.radius)) >= reach) return;
    forEachElement(sb, b, [&](const Element& f) {
      if (best.d == 0 || e.box.gap(f.box) >= reach) return;
      best.take(elementNear(e, f));
    });
  });
  return best;
}

}  // namespace

ShapeGap shapeGap(const CopperShape& a, const CopperShape& b, double limit) {
  ShapeGap gap;
  // Empty result for an empty shape, or when the shapes' boxes are already limit or more apart.
  if (a.isEmpty() || b.isEmpty() || a.box.gap(b.box) >= limit) return gap;
  for (const ShapePart& pa : a.parts) {
    if (pa.box.gap(b.box) >= limit) continue;
    for (const ShapePart& pb : b.parts) {
      if (pa.box.gap(pb.box) >= limit) continue;
      // The limit tightens to the best gap found so far, so later parts are pruned harder.
      const Near n = partNear(a, pa, b, pb, std::min(limit, gap.distance));
      // kHuge means no element pair came within reach.
      if (n.d >= kHuge) continue;
      const double d = n.d - pa.radius - pb.radius;
      if (d >= gap.distance) continue;
      // The nearest points of the grown surfaces, on the line between the cores.
      const double len = dist(n.p, n.q);
      const double ux = len > 0 ? (n.q.x - n.p.x) / len : 0, uy = len > 0 ? (n.q.y - n.p.y) / len : 0;
      gap.distance = std::max(0.0, d);
      if (d > 0) {
        gap.a = {n.p.x + ux * pa.radius, n.p.y + uy * pa.radius};
        gap.b = {n.q.x - ux * pb.radius, n.q.y - uy * pb.radius};
      } else {
        // Overlapping surfaces have no gap, so both points go to the middle and the distance is
        // clamped to 0.
        gap.a = gap.b = PointD{(n.p.x + n.q.x) / 2, (n.p.y + n.q.y) / 2};
      }
      if (gap.distance == 0) return gap;
    }
  }
  return gap;
}

}  // namespace tracora
