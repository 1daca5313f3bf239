// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlineShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/Rounding.h"

namespace tracora {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// Gives the angle of p as seen from c, within [0, 2π). atan2 gives (−π, π], so negative angles
// move up by a turn. The second test catches a tiny negative angle such as −1e−17, whose sum with
// 2π rounds to exactly 2π; it then becomes 0.
double angleOf(PointD c, PointD p) {
  double a = std::atan2(p.y - c.y, p.x - c.x);
  if (a < 0) a += 2 * kPi;
  if (a >= 2 * kPi) a -= 2 * kPi;
  return a;
}

void append(std::vector<IntPoint>& out, double x, double y) { out.push_back({roundToInt32(x), roundToInt32(y)}); }

// The offset is rounded on its own before it is added to the whole-unit point, and the sum is then
// rounded again into int32.
void appendOffset(std::vector<IntPoint>& out, IntPoint p, double dx, double dy) {
  out.push_back({roundToInt32(p.x + roundHalfEven(dx)), roundToInt32(p.y + roundHalfEven(dy))});
}

}  // namespace

// The sum is formed in 64 bits so that a huge rounded value plus base cannot overflow. For
// example, value 2.6 and base 3 give 6, and value −10 and base 3 give −7, which is clamped to 1.
int arcPointCount(double value, int base) {
  const std::int64_t n = std::int64_t(roundToInt32(value)) + base;
  return int(std::clamp<std::int64_t>(n, 1, kMaxArcPoints));
}

void arcPoints(std::vector<IntPoint>& out, PointD c, PointD s, PointD e, bool reverse, int n, double diameter,
               double arcError) {
  n = std::min(n, kMaxArcPoints);
  if (n <= 0) return;
  const double aS = angleOf(c, s);
  double aE = angleOf(c, e);
  // Equal angles mean the arc runs a full turn.
  if (aS == aE) aE = aS + 2 * kPi;
  double sweep = std::fabs(aS - aE);
  if (std::fabs(sweep - 2 * kPi) > 0.02 && ((!reverse && aS > aE) || (reverse && aS < aE))) sweep = 2 * kPi - sweep;
  const double r = diameter / 2;
  if (arcError > 0 && r > arcError) {
    // A chord over the angle step has a sagitta of r(1 − cos(step/2)) = arcError. For r = 1000 and
    // arcError = 1, step ≈ 0.0894 rad, so a full turn needs 71 points. The count never drops below
    // the given n.
    const double step = 2 * std::acos(1 - arcError / r);
    n = std::clamp(int(std::ceil(sweep / step)), n, kMaxArcPoints);
  }
  // The count starts at 1, so the start point is not added; callers push it themselves, as stadium
  // does.
  for (int i = 1; i <= n; ++i) {
    const double step = sweep * i / n;
    const double a = reverse ? aS - step : aS + step;
    append(out, c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
}

void stadium(std::vector<IntPoint>& out, IntPoint p0, IntPoint p1, std::int32_t w, bool flatEnd, bool flatStart,
             double arcError) {
  const double c = std::atan2(double(p1.y) - p0.y, double(p1.x) - p0.x);
  const double half = w / 2.0;
  // (dx, −dy) is the half-width offset to the right of the direction p0 → p1. Each cap runs
  // counter-clockwise from one side to the other, first at p1 and then at p0, which closes the
  // band. For w = 9000, m = 6.
  const std::int32_t dx = roundToInt32(std::sin(c) * half), dy = roundToInt32(std::cos(c) * half);
  const int m = std::min(w / 3000 + 3, kMaxArcPoints);
  // This is roughly half·√2, the distance from the centre to the corners of a square cap at ±45°.
  const double corner = half * 1.414;
  // The sum is formed in 64 bits so that an offset added to a coordinate near the int32 limit
  // cannot overflow before rounding.
  const auto at = [](IntPoint p, std::int64_t ox, std::int64_t oy) {
    return IntPoint{roundToInt32(double(p.x + ox)), roundToInt32(double(p.y + oy))};
  };
  const auto toD = [](IntPoint p) { return PointD{double(p.x), double(p.y)}; };
  if (flatEnd) {
    appendOffset(out, p1, corner * std::sin(c + 45 * kDegree), -corner * std::cos(c + 45 * kDegree));
    appendOffset(out, p1, -corner * std::sin(c - 45 * kDegree), corner * std::cos(c - 45 * kDegree));
  } else {
    const IntPoint right = at(p1, dx, -std::int64_t(dy));
    out.push_back(right);
    arcPoints(out, toD(p1), toD(right), toD(at(p1, -std::int64_t(dx), dy)), false, m, w, arcError);
  }
  if (flatStart) {
    appendOffset(out, p0, -corner * std::sin(c + 45 * kDegree), corner * std::cos(c + 45 * kDegree));
    appendOffset(out, p0, corner * std::sin(c - 45 * kDegree), -corner * std::cos(c - 45 * kDegree));
  } else {
    const IntPoint left = at(p0, -std::int64_t(dx), dy);
    out.push_back(left);
    arcPoints(out, toD(p0), toD(left), toD(at(p0, dx, -std::int64_t(dy))), false, m, w, arcError);
  }
}

void chamfer(std::vector<IntPoint>& out, const std::array<PointD, 4>& p, double c) {
  // Each edge adds two points, c in from each end, so 8 points in all. A zero-length edge has no
  // direction, and both of its points fall on the corner.
  for (int i = 0; i < 4; ++i) {
    const PointD a = p[i], b = p[(i + 1) % 4];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = len > 0 ? (b.x - a.x) / len : 0, uy = len > 0 ? (b.y - a.y) / len : 0;
    append(out, a.x + c * ux, a.y + c * uy);
    append(out, b.x - c * ux, b.y - c * uy);
  }
}

// This is the cut that turns a square of side d into a regular octagon: d = 1000 gives ≈ 292.9.
double copperCheckChamfer(double d) { return d / 2 * (2 - std::numbers::sqrt2); }

}  // namespace tracora
