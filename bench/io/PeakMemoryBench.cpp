// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of a whole process that loads a generated project, and of one
// that loads it and checks every board, as the headless commands do.
//
//   memory_bench                         the measurements below
//   memory_bench --peak load|drc FILE    (internal) one measured run in a fresh process
//
// Each run is a child process that reads the file from disk with
// readProjectFile (then runs the design rule check over every board for
// "drc") and reports VmHWM, the kernel's high-water mark of its resident
// memory: the figure `/usr/bin/time -v` calls maximum resident set size.
// "base_MB" is the mark before reading (program and libraries).
//
//   BM_LoadPeak/B       100 000 objects on B boards
//   BM_DrcPeak/B        the same, loaded and checked (default rules, plane on C1)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "checks/DesignRuleCheck.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace {

constexpr std::size_t kObjects = 100000;

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
  return -1;
}

// Child side: prints "<base kB> <peak kB>".
int measure(const char* what, const char* path) {
  const bool drc = std::strcmp(what, "drc") == 0;
  const long base = statusKb("VmHWM");
  tracora::ReadResult r = tracora::readProjectFile(QString::fromLocal8Bit(path));
  if (!r.ok()) return 1;
  if (drc)
    for (const auto& board : r.project->boards) {
      const tracora::DrcResult result =
          tracora::runDrc(*board, tracora::DrcSettings{}, tracora::wholeBoardArea(*board), nullptr, 0);
      benchmark::DoNotOptimize(result.entries.data());
    }
  const long peak = statusKb("VmHWM");
  if (base < 0 || peak < 0) return 1;
  std::printf("%ld %ld\n", base, peak);
  return 0;
}

std::filesystem::path projectFile(int boards) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("tracora-memory-bench-" + std::to_string(getpid()) + "-" +
                                      std::to_string(boards) + ".trc6");
  if (!std::filesystem::exists(file)) {
    tracora::Project p = tracora::gen::generateProject({.seed = 1, .objects = kObjects, .boards = boards});
    for (auto& board : p.boards) board->header.groundPlane[tracora::Layer::C1 - 1] = 1;
    const QByteArray bytes = tracora::writeProject(p);
    std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
  }
  return file;
}

void runChild(benchmark::State& state, const char* what) {
  const std::filesystem::path file = projectFile(int(state.range(0)));
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  long base = 0, peak = 0;
  for (auto _ : state) {
    FILE* child = popen((self + " --peak " + what + " '" + file.string() + "'").c_str(), "r");
    if (!child || std::fscanf(child, "%ld %ld", &base, &peak) != 2) {
      if (child) pclose(child);
      state.SkipWithError("measuring child failed");
      break;
    }
    pclose(child);
  }
  state.counters["file_MB"] = double(std::filesystem::file_size(file)) / 1e6;
  state.counters["base_MB"] = double(base) * 1024 / 1e6;
  state.counters["peak_MB"] = double(peak) * 1024 / 1e6;
}

void BM_LoadPeak(benchmark::State& state) { runChild(state, "load"); }
BENCHMARK(BM_LoadPeak)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_DrcPeak(benchmark::State& state) { runChild(state, "drc"); }
BENCHMARK(BM_DrcPeak)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--peak") == 0) {
    QCoreApplication app(argc, argv);  // as the headless commands run
    return measure(argv[2], argv[3]);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int boards : {1, 4})
    std::filesystem::remove(std::filesystem::temp_directory_path() /
                            ("tracora-memory-bench-" + std::to_string(getpid()) + "-" + std::to_string(boards) +
                             ".trc6"));
  return 0;
}
