// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The true copper of an object as a few exact parts, each a core (a point,
// a segment, an arc, a polygon or an arc closed by its chord) grown by a
// radius. Distances between them are exact, where outline polygons only
// approximate round ends and arcs by chords.

#include <cstdint>
#include <vector>

#include "model/GeometryContext.h"
#include "model/GeometryPoints.h"
#include "model/LayoutObject.h"

namespace tracora {

// A box in units, y up; empty when minX > maxX.
struct BoxD {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  bool isEmpty() const { return minX > maxX; }
  void include(PointD p);
  void include(const BoxD& b);
  BoxD grown(double r) const { return {minX - r, minY - r, maxX + r, maxY + r}; }
  // Distance between two boxes, 0 where they meet.
  double gap(const BoxD& b) const;
};

enum class CorePart : std::uint8_t {
  Point,       // points[first]
  Segment,     // points[first], points[first + 1]
  Arc,         // the arc curve only
  Polygon,     // points[first .. first + count), filled by the even-odd rule
  ArcSegment,  // the arc closed by its chord, filled
};

// Arc about centre, counter-clockwise from `start` over `sweep` (radians,
// sweep in (0, 2π]).
struct ArcCore {
  PointD centre;
  double radius = 0;
  double start = 0;
  double sweep = 0;
  PointD at(double angle) const;
  PointD first() const { return at(start); }
  PointD last() const { return at(start + sweep); }
  bool spans(double angle) const;
};

struct ShapePart {
  CorePart core = CorePart::Point;
  double radius = 0;  // the core is grown by this on every side
  std::uint32_t first = 0, count = 0;
  ArcCore arc;
  BoxD box;  // of the grown part
};

struct CopperShape {
  std::vector<PointD> points;
  std::vector<ShapePart> parts;
  BoxD box;
  bool isEmpty() const { return parts.empty(); }

  void addPoint(PointD p, double radius);
  void addSegment(PointD a, PointD b, double radius);
  void addArc(const ArcCore& arc, double radius);
  void addArcSegment(const ArcCore& arc, double radius);
  // Starts a polygon part; points follow through addPolygonPoint.
  void beginPolygon(double radius);
  void addPolygonPoint(PointD p);
  void endPolygon();
};

// The copper (or ink) of an object as it is, with the thermal spokes the
// context shows. Bare holes, mask-only zones and hidden texts give nothing.
CopperShape copperShape(const LayoutObject& object, const GeometryContext& context);

// A straight line of width `width` with round ends over points, as the
// autorouter lays tracks.
CopperShape roundTrackShape(const std::vector<PointF>& points, double width);

struct ShapeGap {
  double distance = 1e300;  // edge to edge, 0 where the shapes meet
  PointD a, b;              // the nearest points of the two cores' surfaces
};

// The exact distance between the two shapes, or nothing below `limit`:
// parts whose boxes lie `limit` or more apart are not measured, so a result
// at or above limit only says "not closer than limit".
ShapeGap shapeGap(const CopperShape& a, const CopperShape& b, double limit);

}  // namespace tracora
