// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the manufacturing output on a generated 100 000-object board
// with ground planes on C1 and C2, and its export to KiCad.
//
//   cam_bench                   runs the benchmarks
//   cam_bench --write=DIR       writes the board's files into DIR (to time
//                               other readers on the same files) and exits

#include <benchmark/benchmark.h>

#include <QDir>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/AtomicFileWrite.h"
#include "cam/ExcellonWriter.h"
#include "cam/GerberLayers.h"
#include "cam/KicadBoardWriter.h"
#include "checks/PlaneNetCopper.h"
#include "checks/PlaneRaster.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

// Times the manufacturing and export outputs of one generated 100 000-object board: Gerber layers,
// the Excellon drill file, the KiCad board file, disk writes, plane rasters with a connectivity
// flood, and plane-net copper. The board is built once on first use and shared read-only by every
// benchmark. A second board copies it and adds nets for the plane-net cases. The --write option
// bypasses the benchmark library and writes the same Gerber and drill files once.
const Board& bigBoard() {
  static const Board board = [] {
    Board b;
    gen::generateBoard(b, 100000, 42, true);
    // The ground-plane array is indexed by layer minus one, so these turn on the planes of C1 and
    // C2.
    b.header.groundPlane[Layer::C1 - 1] = 1;
    b.header.groundPlane[Layer::C2 - 1] = 1;
    return b;
  }();
  return board;
}

void BM_AllGerberLayersAndDrillFile(benchmark::State& state) {
  const Board& b = bigBoard();
  size_t bytes = 0;
  for (auto _ : state) {
    // Reset on each pass so the counter reports one full set of files, not the sum over all
    // iterations.
    bytes = 0;
    for (const GerberKindInfo& k : allGerberKinds()) {
      GerberOutput out = gerberLayerFile(b, k.kind, {}, true);
      bytes += size_t(out.bytes.size());
      benchmark::DoNotOptimize(out.bytes.data());
    }
    ExcellonOutput drill = excellonText(b, {}, true);
    bytes += size_t(drill.text.size());
  }
  // The last pass's output size in megabytes, so 3 500 000 bytes shows as 3.5.
  state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_AllGerberLayersAndDrillFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The board in KiCad's format (nets from the connectivity floods included).
void BM_KicadBoardFile(benchmark::State& state) {
  const Board& b = bigBoard();
  size_t bytes = 0;
  for (auto _ : state) {
    const KicadBoardFile file = kicadBoardFile(b);
    bytes = file.text.size();
    benchmark::DoNotOptimize(file.text.data());
  }
  state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_KicadBoardFile)->Unit(benchmark::kMillisecond);

void BM_AllFilesWrittenToDisk(benchmark::State& state) {
  const Board& b = bigBoard();
  // A fixed directory under the system temp folder; each iteration overwrites the same files, and
  // nothing removes them afterwards.
  const QString dir = QDir::temp().filePath(QStringLiteral("tracora-cam-bench"));
  QDir().mkpath(dir);
  for (auto _ : state) {
    for (const GerberKindInfo& k : allGerberKinds())
      writeFileAtomically(dir + "/board" + k.defaultSuffix, gerberLayerFile(b, k.kind, {}, true).bytes, nullptr);
    writeDrillFile(dir + "/board.xln", b, {}, true, {}, nullptr);
  }
}
BENCHMARK(BM_AllFilesWrittenToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopperTopWithPlane(benchmark::State& state) {
  const Board& b = bigBoard();
  for (auto _ : state) benchmark::DoNotOptimize(gerberLayerFile(b, GerberKind::CopperTop, {}, true).bytes.data());
}
BENCHMARK(BM_CopperTopWithPlane)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrillFile(benchmark::State& state) {
  const Board& b = bigBoard();
  for (auto _ : state) benchmark::DoNotOptimize(excellonText(b, {}, true).text.data());
}
BENCHMARK(BM_DrillFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaneRasterOneLayer(benchmark::State& state) {
  const Board& b = bigBoard();
  for (auto _ : state) benchmark::DoNotOptimize(planeRaster(b, Layer::C1)->width());
}
BENCHMARK(BM_PlaneRasterOneLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaneRasterAndOneFlood(benchmark::State& state) {
  const Board& b = bigBoard();
  for (auto _ : state) {
    // The raster is rebuilt inside the loop, so the time covers rasterising C1 plus one
    // plane-connection query between objects 0 and 1.
    std::optional<PlaneRaster> r = planeRaster(b, Layer::C1);
    benchmark::DoNotOptimize(planeConnected(*r, b.objects[0], b.objects[1]));
  }
}
BENCHMARK(BM_PlaneRasterAndOneFlood)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same board with nets: every pad of a third "GND", the others a net
// each, and the C2 plane on GND.
const Board& bigBoardWithPlaneNet() {
  static const Board board = [] {
    Board b = bigBoard();
    // k counts only non-via pad-like objects and decides their nets.
    size_t k = 0;
    for (LayoutObject& o : b.objects)
      if (o.isPadLike() && !o.isVia()) o.net = k++ % 3 == 0 ? "GND" : "N" + std::to_string(k);
    // Puts the C2 plane on GND so that it joins that net's pads.
    b.header.planeNet[Layer::C2 - 1] = "GND";
    return b;
  }();
  return board;
}

void BM_PlaneNetCopper(benchmark::State& state) {
  const Board& b = bigBoardWithPlaneNet();
  for (auto _ : state) benchmark::DoNotOptimize(PlaneNetCopper::of(b).empty());
}
BENCHMARK(BM_PlaneNetCopper)->Unit(benchmark::kMillisecond);

void BM_PlaneRasterOneLayerOfANet(benchmark::State& state) {
  const Board& b = bigBoardWithPlaneNet();
  for (auto _ : state) benchmark::DoNotOptimize(planeRaster(b, Layer::C2)->width());
}
BENCHMARK(BM_PlaneRasterOneLayerOfANet)->Unit(benchmark::kMillisecond);

int writeFiles(const char* dir) {
  const Board& b = bigBoard();
  for (const GerberKindInfo& k : allGerberKinds()) {
    GerberOutput out = gerberLayerFile(b, k.kind, {}, true);
    const QString path = QString::fromLocal8Bit(dir) + "/board" + k.defaultSuffix;
    // Stops at the first failed write with exit code 1; layers already written stay on disk.
    if (!writeFileAtomically(path, out.bytes, nullptr)) return 1;
    std::printf("%s %lld bytes\n", qPrintable(path), static_cast<long long>(out.bytes.size()));
  }
  QString error;
  // The drill file is written after all Gerber layers, and its failure also gives exit code 1.
  if (!writeDrillFile(QString::fromLocal8Bit(dir) + "/board.xln", b, {}, true, {}, &error)) return 1;
  return 0;
}

}  // namespace
}  // namespace tracora

int main(int argc, char** argv) {
  // Checked before benchmark::Initialize, so this flag never reaches the library. The first
  // --write= wins, and argv[i] + 8 skips the eight-character prefix. An empty value makes the
  // paths start at "/board".
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--write=", 8) == 0) return tracora::writeFiles(argv[i] + 8);
  // Removes the library's own flags from argv before the benchmarks run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
