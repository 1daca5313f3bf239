// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopperShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ThermalSpokes.h"
#include "model/GeometryBounds.h"
#include "model/PadShape.h"

namespace tracora {

namespace {

// Angles from the board are in thousandths of a degree; the shape parts work in radians.
constexpr double kPi = std::numbers::pi;
// Tracks and zone edges are drawn at least this wide. A circle's ring is at least this thick.
constexpr double kMinLineWidth = 100;

// Gives the rotation that the spoke quads are laid out with; SMD pads take it from smdRotation,
// all others from padRotation.
double padRotationOf(const LayoutObject& pad) { return pad.type == Kind::Smd ? smdRotation(pad) : padRotation(pad); }

void addPolygon(CopperShape& s, const std::vector<PointF>& points, double radius) {
  s.beginPolygon(radius);
  for (const PointF& p : points) s.addPolygonPoint(toPointD(p));
  s.endPolygon();
}

// Adds nothing unless the context enables spokes and showsSpokes agrees. Then each of the 8
// positions whose bit is set in the layer's mask adds one quad polygon, not grown.
void addSpokes(CopperShape& s, const LayoutObject& o, const GeometryContext& ctx) {
  if (!ctx.spokesEnabled || !showsSpokes(o, ctx)) return;
  const std::uint8_t mask = spokeMaskFor(o, ctx.currentLayer);
  const double rotation = padRotationOf(o);
  for (int k = 1; k <= 8; ++k) {
    if (!spokeOn(mask, k)) continue;
    s.beginPolygon(0);
    for (const PointD& p : spokeQuad(o, k, rotation, ctx.spokeExtension)) s.addPolygonPoint(p);
    s.endPolygon();
  }
}

// Form 1 is a dot of radius size1 at the pad's centre. Forms 4 and 7 are a segment of radius size1
// between the first two points and are skipped with fewer points. The listed forms become
// polygons, and any other form adds nothing.
void addPad(CopperShape& s, const LayoutObject& pad) {
  switch (pad.form) {
    case 1: s.addPoint({pad.x, pad.y}, pad.size1); break;
    case 4:
    case 7:
      if (pad.points.size() >= 2) s.addSegment(toPointD(pad.points[0]), toPointD(pad.points[1]), pad.size1);
      break;
    case 2: case 3: case 5: case 6: case 8: case 9: addPolygon(s, pad.points, 0); break;
    default: break;
  }
}

// A flat end: the square reaching r beyond `end` away from `from`.
void addSquareEnd(CopperShape& s, PointD from, PointD end, double r) {
  // (ux, uy) is the unit direction scaled to r, so (uy, -ux) points sideways. Example: from (0,0),
  // end (10,0), r 2 gives (10,-2), (12,-2), (12,2), (10,2). The square covers the outer half of
  // the segment's round cap.
  const double len = std::hypot(end.x - from.x, end.y - from.y);
  if (len <= 0) return;
  const double ux = (end.x - from.x) / len * r, uy = (end.y - from.y) / len * r;
  s.beginPolygon(0);
  s.addPolygonPoint({end.x + uy, end.y - ux});
  s.addPolygonPoint({end.x + uy + ux, end.y - ux + uy});
  s.addPolygonPoint({end.x - uy + ux, end.y + ux + uy});
  s.addPolygonPoint({end.x - uy, end.y + ux});
  s.endPolygon();
}

void addTrack(CopperShape& s, const LayoutObject& track) {
  // The radius is half the width, at least 50. Example: width 60 gives r 50. Repeated points are
  // skipped. A flat start is only added when the first segment has length, and a flat end only
  // when the last one does.
  const double r = std::max<double>(track.width, kMinLineWidth) / 2;
  const auto& pts = track.points;
  if (pts.empty()) return;
  bool any = false;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const PointD a = toPointD(pts[i]), b = toPointD(pts[i + 1]);
    if (a == b) continue;
    any = true;
    s.addSegment(a, b, r);
    if (i == 0 && track.hasFlatStart()) addSquareEnd(s, b, a, r);
    if (i + 2 == pts.size() && track.hasFlatEnd()) addSquareEnd(s, a, b, r);
  }
  // A track with one point, or only repeated points, becomes a dot of the track's radius at its
  // first point.
  if (!any) s.addPoint(toPointD(pts[0]), r);
}

// size1 is the outer radius and size2 the inner one. The core runs at the mid radius and is grown
// by half the thickness. Example: size1 1000 and size2 950 give r0 900, mid 950, b 50. A zero
// sweep is a full circle, a negative sweep wraps by 360, and a filled circle becomes an arc closed
// by its chord.
void addCircle(CopperShape& s, const LayoutObject& circle) {
  const double r1 = circle.size1;
  double r0 = circle.size2;
  if (r1 - r0 < kMinLineWidth) r0 = r1 - kMinLineWidth;
  const double mid = std::max(0.0, (r0 + r1) / 2);
  const double b = std::max(0.0, r1 - mid);
  double sweep = (circle.stopAngle() - circle.startAngle()) / 1000.0;
  if (sweep == 0) sweep = 360;
  if (sweep < 0) sweep += 360;
  ArcCore arc{{circle.x, circle.y}, mid, circle.startAngle() / 1000.0 * kPi / 180, std::min(sweep, 360.0) * kPi / 180};
  if (circle.filled()) s.addArcSegment(arc, b);
  else s.addArc(arc, b);
}

// A negative stroke width counts as 0. A stroke with one point becomes a dot, and a stroke with no
// points adds nothing.
void addText(CopperShape& s, const LayoutObject& text) {
  for (const TextStroke& stroke : text.strokes) {
    const double r = std::max(0, stroke.width) / 2.0;
    const auto& pts = stroke.points;
    if (pts.size() == 1) s.addPoint(toPointD(pts[0]), r);
    for (size_t i = 0; i + 1 < pts.size(); ++i) s.addSegment(toPointD(pts[i]), toPointD(pts[i + 1]), r);
  }
}

}  // namespace

// A default box is empty (huge min, tiny max), so the first point included sets all four edges.
void BoxD::include(PointD p) {
  minX = std::min(minX, p.x);
  minY = std::min(minY, p.y);
  maxX = std::max(maxX, p.x);
  maxY = std::max(maxY, p.y);
}

void BoxD::include(const BoxD& b) {
  minX = std::min(minX, b.minX);
  minY = std::min(minY, b.minY);
  maxX = std::max(maxX, b.maxX);
  maxY = std::max(maxY, b.maxY);
}

// dx and dy are the separations per axis, 0 where the boxes overlap. Example: [0,10]² against
// [13,20]×[14,20] gives dx 3, dy 4 and a gap of 5.
double BoxD::gap(const BoxD& b) const {
  const double dx = std::max({0.0, b.minX - maxX, minX - b.maxX});
  const double dy = std::max({0.0, b.minY - maxY, minY - b.maxY});
  return std::hypot(dx, dy);
}

PointD ArcCore::at(double angle) const {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Full circles span every angle. Otherwise d is the angle's offset from start in [0, 2π); an
// offset just under 2π counts as start itself.
bool ArcCore::spans(double angle) const {
  if (sweep >= 2 * kPi - 1e-12) return true;
  double d = std::fmod(angle - start, 2 * kPi);
  if (d < 0) d += 2 * kPi;
  return d <= sweep + 1e-12 || d >= 2 * kPi - 1e-12;
}

namespace {

ShapePart makePart(CorePart core, double radius, std::uint32_t first, std::uint32_t count) {
  ShapePart part;
  part.core = core;
  part.radius = radius;
  part.first = first;
  part.count = count;
  return part;
}

// The box holds the two ends plus each axis extreme (0°, 90°, 180°, 270°) that the arc passes, so
// a bulge between the ends is not cut off.
BoxD arcBox(const ArcCore& arc) {
  BoxD b;
  b.include(arc.first());
  b.include(arc.last());
  for (int k = 0; k < 4; ++k)
    if (arc.spans(k * kPi / 2)) b.include(arc.at(k * kPi / 2));
  return b;
}

}  // namespace

void CopperShape::addPoint(PointD p, double radius) {
  // Each part indexes its own run of the shared points vector through first and count. The shape's
  // box unites the grown part boxes.
  ShapePart part = makePart(CorePart::Point, radius, std::uint32_t(points.size()), 1);
  points.push_back(p);
  part.box.include(p);
  part.box = part.box.grown(radius);
  box.include(part.box);
  parts.push_back(part);
}

void CopperShape::addSegment(PointD a, PointD b, double radius) {
  ShapePart part = makePart(CorePart::Segment, radius, std::uint32_t(points.size()), 2);
  points.push_back(a);
  points.push_back(b);
  part.box.include(a);
  part.box.include(b);
  part.box = part.box.grown(radius);
  box.include(part.box);
  parts.push_back(part);
}


// Arc parts keep their geometry in arc and store no points.
void CopperShape::addArc(const ArcCore& arc, double radius) {
  ShapePart part = makePart(CorePart::Arc, radius, 0, 0);
  part.arc = arc;
  part.box = arcBox(arc).grown(radius);
  box.include(part.box);
  parts.push_back(part);
}

void CopperShape::addArcSegment(const ArcCore& arc, double radius) {
  ShapePart part = makePart(CorePart::ArcSegment, radius, 0, 0);
  part.arc = arc;
  part.box = arcBox(arc).grown(radius);
  box.include(part.box);
  parts.push_back(part);
}

// addPolygonPoint and endPolygon act on parts.back(), so they must follow beginPolygon, with no
// other part added in between.
void CopperShape::beginPolygon(double radius) {
  parts.push_back(makePart(CorePart::Polygon, radius, std::uint32_t(points.size()), 0));
}

void CopperShape::addPolygonPoint(PointD p) {
  ShapePart& part = parts.back();
  points.push_back(p);
  ++part.count;
  part.box.include(p);
}

// An empty polygon is dropped. Only here is the box grown by the radius and merged into the
// shape's box.
void CopperShape::endPolygon() {
  ShapePart& part = parts.back();
  if (part.count == 0) {
    parts.pop_back();
    return;
  }
  part.box = part.box.grown(part.radius);
  box.include(part.box);
}

// Excluded objects and unknown kinds return before spokes are added. Zone outlines are grown by
// half their width, at least 50.
CopperShape copperShape(const LayoutObject& o, const GeometryContext& ctx) {
  CopperShape s;
  switch (o.type) {
    case Kind::Pad:
      if (o.isBareHole()) return s;
      addPad(s, o);
      break;
    case Kind::Smd: addPolygon(s, o.points, 0); break;
    case Kind::Track: addTrack(s, o); break;
    case Kind::Zone:
      if (o.isMaskOnlyZone()) return s;
      addPolygon(s, o.points, std::max<double>(o.width, kMinLineWidth) / 2);
      break;
    case Kind::Circle: addCircle(s, o); break;
    case Kind::Text:
      if (o.isHiddenComponentText()) return s;
      addText(s, o);
      break;
    default: return s;
  }
  if (o.isPadLike()) addSpokes(s, o, ctx);
  return s;
}

// Unlike addTrack, there is no minimum width, and zero-length segments are kept. No points give an
// empty shape.
CopperShape roundTrackShape(const std::vector<PointF>& points, double width) {
  CopperShape s;
  for (size_t i = 0; i + 1 < points.size(); ++i) s.addSegment(toPointD(points[i]), toPointD(points[i + 1]), width / 2);
  if (points.size() == 1) s.addPoint(toPointD(points[0]), width / 2);
  return s;
}

}  // namespace tracora
