// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CornerSnap.h"

#include <array>
#include <cmath>
#include <numbers>

#include "model/Rounding.h"

namespace tracora {

namespace {

struct Vec {
  double x, y;
};

// Degrees between the direction and the nearest multiple of 45°.
double offDiagonal(Vec d) {
  // A neighbour lying on the vertex counts as exactly on a diagonal, so it wins P.
  if (d.x == 0 && d.y == 0) return 0;
  const double a = std::atan2(d.y, d.x) * 180 / std::numbers::pi;
  // atan2 gives -180..180. For example 100° rounds to 2 × 45, which leaves 10°.
  return std::fabs(a - 45 * roundHalfEven(a / 45));
}

// The unit vector of k × 45°, exact on the axes.
Vec ray(int k) {
  constexpr double s = std::numbers::sqrt2 / 2;
  static constexpr std::array<Vec, 8> rays{{{1, 0}, {s, s}, {0, 1}, {-s, s}, {-1, 0}, {-s, -s}, {0, -1}, {s, -s}}};
  // The double modulo maps negative k too: k = -1 gives index 7, which is (s, -s).
  return rays[size_t(((k % 8) + 8) % 8)];
}

}  // namespace

PointF cornerSnap(PointF target, PointF before, PointF after, bool rotateFirst) {
  Vec v{target.x, target.y};
  const bool beforeIsP = offDiagonal({double(before.x) - v.x, double(before.y) - v.y}) <=
                         offDiagonal({double(after.x) - v.x, double(after.y) - v.y});
  const Vec p{beforeIsP ? before.x : after.x, beforeIsP ? before.y : after.y};
  const Vec q{beforeIsP ? after.x : before.x, beforeIsP ? after.y : before.y};
  if (rotateFirst) {
    const Vec d{v.x - p.x, v.y - p.y};
    const double length = std::hypot(d.x, d.y);
    if (length > 0) {
      const double a = std::atan2(d.y, d.x) * 180 / std::numbers::pi;
      const int k = int(roundHalfEven(a / 45));
      const double off = (a - 45.0 * k) * std::numbers::pi / 180;
      // length × |sin off| is the distance from the vertex to the ray. The turned vertex keeps its
      // distance from P.
      if (length * std::fabs(std::sin(off)) < kCornerSnapReach) {
        const Vec u = ray(k);
        v = {p.x + length * u.x, p.y + length * u.y};
      }
    }
  }
  const double dx = q.x - p.x, dy = q.y - p.y;
  std::array<Vec, 6> corners;
  // Which of the two diagonal corner sets applies depends on whether P and Q are farther apart in
  // y or in x.
  if (std::fabs(dy) >= std::fabs(dx))
    corners = {{{p.x, q.y}, {q.x, p.y}, {p.x, q.y - dx}, {q.x, p.y + dx}, {p.x, q.y + dx}, {q.x, p.y - dx}}};
  else
    corners = {{{p.x, q.y}, {q.x, p.y}, {p.x - dy, q.y}, {q.x + dy, p.y}, {p.x + dy, q.y}, {q.x - dy, p.y}}};
  // The first corner within reach wins, checked in both axes, so the right-angle corners are
  // preferred over the 45° ones.
  for (const Vec& c : corners)
    if (std::fabs(c.x - v.x) <= kCornerSnapReach && std::fabs(c.y - v.y) <= kCornerSnapReach)
      return {float(c.x), float(c.y)};
  return {float(v.x), float(v.y)};
}

}  // namespace tracora
