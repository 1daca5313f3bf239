// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "model/SpatialIndex.h"

using namespace tracora;

namespace {

// Deterministic per seed. Each side is 150000 long when its own draw from 0..60 is 0 (about one in
// 61), otherwise 0..3000. Every 97th rectangle, index 0 included, becomes an object without
// outline. Every 89th is then made flat, so index 0 gets both changes.
std::vector<Rect> randomRects(unsigned seed, int n) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pos(-100000, 100000), size(0, 3000), big(0, 60);
  std::vector<Rect> rects;
  for (int i = 0; i < n; ++i) {
    const int x = pos(rng), y = pos(rng);
    const int w = big(rng) == 0 ? 150000 : size(rng), h = big(rng) == 0 ? 150000 : size(rng);
    rects.push_back({x, y, x + w, y + h});
    if (i % 97 == 0) rects.back() = Rect::noOutline();
    if (i % 89 == 0) rects.back().maxX = rects.back().minX;  // a flat one
  }
  return rects;
}

// Inverted rectangles (objects without outline) are never found; flat ones are.
bool findable(const Rect& r) { return r.minX <= r.maxX && r.minY <= r.maxY; }

}  // namespace

// Pairs must come out exactly as the plain double loop gives them.
TEST(SpatialIndex, PairsInDoubleLoopOrder) {
  // Three seeds, 1500 rectangles each.
  for (unsigned seed : {1u, 2u, 3u}) {
    const std::vector<Rect> rects = randomRects(seed, 1500);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected, got;
    // The reference: every pair i < j that meets, in order of i and then j, which is the order
    // forEachPair must give.
    for (std::uint32_t i = 0; i < rects.size(); ++i)
      for (std::uint32_t j = i + 1; j < rects.size(); ++j)
        if (rects[i].meets(rects[j]) && findable(rects[i]) && findable(rects[j])) expected.push_back({i, j});
    SpatialIndex index(rects);
    index.forEachPair([&](std::uint32_t i, std::uint32_t j) { got.push_back({i, j}); });
    EXPECT_EQ(got, expected) << seed;
    // Guards against data so sparse that an empty result would pass.
    EXPECT_GT(expected.size(), 100u);
  }
}

TEST(SpatialIndex, QueriesFindEveryMeetingRectangleInIndexOrder) {
  const std::vector<Rect> rects = randomRects(9, 2000);
  SpatialIndex index(rects);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pos(-120000, 120000);
  std::vector<std::uint32_t> got;
  for (int q = 0; q < 300; ++q) {
    const int x = pos(rng), y = pos(rng);
    // Two queries in three (q % 3 nonzero) are single points; every third is a box 20000 by 5000.
    const Rect r = q % 3 ? Rect{x, y, x, y} : Rect{x, y, x + 20000, y + 5000};
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < rects.size(); ++i)
      if (findable(rects[i]) && rects[i].meets(r)) expected.push_back(i);
    // got is never cleared between queries, so query must replace its contents rather than append
    // to them.
    index.query(r, got);
    EXPECT_EQ(got, expected) << q;
  }
  // Touching edges count: the filter never drops a pair the exact tests could accept.
  SpatialIndex two({Rect{0, 0, 10, 10}, Rect{10, 10, 20, 20}});
  // A point on the corner the two rectangles share; touching counts, so both are found.
  two.query(Rect{10, 10, 10, 10}, got);
  EXPECT_EQ(got, (std::vector<std::uint32_t>{0, 1}));
  SpatialIndex none;
  // got still holds {0, 1} here; an empty index must leave it empty.
  none.query(Rect{0, 0, 1, 1}, got);
  EXPECT_TRUE(got.empty());
}
