// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures and PDF prints of 100 000-object boards with ground planes on C1
// and C2, written to a temporary folder.
//
// Two boards of 100 000 objects each:
// - "big": one generated board. The generator spreads its footprints at a
//   leisurely pitch, so it measures 1916 x 1888 mm; at 600 dpi that is
//   2 billion pixels (6 GB as a BMP), timed at 100 dpi here, and at 120 dpi,
//   which is pixel for pixel the same board scaled into 383 x 378 mm at
//   600 dpi.
// - "dense": generated boards of 3334 objects (each 376 x 352 mm) laid over
//   each other on one board of that size, the zones of the first only, so
//   that 100 000 objects of full size fill the area of a dense real board;
//   timed at 600 dpi (74 million pixels). Parts overlap about 30-fold, so
//   this board paints far more copper per pixel than a real one: a worst case.
//
// Counters: pixels_M (the picture's size), cpu_s (processor time of all
// threads), peak_above_MB (peak resident memory during the run above the
// resident memory before it, with the board loaded).
//
//   QT_QPA_PLATFORM=offscreen print_bench

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <cstdio>
#include <unordered_map>
#include <fstream>
#include <string>

#include "generator/BoardGenerator.h"
#include "print/PdfPrint.h"
#include "print/PictureExport.h"

namespace tracora {
namespace {

long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return 0;
}

long boardKb = 0;
constexpr int kDpi = 100;

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Starts a fresh peak: the kernel sets the high-water mark to the present size.
void resetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

const Board& bigBoard() {
  static const Board board = [] {
    Board b;
    gen::generateBoard(b, 100000, 42, true);
    b.header.groundPlane[Layer::C1 - 1] = 1;
    b.header.groundPlane[Layer::C2 - 1] = 1;
    b.header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
    return b;
  }();
  return board;
}

// Boards of kPartObjects generated objects are laid over each other until
// 100 000 objects are reached. Only the first keeps its zones: the others'
// board-sized pours would stack dozens of planes no real board has.
const Board& denseBoard() {
  static const Board board = [] {
    constexpr std::size_t kObjects = 100000, kPartObjects = 3334;
    Board b;
    for (std::uint32_t seed = 1000; b.objects.size() < kObjects; ++seed) {
      Board part;
      gen::generateBoard(part, kPartObjects, seed, true);
      if (seed == 1000) b.header = part.header;
      std::unordered_map<ObjectId, ObjectId> ids;
      std::vector<LayoutObject*> copies;
      for (const LayoutObject& o : part.objects) {
        if (b.objects.size() == kObjects) break;
        if (seed != 1000 && o.type == Kind::Zone) continue;
        LayoutObject& copy = b.objects.append(o);
        ids[o.id()] = copy.id();
        copies.push_back(&copy);
      }
      rewireCopies(copies, ids);
    }
    b.header.groundPlane[Layer::C1 - 1] = 1;
    b.header.groundPlane[Layer::C2 - 1] = 1;
    b.header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
    return b;
  }();
  return board;
}

void picture(benchmark::State& state, const Board& b, PictureFormat format, const char* name, int dpi) {
  QTemporaryDir dir;
  PictureJob job;
  job.board = &b;
  job.path = dir.filePath(QString::fromLatin1(name));
  job.format = format;
  job.dpi = dpi;
  const long before = statusKb("VmRSS:");
  resetPeak();
  const double cpu = processCpuSeconds();
  for (auto _ : state) {
    QString error;
    if (!exportPicture(job, &error)) state.SkipWithError(qPrintable(error));
  }
  state.counters["cpu_s"] = (processCpuSeconds() - cpu) / double(state.iterations());
  state.counters["peak_above_MB"] = double(statusKb("VmHWM:") - before) / 1024;
  const PictureSize s = pictureSize(b.header, dpi, true);
  state.counters["pixels_M"] = double(s.width) * s.height / 1e6;
  state.counters["file_MB"] = double(QFileInfo(job.path).size()) / 1e6;
}

void BM_Png100Colour(benchmark::State& s) { picture(s, bigBoard(), PictureFormat::Png, "a.png", kDpi); }
void BM_Bmp100Colour(benchmark::State& s) { picture(s, bigBoard(), PictureFormat::Bmp, "a.bmp", kDpi); }
void BM_Jpeg100Colour(benchmark::State& s) { picture(s, bigBoard(), PictureFormat::Jpeg, "a.jpg", kDpi); }
// The big board's objects scaled by 1/5 into 383 x 378 mm and painted at
// 600 dpi give exactly the pixels of the big board at 120 dpi (all geometry
// scales with the transform): 80.7 million pixels.
void BM_Png120Colour(benchmark::State& s) { picture(s, bigBoard(), PictureFormat::Png, "b.png", 120); }
void BM_Bmp120Colour(benchmark::State& s) { picture(s, bigBoard(), PictureFormat::Bmp, "b.bmp", 120); }
BENCHMARK(BM_Png120Colour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Bmp120Colour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
void BM_DensePng600Colour(benchmark::State& s) { picture(s, denseBoard(), PictureFormat::Png, "d.png", 600); }
void BM_DenseBmp600Colour(benchmark::State& s) { picture(s, denseBoard(), PictureFormat::Bmp, "d.bmp", 600); }
BENCHMARK(BM_DensePng600Colour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DenseBmp600Colour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK(BM_Png100Colour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Bmp100Colour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Jpeg100Colour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_PrintToPdf(benchmark::State& state) {
  const Board& b = bigBoard();
  QTemporaryDir dir;
  PrintSettings s;
  s.layers = layersWithObjects(b);
  s.solderMask1 = true;
  s.drillPlan = false;
  for (auto _ : state) {
    QString error;
    if (!printToPdf(b, s, dir.filePath(QStringLiteral("a.pdf")), QStringLiteral("bench"), &error))
      state.SkipWithError(qPrintable(error));
  }
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace tracora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  tracora::bigBoard();
  tracora::denseBoard();
  std::printf("dense board: %.1f x %.1f mm, %zu objects\n", tracora::denseBoard().header.width / 1e4,
              tracora::denseBoard().header.height / 1e4, tracora::denseBoard().objects.size());
  tracora::boardKb = tracora::statusKb("VmRSS:");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const long peak = tracora::statusKb("VmHWM:");
  std::printf("resident with the boards loaded: %ld MB, peak: %ld MB, peak above the board: %ld MB\n",
              tracora::boardKb / 1024, peak / 1024, (peak - tracora::boardKb) / 1024);
  return 0;
}
