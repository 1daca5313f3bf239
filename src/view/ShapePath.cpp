#include "view/ShapePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tracora {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
// Largest distance between a flattened arc and the true one, in pixels.
constexpr double kFlatness = 0.2;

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
}

int ShapePath::circleSegments(double radius) {
  if (!(radius > kFlatness)) return 6;
  const double step = 2 * std::acos(1 - kFlatness / radius);
  return std::clamp(int(std::ceil(kTwoPi / step)), 6, 720);
}

void ShapePath::appendContour(std::vector<QPointF>& c, bool hole) {
  if (c.size() < 3) return;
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
  const int half = std::max(2, circleSegments(h) / 2);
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
