// SPDX-License-Identifier: GPL-3.0-or-later
// The extent of an outline taken without building it is the built outline
// polygon's bounding rectangle, to the last fixed-point step, for every
// kind of object under every context a check uses.

#include <gtest/gtest.h>

#include "RandomBoard.h"
#include "checks/ObjectBounds.h"
#include "checks/OutlinePolygon.h"
#include "checks/PolygonPredicates.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

// Checks that the extent of an outline taken without building it (outlineBounds) equals the
// bounding rectangle of the polygon outlinePolygon builds, for each object of random and generated
// boards under five geometry contexts; each Variant sets one context's layer, spokes, grow, arc
// error, chamfer and scale. At scale 1, bounds() must also equal the built rectangle in units,
// except for round pads (form 1). A last test checks that a text outline built only from strokes
// near a pad (buildTextOutlineNear with overlapsPart) overlaps that pad exactly when the whole
// text outline does.
struct Variant {
  int layer;
  bool spokes;
  std::int32_t grow;
  double arcError;
  double chamfer;
  double scale;
};

void expectBoundsOfEveryOutline(const Board& board, const std::string& what) {
  // The variants cover a shrinking grow (-700), a nonzero arc error, a chamfer with a large grow
  // and a scale of 0.37, each on a different layer and spoke setting.
  const Variant variants[] = {
      {Layer::C1, true, 0, 0, 0, 1.0},    {Layer::C2, false, 1500, 0, 0, 1.0}, {Layer::I1, true, -700, 5, 0, 1.0},
      {Layer::C1, true, 4001, 0, 300, 1.0}, {Layer::C2, true, 0, 0, 0, 0.37},
  };
  // Counted over all five variants, so the final check only proves the board held at least one
  // text.
  size_t texts = 0;
  for (const Variant& v : variants) {
    // Rebuilt from the header for each variant, so only the fields set below differ between runs.
    GeometryContext ctx = GeometryContext::forBoard(board.header);
    ctx.currentLayer = v.layer;
    ctx.spokesEnabled = v.spokes;
    ctx.arcError = v.arcError;
    ctx.chamfer = v.chamfer;
    for (size_t i = 0; i < board.objects.size(); ++i) {
      const LayoutObject& o = board.objects[i];
      texts += o.type == Kind::Text;
      const FixedRect built = outlinePolygon(o, v.scale, ctx, v.grow).bounds();
      ASSERT_EQ(outlineBounds(o, v.scale, ctx, v.grow), built)
          << what << ": object " << i << " (kind " << int(o.type) << "), grow " << v.grow << ", scale " << v.scale;
      // bounds() is only compared at scale 1, and never for round pads of form 1.
      if (v.scale == 1.0 && !(o.type == Kind::Pad && o.form == 1)) {
        ASSERT_EQ(bounds(o, ctx, v.grow), fixedToUnits(built)) << what << ": object " << i;
      }
    }
  }
  EXPECT_GT(texts, 0u) << what;
}

TEST(OutlineBounds, EqualTheBuiltPolygonsBoundsOnRandomBoards) {
  for (std::uint32_t seed : {3u, 4u}) {
    std::vector<double> turns;
    Board board = test::randomBoardOfEveryKind(seed, 400, turns);
    board.header.groundPlane[Layer::C1 - 1] = 1;
    board.header.groundPlane[Layer::I1 - 1] = 1;
    expectBoundsOfEveryOutline(board, "random board " + std::to_string(seed));
  }
}

TEST(OutlineBounds, EqualTheBuiltPolygonsBoundsOnAGeneratedBoard) {
  Board board("Generated", BoardHeader::forSize(1600000, 1000000));
  gen::generateBoard(board, 4000, 5, true);
  board.header.groundPlane[Layer::C1 - 1] = 1;
  expectBoundsOfEveryOutline(board, "generated board");
}

// A text's strokes near a pad decide whether its outline overlaps the pad
// as the whole outline does.
TEST(OutlineBounds, StrokesNearAPadOverlapItAsTheWholeTextDoes) {
  size_t overlapping = 0, apart = 0, partial = 0;
  for (std::uint32_t seed : {5u, 6u, 7u}) {
    std::vector<double> turns;
    const Board board = test::randomBoardOfEveryKind(seed, 600, turns);
    GeometryContext ctx = GeometryContext::forBoard(board.header);
    ctx.spokesEnabled = false;
    for (const LayoutObject& pad : board.objects) {
      if (!pad.isPadLike()) continue;
      const FixedPolygon padOutline = outlinePolygon(pad, 1.0, ctx);
      FixedRect near = padOutline.bounds();
      // The pad's box widened by 20000 steps on each side; a text whose whole outline misses it is
      // skipped.
      near = {near.minX - 20000, near.minY - 20000, near.maxX + 20000, near.maxY + 20000};
      for (const LayoutObject& text : board.objects) {
        if (text.type != Kind::Text) continue;
        const FixedPolygon whole = outlinePolygon(text, 1.0, ctx);
        if (!whole.bounds().meets(near)) continue;
        FixedPolygon part;
        // all is true when every stroke was kept in part; overlapsPart is told this.
        const bool all = buildTextOutlineNear(part, text, ctx, padOutline.bounds());
        const bool expected = overlaps(padOutline, whole);
        ASSERT_EQ(overlapsPart(padOutline, part, all), expected) << "seed " << seed << ", text " << text.text;
        ++(expected ? overlapping : apart);
        partial += !all;
      }
    }
  }
  // More than five of each outcome, so both answers and partial builds are exercised.
  EXPECT_GT(overlapping, 5u);
  EXPECT_GT(apart, 5u);
  EXPECT_GT(partial, 5u);
}

}  // namespace
}  // namespace tracora
