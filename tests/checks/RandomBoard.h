// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small random boards of copper objects for checks against independent
// computations: tracks, round and square pads, vias, SMD pads (some turned)
// and zones on C1 and C2, some with thermal spokes and clearance.

#include <random>

#include "model/Board.h"
#include "model/GeometryTransform.h"

namespace tracora::test {

inline Board randomCopperBoard(std::uint32_t seed, int objects, bool plane) {
  Board board("Random", BoardHeader::forSize(300000, 200000));
  if (plane) board.header.groundPlane[Layer::C1 - 1] = 1;
  std::mt19937 rng(seed);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto point = [&] { return PointF{float(uni(10000, 290000)), float(uni(-190000, -10000))}; };
  for (int i = 0; i < objects; ++i) {
    const std::uint8_t layer = pick(3) == 0 ? Layer::C2 : Layer::C1;
    const int kind = pick(10);
    LayoutObject o;
    if (kind < 4) {
      o = LayoutObject::makeTrack(std::int32_t(uni(2000, 6000)), layer);
      PointF p = point();
      o.points.push_back(p);
      for (int k = pick(3); k >= 0; --k) {
        p = {p.x + float(uni(-15000, 15000)), p.y + float(uni(-15000, 15000))};
        o.points.push_back(p);
      }
    } else if (kind < 6) {
      const int form = pick(2) ? 1 : 3;
      o = LayoutObject::makePad(point(), layer, std::uint8_t(form), float(uni(2000, 4000)), float(uni(5000, 9000)));
      o.via = pick(4) == 0;
    } else if (kind < 9) {
      const PointF c = point();
      o = LayoutObject::makeSmd(c, float(uni(4000, 15000)), layer, float(uni(4000, 15000)));
      if (pick(3) == 0) rotate(o, c, uni(0, 90));
    } else {
      o = LayoutObject::makeZone(std::int32_t(uni(1000, 3000)), layer);
      const PointF c = point();
      const double r = uni(5000, 20000);
      for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * 3.14159265 / 5 + uni(0, 0.5);
        o.points.push_back({float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a))});
      }
    }
    if (o.isPadLike()) {
      o.thermal = pick(3) == 0;
      o.clearance = pick(2) ? 4000 : 0;
    } else {
      o.clearance = pick(4) ? 4000 : 0;
    }
    board.objects.append(std::move(o));
  }
  return board;
}

}  // namespace tracora::test
