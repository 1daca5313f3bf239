// SPDX-License-Identifier: GPL-3.0-or-later
#include "PadShape.h"

#include <cmath>
#include <numbers>

#include "Rounding.h"

namespace tracora {

PointTurn::PointTurn(PointF centre, double angleDegrees) : c(centre) {
  // A selection turns all its objects by one angle: keep the last one's
  // sine and cosine (the long double ones are slow).
  thread_local double lastAngle = 0;
  thread_local long double lastCos = 1, lastSin = 0;
  if (angleDegrees != lastAngle) {
    const long double a = static_cast<long double>(angleDegrees) * std::numbers::pi_v<long double> / 180.0L;
    lastCos = std::cos(a);
    lastSin = std::sin(a);
    lastAngle = angleDegrees;
  }
  ca = lastCos;
  sa = lastSin;
}

PointF PointTurn::operator()(PointF p) const {
  const long double dx = static_cast<long double>(p.x) - c.x;
  const long double dy = static_cast<long double>(p.y) - c.y;
  // This is the standard counter-clockwise rotation about c, done in long double and narrowed to
  // float only at the end.
  return {static_cast<float>(c.x + ca * dx - sa * dy), static_cast<float>(c.y + sa * dx + ca * dy)};
}

PointF rotatePoint(PointF p, PointF c, double angleDegrees) { return PointTurn(c, angleDegrees)(p); }

double direction(PointF p0, PointF p1) {
  const double dx = double(p1.x) - p0.x;
  const double dy = double(p1.y) - p0.y;
  // A zero-length direction is reported as 0 instead of atan2's result.
  if (dx == 0 && dy == 0) return 0;
  // Clockwise from +x with y up: negate the mathematical angle.
  double deg = -std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  if (deg < 0) deg += 360.0;
  // A tiny negative angle plus 360 can round to exactly 360, which must wrap to 0 to stay in [0,
  // 360).
  if (deg >= 360.0) deg -= 360.0;
  return deg;
}

int padPointCount(int form) {
  switch (form) {
    // Forms 1/4/7 store a line, 3/6/9 a rectangle and 2/5/8 an octagon, matching the point counts
    // padOutline returns.
    case 1: case 4: case 7: return 2;
    case 3: case 6: case 9: return 4;
    case 2: case 5: case 8: return 8;
    default: return 0;
  }
}

std::vector<PointF> padOutline(double x, double y, double r, int form, double d) {
  // g is the half extent of the square forms and t the long half extent of the elongated ones. k
  // is the octagon's corner cut, rounded to a whole unit. For r=10 and d=0: g=10, t=20,
  // k=round(5.85)=6.
  const double g = r + d;
  const double t = 2 * r + d;
  const double k = roundHalfEven(0.585 * g);
  auto P = [](double px, double py) { return PointF{float(px), float(py)}; };
  auto octagon = [&](double ex, double ey) {  // ex, ey: half extents
    return std::vector<PointF>{P(x - ex, y + ey - k), P(x - ex + k, y + ey), P(x + ex - k, y + ey),
                               P(x + ex, y + ey - k), P(x + ex, y - ey + k), P(x + ex - k, y - ey),
                               P(x - ex + k, y - ey), P(x - ex, y - ey + k)};
  };
  auto rect = [&](double ex, double ey) {
    return std::vector<PointF>{P(x - ex, y + ey), P(x + ex, y + ey), P(x + ex, y - ey), P(x - ex, y - ey)};
  };
  switch (form) {
    case 1: return {P(x - g, y), P(x + g, y)};
    case 2: return octagon(g, g);
    case 3: return rect(g, g);
    // Forms 4 and 7 use r directly, so growBy does not change them.
    case 4: return {P(x - r, y), P(x + r, y)};
    case 5: return octagon(t, g);
    case 6: return rect(t, g);
    case 7: return {P(x, y + r), P(x, y - r)};
    case 8: return octagon(g, t);
    case 9: return rect(g, t);
    default: return {};
  }
}

double padRotation(const LayoutObject& pad) {
  if (pad.type != Kind::Pad) return 0;
  // Unrotated, both the octagon's points 1→2 (its top edge) and the other forms' points 0→1 run
  // toward +x, so their direction is the pad's rotation.
  const size_t j = (pad.form == 2 || pad.form == 5 || pad.form == 8) ? 2 : 1;
  if (pad.points.size() <= j) return 0;
  double theta = direction(pad.points[j - 1], pad.points[j]);
  // Form 7's points run from (x, y+r) down to (x, y−r), which reads as 90° unrotated; subtracting
  // 90 brings that to 0.
  if (pad.form == 7) theta -= 90;
  // The value is rounded to 0.01°, for example 12.3456 → 1234.56 → 1235 → 12.35, and then wrapped
  // back into [0, 360).
  theta = roundHalfEven(theta * 100) / 100;
  if (theta < 0) theta += 360;
  if (theta >= 360) theta -= 360;
  return theta;
}

double smdRotation(const LayoutObject& smd) {
  if (smd.type != Kind::Smd || smd.points.size() < 2) return 0;
  return direction(smd.points[0], smd.points[1]);
}

int orientedForm(int form, double theta) {
  const double r = roundHalfEven(theta);
  // After rounding theta to whole degrees, angles within 45° of 90 or 270 count as a quarter turn.
  // For example, form 5 at 90° becomes 8.
  const bool quarter = (r >= 45 && r <= 135) || (r >= 225 && r <= 315);
  if (!quarter) return form;
  switch (form) {
    case 4: return 7;
    case 7: return 4;
    case 5: return 8;
    case 8: return 5;
    case 6: return 9;
    case 9: return 6;
    default: return form;
  }
}

void rebuildPadPoints(LayoutObject& pad, int newForm, double growBy) {
  // The rotation must be read from the old points before they are replaced.
  const double theta = padRotation(pad);
  if (newForm >= 0) pad.form = static_cast<std::uint8_t>(orientedForm(newForm, theta));
  pad.points = padOutline(pad.x, pad.y, pad.size1, pad.form, growBy);
  const PointF c{pad.x, pad.y};
  // rotatePoint turns counter-clockwise, while padRotation measures clockwise, so the outline is
  // turned by −theta.
  if (theta != 0)
    for (PointF& p : pad.points) p = rotatePoint(p, c, -theta);
}

std::vector<PointF> smdCorners(PointF c, double sx, double sy) {
  const double hx = sx / 2, hy = sy / 2;
  // The corners are top-left, top-right, bottom-right and bottom-left with y up, so smdRotation
  // reads corners 0→1 as 0° for an unrotated pad.
  return {{float(c.x - hx), float(c.y + hy)},
          {float(c.x + hx), float(c.y + hy)},
          {float(c.x + hx), float(c.y - hy)},
          {float(c.x - hx), float(c.y - hy)}};
}

}  // namespace tracora
