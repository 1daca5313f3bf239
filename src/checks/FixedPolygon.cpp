// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedPolygon.h"

#include <algorithm>
#include <cmath>

#include "model/Rounding.h"

namespace tracora {

std::int32_t FixedScale::toFixed(double units) const {
  const double v = roundHalfEven(units * factor_);
  if (!(v > -kFixedLimit)) return std::isnan(v) ? 0 : -kFixedLimit;
  if (v > kFixedLimit) return kFixedLimit;
  return static_cast<std::int32_t>(v);
}

std::int32_t FixedScale::toFixed(std::int32_t units) const {
  if (!unitScale_) return toFixed(double(units));
  // At scale 1 a whole unit is 4096/625 fixed steps; x * 4096/625 never ends
  // in exactly one half, so the nearest value is floor((8192 x + 625) / 1250).
  const std::int64_t n = std::int64_t(units) * 8192 + 625;
  std::int64_t q = n / 1250;
  if (n % 1250 < 0) --q;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(q, -kFixedLimit, kFixedLimit));
}

std::int32_t fixedToUnits(std::int32_t v) { return roundToInt32(double(v) / 65536.0 * 10000.0); }

Rect fixedToUnits(const FixedRect& r) {
  if (r.isEmpty()) return Rect::noOutline();
  return {fixedToUnits(r.minX), fixedToUnits(r.minY), fixedToUnits(r.maxX), fixedToUnits(r.maxY)};
}

void FixedPolygon::addPoint(FixedPoint p) {
  if (points_.capacity() == 0) {
    // Typical outlines hold a few dozen points in a handful of contours.
    points_.reserve(48);
    starts_.reserve(8);
    contourBounds_.reserve(8);
  }
  points_.push_back(p);
  open_.include(p);
}

void FixedPolygon::endContour() {
  if (points_.size() == starts_.back()) return;
  starts_.push_back(static_cast<std::uint32_t>(points_.size()));
  contourBounds_.push_back(open_);
  bounds_.include(open_);
  open_ = FixedRect{};
}

void FixedPolygon::addContour(std::span<const FixedPoint> points) {
  for (FixedPoint p : points) addPoint(p);
  endContour();
}

void FixedPolygon::clear() {
  points_.clear();
  starts_.assign(1, 0);
  contourBounds_.clear();
  open_ = FixedRect{};
  bounds_ = FixedRect{};
}

}  // namespace tracora
