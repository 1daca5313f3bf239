// Pictures and PDF prints of a generated 100 000-object board with ground
// planes on C1 and C2, written to a temporary folder. After the runs the
// peak resident memory above the loaded board is printed.
//
// The generated board measures 1916 x 1888 mm: at 600 dpi that is 2 billion
// pixels (6 GB as a BMP), so the pictures are timed at 100 dpi and the
// counter pixels_M gives the throughput; time grows with the pixel count.
//
//   QT_QPA_PLATFORM=offscreen print_bench

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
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

void picture(benchmark::State& state, PictureFormat format, const char* name) {
  const Board& b = bigBoard();
  QTemporaryDir dir;
  PictureJob job;
  job.board = &b;
  job.path = dir.filePath(QString::fromLatin1(name));
  job.format = format;
  job.dpi = kDpi;
  for (auto _ : state) {
    QString error;
    if (!exportPicture(job, &error)) state.SkipWithError(qPrintable(error));
  }
  const PictureSize s = pictureSize(b.header, kDpi, true);
  state.counters["pixels_M"] = double(s.width) * s.height / 1e6;
}

void BM_Png100Colour(benchmark::State& s) { picture(s, PictureFormat::Png, "a.png"); }
void BM_Bmp100Colour(benchmark::State& s) { picture(s, PictureFormat::Bmp, "a.bmp"); }
void BM_Jpeg100Colour(benchmark::State& s) { picture(s, PictureFormat::Jpeg, "a.jpg"); }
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
  tracora::boardKb = tracora::statusKb("VmRSS:");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const long peak = tracora::statusKb("VmHWM:");
  std::printf("resident with the board loaded: %ld MB, peak: %ld MB, peak above the board: %ld MB\n",
              tracora::boardKb / 1024, peak / 1024, (peak - tracora::boardKb) / 1024);
  return 0;
}
