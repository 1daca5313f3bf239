// SPDX-License-Identifier: GPL-3.0-or-later
// The side panels on a generated 100 000-object board: refreshing the
// properties panel's logic for 10 000 selected elements, writing a width to
// all of them, and grouping the whole board in the element browser.

#include <benchmark/benchmark.h>

#include "editor/Editor.h"
#include "editor/ElementBrowser.h"
#include "editor/PropertyPages.h"
#include "generator/BoardGenerator.h"

namespace {

using namespace tracora;

struct Session {
  Project project = gen::generateProject({.seed = 1, .objects = 100000, .boards = 1});
  Editor editor{project};
  Board& board() { return *editor.board(); }
  // Selects 10 000 tracks (or all there are).
  Session() {
    size_t n = 0;
    for (LayoutObject& o : board().objects)
      if (o.type == Kind::Track && n < 10000) {
        o.selected = 1;
        ++n;
      }
  }
};

void BM_PropertiesRefresh10000(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    const KindLists lists = collectKindLists(s.board().objects);
    benchmark::DoNotOptimize(trackValues(s.board(), lists.of(PropertyKind::Track)));
  }
}
BENCHMARK(BM_PropertiesRefresh10000)->Unit(benchmark::kMillisecond);

void BM_PropertiesWidthTo10000(benchmark::State& state) {
  Session s;
  const KindLists lists = collectKindLists(s.board().objects);
  double width = 0.3;
  for (auto _ : state) {
    TrackValues v;
    v.width = width;
    width = width == 0.3 ? 0.4 : 0.3;
    applyTrackValues(s.editor, lists.of(PropertyKind::Track), v);
    state.PauseTiming();
    s.board().history.trimTo(0);
    state.ResumeTiming();
  }
  state.counters["tracks"] = double(lists.of(PropertyKind::Track).size());
}
BENCHMARK(BM_PropertiesWidthTo10000)->Unit(benchmark::kMillisecond);

void BM_BrowserWholeBoard(benchmark::State& state) {
  Session s;
  const auto type = static_cast<BrowserType>(state.range(0));
  const int sorting = int(state.range(1));
  for (auto _ : state)
    benchmark::DoNotOptimize(browseElements(s.board().objects, type, sorting, BrowserLayers::All, false, Language::English));
}
BENCHMARK(BM_BrowserWholeBoard)
    ->Args({int(BrowserType::AllPads), 0})
    ->Args({int(BrowserType::Tracks), 0})
    ->Args({int(BrowserType::Texts), 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
