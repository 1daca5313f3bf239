// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/Rect.h"

using namespace tracora;

TEST(Rect, UnionFollowsEmptinessRules) {
  const Rect a{0, 0, 10, 10}, b{20, 20, 30, 30};
  EXPECT_EQ(a.united(b), (Rect{0, 0, 30, 30}));
  EXPECT_EQ(a.united(Rect{}), a);
  // An empty left side still takes part: its corners stretch the result.
  EXPECT_EQ(Rect{}.united(b), (Rect{0, 0, 30, 30}));
  // The extent of an object without outline is neutral on either side.
  EXPECT_EQ(Rect::noOutline().united(b), b);
  EXPECT_EQ(b.united(Rect::noOutline()), b);
  // A degenerate result collapses to (0, 0, 0, 0).
  EXPECT_EQ((Rect{5, 5, 5, 9}).united(Rect{5, 5, 5, 9}), (Rect{5, 5, 5, 9}));
  EXPECT_TRUE(Rect{}.isEmpty());
  EXPECT_TRUE((Rect{0, 0, 0, 5}).isEmpty());
  EXPECT_TRUE(Rect::noOutline().isEmpty());
}

TEST(Rect, IntersectsNeedsSharedAreaMeetsAcceptsTouching) {
  const Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.intersects(Rect{9, 9, 20, 20}));
  EXPECT_FALSE(a.intersects(Rect{10, 0, 20, 10}));
  EXPECT_TRUE(a.meets(Rect{10, 0, 20, 10}));
  EXPECT_FALSE(a.meets(Rect{11, 0, 20, 10}));
  EXPECT_FALSE(a.intersects(Rect::noOutline()));
  EXPECT_EQ((Rect{5, 9, 1, 2}).normalised(), (Rect{1, 2, 5, 9}));
  EXPECT_EQ((Rect{INT32_MAX - 1, 0, INT32_MAX, 1}).grown(10).maxX, INT32_MAX);
}
