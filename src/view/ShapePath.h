#pragma once
// Filled areas in pixel coordinates, collected into one path with the
// non-zero rule: every outline is added with the same orientation and every
// hole with the opposite one, so the path is the union of all shapes and a
// whole layer can be rasterised and blended in one go. Round parts are
// flattened to a fraction of a pixel, so tiny shapes stay cheap.

#include <QPainterPath>
#include <QPointF>
#include <vector>

namespace tracora {

class ShapePath {
 public:
  ShapePath();

  void addPolygon(const QPointF* points, size_t count);
  void addPolygon(const std::vector<QPointF>& points) { addPolygon(points.data(), points.size()); }
  void addHole(const std::vector<QPointF>& points);
  void addCircle(QPointF centre, double radius);
  // A disc with a hole (a full ring).
  void addRing(QPointF centre, double outerRadius, double innerRadius);
  // The band of half-width h around segment a -> b with round ends, or square
  // ones reaching h beyond the end point where asked for.
  void addCapsule(QPointF a, QPointF b, double h, bool flatStart = false, bool flatEnd = false);
  // A polyline stroked with round caps and joins (square caps where asked for).
  void addStroke(const std::vector<QPointF>& points, double h, bool flatStart = false, bool flatEnd = false,
                 bool closed = false);
  // An arc band of half-width h about the middle radius r, from angle a0 to
  // a1 (radians, counter-clockwise on the board, so clockwise on screen),
  // with round caps.
  void addArcBand(QPointF centre, double r, double h, double a0, double a1);

  bool isEmpty() const { return path_.isEmpty(); }
  const QPainterPath& path() const { return path_; }
  void clear();

  // Points used to flatten a full circle of this pixel radius.
  static int circleSegments(double radius);

 private:
  void appendContour(std::vector<QPointF>& contour, bool hole);

  QPainterPath path_;
  std::vector<QPointF> scratch_;
};

}  // namespace tracora
