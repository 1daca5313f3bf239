// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry speed on a generated 100 000-object board (the generator's
// realistic mix: through-hole and SMD pads, vias, tracks, zones, circles and
// arcs, texts with strokes), with the ground plane of C1 on so that thermal
// pads carry their spokes.
//
//   BM_OutlineAll         outline polygons of every object
//   BM_CopperPairsOneLayer all overlapping pairs of copper objects of C1
//                         (vias count on every copper layer): outlines and
//                         bounds, index, rectangle pairs, exact Overlaps
//   BM_CopperDistancePairs the same with outlines grown for a 0.15 mm check
//                         and the crossing points of every pair
//   BM_HitTestPoint       hit test of one point against the whole board
//                         through a prebuilt index (on screen and off)

#include <benchmark/benchmark.h>

#include <random>

#include "checks/HitTest.h"
#include "checks/ObjectBounds.h"
#include "checks/OutlineShapes.h"
#include "model/GeometryBounds.h"
#include "checks/OutlinePolygon.h"
#include "checks/PolygonPredicates.h"
#include "generator/BoardGenerator.h"
#include "model/SpatialIndex.h"

using namespace tracora;

namespace {

constexpr std::size_t kObjects = 100000;

const Board& board() {
  static const Board b = [] {
    Board out("Bench", BoardHeader::forSize(1600000, 1000000));
    gen::generateBoard(out, kObjects, 1, true);
    out.header.groundPlane[Layer::C1 - 1] = 1;
    out.header.activeLayer = Layer::C1;
    return out;
  }();
  return b;
}

GeometryContext context() {
  GeometryContext ctx = GeometryContext::forBoard(board().header);
  ctx.zoom = 0.005;
  return ctx;
}

void BM_OutlineAll(benchmark::State& state) {
  const ObjectList& list = board().objects;
  const GeometryContext ctx = context();
  std::size_t points = 0;
  for (auto _ : state) {
    points = 0;
    for (const LayoutObject& o : list) {
      FixedPolygon p = outlinePolygon(o, 1.0, ctx);
      points += p.pointCount();
      benchmark::DoNotOptimize(p);
    }
  }
  state.counters["objects"] = double(list.size());
  state.counters["points"] = double(points);
}
BENCHMARK(BM_OutlineAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CopperPairsOneLayer(benchmark::State& state) {
  const ObjectList& list = board().objects;
  const GeometryContext ctx = context();
  std::size_t rectanglePairs = 0, overlapping = 0, members = 0;
  for (auto _ : state) {
    std::vector<const LayoutObject*> copper;
    for (const LayoutObject& o : list)
      if (o.layer == Layer::C1 || o.isVia()) copper.push_back(&o);
    std::vector<FixedPolygon> outlines(copper.size());
    std::vector<Rect> rects(copper.size());
    for (std::size_t i = 0; i < copper.size(); ++i) {
      buildOutlinePolygon(outlines[i], *copper[i], 1.0, ctx);
      rects[i] = fixedToUnits(outlines[i].bounds());
    }
    const SpatialIndex index(std::move(rects));
    rectanglePairs = overlapping = 0;
    index.forEachPair([&](std::uint32_t i, std::uint32_t j) {
      ++rectanglePairs;
      if (overlaps(outlines[i], outlines[j])) ++overlapping;
    });
    members = copper.size();
  }
  state.counters["objects"] = double(members);
  state.counters["rect_pairs"] = double(rectanglePairs);
  state.counters["overlapping"] = double(overlapping);
}
BENCHMARK(BM_CopperPairsOneLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The copper-distance check's pattern: every object grown by d - 10 with
// chamfered corners, its clearance rectangle of the grown object as filter,
// crossing points of every rectangle pair.
void BM_CopperDistancePairs(benchmark::State& state) {
  const ObjectList& list = board().objects;
  GeometryContext ctx = context();
  const std::int32_t d = 1500;
  ctx.chamfer = copperCheckChamfer(d);
  std::size_t rectanglePairs = 0, crossingPoints = 0;
  for (auto _ : state) {
    std::vector<const LayoutObject*> copper;
    for (const LayoutObject& o : list)
      if (o.layer == Layer::C1 || o.isVia()) copper.push_back(&o);
    std::vector<FixedPolygon> outlines(copper.size());
    std::vector<Rect> rects(copper.size());
    for (std::size_t i = 0; i < copper.size(); ++i) {
      buildOutlinePolygon(outlines[i], *copper[i], 1.0, ctx, d - 10);
      rects[i] = clearanceBounds(*copper[i], ctx, d);
    }
    const SpatialIndex index(std::move(rects));
    rectanglePairs = crossingPoints = 0;
    index.forEachPair([&](std::uint32_t i, std::uint32_t j) {
      ++rectanglePairs;
      crossingPoints += crossings(outlines[i], outlines[j]).size();
    });
  }
  state.counters["rect_pairs"] = double(rectanglePairs);
  state.counters["crossings"] = double(crossingPoints);
}
BENCHMARK(BM_CopperDistancePairs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HitTestPoint(benchmark::State& state) {
  const bool onScreen = state.range(0) != 0;
  const ObjectList& list = board().objects;
  const GeometryContext ctx = context();
  static const SpatialIndex index = boundsIndex(list, context());
  const Rect extent = allBounds(list, ctx);
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> x(extent.minX, extent.maxX), y(extent.minY, extent.maxY);
  std::vector<IntPoint> probes(4096);
  for (IntPoint& p : probes) p = {x(rng), y(rng)};
  std::size_t k = 0, hits = 0;
  for (auto _ : state) {
    const auto found = hitObjects(list, index, probes[k++ % probes.size()], onScreen, ctx);
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits_per_probe"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_HitTestPoint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BuildHitIndex(benchmark::State& state) {
  const ObjectList& list = board().objects;
  const GeometryContext ctx = context();
  for (auto _ : state) benchmark::DoNotOptimize(boundsIndex(list, ctx));
}
BENCHMARK(BM_BuildHitIndex)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
