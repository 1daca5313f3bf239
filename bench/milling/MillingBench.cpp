// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the isolation outlines of one copper side: a 160 x 100 mm board
// with 2 000 copper objects on that side, and the generated 100 000-object
// board; the sizes in between show the growth.

#include <benchmark/benchmark.h>

#include <map>

#include "cam/MillingJobs.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// A generated board of that many objects (about a third of them on C1).
const Board& boardWithCopper(size_t objects) {
  static std::map<size_t, Board> boards;
  auto it = boards.find(objects);
  if (it == boards.end()) {
    Board b;
    gen::generateBoard(b, objects, 42, false);
    it = boards.emplace(objects, std::move(b)).first;
  }
  return it->second;
}

void BM_MillingOutlinesOneSide(benchmark::State& state) {
  const Board& b = boardWithCopper(size_t(state.range(0)));
  const std::vector<const LayoutObject*> objects = isolationObjects(b, MillingSettings{}, Layer::C1);
  MillingOutlineOptions options;
  options.width = 2000;
  size_t outlines = 0, points = 0;
  for (auto _ : state) {
    const MillingOutlineResult r = millingOutlines(objects, options);
    outlines = r.outlines.size();
    points = 0;
    for (const auto& o : r.outlines) points += o.size();
  }
  state.counters["copper"] = double(objects.size());
  state.counters["outlines"] = double(outlines);
  state.counters["points"] = double(points);
  state.counters["board_mm"] = double(b.header.width) / 10000.0;
  state.SetComplexityN(std::int64_t(objects.size()));
}
// 6 000 generated objects put about 2 000 copper objects on C1.
BENCHMARK(BM_MillingOutlinesOneSide)
    ->Arg(6000)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Complexity(benchmark::oNLogN);

// The whole isolation job of one side as written: outlines, sorting for
// short travel and thinning.
void BM_IsolationJobOneSide(benchmark::State& state) {
  const Board& b = boardWithCopper(size_t(state.range(0)));
  MillingSettings s;
  s.width = 2000;
  s.isolate = {true, false};
  const std::vector<MillingJob> jobs = buildMillingJobs(b, s);
  for (auto _ : state) {
    const MillingRun run = computeMillingJobs(b, s, true, jobs);
    benchmark::DoNotOptimize(run.jobs.size());
  }
}
BENCHMARK(BM_IsolationJobOneSide)->Arg(6000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The bundled example, both sides, with a 0.2 mm cutter and the dialog's
// other defaults: must stay under 0.1 s.
void BM_MillingOutlinesExample(benchmark::State& state) {
  static const ReadResult read = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE), {});
  if (!read.ok()) {
    state.SkipWithError("the example cannot be read");
    return;
  }
  const Board& b = *read.project->boards.front();
  const MillingSettings s;
  const std::vector<const LayoutObject*> top = isolationObjects(b, s, Layer::C1);
  const std::vector<const LayoutObject*> bottom = isolationObjects(b, s, Layer::C2);
  MillingOutlineOptions options;
  options.width = 2000;
  options.overlap = s.overlap;
  options.passes = s.passes;
  size_t outlines = 0;
  for (auto _ : state) {
    outlines = millingOutlines(top, options).outlines.size() + millingOutlines(bottom, options).outlines.size();
  }
  state.counters["copper"] = double(top.size() + bottom.size());
  state.counters["outlines"] = double(outlines);
}
BENCHMARK(BM_MillingOutlinesExample)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tracora

BENCHMARK_MAIN();
