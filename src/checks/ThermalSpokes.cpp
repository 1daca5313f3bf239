// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalSpokes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/GeometryGrow.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Index of the spoke byte for each copper layer; any other layer gives −1, for which spokeMaskFor
// returns 0, meaning no spokes.
int copperIndex(int layer) {
  switch (layer) {
    case Layer::C1: return 0;
    case Layer::C2: return 1;
    case Layer::I1: return 2;
    case Layer::I2: return 3;
    default: return -1;
  }
}

}  // namespace

std::uint8_t spokeMaskFor(const LayoutObject& pad, int layer) {
  if (pad.type == Kind::Smd) return pad.spokeByte(0);
  const int i = copperIndex(layer);
  return i < 0 ? 0 : pad.spokeByte(i);
}

std::int32_t spokeWidth(const LayoutObject& pad, std::int32_t grow) {
  if (pad.type == Kind::Smd)
    return roundToInt32(std::min(grownSmdSizeX(pad, grow), grownSmdSizeY(pad, grow)) / 3 / 100 * pad.spokePercent);
  const double r = double(pad.size1) + (grow != 0 ? padGrowValue(grow) : 0);
  return roundToInt32(r / 1.5 / 100 * pad.spokePercent);
}

std::array<PointD, 4> spokeQuad(const LayoutObject& pad, int k, double rotation, double extension,
                                std::int32_t grow) {
  const bool smd = pad.type == Kind::Smd;
  const double c = pad.clearance;
  PointD centre{pad.x, pad.y};
  double rx, ry, w;
  if (smd) {
    centre = smdCentre(pad);
    rx = grownSmdSizeX(pad, grow) / 2;
    ry = grownSmdSizeY(pad, grow) / 2;
    w = spokeWidth(pad, grow);
  } else {
    const double r = pad.size1;
    // Forms 4, 5 and 6 reach twice as far in x, and forms 7, 8 and 9 twice as far in y.
    rx = (pad.form == 4 || pad.form == 5 || pad.form == 6) ? 2 * r : r;
    ry = (pad.form == 7 || pad.form == 8 || pad.form == 9) ? 2 * r : r;
    w = (r + (grow != 0 ? padGrowValue(grow) : 0)) / 1.5 / 100 * pad.spokePercent;
  }
  // u is the angle of the corner of the clearance-grown extent; turning spokes 2 and 6 by 45 − u,
  // and 4 and 8 by u − 45, aims them at that corner. Equal extents give u = 45 and no turn.
  const double u = std::atan((c + ry) / (c + rx)) / kDegree;
  double o = 0;
  if (k == 2 || k == 6) o = 45 - u;
  if (k == 4 || k == 8) o = u - 45;
  double reach;
  // Odd spokes lie along the axes, so 1 and 5 reach c + ry and 3 and 7 reach c + rx.
  if (k % 2 == 1) {
    reach = (k == 1 || k == 5) ? c + ry : c + rx;
  } else if (smd || pad.form == 3 || pad.form == 6 || pad.form == 9) {
    reach = std::hypot(c + rx, c + ry);
  } else if (pad.form == 4 || pad.form == 5 || pad.form == 7 || pad.form == 8) {
    reach = (c + rx) / std::cos(u * kDegree) -
            0.707 * 0.585 * (c + std::min(rx, ry)) / std::sin((135 - u) * kDegree) +
            (w / 2) / std::tan((90 - std::fabs(o)) * kDegree);
  } else {
    reach = c + rx;
  }
  // The extension carries the bar past the clearance gap into the plane.
  reach += extension;
  const double turn = (k - 1) * 45.0 + rotation + o;
  const double h = w / 2;
  // A bar of width w from the centre out to reach along +y, before it is turned.
  const PointD bar[4] = {{centre.x - h, centre.y}, {centre.x - h, centre.y + reach},
                         {centre.x + h, centre.y + reach}, {centre.x + h, centre.y}};
  std::array<PointD, 4> out;
  // Clockwise turn about the centre, computed in double.
  const double a = -turn * kDegree, ca = std::cos(a), sa = std::sin(a);
  for (int i = 0; i < 4; ++i) {
    const double dx = bar[i].x - centre.x, dy = bar[i].y - centre.y;
    out[i] = {centre.x + ca * dx - sa * dy, centre.y + sa * dx + ca * dy};
  }
  return out;
}

}  // namespace tracora
