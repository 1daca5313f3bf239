// SPDX-License-Identifier: GPL-3.0-or-later
// The copper-distance check against GEOS: on random boards every pair of
// unconnected copper objects is measured by GEOS on the objects' outline
// polygons and compared with the pairs the check reports.

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

#include "GeosOracle.h"
#include "RandomBoard.h"
#include "checks/DesignRuleCheck.h"
#include "checks/LayeredOutlines.h"
#include "checks/OutlinePolygon.h"
#include "checks/OutlineShapes.h"

namespace tracora {
namespace {

using test::Geos;

DrcSettings copperOnly(std::int32_t d) {
  DrcSettings s;
  s.holes = s.drillMin = s.drillMax = s.trackMin = s.ringMin = s.silkMin = false;
  s.silkOnPad = s.holeOnSmd = s.padWithoutMask = s.maskOnNonPad = false;
  s.copperDistance = d;
  return s;
}

struct UnionFind {
  std::vector<size_t> parent;
  explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  size_t find(size_t a) { return parent[a] == a ? a : parent[a] = find(parent[a]); }
  void join(size_t a, size_t b) { parent[find(a)] = find(b); }
};

bool candidate(const LayoutObject& o) {
  return isCopperLayer(o.layer) && !o.cutout && !o.isMaskOnlyZone() && !o.isBareHole();
}

// The layer on which the check compares a pair (no thermal vias here).
int testLayer(const LayoutObject& q, const LayoutObject& s) {
  if (q.isVia() && !s.isVia()) return s.layer;
  if (q.isPadLike() && !s.isPadLike()) return s.layer;
  return q.layer;
}

struct Case {
  std::uint32_t seed;
  std::int32_t distance;
};

class DrcAgainstGeos : public ::testing::TestWithParam<Case> {};

TEST_P(DrcAgainstGeos, ReportedPairsAreExactlyTheCloseUnconnectedOnes) {
  const auto [seed, d] = GetParam();
  const Board board = test::randomCopperBoard(seed, 300, false);
  const ObjectList& list = board.objects;
  const DrcResult result = runDrc(board, copperOnly(d), wholeBoardArea(board));
  const std::set<std::pair<std::uint32_t, std::uint32_t>> reported(result.distancePairs.begin(),
                                                                   result.distancePairs.end());
  EXPECT_EQ(reported.size(), result.distancePairs.size()) << "a pair reported twice";

  Geos geos;
  const GeometryContext plain = GeometryContext::forBoard(board.header);
  GeometryContext grownCtx = plain;
  grownCtx.chamfer = copperCheckChamfer(d);
  LayeredOutlines ungrown(list, plain, 0), grown(list, grownCtx, d - 10);
  std::vector<Geos::Geometry> shapes;
  for (size_t i = 0; i < list.size(); ++i) shapes.push_back(geos.polygon(ungrown.outline(i, list[i].layer)));
  std::map<std::pair<size_t, int>, Geos::Geometry> grownShapes;
  auto grownShape = [&](size_t i, int layer) -> const Geos::Geometry& {
    auto it = grownShapes.find({i, layer});
    if (it == grownShapes.end()) it = grownShapes.emplace(std::pair{i, layer}, geos.polygon(grown.outline(i, layer))).first;
    return it->second;
  };

  // Connected sets by brute force: every pair whose copper overlaps.
  UnionFind nets(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (candidate(list[i]) && candidate(list[j]) && shareCopperLayer(list[i], list[j]) &&
          geos.intersects(shapes[i], shapes[j]))
        nets.join(i, j);

  // The grown outlines are built from the objects, not by growing the
  // polygons GEOS measures: arcs become other chords and square corners are
  // cut at a tangent. On these boards the two disagree by less than 20
  // units (2 µm); beyond a band of 50 units they must agree.
  const double band = 50;
  double maxFound = -1e9, minMissing = 1e9;
  int close = 0, far = 0, missed = 0, extra = 0, crossMismatch = 0;
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      const LayoutObject& a = list[i];
      const LayoutObject& b = list[j];
      if (!candidate(a) || !candidate(b) || !shareCopperLayer(a, b) || nets.find(i) == nets.find(j)) continue;
      const bool found = reported.count({std::uint32_t(i), std::uint32_t(j)}) > 0;
      const double dist = geos.distance(shapes[i], shapes[j]);
      if (found) maxFound = std::max(maxFound, dist - d);
      else minMissing = std::min(minMissing, dist - d);
      if (dist < d - band) {
        ++close;
        if (!found) ++missed;
        EXPECT_TRUE(found) << "objects " << i << " and " << j << " are " << dist << " units apart";
      } else if (dist > d + band) {
        ++far;
        if (found) ++extra;
        EXPECT_FALSE(found) << "objects " << i << " and " << j << " are " << dist << " units apart";
      }
      // The grown outlines the check compares, measured by GEOS: their
      // boundaries cross exactly when the pair is reported.
      const int layer = testLayer(a, b);
      const auto& ga = grownShape(i, layer);
      const auto& gb = grownShape(j, layer);
      const bool crossing = geos.intersects(ga, gb) && !geos.within(ga, gb) && !geos.within(gb, ga);
      if (crossing != found) ++crossMismatch;
      EXPECT_EQ(crossing, found) << "objects " << i << " and " << j << " at " << dist << " units";
    }
  EXPECT_GT(close, 5) << "the board should hold close pairs";
  EXPECT_GT(far, 1000);
  EXPECT_EQ(missed + extra + crossMismatch, 0);
  RecordProperty("found_up_to", int(maxFound));
  RecordProperty("missing_from", int(minMissing));
}

INSTANTIATE_TEST_SUITE_P(RandomBoards, DrcAgainstGeos,
                         ::testing::Values(Case{1, 1500}, Case{2, 1500}, Case{3, 3000}, Case{4, 5000}, Case{5, 1500}));

}  // namespace
}  // namespace tracora
