// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small random boards of copper objects for checks against independent
// computations: tracks, round and square pads, vias, SMD pads (some turned)
// and zones on C1 and C2, some with thermal spokes and clearance.

#include <random>

#include "model/Board.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"
#include "model/TextStrokes.h"

namespace tracora::test {

// turns, when given, receives each object's clockwise turn in degrees (SMD
// pads only).
inline Board randomCopperBoard(std::uint32_t seed, int objects, bool plane, std::vector<double>* turns = nullptr) {
  Board board("Random", BoardHeader::forSize(300000, 200000));
  if (plane) board.header.groundPlane[Layer::C1 - 1] = 1;
  std::mt19937 rng(seed);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto point = [&] { return PointF{float(uni(10000, 290000)), float(uni(-190000, -10000))}; };
  for (int i = 0; i < objects; ++i) {
    const std::uint8_t layer = pick(3) == 0 ? Layer::C2 : Layer::C1;
    const int kind = pick(10);
    double turn = 0;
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
      if (pick(3) == 0) {
        turn = uni(0, 90);
        rotate(o, c, turn);
      }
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
    if (turns) turns->push_back(turn);
    board.objects.append(std::move(o));
  }
  return board;
}

}  // namespace tracora::test

namespace tracora::test {

// A random board of every copper kind on C1, C2, I1 and I2: tracks (some
// with square ends), pads of all nine forms (turned), vias, SMD pads
// (turned), zones (some crossing themselves), filled and open circles and
// arcs, and texts. turns[i] is the clockwise turn in degrees that pad or
// SMD pad i was given; its points were turned, not rebuilt.
inline Board randomBoardOfEveryKind(std::uint32_t seed, int objects, std::vector<double>& turns) {
  Board board("Every kind", BoardHeader::forSize(300000, 200000));
  board.header.innerLayers = 1;
  std::mt19937 rng(seed);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto point = [&] { return PointF{float(uni(10000, 290000)), float(uni(-190000, -10000))}; };
  const std::uint8_t layers[4] = {Layer::C1, Layer::C2, Layer::I1, Layer::I2};
  turns.clear();
  for (int i = 0; i < objects; ++i) {
    const std::uint8_t layer = layers[pick(4)];
    const int kind = pick(16);
    double turn = 0;
    LayoutObject o;
    if (kind < 5) {
      o = LayoutObject::makeTrack(std::int32_t(uni(1000, 6000)), layer);
      PointF p = point();
      o.points.push_back(p);
      for (int k = pick(3); k >= 0; --k) {
        p = {p.x + float(uni(-15000, 15000)), p.y + float(uni(-15000, 15000))};
        o.points.push_back(p);
      }
      if (pick(4) == 0) o.form = std::uint8_t(1 + pick(3));
    } else if (kind < 8) {
      const int form = 1 + pick(9);
      o = LayoutObject::makePad(point(), layer, std::uint8_t(form), float(uni(1500, 3000)), float(uni(4000, 8000)));
      o.via = pick(4) == 0;
      if (form != 1 && pick(2)) {
        turn = uni(0, 360);
        for (PointF& q : o.points) q = rotatePoint(q, {o.x, o.y}, -turn);
      }
    } else if (kind < 10) {
      const PointF c = point();
      o = LayoutObject::makeSmd(c, float(uni(4000, 15000)), layer, float(uni(4000, 15000)));
      if (pick(2)) {
        turn = uni(0, 360);
        for (PointF& q : o.points) q = rotatePoint(q, c, -turn);
      }
    } else if (kind < 12) {
      o = LayoutObject::makeZone(std::int32_t(uni(1000, 3000)), layer);
      const PointF c = point();
      const double r = uni(5000, 20000);
      const int star = pick(3) == 0 ? 2 : 1;  // every second corner: a five-pointed star
      for (int k = 0; k < 5; ++k) {
        const double a = (k * star % 5) * 2 * 3.14159265 / 5 + uni(0, 0.3);
        o.points.push_back({float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a))});
      }
    } else if (kind < 15) {
      const float outer = float(uni(3000, 15000));
      o = LayoutObject::makeCircle(point(), outer, layer, float(outer - uni(1000, 4000)));
      if (pick(2)) o.size2 = 0;
      o.option = std::uint8_t(pick(2));
      if (pick(3)) {
        o.spokes = std::int32_t(uni(0, 360000));
        o.width = std::int32_t(uni(0, 360000));
      }
    } else {
      const char* strings[] = {"R7", "IC2", "gq-4", "A B"};
      const bool mirrorV = pick(4) == 0, mirrorH = pick(4) == 0;
      o = LayoutObject::makeText(point(), strings[pick(4)], mirrorV, mirrorH, layer, pick(3), float(pick(3)),
                                 float(uni(8000, 20000)), pick(2) ? pick(4) * 90 : pick(360));
      generateStrokes(o);
    }
    o.clearance = pick(2) ? 4000 : 0;
    turns.push_back(turn);
    board.objects.append(std::move(o));
  }
  return board;
}

// Lines on layer O across the random board: a closed rectangle of tracks,
// a zone's rim, a full circle and an arc. Each gets a turn of 0.
inline void addOutline(Board& board, std::uint32_t seed, std::vector<double>& turns) {
  std::mt19937 rng(seed * 7919u);
  auto uni = [&](double lo, double hi) { return float(std::uniform_real_distribution<double>(lo, hi)(rng)); };
  const float inset = uni(15000, 30000);
  LayoutObject frame = LayoutObject::makeTrack(0, Layer::O);
  frame.points = {{inset, -inset}, {300000 - inset, -inset}, {300000 - inset, -200000 + inset},
                  {inset, -200000 + inset}, {inset, -inset}};
  LayoutObject rim = LayoutObject::makeZone(0, Layer::O);
  rim.points = {{uni(60000, 90000), uni(-60000, -40000)}, {uni(200000, 240000), uni(-90000, -50000)},
                {uni(100000, 140000), uni(-160000, -130000)}};
  LayoutObject circle = LayoutObject::makeCircle({uni(100000, 200000), uni(-120000, -80000)}, uni(40000, 60000),
                                                 Layer::O, uni(30000, 40000));
  LayoutObject arc = LayoutObject::makeCircle({uni(100000, 200000), uni(-120000, -80000)}, uni(60000, 80000), Layer::O,
                                              uni(50000, 60000));
  arc.spokes = std::int32_t(uni(0, 180000));
  arc.width = std::int32_t(uni(200000, 350000));
  for (const LayoutObject& o : {frame, rim, circle, arc}) {
    board.objects.append(o);
    turns.push_back(0);
  }
}

}  // namespace tracora::test
