// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filled areas in pixel coordinates, collected into one path with the
// non-zero rule: every outline is added with the same orientation and every
// hole with the opposite one, so the path is the union of all shapes and a
// whole layer can be rasterised and blended in one go. Round parts are
// flattened to a fraction of a pixel, so tiny shapes stay cheap.

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <array>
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

  // A polygon filled by the even-odd rule; only for a path of its own.
  static ShapePath evenOddPolygon(const std::vector<QPointF>& points);

  bool isEmpty() const;
  const QPainterPath& path() const { return path_; }
  void clear();
  // Fills the path and draws the hairlines in one colour.
  void fill(QPainter& painter, const QColor& colour) const;

  // Points used to flatten a full circle of this pixel radius.
  static int circleSegments(double radius);

 private:
  void appendContour(std::vector<QPointF>& contour, bool hole);
  bool addThinRibbon(const std::vector<QPointF>& points, double h);

  // Bands thinner than a pixel are drawn as 1-pixel lines whose opacity
  // stands for their width: the line drawer is far cheaper than the
  // polygon rasteriser, and the lines look the same.
  static constexpr int kHairlineLevels = 8;
  void addHairline(QPointF a, QPointF b, double h);

  QPainterPath path_;
  std::array<std::vector<QLineF>, kHairlineLevels> hairlines_;
  std::vector<QPointF> scratch_;
};

}  // namespace tracora
