// SPDX-License-Identifier: GPL-3.0-or-later
// Design rule check and connectivity on generated boards (the generator's
// realistic mix), with the ground plane of C1 on.
//
//   BM_Drc/N/J         the whole check with default settings over the whole
//                      board of N objects on J threads (CPU time is the
//                      calling thread's: with J = 2 the share left to it)
//   BM_DrcCopper/N     the copper-distance check alone (with plane distance)
//   BM_FloodOnePad     one connectivity flood from a pad across the 100 000
//                      object board, index and plane regions prepared
//   BM_FloodCold       the same including the preparation of the index and
//                      the plane regions
//   BM_RemoveConnectionsFloods  one flood per pad with connections, as
//                      "Remove connections" runs them

#include <benchmark/benchmark.h>

#include <map>

#include "checks/Connectivity.h"
#include "checks/DesignRuleCheck.h"
#include "generator/BoardGenerator.h"

using namespace tracora;

namespace {

const Board& board(std::size_t objects) {
  static std::map<std::size_t, Board> boards;
  auto it = boards.find(objects);
  if (it == boards.end()) {
    Board b("Bench", BoardHeader::forSize(1600000, 1000000));
    gen::generateBoard(b, objects, 1, true);
    b.header.groundPlane[Layer::C1 - 1] = 1;
    it = boards.emplace(objects, std::move(b)).first;
  }
  return it->second;
}

void BM_Drc(benchmark::State& state) {
  const Board& b = board(std::size_t(state.range(0)));
  const Rect area = wholeBoardArea(b);
  std::size_t entries = 0;
  for (auto _ : state) {
    DrcResult r = runDrc(b, DrcSettings{}, area, nullptr, unsigned(state.range(1)));
    entries = r.entries.size();
    benchmark::DoNotOptimize(r);
  }
  state.counters["entries"] = double(entries);
}
BENCHMARK(BM_Drc)
    ->Args({20000, 1})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

void BM_DrcCopper(benchmark::State& state) {
  const Board& b = board(std::size_t(state.range(0)));
  const Rect area = wholeBoardArea(b);
  DrcSettings s{};
  s.holes = s.drillMin = s.drillMax = s.trackMin = s.ringMin = s.silkMin = false;
  s.silkOnPad = s.holeOnSmd = s.padWithoutMask = s.maskOnNonPad = s.boardEdge = s.unrouted = false;
  std::size_t entries = 0;
  for (auto _ : state) {
    DrcResult r = runDrc(b, s, area);
    entries = r.entries.size();
  }
  state.counters["entries"] = double(entries);
}
BENCHMARK(BM_DrcCopper)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first pad on C1 that feeds the plane (no clearance, or spokes), so
// that the flood spreads over the plane across the board.
std::size_t firstPad(const Board& b) {
  for (std::size_t i = 0; i < b.objects.size(); ++i) {
    const LayoutObject& o = b.objects[i];
    if (o.type == Kind::Pad && !o.isBareHole() && o.layer == Layer::C1 && (o.clearance == 0 || o.thermal)) return i;
  }
  return 0;
}

void BM_FloodOnePad(benchmark::State& state) {
  const Board& b = board(100000);
  Connectivity c(b);
  const std::size_t start = firstPad(b);
  c.flood(start);  // prepares outlines and plane regions once
  std::size_t reached = 0;
  for (auto _ : state) reached = c.flood(start).size();
  state.counters["reached"] = double(reached);
}
BENCHMARK(BM_FloodOnePad)->Unit(benchmark::kMillisecond);

void BM_FloodCold(benchmark::State& state) {
  const Board& b = board(100000);
  const std::size_t start = firstPad(b);
  std::size_t reached = 0;
  for (auto _ : state) {
    Connectivity c(b);
    reached = c.flood(start).size();
  }
  state.counters["reached"] = double(reached);
}
BENCHMARK(BM_FloodCold)->Unit(benchmark::kMillisecond);

void BM_RemoveConnectionsFloods(benchmark::State& state) {
  const Board& b = board(100000);
  std::size_t floods = 0;
  for (auto _ : state) {
    Connectivity c(b);
    floods = 0;
    for (std::size_t i = 0; i < b.objects.size(); ++i)
      if (b.objects[i].isPadLike() && !b.objects[i].connections.empty()) {
        benchmark::DoNotOptimize(c.flood(i));
        ++floods;
      }
  }
  state.counters["floods"] = double(floods);
}
BENCHMARK(BM_RemoveConnectionsFloods)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
