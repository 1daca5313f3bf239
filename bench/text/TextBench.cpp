// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the stroke texts and of the tile command.
//
//   text_bench   strokes of a component label and of a full 255-character
//                text; tiles of a generated 3000-object board's selection

#include <benchmark/benchmark.h>

#include "editor/Editor.h"
#include "editor/Selection.h"
#include "editor/TileArrange.h"
#include "generator/BoardGenerator.h"
#include "model/TextStrokes.h"

namespace {

using namespace tracora;

void strokes(benchmark::State& state, const std::string& s) {
  LayoutObject t = LayoutObject::makeText({100000, -200000}, s, false, false, Layer::S1, 1, 1, 15000, 30);
  std::size_t n = 0;
  for (auto _ : state) {
    generateStrokes(t, true);
    n += t.strokes.size();
  }
  benchmark::DoNotOptimize(n);
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(s.size()));
}

void BM_StrokesOfALabel(benchmark::State& state) { strokes(state, "R127"); }
BENCHMARK(BM_StrokesOfALabel);

void BM_StrokesOf255Characters(benchmark::State& state) {
  std::string s;
  for (int i = 0; i < 255; ++i) s += char(33 + i % 94);
  strokes(state, s);
}
BENCHMARK(BM_StrokesOf255Characters);

// The whole board selected and tiled twice (the limit for 3000 elements):
// copy, arrange, paste as one undo step, group; undone after each run.
void BM_TileAGeneratedBoard(benchmark::State& state) {
  Project p = gen::generateProject({.seed = 1, .objects = 3000, .boards = 1});
  Editor editor(p);
  selectAll(editor);
  TileSettings s;
  s.countX = 2;
  s.countY = 1;
  s.dxMm = 150;
  for (auto _ : state) {
    tileSelection(editor, s);
    state.PauseTiming();
    editor.undo();
    selectAll(editor);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(p.board(0).objects.size()));
}
BENCHMARK(BM_TileAGeneratedBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
