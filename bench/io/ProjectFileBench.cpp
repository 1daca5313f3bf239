// SPDX-License-Identifier: GPL-3.0-or-later
// Project file speed on a generated 100 000-object project (four boards,
// the generator's realistic mix, texts with their strokes).
//
//   io_bench                      read, write and peak memory of reading;
//                                 read and write again with every pad in a net
//   io_bench --read-memory FILE   (internal) one measured read in a fresh process
//
// Peak memory is measured in a child process that loads the file bytes,
// resets the kernel's high-water mark (/proc/self/clear_refs, "5"), takes
// VmRSS, runs readProject and takes VmHWM: the difference is what reading
// needed on top of the bytes it was given, the decoded project included.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace {

constexpr std::size_t kObjects = 100000;

const tracora::Project& project() {
  static const tracora::Project p = tracora::gen::generateProject({.seed = 1, .objects = kObjects, .boards = 4});
  return p;
}

const QByteArray& fileBytes() {
  static const QByteArray bytes = tracora::writeProject(project());
  return bytes;
}

// The same project as a netlist import leaves it: every pad in a net of
// three pads.
const tracora::Project& projectWithNets() {
  static const tracora::Project p = [] {
    tracora::Project q = tracora::gen::generateProject({.seed = 1, .objects = kObjects, .boards = 4});
    std::size_t pads = 0;
    for (auto& board : q.boards)
      for (tracora::LayoutObject& o : board->objects)
        if (o.isPadLike()) o.net = "/sheet/N" + std::to_string(pads++ / 3);
    return q;
  }();
  return p;
}

void BM_WriteProject(benchmark::State& state) {
  const tracora::Project& p = project();
  std::size_t size = 0;
  for (auto _ : state) {
    QByteArray bytes = tracora::writeProject(p);
    size = std::size_t(bytes.size());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
  state.counters["file_MB"] = double(size) / 1e6;
  state.counters["objects"] = double(kObjects);
}
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadProject(benchmark::State& state) {
  const QByteArray& bytes = fileBytes();
  for (auto _ : state) {
    tracora::ReadResult r = tracora::readProject(bytes, QStringLiteral("bench.trc6"));
    if (!r.ok()) {
      state.SkipWithError("reading failed");
      break;
    }
    state.PauseTiming();  // freeing the result is not part of reading
    r = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
  state.counters["file_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WriteProjectWithNets(benchmark::State& state) {
  const tracora::Project& p = projectWithNets();
  std::size_t size = 0;
  for (auto _ : state) {
    QByteArray bytes = tracora::writeProject(p);
    size = std::size_t(bytes.size());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
  state.counters["file_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_WriteProjectWithNets)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadProjectWithNets(benchmark::State& state) {
  static const QByteArray bytes = tracora::writeProject(projectWithNets());
  for (auto _ : state) {
    tracora::ReadResult r = tracora::readProject(bytes, QStringLiteral("bench.trc6"));
    if (!r.ok() || !r.warning.isEmpty()) {
      state.SkipWithError("reading failed");
      break;
    }
    state.PauseTiming();
    r = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
  state.counters["file_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadProjectWithNets)->Unit(benchmark::kMillisecond)->MinTime(2.0);

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
  return -1;
}

// Child side: prints "<peak delta bytes> <file bytes>".
int measureReadMemory(const char* path) {
  QFile f(QString::fromLocal8Bit(path));
  if (!f.open(QIODevice::ReadOnly)) return 1;
  const QByteArray bytes = f.readAll();
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = statusKb("VmRSS");
  const tracora::ReadResult r = tracora::readProject(bytes, QStringLiteral("bench.trc6"));
  const long peak = statusKb("VmHWM");
  if (!r.ok() || before < 0 || peak < 0) return 1;
  std::printf("%ld %lld\n", (peak - before) * 1024, static_cast<long long>(bytes.size()));
  return 0;
}

void BM_ReadPeakMemory(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tracora-io-bench-" + std::to_string(getpid()) + ".trc6");
  {
    std::ofstream out(file, std::ios::binary);
    out.write(fileBytes().constData(), fileBytes().size());
  }
  double delta = 0, size = 0;
  for (auto _ : state) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    FILE* child = popen((self + " --read-memory '" + file.string() + "'").c_str(), "r");
    long long d = 0, s = 0;
    if (!child || std::fscanf(child, "%lld %lld", &d, &s) != 2) {
      if (child) pclose(child);
      state.SkipWithError("measuring child failed");
      break;
    }
    pclose(child);
    delta = double(d);
    size = double(s);
  }
  std::filesystem::remove(file);
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_MB"] = delta / 1e6;
  state.counters["peak_per_file_byte"] = size > 0 ? delta / size : 0;
}
BENCHMARK(BM_ReadPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--read-memory") == 0) return measureReadMemory(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
