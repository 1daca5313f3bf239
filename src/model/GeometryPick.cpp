// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeometryPick.h"

#include <cmath>

#include "Rounding.h"

namespace tracora {

namespace {

// Index of the point nearest to p; the first of equally near ones.
size_t nearestIndex(const std::vector<PointF>& points, PointD p) {
  // An empty list yields index 0, so callers must check for points first, as grabPoint does.
  size_t best = 0;
  double bestDistance = INFINITY;
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = distance(toPointD(points[i]), p);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Angular distance of two angles in degrees, folded to at most 180.
double angularDistance(double a, double b) {
  double d = std::fabs(a - b);
  if (d > 180) d = 360 - d;
  return d;
}

// Handle size in units: at least 3 pixels at the zoom.
double handleHalfSize(double t, double zoom) {
  // This only ever widens t; a zoom of 0 or less leaves it as given. At zoom 0.001, t = 1000
  // covers 1 pixel, so t becomes 3000.
  if (zoom > 0 && t * zoom < 3) t = roundHalfEven(3 / zoom);
  return t;
}

// The box is half-open: its left and top edges belong to the handle, its right and bottom edges do
// not.
bool inHandle(PointD h, double t, IntPoint p) {
  return p.x >= roundHalfEven(h.x - t) && p.x < roundHalfEven(h.x + t) && p.y >= roundHalfEven(h.y - t) &&
         p.y < roundHalfEven(h.y + t);
}

}  // namespace

IntPoint referencePoint(const LayoutObject& o) {
  switch (o.type) {
    case Kind::Pad:
      return roundPoint(PointD{o.x, o.y});
    case Kind::Track:
    case Kind::Zone:
      // A track or zone without points probes at the origin.
      return o.points.empty() ? IntPoint{} : roundPoint(o.points.front());
    case Kind::Circle:
      // Circle angles are stored in 1/1000 degree.
      return roundPoint(pointOnMidRadius(o, o.startAngle() / 1000.0));
    case Kind::Text:
      if (o.strokes.empty() || o.strokes.front().points.empty()) return {};
      return roundPoint(o.strokes.front().points.front());
    case Kind::Smd:
      return roundPoint(smdCentre(o));
    default:
      return {};
  }
}

PointD grabPoint(const LayoutObject& o, PointD p) {
  switch (o.type) {
    case Kind::Pad:
      return {o.x, o.y};
    case Kind::Smd:
      return smdCentre(o);
    case Kind::Track:
    case Kind::Zone:
      if (o.points.empty()) return p;
      return toPointD(o.points[nearestIndex(o.points, p)]);
    case Kind::Text: {
      PointD best{o.x, o.y};
      double bestDistance = INFINITY;
      for (const TextStroke& s : o.strokes)
        for (const PointF& v : s.points)
          if (const double d = distance(toPointD(v), p); d < bestDistance) {
            bestDistance = d;
            best = toPointD(v);
          }
      return best;
    }
    case Kind::Circle: {
      // The grab snaps to an arc end that lies within a sixth of the span, else to the centre.
      // With start 0 and stop 90, the span is 90 and the limit 15; a press at 80° is 10 from the
      // stop end, which wins.
      const double phi = angleAround(o, p);
      const double s = o.startAngle() / 1000.0, e = o.stopAngle() / 1000.0;
      double span = e - s;
      // An arc that wraps past 0 gets a positive span, and equal start and stop counts as a full
      // circle of 360.
      if (span <= 0) span += 360;
      const double ds = angularDistance(phi, s), de = angularDistance(phi, e);
      PointD result{o.x, o.y};
      if (ds < span / 6) result = pointOnMidRadius(o, s);
      // The stop end replaces the start end only when it is strictly nearer.
      if (de < span / 6 && de < ds) result = pointOnMidRadius(o, e);
      return result;
    }
    default:
      return p;
  }
}

int nodeHit(const LayoutObject& o, IntPoint p, double zoom) {
  if (o.type == Kind::Track || o.type == Kind::Zone) {
    // Just under half the line width, widened to at least 3 pixels.
    const double t = handleHalfSize(o.width / 2.1, zoom);
    int hit = -1;
    const size_t n = o.points.size();
    for (size_t i = 0; i < n; ++i)
      if (inHandle(toPointD(o.points[i]), t, p)) hit = int(i);
    // Vertex handles take precedence over segment handles.
    if (hit >= 0) return hit;
    // A zone is closed, so it has a segment from its last vertex back to vertex 0, which
    // segmentMidpoint reaches by wrapping; a track has one segment fewer than it has vertices.
    const size_t segments = o.type == Kind::Zone ? n : (n > 0 ? n - 1 : 0);
    for (size_t i = 0; i < segments; ++i)
      if (inHandle(segmentMidpoint(o, i), t, p)) hit = kSegmentHandleBase + int(i);
    return hit;
  }
  if (o.type == Kind::Circle) {
    // Half the ring thickness, rounded.
    const double t = handleHalfSize(roundHalfEven((double(o.size1) - o.size2) / 2), zoom);
    // The stop end is tested first, so it wins where both handles cover p.
    if (inHandle(pointOnMidRadius(o, o.stopAngle() / 1000.0), t, p)) return 1;
    if (inHandle(pointOnMidRadius(o, o.startAngle() / 1000.0), t, p)) return 0;
    return -1;
  }
  return -1;
}

}  // namespace tracora
