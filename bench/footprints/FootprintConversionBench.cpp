// SPDX-License-Identifier: GPL-3.0-or-later
// Converting KiCad's whole footprint library (Debian package
// kicad-footprints) into macro files, the way --convert-footprints does
// (target: 30 s), and listing one library folder of the macro panel.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "import/FootprintConversion.h"
#include "editor/MacroLibrary.h"
#include "import/KicadLibraryFolder.h"

namespace {

QStringList libraries() {
  const QString root = tracora::systemKicadFootprintFolder();
  QStringList out;
  if (root.isEmpty()) return out;
  for (const QString& l : QDir(root).entryList({QStringLiteral("*.pretty")}, QDir::Dirs, QDir::Name))
    out << QDir(root).filePath(l);
  return out;
}

void BM_ConvertWholeKicadLibrary(benchmark::State& state) {
  const QStringList paths = libraries();
  if (paths.isEmpty()) {
    state.SkipWithError("KiCad's footprint library is not installed");
    return;
  }
  tracora::FootprintConversionReport report;
  for (auto _ : state) {
    QTemporaryDir out;
    report = tracora::convertFootprints(paths, out.path());
  }
  state.counters["footprints"] = double(report.found);
  state.counters["with_loss"] = double(report.withLoss);
}
BENCHMARK(BM_ConvertWholeKicadLibrary)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ReadLargestKicadLibrary(benchmark::State& state) {
  // Reading only (no files written): the footprints of the largest library.
  QString largest;
  qsizetype most = 0;
  for (const QString& p : libraries()) {
    const qsizetype n = QDir(p).entryList({QStringLiteral("*.kicad_mod")}, QDir::Files).size();
    if (n > most) {
      most = n;
      largest = p;
    }
  }
  if (largest.isEmpty()) {
    state.SkipWithError("KiCad's footprint library is not installed");
    return;
  }
  const QStringList files = tracora::footprintFiles({largest}, nullptr);
  for (auto _ : state)
    for (const QString& f : files) benchmark::DoNotOptimize(tracora::readKicadFootprintFile(f).objects.size());
  state.counters["footprints"] = double(files.size());
}
BENCHMARK(BM_ReadLargestKicadLibrary)->Unit(benchmark::kMillisecond);

// What the macro panel does when a library folder is opened: list its
// footprints and make a tree item for each (target: 0.2 s for 1 000).
void BM_ListLargestKicadFolderInTree(benchmark::State& state) {
  QString largest;
  qsizetype most = 0;
  for (const QString& p : libraries()) {
    const qsizetype n = QDir(p).entryList({QStringLiteral("*.kicad_mod")}, QDir::Files).size();
    if (n > most) {
      most = n;
      largest = p;
    }
  }
  if (largest.isEmpty()) {
    state.SkipWithError("KiCad's footprint library is not installed");
    return;
  }
  QTreeWidget tree;
  for (auto _ : state) {
    tree.clear();
    auto* folder = new QTreeWidgetItem(&tree);
    for (const tracora::MacroNode& n : tracora::scanMacroFolder(largest, false)) {
      auto* item = new QTreeWidgetItem(folder);
      item->setText(0, n.name);
      item->setData(0, Qt::UserRole, n.name);
    }
    folder->setExpanded(true);
  }
  state.counters["footprints"] = double(most);
}
BENCHMARK(BM_ListLargestKicadFolderInTree)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
