// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the fabrication package: the files and the zip of the generated
// 100 000-object board (ground planes on C1 and C2), and the package with
// the check of every Gerber and drill file on generated boards small
// enough for the import's limits (1 m coordinates, 500 mm drill hits; the
// 100 000-object board is 1.9 m wide).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <map>

#include "fab/FabricationRun.h"
#include "fab/ZipArchive.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

const Board& generated(std::size_t objects) {
  static std::map<std::size_t, Board> boards;
  auto [it, fresh] = boards.try_emplace(objects);
  if (fresh) {
    gen::generateBoard(it->second, objects, 42, true);
    it->second.header.groundPlane[Layer::C1 - 1] = 1;
    it->second.header.groundPlane[Layer::C2 - 1] = 1;
  }
  return it->second;
}

QString zipPath() { return QDir::temp().filePath(QStringLiteral("tracora-fab-bench.zip")); }

void BM_PackageFilesAndZip(benchmark::State& state) {
  const Board& b = generated(std::size_t(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    const FabricationPackage p = buildFabricationPackage(b, FabricationRequest{});
    std::vector<ZipMember> members;
    bytes = 0;
    for (const FabFile& f : p.files) {
      members.push_back({f.name, f.bytes});
      bytes += size_t(f.bytes.size());
    }
    writeZip(zipPath(), members, p.created, nullptr);
  }
  state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_PackageFilesAndZip)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PackageWrittenAndChecked(benchmark::State& state) {
  const Board& b = generated(std::size_t(state.range(0)));
  FabricationResult r;
  for (auto _ : state) r = writeFabricationPackage(b, FabricationRequest{}, zipPath());
  state.counters["checked"] = double(r.check.files.size());
  state.counters["agreeing"] = r.check.agreeing();
  state.counters["px_per_mm"] = checkPxPerMm(b.header);
  state.counters["board_mm"] = b.header.width / 10000.0;
}
BENCHMARK(BM_PackageWrittenAndChecked)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace tracora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
