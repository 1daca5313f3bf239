// SPDX-License-Identifier: GPL-3.0-or-later
// The netlist import on a large board.
//
//   netlist_bench
//
// A netlist of 10 000 nets (KiCad's format, as text) onto the generated
// 100 000-object board: reading, matching by component ID and pad name,
// the spanning trees, and the change with its undo step. The board's own
// connections are replaced, as in an update. Goal: at most 1 s. Then the
// same with 1 000 components placed from the starter library first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>

#include "editor/Editor.h"
#include "generator/BoardGenerator.h"
#include "import/NetlistMatch.h"
#include "import/NetlistPlacement.h"
#include "model/Ansi.h"

namespace {

using namespace tracora;

constexpr size_t kNets = 10000;

// The generated board with its pads numbered 1, 2, ... per component, and
// a netlist over those pads: one ground net of 500 pads, the rest nets of
// 2 to 5 pads, drawn at random from the whole board.
struct Setup {
  Project project;
  QByteArray netlistText;
  Setup() : project(gen::generateProject({.seed = 1, .objects = 100000, .boards = 1})) {
    Board& board = project.board(0);
    std::map<std::uint16_t, int> padsOf;
    std::map<std::uint16_t, std::string> idOf;
    for (LayoutObject& o : board.objects) {
      if (o.component && o.isPadLike()) o.name = std::to_string(++padsOf[o.component]);
      if (o.component && o.isIdText()) idOf[o.component] = fromAnsi(o.text).toStdString();
    }
    Netlist n;
    std::vector<NetlistNode> pads;
    for (const auto& [number, id] : idOf) {
      n.components.push_back({id, "v", "fp"});
      for (int k = 1; k <= padsOf[number]; ++k) pads.push_back({id, std::to_string(k)});
    }
    std::mt19937 rng(7);
    std::shuffle(pads.begin(), pads.end(), rng);
    size_t next = 0;
    n.nets.push_back({"GND", {pads.begin(), pads.begin() + 500}});
    next = 500;
    while (n.nets.size() < kNets && next < pads.size()) {
      const size_t size = std::min<size_t>(2 + rng() % 4, pads.size() - next);
      n.nets.push_back({"N" + std::to_string(n.nets.size()), {pads.begin() + long(next), pads.begin() + long(next + size)}});
      next += size;
    }
    netlistText = writeKicadNetlist(n);
  }
};

const Setup& setup() {
  static const Setup s;
  return s;
}

void BM_NetlistImport(benchmark::State& state) {
  const Setup& s = setup();
  NetlistReport report;
  for (auto _ : state) {
    state.PauseTiming();
    Project project;
    project.boards.push_back(std::make_unique<Board>(s.project.board(0)));
    project.activeBoard = 0;
    Editor editor(project);
    state.ResumeTiming();
    const NetlistRead read = readNetlist(s.netlistText);
    const NetlistPlan plan = planNetlistImport(*editor.board(), read.netlist);
    applyNetlistImport(editor, plan);
    report = plan.report;
    state.PauseTiming();
    project = Project();  // freeing the copy is not part of the import
    state.ResumeTiming();
  }
  state.counters["nets"] = double(report.nets);
  state.counters["pads"] = double(report.pads);
  state.counters["added"] = double(report.added);
  state.counters["removed"] = double(report.removed);
  state.counters["objects"] = double(s.project.board(0).objects.size());
  state.counters["bytes"] = double(s.netlistText.size());
}
BENCHMARK(BM_NetlistImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same netlist with 1 000 more components, missing on the board, each a
// starter macro by name with its two pads in the ground net: looking them
// up, placing them in a row beside the board, and the import over them.
void BM_NetlistPlaceMissing(benchmark::State& state) {
  const Setup& s = setup();
  Netlist netlist = readNetlist(s.netlistText).netlist;
  const char* footprints[] = {"C0805", "R0805", "R1206", "C0603"};
  for (int i = 0; i < 1000; ++i) {
    const std::string id = "NEW" + std::to_string(i);
    netlist.components.push_back({id, "v", footprints[i % 4]});
    netlist.nets.front().nodes.push_back({id, "1"});
    netlist.nets.front().nodes.push_back({id, "2"});
  }
  FootprintLibraries libraries;
  libraries.macroFolders << QStringLiteral(TRACORA_MACRO_DIR);
  NetlistReport report;
  for (auto _ : state) {
    state.PauseTiming();
    Project project;
    project.boards.push_back(std::make_unique<Board>(s.project.board(0)));
    project.activeBoard = 0;
    Editor editor(project);
    state.ResumeTiming();
    const NetlistPlan planned = planNetlistImport(*editor.board(), netlist);
    report = placeMissingAndImport(editor, netlist, planned.report, libraries).report;
    state.PauseTiming();
    project = Project();
    state.ResumeTiming();
  }
  state.counters["placed"] = double(report.placedComponents.size());
  state.counters["unplaced"] = double(report.unplacedComponents.size());
}
BENCHMARK(BM_NetlistPlaceMissing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
