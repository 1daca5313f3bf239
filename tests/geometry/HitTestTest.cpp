// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "SampleBoard.h"
#include "checks/HitTest.h"
#include "checks/ObjectBounds.h"

using namespace tracora;
using namespace tracora::test;

// A track of width 10000 along the x axis has a half-width of 5000, so off screen the probes at y
// = ±4990 fall inside, y = 5010 falls outside and the centre line hits.
TEST(HitTest, OffScreenIsTheExactOutline) {
  const LayoutObject t = track({{0, 0}, {100000, 0}}, 10000);
  struct Case { IntPoint p; bool hit; };
  for (Case k : {Case{{50000, 4990}, true}, {{50000, 5010}, false}, {{50000, -4990}, true}, {{50000, 0}, true}})
    EXPECT_EQ(hitTest(t, k.p, false, {}), k.hit) << k.p.y;
}

// On the screen an object is enlarged by 3 pixels in total: a point within
// 1.5 pixels of the outline still hits.
TEST(HitTest, OnScreenReachesAPixelAndAHalfBeyondTheOutline) {
  const LayoutObject t = track({{0, 0}, {100000, 0}}, 10000);
  GeometryContext ctx;
  for (double zoom : {0.001, 0.01, 0.1}) {
    ctx.zoom = zoom;
    // Layout units per pixel are the inverse of the zoom: at zoom 0.01 a pixel is 100 units, so
    // 1.3 pixels puts the probe 130 units past the edge at 5000 and 1.8 pixels puts it 180 units
    // past.
    const double pixel = 1 / zoom;
    EXPECT_TRUE(hitTest(t, {50000, std::int32_t(5000 + 1.3 * pixel)}, true, ctx)) << zoom;
    EXPECT_FALSE(hitTest(t, {50000, std::int32_t(5000 + 1.8 * pixel)}, true, ctx)) << zoom;
    // The same point misses with onScreen false, so the enlargement applies only to on-screen
    // queries.
    EXPECT_FALSE(hitTest(t, {50000, std::int32_t(5000 + 1.3 * pixel)}, false, ctx)) << zoom;
  }
  const LayoutObject pad = LayoutObject::makePad({0, 0}, Layer::C1, 3, 3000, 8000);
  ctx.zoom = 0.01;  // 300 units of enlargement, 150 on each side
  // The two probes bracket x = 8150 on the positive axis: 8120 must hit and 8200 must miss.
  EXPECT_TRUE(hitTest(pad, {8120, 0}, true, ctx));
  EXPECT_FALSE(hitTest(pad, {8200, 0}, true, ctx));
}

// Brute-force hitTest over every object is the reference, and indices are collected in ascending
// order, so hitObjects must return its matches in that same order.
TEST(HitTest, ThroughTheIndexMatchesTestingEveryObject) {
  ObjectList list;
  fillWithEveryKind(list);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> x(-5000, 120000), y(-100000, 5000);
  // One pass with a default context and one with a ground plane on C1, so thermal pads are also
  // compared.
  for (const GeometryContext& base : {GeometryContext{}, planeOn(Layer::C1)}) {
    GeometryContext ctx = base;
    ctx.zoom = 0.002;
    // The index is built under the same context and zoom that the queries use.
    const SpatialIndex index = boundsIndex(list, ctx);
    int hits = 0;
    for (int probe = 0; probe < 3000; ++probe) {
      const IntPoint p{x(rng), y(rng)};
      for (bool onScreen : {false, true}) {
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 0; i < list.size(); ++i)
          if (hitTest(list[i], p, onScreen, ctx)) expected.push_back(i);
        EXPECT_EQ(hitObjects(list, index, p, onScreen, ctx), expected) << p.x << "," << p.y;
        hits += int(expected.size());
      }
    }
    // Keeps the comparison from passing vacuously when nearly every probe misses.
    EXPECT_GT(hits, 300);
  }
}
