// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ObjectShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/PadShape.h"
#include "model/Rounding.h"
#include "checks/HatchLines.h"

namespace tracora {

namespace {

// Stored angles are in thousandths of a degree; this turns degrees into radians.
constexpr double kDegree = std::numbers::pi / 180.0;

std::vector<QPointF>& mapped(const std::vector<PointF>& points, const ScreenTransform& t) {
  // One buffer per thread is reused, so the returned reference holds only until the next call on
  // the same thread; callers use the points before mapping again.
  thread_local std::vector<QPointF> buffer;
  buffer.clear();
  for (const PointF& p : points) buffer.push_back(t.map(p));
  return buffer;
}

// Half of a stroke width in pixels, at least half a pixel.
double halfWidth(double units, const ScreenTransform& t, double minimumPixels) {
  // minimumPixels keeps thin strokes at least that many pixels wide when zoomed out.
  return std::max(t.length(units), minimumPixels) / 2;
}

void addPad(const LayoutObject& pad, double d, ShapeUse use, const ScreenTransform& t, ShapePath& area) {
  // As an object a bare hole adds nothing here; as a clearance it still adds its area.
  if (use == ShapeUse::Object && pad.isBareHole()) return;
  const int form = pad.form;
  if (form < 1 || form > 9) return;
  // size1 grown by d: form 1 is a circle of this size, forms 4 and 7 capsules between the first
  // two outline points, all other forms polygons.
  const double g = pad.size1 + d;
  if (form == 1) {
    area.addCircle(t.map(pad.x, pad.y), t.length(g));
    return;
  }
  const std::vector<PointF> points = grownPadPoints(pad, d);
  if (form == 4 || form == 7) {
    if (points.size() < 2) return;
    area.addCapsule(t.map(points[0]), t.map(points[1]), t.length(g));
    return;
  }
  area.addPolygon(mapped(points, t));
}

void addTrackLike(const ObjectRecord& track, double d, const ScreenTransform& t, ShapePath& area, double minimumPixels) {
  // The width grows by d on each side; the track's flat-start and flat-end flags are passed on to
  // the stroke.
  if (track.points.size() < 2) return;
  area.addStroke(mapped(track.points, t), halfWidth(track.width + 2 * d, t, minimumPixels), track.hasFlatStart(),
                 track.hasFlatEnd());
}

void addCircleShape(const LayoutObject& circle, double d, const ScreenTransform& t, ShapePath& area,
                    double minimumPixels) {
  // The band lies between radius ri and R, centred on mid with half-width (R - ri) / 2 + d.
  const double R = circle.size1, ri = circle.size2;
  const QPointF c = t.map(circle.x, circle.y);
  const double mid = t.length((R + ri) / 2);
  const double h = halfWidth(R - ri + 2 * d, t, minimumPixels);
  // Equal start and stop angles mean a full circle: a disc when filled, otherwise a ring.
  const bool full = circle.startAngle() == circle.stopAngle();
  if (full) {
    if (circle.filled())
      area.addCircle(c, t.length(R + d));
    else
      area.addRing(c, mid + h, mid - h);
    return;
  }
  const double a0 = circle.startAngle() / 1000.0 * kDegree;
  double a1 = circle.stopAngle() / 1000.0 * kDegree;
  while (a1 <= a0) a1 += 2 * std::numbers::pi;
  area.addArcBand(c, mid, h, a0, a1);
  if (circle.filled()) {
    // The arc closed by its chord.
    std::vector<QPointF> segment;
    // Segments scale with the share of a full turn, at least 2; points lie on the middle radius,
    // with sine subtracted because pixel y grows downwards.
    const int n = std::max(2, int(std::ceil(ShapePath::circleSegments(mid) * (a1 - a0) / (2 * std::numbers::pi))));
    for (int i = 0; i <= n; ++i) {
      const double a = a0 + (a1 - a0) * i / n;
      segment.emplace_back(c.x() + mid * std::cos(a), c.y() - mid * std::sin(a));
    }
    area.addPolygon(segment);
  }
}

void addZone(const LayoutObject& zone, double d, ShapeUse use, const ScreenTransform& t, ShapePath& area,
             std::vector<ShapePath>& separateFills, double minimumPixels) {
  if (zone.points.size() < 2) return;
  const std::vector<QPointF>& points = mapped(zone.points, t);
  // The outline width grows by d on each side.
  const double outline = zone.width + 2 * d;
  if (!zone.closed) {
    area.addStroke(points, halfWidth(outline, t, minimumPixels));
    return;
  }
  // A closed zone's outline is stroked only when wider than one unit.
  if (outline > 1) area.addStroke(points, halfWidth(outline, t, minimumPixels), false, false, true);
  // Clearances, unhatched zones, keep-outs and mask-only zones are filled solid, each as its own
  // even-odd path.
  const bool solid = use == ShapeUse::Clearance || !zone.hatched() || zone.cutout || zone.isMaskOnlyZone();
  // A mask-only zone drawn as an object keeps only its outline.
  if (zone.isMaskOnlyZone() && use == ShapeUse::Object) return;  // never filled
  if (solid) {
    separateFills.push_back(ShapePath::evenOddPolygon(points));
    return;
  }
  const double pitch = zoneHatchPitch(zone, d);
  // Each hatch line is a capsule half a pitch wide, one path per line.
  const double h = halfWidth(pitch / 2, t, minimumPixels);
  for (const HatchSegment& s : hatchLines(zone, roundToInt32(pitch))) {
    ShapePath line;
    line.addCapsule(t.map(s.start.x, s.start.y), t.map(s.end.x, s.end.y), h);
    separateFills.push_back(std::move(line));
  }
}

}  // namespace

std::vector<PointF> grownPadPoints(const LayoutObject& pad, double d) {
  const int form = pad.form;
  if (form < 1 || form > 9) return {};
  // Stored points are used when d < 1 and there are enough for the form; otherwise the outline is
  // rebuilt with negative d treated as 0 and turned about the pad centre.
  if (d < 1 && pad.points.size() >= size_t(padPointCount(form))) return pad.points;
  std::vector<PointF> points = padOutline(pad.x, pad.y, pad.size1, form, std::max(d, 0.0));
  const double theta = padRotation(pad);
  if (theta != 0)
    for (PointF& p : points) p = rotatePoint(p, {pad.x, pad.y}, -theta);
  return points;
}

std::vector<PointF> grownSmdCorners(const LayoutObject& smd, double d) {
  if (smd.points.size() < 4) return {};
  // p0-p1 and p1-p2 give the side lengths, each grown by 2d and never below 0, about the midpoint
  // of the diagonal p0-p2; a negative d shrinks the pad.
  if (d == 0) return smd.points;
  const PointF p0 = smd.points[0], p1 = smd.points[1], p2 = smd.points[2];
  const double sx = std::max(std::hypot(double(p1.x) - p0.x, double(p1.y) - p0.y) + 2 * d, 0.0);
  const double sy = std::max(std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y) + 2 * d, 0.0);
  const PointF c{float((double(p0.x) + p2.x) / 2), float((double(p0.y) + p2.y) / 2)};
  std::vector<PointF> corners = smdCorners(c, sx, sy);
  const double theta = smdRotation(smd);
  if (theta != 0)
    for (PointF& p : corners) p = rotatePoint(p, c, -theta);
  return corners;
}

double zoneHatchPitch(const LayoutObject& zone, double grow, double minimumPitch) {
  // Automatic hatching uses twice the grown line width: width 2000 with grow 0 gives 4000, raised
  // to the default minimum of 5000.
  const double pitch = zone.hatchAuto ? 2 * (zone.width + 2 * grow) : double(zone.hatchGrid());
  return std::max(pitch, minimumPitch);
}

PointF padCentre(const LayoutObject& pad) {
  // An SMD pad's centre is the midpoint of its diagonal; other pads use x and y.
  if (pad.type == Kind::Smd && pad.points.size() >= 3)
    return {float((double(pad.points[0].x) + pad.points[2].x) / 2), float((double(pad.points[0].y) + pad.points[2].y) / 2)};
  return {pad.x, pad.y};
}

void addObjectShape(const LayoutObject& o, double d, ShapeUse use, const ScreenTransform& t, ShapePath& area,
                    std::vector<ShapePath>& separateFills, double minimumPixels) {
  switch (o.type) {
    case Kind::Pad: addPad(o, d, use, t, area); break;
    case Kind::Smd: {
      const std::vector<PointF> corners = grownSmdCorners(o, d);
      if (corners.size() == 4) area.addPolygon(mapped(corners, t));
      break;
    }
    case Kind::Track: addTrackLike(o, d, t, area, minimumPixels); break;
    case Kind::Circle: addCircleShape(o, d, t, area, minimumPixels); break;
    case Kind::Zone: addZone(o, d, use, t, area, separateFills, minimumPixels); break;
    case Kind::Text:
      // Hidden component texts add nothing; other texts add each stroke as a track.
      if (o.isHiddenComponentText()) break;
      for (const TextStroke& stroke : o.strokes) addTrackLike(stroke, d, t, area, minimumPixels);
      break;
    default: break;
  }
}

std::vector<BoardSegment> maskZoneHatch(const LayoutObject& zone, double zoom) {
  std::vector<BoardSegment> out;
  if (zone.points.size() < 3) return out;
  // The spacing is 10 pixels in board units, at least 1000: zoom 0.001 gives 10000.
  const double s = std::max(roundHalfEven(10 / zoom), 1000.0);
  double left = zone.points[0].x, right = left, bottom = zone.points[0].y, top = bottom;
  std::vector<std::pair<double, double>> v;
  for (const PointF& p : zone.points) {
    left = std::min(left, double(p.x));
    right = std::max(right, double(p.x));
    bottom = std::min(bottom, double(p.y));
    top = std::max(top, double(p.y));
    // A vertex on a hatch position would be counted twice.
    const double x = std::fmod(double(p.x), s) == 0 ? double(p.x) + 2 : double(p.x);
    v.emplace_back(x, double(p.y));
  }
  // A damaged zone of absurd size would take forever to hatch.
  if (!std::isfinite(right - left + top - bottom) || (right - left + top - bottom) / s > 200000) return out;
  std::vector<std::pair<double, double>> hits;
  // The hatch lines are the diagonals x + y = k, swept from k near left + bottom up to right + top
  // in steps of s.
  for (double c = roundHalfEven(left / s) * s; c < right + (top - bottom); c += s) {
    const double k = c + bottom;
    hits.clear();
    // j trails i, so the last edge closes the polygon; an edge is crossed where f = x + y - k
    // changes sign, and an edge with equal f at both ends is parallel and skipped.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const double fp = v[j].first + v[j].second - k, fq = v[i].first + v[i].second - k;
      if (fp == fq || (fp > 0 && fq > 0) || (fp < 0 && fq < 0)) continue;
      const double u = fp / (fp - fq);
      const std::pair<double, double> hit{v[j].first + u * (v[i].first - v[j].first),
                                          v[j].second + u * (v[i].second - v[j].second)};
      // A hit found twice, as at a vertex shared by two edges, is kept once.
      if (std::find(hits.begin(), hits.end(), hit) == hits.end()) hits.push_back(hit);
    }
    // Sorted along the line, consecutive pairs of hits bound the pieces inside the zone.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (size_t i = 0; i + 1 < hits.size(); i += 2)
      out.push_back({hits[i].first, hits[i].second, hits[i + 1].first, hits[i + 1].second});
  }
  return out;
}

}  // namespace tracora
