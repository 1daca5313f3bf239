// SPDX-License-Identifier: GPL-3.0-or-later
// Importing the largest Gerber file and the largest set of files of the
// corpus, against gerbv rendering the largest file (a PNG at 20 pixels per
// mm) in the same run.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "import/BoardImport.h"
#include "import/GerberReader.h"

namespace {

const QString kLargest = QStringLiteral(TRACORA_CORPUS_DIR "/gerbv/example/hellboard/hellboard.front.gbr");

void BM_ImportLargestCorpusFile(benchmark::State& state) {
  QFile f(kLargest);
  if (!f.open(QIODevice::ReadOnly)) {
    state.SkipWithError("corpus file missing");
    return;
  }
  const QByteArray bytes = f.readAll();
  size_t objects = 0;
  for (auto _ : state) {
    tracora::GerberReadResult r = tracora::readGerber(bytes, 1);
    if (!r.ok()) {
      state.SkipWithError(r.error.toStdString().c_str());
      return;
    }
    tracora::joinConnectedTracks(r.objects);
    std::int32_t w = 0, h = 0;
    tracora::placeWithMargin(r.objects, w, h);
    objects = r.objects.size();
    benchmark::DoNotOptimize(r.objects.data());
  }
  state.counters["objects"] = double(objects);
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ImportLargestCorpusFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole largest set of the corpus: four copper layers, the fabrication
// drawing on O and the drill file, read, drilled, joined and placed.
void BM_ImportLargestCorpusSet(benchmark::State& state) {
  const QString dir = QStringLiteral(TRACORA_CORPUS_DIR "/gerbv/example/hellboard/hellboard.");
  tracora::ImportSources sources;
  sources.gerber[0] = dir + "front.gbr";
  sources.gerber[2] = dir + "back.gbr";
  sources.gerber[4] = dir + "group1.gbr";
  sources.gerber[5] = dir + "group2.gbr";
  sources.gerber[6] = dir + "fab.gbr";
  sources.drill = dir + "plated-drill.cnc";
  size_t objects = 0;
  for (auto _ : state) {
    tracora::ImportedArtwork art = tracora::importArtwork(sources);
    if (!art.ok() || !art.skipped.isEmpty()) {
      state.SkipWithError((art.error + art.skipped.join(' ')).toStdString().c_str());
      return;
    }
    objects = art.objects.size();
    benchmark::DoNotOptimize(art.objects.data());
  }
  state.counters["objects"] = double(objects);
}
BENCHMARK(BM_ImportLargestCorpusSet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GerbvRendersLargestCorpusFile(benchmark::State& state) {
  const QString gerbv = QStandardPaths::findExecutable(QStringLiteral("gerbv"));
  if (gerbv.isEmpty()) {
    state.SkipWithError("gerbv is needed");
    return;
  }
  QTemporaryDir dir;
  for (auto _ : state) {
    QProcess p;
    p.start(gerbv, {"-x", "png", "-D", "508", "-o", dir.filePath("out.png"), kLargest});
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
      state.SkipWithError("gerbv failed");
      return;
    }
  }
}
BENCHMARK(BM_GerbvRendersLargestCorpusFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
