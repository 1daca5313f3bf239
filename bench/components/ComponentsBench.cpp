// SPDX-License-Identifier: GPL-3.0-or-later
// Components and the macro library on large inputs.
//
//   components_bench
//
// - The component list after a change: entries (members, labels, side, SMD
//   test) and the sort, and the placement crosses, on a generated
//   100 000-object board.
// - The library tree over a folder of 5 000 macros in 50 folders (names
//   only; files are opened when selected).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "editor/Components.h"
#include "editor/MacroLibrary.h"
#include "generator/BoardGenerator.h"

namespace {

using namespace tracora;

const Project& bigProject() {
  static const Project p = gen::generateProject({.seed = 1, .objects = 100000, .boards = 1});
  return p;
}

void BM_ComponentListRebuild(benchmark::State& state) {
  const Board& board = bigProject().board(0);
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::vector<ComponentEntry> entries = componentEntries(board.objects);
    rows = entries.size();
    benchmark::DoNotOptimize(entries.data());
  }
  state.counters["components"] = double(rows);
  state.counters["objects"] = double(board.objects.size());
}
BENCHMARK(BM_ComponentListRebuild)->Unit(benchmark::kMillisecond);

void BM_PlacementCrosses(benchmark::State& state) {
  const Board& board = bigProject().board(0);
  const GeometryContext context = GeometryContext::forBoard(board.header);
  std::size_t n = 0;
  for (auto _ : state) {
    const std::vector<PointF> centres = placementCentres(board.objects, context);
    n = centres.size();
    benchmark::DoNotOptimize(centres.data());
  }
  state.counters["crosses"] = double(n);
}
BENCHMARK(BM_PlacementCrosses)->Unit(benchmark::kMillisecond);

void BM_MacroTree5000(benchmark::State& state) {
  QTemporaryDir dir;
  QDir root(dir.path());
  const QByteArray bytes(512, 'x');
  for (int f = 0; f < 50; ++f) {
    const QString folder = QStringLiteral("Folder %1").arg(f);
    root.mkpath(folder);
    for (int m = 0; m < 100; ++m) {
      QFile file(root.filePath(folder + QStringLiteral("/Part %1.lmk").arg(m)));
      file.open(QIODevice::WriteOnly);
      file.write(bytes);
    }
  }
  std::size_t folders = 0;
  for (auto _ : state) {
    const std::vector<MacroNode> tree = scanMacroFolder(dir.path());
    folders = tree.size();
    benchmark::DoNotOptimize(tree.data());
  }
  state.counters["folders"] = double(folders);
}
BENCHMARK(BM_MacroTree5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
