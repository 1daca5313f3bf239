// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outline polygon in fixed point: contours of points with 16 fractional
// bits of millimetres times a scale, closed implicitly, each with its
// bounding rectangle. The area is the union of the contours.

#include <cstdint>
#include <span>
#include <vector>

#include "model/GeometryPoints.h"
#include "model/Rect.h"

namespace tracora {

struct FixedPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

// Rectangle of fixed-point values; the default one is empty (inverted).
struct FixedRect {
  std::int32_t minX = INT32_MAX;
  std::int32_t minY = INT32_MAX;
  std::int32_t maxX = INT32_MIN;
  std::int32_t maxY = INT32_MIN;

  bool isEmpty() const { return minX > maxX || minY > maxY; }
  void include(FixedPoint p) {
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
  }
  void include(const FixedRect& r) {
    if (r.isEmpty()) return;
    include(FixedPoint{r.minX, r.minY});
    include(FixedPoint{r.maxX, r.maxY});
  }
  // Closed rectangles share at least one point.
  bool meets(const FixedRect& r) const {
    return minX <= r.maxX && r.minX <= maxX && minY <= r.maxY && r.minY <= maxY;
  }
  // r lies within this rectangle, edges included.
  bool contains(const FixedRect& r) const {
    return r.minX >= minX && r.maxX <= maxX && r.minY >= minY && r.maxY <= maxY;
  }
  friend bool operator==(const FixedRect&, const FixedRect&) = default;
};

// Coordinates are kept within +-2^30 so that every cross product of edge
// vectors fits 64 bits.
inline constexpr std::int32_t kFixedLimit = (1 << 30) - 1;

// Board units to fixed point at scale s: round(v / 10000 * s * 65536).
class FixedScale {
 public:
  explicit FixedScale(double scale = 1.0) : factor_(scale * 65536.0 / 10000.0), unitScale_(scale == 1.0) {}
  std::int32_t toFixed(double units) const;
  std::int32_t toFixed(std::int32_t units) const;
  FixedPoint toFixed(PointD p) const { return {toFixed(p.x), toFixed(p.y)}; }
  FixedPoint toFixed(IntPoint p) const { return {toFixed(p.x), toFixed(p.y)}; }
  double factor() const { return factor_; }

 private:
  double factor_;
  bool unitScale_;
};

// Fixed point at scale 1 back to board units, rounded.
std::int32_t fixedToUnits(std::int32_t v);
// Bounding rectangle at scale 1 back to units; an empty one gives
// Rect::noOutline().
Rect fixedToUnits(const FixedRect& r);

class FixedPolygon {
 public:
  size_t contourCount() const { return contourBounds_.size(); }
  std::span<const FixedPoint> contour(size_t i) const {
    return {points_.data() + starts_[i], points_.data() + starts_[i + 1]};
  }
  const FixedRect& contourBounds(size_t i) const { return contourBounds_[i]; }
  // Empty (inverted) for a polygon without points.
  const FixedRect& bounds() const { return bounds_; }
  bool isEmpty() const { return points_.empty(); }
  size_t pointCount() const { return points_.size(); }

  // Building: points go into the open contour; endContour() closes it (a
  // contour without points is dropped).
  void addPoint(FixedPoint p);
  void endContour();
  void addContour(std::span<const FixedPoint> points);
  void clear();

  friend bool operator==(const FixedPolygon& a, const FixedPolygon& b) {
    return a.points_ == b.points_ && a.starts_ == b.starts_;
  }

 private:
  std::vector<FixedPoint> points_;
  std::vector<std::uint32_t> starts_{0};  // contour i spans [starts_[i], starts_[i + 1])
  std::vector<FixedRect> contourBounds_;
  FixedRect open_;
  FixedRect bounds_;
};

}  // namespace tracora
