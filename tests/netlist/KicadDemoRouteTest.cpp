// SPDX-License-Identifier: GPL-3.0-or-later
// Route all on KiCad's demo boards: placed as pcbnew placed them, connected
// from their netlists, routed on two layers. The routed copper never joins
// two of pcbnew's nets, nothing routed breaks a design rule, and boards of
// two copper layers with at most 150 connections are routed to 95 % at least.
// Prints a table of routed connections and time per board.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <set>

#include "KicadDemoBoards.h"
#include "checks/Connectivity.h"
#include "checks/DesignRuleCheck.h"
#include "editor/Editor.h"
#include "editor/RouteAllCommand.h"
#include "import/NetlistMatch.h"

namespace tracora {
namespace {

// Fine enough for the boards' SMD parts: 0.2 mm tracks 0.15 mm apart on a
// 0.5 mm grid, vias of 0.7 mm with a 0.3 mm drill.
RouteAllSettings demoSettings(const Editor& editor) {
  RouteAllSettings s = routeAllSettings(editor, {2000, 1500, 5000, false}, DrcSettings{});
  s.viaDiameter = 7000;
  s.viaDrill = 3000;
  return s;
}

// The checks routed copper must pass; silkscreen and mask belong to the parts.
DrcSettings routedRules() {
  DrcSettings s;
  s.silkMin = s.silkOnPad = s.padWithoutMask = s.maskOnNonPad = false;
  s.unrouted = false;
  s.drillMax = false;
  return s;
}

// Stops a run after a fixed amount of work (the router asks once per 4096
// search steps and once per connection), so that the largest boards, far
// beyond the goal, stay within the test's time; the count does not depend
// on the machine.
struct WorkBudget : PlaneProgress {
  size_t asked = 0;
  void progress(size_t, size_t) override {}
  bool cancelled() override { return ++asked > 2500; }
};

struct BoardRun {
  std::string name;
  int copperLayers = 0;
  size_t total = 0, routed = 0;
  double seconds = 0;
  bool stopped = false;
};

BoardRun routeBoard(const QString& folder) {
  BoardRun run;
  run.name = QDir(folder).dirName().toStdString();
  QFile layers(folder + "/copper_layers");
  if (layers.open(QIODevice::ReadOnly)) run.copperLayers = layers.readAll().trimmed().toInt();
  Project project;
  if (!placeDemoBoard(project, folder)) return run;
  Board& board = *project.active();
  board.header.activeLayer = Layer::C1;
  Editor editor{project};
  const NetlistRead read = readNetlistFile(folder + "/netlist.net");
  EXPECT_TRUE(read.ok()) << run.name;
  applyNetlistImport(editor, planNetlistImport(board, read.netlist));

  // What the board's copper joined before: footprints may join pads of
  // one net (or of none) already.
  std::set<ObjectId> before;
  for (const LayoutObject& o : board.objects) before.insert(o.id());
  QElapsedTimer clock;
  clock.start();
  WorkBudget budget;
  const RouteAllReport report = routeAll(editor, demoSettings(editor), false, &budget);
  run.stopped = report.cancelled;
  run.seconds = double(clock.nsecsElapsed()) / 1e9;
  run.total = report.total;
  run.routed = report.routed;

  // No finding touches what was routed.
  std::set<ObjectId> routed;
  for (const LayoutObject& o : board.objects)
    if (!before.count(o.id())) routed.insert(o.id());
  const DrcResult drc = runDrc(board, routedRules(), wholeBoardArea(board));
  for (const DrcEntry& e : drc.entries)
    for (ObjectId id : e.objects)
      EXPECT_FALSE(routed.count(id)) << run.name << ": a finding of kind " << int(e.kind) << " at a route, "
                                     << e.marker.minX << ", " << e.marker.minY;

  // The copper's classes hold one net of the netlist each.
  Connectivity connectivity(board);
  std::vector<std::int32_t> classOf(board.objects.size(), -1);
  std::map<std::int32_t, std::set<std::string>> netsOfClass;
  std::int32_t classes = 0;
  for (size_t i = 0; i < board.objects.size(); ++i) {
    const LayoutObject& o = board.objects[i];
    if (!o.isPadLike() || o.net.empty()) continue;
    if (classOf[i] < 0) {
      for (std::uint32_t k : connectivity.flood(i, {}, &classOf)) classOf[k] = classes;
      classOf[i] = classes++;
    }
    netsOfClass[classOf[i]].insert(o.net);
  }
  for (const auto& [c, nets] : netsOfClass)
    EXPECT_EQ(nets.size(), 1u) << run.name << ": routed copper joins \"" << *nets.begin() << "\" and \""
                               << *nets.rbegin() << "\"";
  return run;
}

TEST(KicadDemoRoute, RoutesTheDemoBoardsWithoutBreakingRulesOrJoiningNets) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TRACORA_DEMO_NETS_SCRIPT), out.path()});
  ASSERT_TRUE(python.waitForFinished(600000)) << "pcbnew did not finish";
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList boards = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(boards.size(), 14);
  std::printf("%-28s %7s %7s %7s %8s\n", "board", "copper", "routed", "total", "seconds");
  std::printf("(stopped: the work budget ran out first)\n");
  for (const QString& folder : boards) {
    SCOPED_TRACE(folder.toStdString());
    const BoardRun run = routeBoard(folder);
    std::printf("%-28s %7d %7zu %7zu %8.2f%s\n", run.name.c_str(), run.copperLayers, run.routed, run.total, run.seconds,
                run.stopped ? " stopped" : "");
    std::fflush(stdout);
    RecordProperty(run.name + "_routed", std::to_string(run.routed) + "/" + std::to_string(run.total));
    if (run.copperLayers == 2 && run.total <= 150) {
      EXPECT_FALSE(run.stopped) << run.name;
      EXPECT_GE(double(run.routed), 0.95 * double(run.total)) << run.name;
    }
  }
}

}  // namespace
}  // namespace tracora
