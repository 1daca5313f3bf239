// SPDX-License-Identifier: GPL-3.0-or-later
// The tool bar against the selection on a generated 100 000-object board
// with 10 000 tracks selected: what the tool values show after a selection
// change (every field, the pad shape and the via option), and writing a
// width into the selected tracks as one undo step.

#include <benchmark/benchmark.h>

#include "editor/Editor.h"
#include "editor/ToolValueEdits.h"
#include "generator/BoardGenerator.h"

namespace {

using namespace tracora;

struct Session {
  Project project = gen::generateProject({.seed = 1, .objects = 100000, .boards = 1});
  Editor editor{project};
  Board& board() { return *editor.board(); }
  Session() {
    size_t n = 0;
    for (LayoutObject& o : board().objects)
      if (o.type == Kind::Track && n < 10000) {
        o.selected = 1;
        ++n;
      }
  }
};

constexpr ToolValue kShown[] = {ToolValue::TrackWidth, ToolValue::PadOuter, ToolValue::PadDrill, ToolValue::PadForm,
                                ToolValue::Via,        ToolValue::SmdX,     ToolValue::SmdY,     ToolValue::Clearance};

void BM_ToolBarFollowsSelection(benchmark::State& state) {
  Session s;
  for (auto _ : state)
    for (ToolValue v : kShown) benchmark::DoNotOptimize(selectionValue(s.board(), v));
}
BENCHMARK(BM_ToolBarFollowsSelection)->Unit(benchmark::kMillisecond);

void BM_ToolWidthInto10000Tracks(benchmark::State& state) {
  Session s;
  std::int32_t width = 3000;
  for (auto _ : state) {
    width = width == 3000 ? 4000 : 3000;
    s.editor.settings.trackWidth = width;
    benchmark::DoNotOptimize(applyToolValue(s.editor, ToolValue::TrackWidth));
    state.PauseTiming();
    s.board().history.trimTo(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ToolWidthInto10000Tracks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
