// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the fabrication output and of its self-check:
// - /EXPORT of the generated 2 000-cell board (10 000 objects, planes on
//   both sides) from its project file, without and with the check of the
//   written files;
// - the fabrication package of the generated 100 000-object board: files and
//   zip alone, the check alone, and both as the command runs them.
// CPU times are of the whole process: the check runs on every core.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <map>
#include <sstream>

#include "cam/BatchExport.h"
#include "fab/FabricationRun.h"
#include "fab/WrittenFilesCheck.h"
#include "fab/ZipArchive.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// Each object count is generated only once, with seed 42: try_emplace default-constructs a board
// only on the first request for that count, and later calls return a reference to the same map
// node, which stays valid while the static map lives. Only that first call also turns on the
// ground plane of C1 and C2. The groundPlane array counts from zero, so layer C1 sits at index C1
// - 1.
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

// Every file of these benchmarks goes to the system temp folder under one shared name prefix.
QString benchPath(const QString& name) { return QDir::temp().filePath(QStringLiteral("tracora-fab-bench-") + name); }

// The generated board as a project file, written once.
QString projectFile(std::size_t objects) {
  // A project file already at this path is never rewritten, so a file left by an earlier run is
  // reused as it is. If opening the file fails, nothing is written, but the path is still
  // returned.
  const QString path = benchPath(QStringLiteral("%1.trc6").arg(objects));
  if (!QFile::exists(path)) {
    Project p;
    p.boards.push_back(std::make_unique<Board>(generated(objects)));
    p.activeBoard = 0;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(writeProject(p));
  }
  return path;
}

// With checked set, the export gets a callback for the written files. It checks the Gerber files
// and the drill file against the board and makes the export's result depend on them. The
// init-capture copies r.excellon as it is at this point, while state is taken by reference so that
// the callback can write counters. A nonzero return from the export skips the benchmark, with the
// collected error text as the message.
void exportOnce(std::size_t objects, bool checked, benchmark::State& state) {
  BatchExportRequest r;
  r.projectFile = projectFile(objects);
  r.folder = benchPath(QStringLiteral("export"));
  QDir().mkpath(r.folder);
  if (checked)
    r.checkWritten = [excellon = r.excellon, &state](const Board& board, const GerberExportJob& job,
                                                    const GerberExportReport& written, const QString& drillPath,
                                                    std::ostream&) {
      CheckReport c =
          checkWrittenGerberFiles(board, written.written, written.writtenKinds, job.settings.options, job.camOrigin);
      c.files.push_back(checkWrittenDrillFile(board, drillPath, excellon, job.camOrigin));
      // These counters are overwritten on each export, so they report the last checked run.
      state.counters["agreeing"] = c.agreeing();
      state.counters["checked"] = double(c.files.size());
      return c.ok();
    };
  std::ostringstream err;
  if (runCamBatchExport(r, err) != 0) state.SkipWithError(err.str().c_str());
}

void BM_Export(benchmark::State& state) {
  for (auto _ : state) exportOnce(std::size_t(state.range(0)), false, state);
}
BENCHMARK(BM_Export)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ExportChecked(benchmark::State& state) {
  for (auto _ : state) exportOnce(std::size_t(state.range(0)), true, state);
}
BENCHMARK(BM_ExportChecked)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The byte total is reset on each iteration, so the MB counter gives the size of one package,
// before zipping. Each zip replaces the one before it at the same path.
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
    writeZip(benchPath(QStringLiteral("package.zip")), members, p.created, nullptr);
  }
  state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_PackageFilesAndZip)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

// The package is built once, outside the loop, so only the check is timed.
void BM_PackageCheck(benchmark::State& state) {
  const Board& b = generated(std::size_t(state.range(0)));
  const FabricationPackage p = buildFabricationPackage(b, FabricationRequest{});
  CheckReport r;
  for (auto _ : state) r = checkFabricationPackage(b, p);
  state.counters["checked"] = double(r.files.size());
  state.counters["agreeing"] = r.agreeing();
}
BENCHMARK(BM_PackageCheck)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

// The write call also runs the check and returns its report in r.check, so this one time covers
// files, zip and check together.
void BM_PackageWrittenAndChecked(benchmark::State& state) {
  const Board& b = generated(std::size_t(state.range(0)));
  FabricationResult r;
  for (auto _ : state) r = writeFabricationPackage(b, FabricationRequest{}, benchPath(QStringLiteral("package.zip")));
  state.counters["checked"] = double(r.check.files.size());
  state.counters["agreeing"] = r.check.agreeing();
}
BENCHMARK(BM_PackageWrittenAndChecked)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

}  // namespace
}  // namespace tracora

// The offscreen platform is set unconditionally, before QGuiApplication is constructed, so the run
// needs no display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
