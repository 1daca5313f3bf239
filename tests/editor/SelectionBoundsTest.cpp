// SPDX-License-Identifier: GPL-3.0-or-later
// The selection bounds skip the outline polygons of objects well inside the
// rectangle so far; the result must be the plain union all the same.
#include <gtest/gtest.h>

#include "checks/ObjectBounds.h"
#include "generator/BoardGenerator.h"
#include "model/TextStrokes.h"

namespace tracora {
namespace {

Rect unionOfBounds(const ObjectList& list, const GeometryContext& ctx) {
  Rect r;
  for (const LayoutObject& o : list) {
    if (!o.selected) continue;
    const Rect b = bounds(o, ctx);
    r = r.isEmpty() ? b : r.united(b);
  }
  return r;
}

TEST(SelectionBounds, EqualTheUnionOfEveryObjectsBounds) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    Project p = gen::generateProject({.seed = seed, .objects = 3000, .boards = 1});
    Board& board = p.board(0);
    GeometryContext ctx = GeometryContext::forBoard(board.header);
    ctx.groundPlane.fill(1);  // spokes take part
    for (int every : {1, 3, 97}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " every " << every);
      // The board outline would cover everything at once: leave it out, so
      // that objects along the edges decide the rectangle.
      for (size_t i = 0; i < board.objects.size(); ++i)
        board.objects[i].selected = i % size_t(every) == 0 && board.objects[i].layer != Layer::O;
      const Rect want = unionOfBounds(board.objects, ctx);
      const Rect got = selectionBounds(board.objects, ctx);
      EXPECT_EQ(got.minX, want.minX);
      EXPECT_EQ(got.minY, want.minY);
      EXPECT_EQ(got.maxX, want.maxX);
      EXPECT_EQ(got.maxY, want.maxY);
    }
  }
}

TEST(SelectionBounds, ATextReachesAsFarAsItsFurthestStroke) {
  // A long text starting at the centre of a large circle: its first strokes
  // lie inside the circle, its last ones far outside, in every direction.
  for (std::int32_t rotation : {0, 90, 180, 270}) {
    SCOPED_TRACE(rotation);
    ObjectList list;
    list.append(LayoutObject::makeCircle({0, 0}, 100000, Layer::S1, 0));
    LayoutObject text = LayoutObject::makeText({0, 0}, "TRACORA TRACORA", false, false, Layer::S1, 1, 1, 30000, rotation);
    ASSERT_EQ(generateStrokes(text), StrokeResult::Done);
    list.append(std::move(text));
    for (LayoutObject& o : list) o.selected = 1;
    const GeometryContext ctx;
    const Rect circle = bounds(list[0], ctx);
    const Rect want = unionOfBounds(list, ctx);
    ASSERT_NE(want, circle);
    EXPECT_EQ(selectionBounds(list, ctx), want);
  }
}

}  // namespace
}  // namespace tracora
