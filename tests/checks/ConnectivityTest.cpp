// SPDX-License-Identifier: GPL-3.0-or-later
// The connectivity flood against a plain all-pairs flood that tests every
// object against every other one and asks the plane raster directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "RandomBoard.h"
#include "checks/Connectivity.h"
#include "checks/GroundPlane.h"
#include "checks/OutlinePolygon.h"
#include "checks/PolygonPredicates.h"
#include "model/GeometryBounds.h"

namespace tracora {
namespace {

// Reference flood for the real one. It runs a breadth-first search over object indices and returns
// every index reached from start, in ascending order.
std::vector<std::uint32_t> bruteForceFlood(const Board& board, size_t start, bool followConnections) {
  const ObjectList& list = board.objects;
  std::vector<std::uint8_t> reached(list.size(), 0);
  // One plane raster per copper layer, at the same index as in kCopperLayers. Each is built the
  // first time that layer's plane is needed.
  std::array<std::optional<PlaneRaster>, 4> rasters;
  std::deque<size_t> queue{start};
  reached[start] = 1;
  // Outlines are taken per layer, with the context's currentLayer set, so an object is compared by
  // its copper on that layer.
  auto outline = [&](size_t i, int layer) {
    GeometryContext c = GeometryContext::forBoard(board.header);
    c.currentLayer = layer;
    return outlinePolygon(list[i], 1.0, c);
  };
  while (!queue.empty()) {
    const size_t pi = queue.front();
    queue.pop_front();
    const LayoutObject& p = list[pi];
    // Connections are followed only from pad-like objects, and only when asked. An id that indexOf
    // cannot find (a negative index) is skipped.
    if (followConnections && p.isPadLike())
      for (ObjectId id : p.connections) {
        const long j = list.indexOf(id);
        if (j >= 0 && !reached[size_t(j)]) reached[size_t(j)] = 1, queue.push_back(size_t(j));
      }
    for (size_t ri = 0; ri < list.size(); ++ri) {
      const LayoutObject& r = list[ri];
      // Direct contact needs p on a copper layer, r conducting and a copper layer shared by both.
      if (reached[ri] || !isCopperLayer(p.layer) || !Connectivity::conducts(r) || !shareCopperLayer(p, r)) continue;
      for (int layer : kCopperLayers) {
        // The first layer on which both outlines overlap is enough. Once r is reached, the other
        // layers are not tested.
        if (!onCopperLayer(p, layer, board.header) || !onCopperLayer(r, layer, board.header)) continue;
        if (overlaps(outline(pi, layer), outline(ri, layer))) {
          reached[ri] = 1;
          queue.push_back(ri);
          break;
        }
      }
    }
    // Cutouts, mask-only zones and bare holes never join through a plane.
    if (p.cutout || p.isMaskOnlyZone() || p.isBareHole()) continue;
    for (int k = 0; k < 4; ++k) {
      const int layer = kCopperLayers[k];
      if (!hasGroundPlane(board.header, layer) || !isInPlaneOf(p, layer, board.header)) continue;
      // An object with clearance reaches the plane only through spokes. Without clearance it sits
      // in the copper.
      if (p.clearance > 0 && !hasPlaneSpokes(p, board.header, layer)) continue;
      if (!rasters[k]) rasters[k] = planeRaster(board, layer);
      for (size_t qi = 0; qi < list.size(); ++qi) {
        const LayoutObject& q = list[qi];
        if (reached[qi] || !isInPlaneOf(q, layer, board.header) || !Connectivity::conducts(q)) continue;
        if (q.clearance != 0 && !hasPlaneSpokes(q, board.header, layer)) continue;
        // planeConnected decides from the raster whether p and q lie in the same plane copper.
        if (planeConnected(*rasters[k], p, q)) reached[qi] = 1, queue.push_back(qi);
      }
    }
  }
  // Built from the reached flags in index order, the result comes out sorted, like the flood's
  // output after its sort.
  std::vector<std::uint32_t> out;
  for (size_t i = 0; i < list.size(); ++i)
    if (reached[i]) out.push_back(std::uint32_t(i));
  return out;
}

// The parameter is the seed for the random board.
class FloodAgainstAllPairs : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FloodAgainstAllPairs, SameSetsFromEveryStart) {
  Board board = test::randomCopperBoard(GetParam(), 160, true);
  // A few rubberbands between random pads.
  std::vector<size_t> pads;
  for (size_t i = 0; i < board.objects.size(); ++i)
    if (board.objects[i].isPadLike()) pads.push_back(i);
  // Every seventh pad is joined to the pad seven further on, so following connections can chain
  // sets that copper alone keeps apart.
  for (size_t k = 0; k + 7 < pads.size(); k += 7) {
    LayoutObject& a = board.objects[pads[k]];
    LayoutObject& b = board.objects[pads[k + 7]];
    a.connections.push_back(b.id());
    b.connections.push_back(a.id());
  }
  Connectivity connectivity(board);
  size_t largest = 0;
  // Every eighth object is a start, and each is checked with connections ignored and followed.
  for (size_t start = 0; start < board.objects.size(); start += 8) {
    for (bool follow : {false, true}) {
      std::vector<std::uint32_t> ours = connectivity.flood(start, {follow});
      std::sort(ours.begin(), ours.end());
      const std::vector<std::uint32_t> expected = bruteForceFlood(board, start, follow);
      EXPECT_EQ(ours, expected) << "start " << start << (follow ? " following connections" : "");
      largest = std::max(largest, ours.size());
    }
  }
  // The plane must have joined large sets, or the comparison proves little.
  EXPECT_GT(largest, 40u);
}

// Two seeds give two random boards.
INSTANTIATE_TEST_SUITE_P(RandomBoards, FloodAgainstAllPairs, ::testing::Values(11u, 12u));

TEST(Flood, LongChainNeedsNoDeepStack) {
  Board board("Chain", BoardHeader::forSize(5000000, 1000000));
  const int n = 100000;
  board.objects.reserve(n);
  // 2000 tracks per row, each 2500 long and starting 2000 after the last, so neighbours overlap.
  // The last track of each row gets a leg 4000 down that meets the end of the next row's last
  // track, so all n tracks form one set.
  for (int i = 0; i < n; ++i) {
    LayoutObject t = LayoutObject::makeTrack(2000, Layer::C1);
    const float x = 10000.0f + float(i % 2000) * 2000.0f, y = -10000.0f - float(i / 2000) * 4000.0f;
    t.points = {{x, y}, {x + 2500.0f, y}};
    if (i % 2000 == 1999) t.points.push_back({x + 2500.0f, y - 4000.0f});
    board.objects.append(std::move(t));
  }
  Connectivity connectivity(board);
  // Starting from either end reaches every track.
  EXPECT_EQ(connectivity.flood(0).size(), size_t(n));
  EXPECT_EQ(connectivity.flood(n - 1).size(), size_t(n));
}

TEST(Flood, ViaJoinsLayersCrossingTracksDoNot) {
  Board board("Via", BoardHeader::forSize(200000, 200000));
  LayoutObject top = LayoutObject::makeTrack(2000, Layer::C1);
  top.points = {{10000, -50000}, {90000, -50000}};
  LayoutObject bottom = LayoutObject::makeTrack(2000, Layer::C2);
  bottom.points = {{50000, -10000}, {50000, -90000}};
  board.objects.append(top);
  board.objects.append(bottom);
  // Crossing tracks on C1 and C2 share no layer, so each stays alone.
  EXPECT_EQ(Connectivity(board).flood(0).size(), 1u);
  LayoutObject via = LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 2000, 5000);
  via.via = 1;
  // A via at the crossing touches both layers and joins all three.
  board.objects.append(via);
  EXPECT_EQ(Connectivity(board).flood(0).size(), 3u);
}

TEST(Flood, PadsWithoutClearanceJoinThroughThePlane) {
  Board board("Plane", BoardHeader::forSize(200000, 200000));
  // groundPlane is indexed by layer minus one.
  board.header.groundPlane[Layer::C1 - 1] = 1;
  LayoutObject a = LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 2000, 5000);
  LayoutObject b = LayoutObject::makePad({150000, -150000}, Layer::C1, 1, 2000, 5000);
  board.objects.append(a);
  board.objects.append(b);
  // Pads without clearance sit in the plane and join even though they are far apart.
  EXPECT_EQ(Connectivity(board).flood(0).size(), 2u);
  // With clearance and no spokes, the pad is cut free of the plane.
  board.objects[1].clearance = 4000;  // cut free of the plane, no spokes
  EXPECT_EQ(Connectivity(board).flood(0).size(), 1u);
  // Turning thermal on gives it spokes, which join it to the plane again.
  board.objects[1].thermal = 1;  // spokes join it again
  EXPECT_EQ(Connectivity(board).flood(0).size(), 2u);
  board.objects[1].spokes = 0;  // with every spoke switched off they do not
  EXPECT_EQ(Connectivity(board).flood(0).size(), 1u);
}

}  // namespace
}  // namespace tracora
