// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ShapePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tracora {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
// Largest distance between a flattened arc and the true one, in pixels.
constexpr double kFlatness = 0.3;
// Shapes reaching further out than this (pixels) are left out.
constexpr double kMaxPixel = 1e7;
// Below this half-width (pixels) a round end is shown by a single point: the
// difference stays within antialiasing noise and the rasteriser gets far
// fewer edges for the hair-thin tracks of a whole-board view.
constexpr double kThinHalfWidth = 0.75;
// Below this half-width a band is a hairline (its opacity is capped at 1).
constexpr double kHairlineHalfWidth = 0.75;

double signedArea(const std::vector<QPointF>& c) {
  double a = 0;
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) a += c[j].x() * c[i].y() - c[i].x() * c[j].y();
  return a;
}

void appendArc(std::vector<QPointF>& out, QPointF c, double r, double a0, double a1, int segments) {
  // Screen y points down: board angle a lies at (cos a, -sin a).
  for (int i = 0; i <= segments; ++i) {
    const double a = a0 + (a1 - a0) * i / segments;
    out.emplace_back(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
  }
}
}  // namespace

ShapePath::ShapePath() { path_.setFillRule(Qt::WindingFill); }

void ShapePath::clear() {
  path_.clear();
  path_.setFillRule(Qt::WindingFill);
  for (auto& lines : hairlines_) lines.clear();
}

ShapePath ShapePath::evenOddPolygon(const std::vector<QPointF>& points) {
  ShapePath s;
  s.path_.setFillRule(Qt::OddEvenFill);
  if (points.size() < 3) return s;
  s.path_.moveTo(points[0]);
  for (size_t i = 1; i < points.size(); ++i) s.path_.lineTo(points[i]);
  s.path_.closeSubpath();
  return s;
}

bool ShapePath::isEmpty() const {
  if (!path_.isEmpty()) return false;
  for (const auto& lines : hairlines_)
    if (!lines.empty()) return false;
  return true;
}

void ShapePath::addHairline(QPointF a, QPointF b, double h) {
  for (const QPointF& p : {a, b})
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::fabs(p.x()) > kMaxPixel || std::fabs(p.y()) > kMaxPixel)
      return;
  const int level = std::clamp(int(std::lround(2 * h * kHairlineLevels)), 1, kHairlineLevels);
  hairlines_[size_t(level - 1)].emplace_back(a, b);
}

void ShapePath::fill(QPainter& p, const QColor& c) const {
  if (!path_.isEmpty()) p.fillPath(path_, c);
  bool any = false;
  for (const auto& lines : hairlines_) any = any || !lines.empty();
  if (!any) return;
  p.save();
  for (int level = 0; level < kHairlineLevels; ++level) {
    const auto& lines = hairlines_[size_t(level)];
    if (lines.empty()) continue;
    QColor faint = c;
    faint.setAlphaF(c.alphaF() * (level + 1) / kHairlineLevels);
    QPen pen(faint, 1, Qt::SolidLine, Qt::SquareCap);
    p.setPen(pen);
    p.drawLines(lines.data(), int(lines.size()));
  }
  p.restore();
}

int ShapePath::circleSegments(double radius) {
  if (!(radius > kFlatness)) return 6;
  const double step = 2 * std::acos(1 - kFlatness / radius);
  return std::clamp(int(std::ceil(kTwoPi / step)), 6, 720);
}

void ShapePath::appendContour(std::vector<QPointF>& c, bool hole) {
  if (c.size() < 3) return;
  // Damaged records may carry coordinates no rasteriser can take.
  for (const QPointF& p : c)
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::fabs(p.x()) > kMaxPixel || std::fabs(p.y()) > kMaxPixel)
      return;
  const double area = signedArea(c);
  if (area == 0) return;
  const bool reverse = hole ? area > 0 : area < 0;
  if (reverse) std::reverse(c.begin(), c.end());
  path_.moveTo(c[0]);
  for (size_t i = 1; i < c.size(); ++i) path_.lineTo(c[i]);
  path_.closeSubpath();
}

void ShapePath::addPolygon(const QPointF* points, size_t count) {
  scratch_.assign(points, points + count);
  appendContour(scratch_, false);
}

void ShapePath::addHole(const std::vector<QPointF>& points) {
  scratch_ = points;
  appendContour(scratch_, true);
}

void ShapePath::addCircle(QPointF centre, double radius) {
  if (!(radius > 0)) return;
  if (radius < kThinHalfWidth) {
    const double r = radius * std::sqrt(std::numbers::pi / 2);  // same area
    const QPointF q[4] = {{centre.x() + r, centre.y()}, {centre.x(), centre.y() + r}, {centre.x() - r, centre.y()},
                          {centre.x(), centre.y() - r}};
    addPolygon(q, 4);
    return;
  }
  const int n = circleSegments(radius);
  scratch_.clear();
  for (int i = 0; i < n; ++i) {
    const double a = kTwoPi * i / n;
    scratch_.emplace_back(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
  }
  appendContour(scratch_, false);
}

void ShapePath::addRing(QPointF centre, double outer, double inner) {
  addCircle(centre, outer);
  if (!(inner > 0) || inner >= outer) return;
  const int n = circleSegments(inner);
  scratch_.clear();
  for (int i = 0; i < n; ++i) {
    const double a = kTwoPi * i / n;
    scratch_.emplace_back(centre.x() + inner * std::cos(a), centre.y() + inner * std::sin(a));
  }
  appendContour(scratch_, true);
}

void ShapePath::addCapsule(QPointF a, QPointF b, double h, bool flatStart, bool flatEnd) {
  if (!(h > 0)) return;
  if (h < kHairlineHalfWidth) {
    addHairline(a, b, h);
    return;
  }
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double len = std::hypot(dx, dy);
  if (len < 1e-9) {
    if (flatStart || flatEnd) {
      const QPointF q[4] = {{a.x() - h, a.y() - h}, {a.x() + h, a.y() - h}, {a.x() + h, a.y() + h}, {a.x() - h, a.y() + h}};
      addPolygon(q, 4);
    } else {
      addCircle(a, h);
    }
    return;
  }
  const double ux = dx / len, uy = dy / len;  // along the segment
  const double nx = -uy * h, ny = ux * h;     // sideways, length h
  const int half = h < kThinHalfWidth ? 2 : std::max(2, circleSegments(h) / 2);
  scratch_.clear();
  // Angle of the sideways vector in the y-down frame, for the caps.
  const double side = std::atan2(ny, nx);
  scratch_.emplace_back(a.x() + nx, a.y() + ny);
  scratch_.emplace_back(b.x() + nx, b.y() + ny);
  if (flatEnd) {
    scratch_.emplace_back(b.x() + nx + ux * h, b.y() + ny + uy * h);
    scratch_.emplace_back(b.x() - nx + ux * h, b.y() - ny + uy * h);
  } else {
    // From +side round the end to -side, passing the segment direction.
    for (int i = 1; i < half; ++i) {
      const double t = side - std::numbers::pi * i / half;
      scratch_.emplace_back(b.x() + h * std::cos(t), b.y() + h * std::sin(t));
    }
  }
  scratch_.emplace_back(b.x() - nx, b.y() - ny);
  scratch_.emplace_back(a.x() - nx, a.y() - ny);
  if (flatStart) {
    scratch_.emplace_back(a.x() - nx - ux * h, a.y() - ny - uy * h);
    scratch_.emplace_back(a.x() + nx - ux * h, a.y() + ny - uy * h);
  } else {
    for (int i = 1; i < half; ++i) {
      const double t = side + std::numbers::pi - std::numbers::pi * i / half;
      scratch_.emplace_back(a.x() + h * std::cos(t), a.y() + h * std::sin(t));
    }
  }
  appendContour(scratch_, false);
}

void ShapePath::addStroke(const std::vector<QPointF>& p, double h, bool flatStart, bool flatEnd, bool closed) {
  if (p.empty()) return;
  if (h < kHairlineHalfWidth) {
    const size_t segments = closed ? p.size() : p.size() - 1;
    for (size_t i = 0; i < segments; ++i) addHairline(p[i], p[(i + 1) % p.size()], h);
    if (segments == 0) addHairline(p[0], p[0], h);
    return;
  }
  if (h < kThinHalfWidth && !closed && p.size() > 2 && addThinRibbon(p, h)) return;
  const size_t segments = closed ? p.size() : p.size() - 1;
  bool any = false;
  for (size_t i = 0; i < segments; ++i) {
    const QPointF a = p[i], b = p[(i + 1) % p.size()];
    if (a == b) continue;
    any = true;
    const bool first = !closed && i == 0;
    const bool last = !closed && i + 1 == segments;
    addCapsule(a, b, h, first && flatStart, last && flatEnd);
  }
  if (!any) addCapsule(p[0], p[0], h, false, false);
}

// A hair-thin polyline as one outline: both sides offset by h with the
// normals averaged at the vertices, the ends reaching h beyond the end
// points. False when consecutive points coincide (the caller then falls
// back to one band per segment).
bool ShapePath::addThinRibbon(const std::vector<QPointF>& p, double h) {
  const size_t n = p.size();
  thread_local std::vector<QPointF> normals;
  normals.clear();
  for (size_t i = 0; i + 1 < n; ++i) {
    const double dx = p[i + 1].x() - p[i].x(), dy = p[i + 1].y() - p[i].y();
    const double len = std::hypot(dx, dy);
    if (len < 1e-9) return false;
    normals.emplace_back(-dy / len, dx / len);
  }
  auto side = [&](size_t i) {
    if (i == 0) return normals.front() * h;
    if (i == n - 1) return normals.back() * h;
    QPointF m = normals[i - 1] + normals[i];
    const double len = std::hypot(m.x(), m.y());
    if (len < 1e-6) return normals[i] * h;
    m /= len;
    // Keep the band's width at the bend, but never spike at sharp turns.
    const double cosHalf = std::max(QPointF::dotProduct(m, normals[i]), 0.5);
    return m * (h / cosHalf);
  };
  const QPointF startDir(normals.front().y(), -normals.front().x());
  const QPointF endDir(normals.back().y(), -normals.back().x());
  scratch_.clear();
  scratch_.push_back(p[0] - startDir * h);
  for (size_t i = 0; i < n; ++i) scratch_.push_back(p[i] + side(i));
  scratch_.push_back(p[n - 1] + endDir * h);
  for (size_t i = n; i-- > 0;) scratch_.push_back(p[i] - side(i));
  appendContour(scratch_, false);
  return true;
}

void ShapePath::addArcBand(QPointF c, double r, double h, double a0, double a1) {
  if (!(h > 0)) return;
  while (a1 <= a0) a1 += kTwoPi;
  const double outer = r + h, inner = r - h;
  const int full = circleSegments(outer);
  const int n = std::max(2, int(std::ceil(full * (a1 - a0) / kTwoPi)));
  const int capN = std::max(2, circleSegments(h) / 2);
  scratch_.clear();
  appendArc(scratch_, c, outer, a0, a1, n);
  // Round cap at the stop end: from the outer edge through the arc's
  // continuation to the inner edge.
  const QPointF stop(c.x() + r * std::cos(a1), c.y() - r * std::sin(a1));
  appendArc(scratch_, stop, h, a1, a1 + std::numbers::pi, capN);
  if (inner > 0) {
    appendArc(scratch_, c, inner, a1, a0, n);
  } else {
    scratch_.push_back(c);
  }
  const QPointF start(c.x() + r * std::cos(a0), c.y() - r * std::sin(a0));
  appendArc(scratch_, start, h, a0 + std::numbers::pi, a0 + 2 * std::numbers::pi, capN);
  appendContour(scratch_, false);
}

}  // namespace tracora
