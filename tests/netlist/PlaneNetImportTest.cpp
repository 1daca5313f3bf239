// SPDX-License-Identifier: GPL-3.0-or-later
// A netlist import puts the planes on the netlist's ground net unless the
// user named another, in one undo step with the nets, and says so.
#include <gtest/gtest.h>

#include "NetlistBoards.h"
#include "editor/Editor.h"
#include "import/NetlistMatch.h"

namespace tracora {
namespace {

// From the cases, the priority is GND, then 0V, then VSS, then AGND, then DGND. Letter case is
// ignored, as "gnd", "0v" and "agnd" show. Only whole names count, so "GND1", "/GND" and "GROUND"
// match nothing and the result is then "".
TEST(GroundLikeNet, IsFoundByNameInItsOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(groundLikeNet(V{"VCC", "gnd", "OUT"}), "gnd");
  EXPECT_EQ(groundLikeNet(V{"DGND", "agnd", "Vss", "0v", "GND"}), "GND");
  EXPECT_EQ(groundLikeNet(V{"DGND", "agnd", "Vss", "0v"}), "0v");
  EXPECT_EQ(groundLikeNet(V{"DGND", "AGND", "VSS"}), "VSS");
  EXPECT_EQ(groundLikeNet(V{"DGND", "AGND"}), "AGND");
  EXPECT_EQ(groundLikeNet(V{"DGND", "GND1", "/GND"}), "DGND");
  EXPECT_EQ(groundLikeNet(V{"GND1", "/GND", "GROUND", ""}), "");
}

// The fixture is one active board with component 1 "J1" and component 2 "J2", each with pads "1"
// and "2". import() reads, plans and applies a netlist in one call and returns the plan for its
// report.
struct PlaneNetImport : ::testing::Test {
  Project project;
  Editor editor{project};
  void SetUp() override {
    project.boards.push_back(std::make_unique<Board>("Board", BoardHeader{}));
    project.activeBoard = 0;
    addComponent(board(), 1, "J1", {{"1", 0}, {"2", 100000}});
    addComponent(board(), 2, "J2", {{"1", 300000}, {"2", 700000}});
  }
  Board& board() { return *project.active(); }
  NetlistPlan import(const char* text) {
    const NetlistRead r = readNetlist(text);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    NetlistPlan plan = planNetlistImport(board(), r.netlist);
    applyNetlistImport(editor, plan);
    return plan;
  }
};

constexpr const char* kNetlist = "[\nJ1\n]\n[\nJ2\n]\n(\nSIG\nJ1-1\nJ2-1\n)\n(\nVss\nJ1-2\nJ2-2\n)\n";

TEST_F(PlaneNetImport, PlanesWithoutNetTakeTheGroundNetAndTheReportSaysSo) {
  // planNetlistImport and planNetOf use the same slot, Layer::C1 - 1, so this stands for a net the
  // user chose before the import.
  board().header.planeNet[Layer::C1 - 1] = "SIG";  // the user's choice stays
  const NetlistPlan plan = import(kNetlist);
  EXPECT_EQ(board().header.planeNetOf(Layer::C1), "SIG");
  // C2 had no net, so it takes "Vss", the netlist's ground-like net.
  EXPECT_EQ(board().header.planeNetOf(Layer::C2), "Vss");
  EXPECT_EQ(board().header.planeNetOf(Layer::I1), "");  // no inner layers
  const QStringList lines = netlistReportLines(plan.report, Language::English);
  EXPECT_TRUE(lines.contains("Ground plane (C2) on the net Vss")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("Ground plane C1 keeps the chosen net SIG")) << lines.join('\n').toStdString();
  EXPECT_TRUE(netlistReportLines(plan.report, Language::German).contains("Massefläche (K2) auf dem Netz Vss"));
  EXPECT_TRUE(netlistReportLines(plan.report, Language::French).contains("Plan de masse (C2) sur le réseau Vss"));

  // One undo step takes back the nets and the plane's net together.
  editor.undo();
  EXPECT_EQ(board().header.planeNetOf(Layer::C2), "");
  EXPECT_EQ(board().header.planeNetOf(Layer::C1), "SIG");
  // The same undo also takes the imported net away from the board's first object.
  EXPECT_EQ(board().objects[0].net, "");
  editor.redo();
  EXPECT_EQ(board().header.planeNetOf(Layer::C2), "Vss");
}

TEST_F(PlaneNetImport, ANetlistWithoutGroundLeavesThePlanes) {
  const NetlistPlan plan = import("[\nJ1\n]\n[\nJ2\n]\n(\nSIG\nJ1-1\nJ2-1\n)\n");
  // "SIG" is not a ground-like name, so all seven plane entries stay empty.
  EXPECT_EQ(board().header.planeNet, (std::array<std::string, 7>{}));
  for (const QString& line : netlistReportLines(plan.report, Language::English))
    EXPECT_FALSE(line.contains("Ground plane")) << line.toStdString();
}

TEST_F(PlaneNetImport, ImportingAgainChangesNothing) {
  import(kNetlist);
  const size_t steps = board().history.undo.size();
  import(kNetlist);
  // Importing the same netlist again leaves the board unchanged, and no undo step is recorded.
  EXPECT_EQ(board().history.undo.size(), steps);
}

}  // namespace
}  // namespace tracora
