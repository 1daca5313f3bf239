// SPDX-License-Identifier: GPL-3.0-or-later
// Selection and clipboard speed on generated boards of growing size: every
// operation should grow linearly with the board (the reported complexity).
//
//   clipboard_bench
//
// The selection is every second element with its unit (one click each);
// paste and delete start each run from the generated board again.

#include <benchmark/benchmark.h>

#include "editor/Clipboard.h"
#include "editor/Selection.h"
#include "generator/BoardGenerator.h"

namespace {

using namespace tracora;

struct Fixture {
  Project project;
  Editor editor{project};
  Board pristine;
  explicit Fixture(std::size_t objects)
      : project(gen::generateProject({.seed = 3, .objects = objects, .boards = 1, .multilayer = false})),
        pristine(*project.active()) {}
  Board& board() { return *editor.board(); }
  // Selects every second element with its unit, one click each.
  void selectHalf() {
    deselectAll(editor);
    std::vector<size_t> clicks;
    for (size_t i = 0; i < board().objects.size(); i += 2) clicks.push_back(i);
    selectElements(editor, clicks, true);
  }
  // The generated board again, with the half selected and no history.
  void restore() {
    board() = pristine;
    selectHalf();
  }
};

void BM_SelectClicks(benchmark::State& state) {
  Fixture f(std::size_t(state.range(0)));
  for (auto _ : state) f.selectHalf();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectClicks)->RangeMultiplier(4)->Range(4096, 262144)->Unit(benchmark::kMillisecond)->Complexity();

void BM_UnitLookups(benchmark::State& state) {
  Fixture f(std::size_t(state.range(0)));
  const ObjectList& list = f.board().objects;
  for (auto _ : state) {
    UnitIndex units(list);
    size_t members = 0;
    for (size_t i = 0; i < list.size(); i += 16) members += units.unitOf(i).size();
    benchmark::DoNotOptimize(members);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnitLookups)->RangeMultiplier(4)->Range(4096, 262144)->Unit(benchmark::kMillisecond)->Complexity();

void BM_Copy(benchmark::State& state) {
  Fixture f(std::size_t(state.range(0)));
  f.selectHalf();
  for (auto _ : state) copySelection(f.editor);
  state.counters["copies"] = double(f.editor.clipboard.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Copy)->RangeMultiplier(4)->Range(4096, 262144)->Unit(benchmark::kMillisecond)->Complexity();

void BM_Paste(benchmark::State& state) {
  Fixture f(std::size_t(state.range(0)));
  f.selectHalf();
  copySelection(f.editor);
  for (auto _ : state) {
    startPaste(f.editor);
    placeClipboard(f.editor, {1000, 1000});
    state.PauseTiming();
    f.restore();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Paste)->RangeMultiplier(4)->Range(4096, 262144)->Unit(benchmark::kMillisecond)->Complexity();

void BM_Delete(benchmark::State& state) {
  Fixture f(std::size_t(state.range(0)));
  f.selectHalf();
  for (auto _ : state) {
    deleteSelection(f.editor);
    state.PauseTiming();
    f.restore();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Delete)->RangeMultiplier(4)->Range(4096, 262144)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
