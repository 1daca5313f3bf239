// SPDX-License-Identifier: GPL-3.0-or-later
// Matching a netlist to a board: shortest spanning trees, what does not
// match, an update of a board that has connections, one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editor/Editor.h"
#include "checks/DesignRuleCheck.h"
#include "import/NetlistMatch.h"
#include "NetlistBoards.h"

namespace tracora {
namespace {

struct NetlistMatch : ::testing::Test {
  Project project;
  Editor editor{project};
  void SetUp() override {
    project.boards.push_back(std::make_unique<Board>("Board", BoardHeader{}));
    project.activeBoard = 0;
  }
  Board& board() { return *project.active(); }
  // The pad of a component by its name.
  LayoutObject& pad(std::uint16_t component, const char* name) {
    for (LayoutObject& o : board().objects)
      if (o.isPadLike() && o.component == component && o.name == name) return o;
    throw std::runtime_error("no such pad");
  }
  // Connections as pairs of "<component>.<pad>" in order.
  std::set<std::pair<std::string, std::string>> connections() {
    std::set<std::pair<std::string, std::string>> out;
    for (const LayoutObject& o : board().objects)
      for (ObjectId id : o.connections) {
        const LayoutObject* p = board().objects.find(id);
        std::string a = std::to_string(o.component) + "." + o.name, b = std::to_string(p->component) + "." + p->name;
        out.insert({std::min(a, b), std::max(a, b)});
      }
    return out;
  }
  NetlistReport import(const char* text) {
    const NetlistRead r = readNetlist(text);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    NetlistPlan plan = planNetlistImport(board(), r.netlist);
    applyNetlistImport(editor, plan);
    return plan.report;
  }
};

TEST_F(NetlistMatch, ANetBecomesTheShortestTreeOverItsPads) {
  // Pads at 0, 1, 3 and 7 cm, listed out of order: the tree links
  // neighbours, never the long way across.
  addComponent(board(), 1, "J1", {{"1", 0}, {"2", 100000}});
  addComponent(board(), 2, "J2", {{"1", 300000}, {"2", 700000}});
  const NetlistReport r = import("[\nJ1\n]\n[\nJ2\n]\n(\nN\nJ2-2\nJ1-1\nJ2-1\nJ1-2\n)\n");
  EXPECT_TRUE(r.allMatched());
  EXPECT_EQ(r.added, 3u);
  EXPECT_EQ(connections(), (std::set<std::pair<std::string, std::string>>{
                               {"1.1", "1.2"}, {"1.2", "2.1"}, {"2.1", "2.2"}}));
  EXPECT_EQ(pad(2, "2").net, "N");
  EXPECT_EQ(pad(1, "1").connections.size(), 1u);
}

TEST_F(NetlistMatch, WhatDoesNotMatchIsReportedAndNothingGuessed) {
  addComponent(board(), 1, "R1", {{"1", 0}, {"2", 100000}});
  addComponent(board(), 2, "R2", {{"1", 300000}, {"2", 400000}});
  addComponent(board(), 3, "D1", {{"1", 600000}, {"2", 700000}});
  addComponent(board(), 4, "Q1", {{"1", 800000}});
  addComponent(board(), 5, "Q1", {{"1", 900000}});
  const NetlistReport r = import(
      "[\nR1\n]\n[\nR2\n]\n[\nC9\n]\n[\nQ1\n]\n"
      "(\nA\nR1-1\nR2-1\nC9-1\nQ1-1\n)\n(\nB\nR1-2\nR2-3\n)\n(\nLONELY\nR2-2\n)\n");
  EXPECT_FALSE(r.allMatched());
  EXPECT_EQ(r.missingComponents, std::vector<std::string>{"C9"});
  EXPECT_EQ(r.ambiguousComponents, std::vector<std::string>{"Q1"});
  EXPECT_EQ(r.missingPads, (std::vector<NetlistNode>{{"R2", "3"}}));
  EXPECT_EQ(r.unlistedComponents, std::vector<std::string>{"D1"});
  // Only the pads that matched are joined; a net of one pad gets its name
  // and no connection.
  EXPECT_EQ(connections(), (std::set<std::pair<std::string, std::string>>{{"1.1", "2.1"}}));
  EXPECT_EQ(pad(2, "2").net, "LONELY");
  EXPECT_EQ(pad(1, "2").net, "B");
  EXPECT_EQ(pad(3, "1").net, "");
  const QString text = netlistReportLines(r, Language::English).join('\n');
  EXPECT_TRUE(text.contains("Components missing on the board: C9")) << text.toStdString();
  EXPECT_TRUE(text.contains("Pads missing on the footprint: R2-3")) << text.toStdString();
  EXPECT_TRUE(text.contains("Components missing in the netlist: D1")) << text.toStdString();
}

TEST_F(NetlistMatch, UpdateKeepsNetConnectionsRemovesOthersLeavesTracksAndUndoesInOneStep) {
  addComponent(board(), 1, "U1", {{"1", 0}, {"2", 100000}, {"3", 200000}});
  addComponent(board(), 2, "U2", {{"1", 300000}, {"2", 400000}, {"3", 500000}});
  LayoutObject track = LayoutObject::makeTrack(2540, Layer::C1);
  track.points = {{0, -50000}, {100000, -50000}};
  board().objects.append(track);
  import("[\nU1\n]\n[\nU2\n]\n(\nA\nU1-1\nU2-3\n)\n(\nB\nU1-2\nU1-3\nU2-1\n)\n");
  // A hand-made connection across the nets, then a changed netlist: B
  // loses U2-1 and gains U2-2; A is unchanged.
  ASSERT_TRUE(connections().count({"1.3", "2.1"}));
  pad(1, "1").connections.push_back(pad(2, "2").id());
  pad(2, "2").connections.push_back(pad(1, "1").id());
  const auto before = connections();
  const size_t objects = board().objects.size();
  const NetlistReport r = import("[\nU1\n]\n[\nU2\n]\n(\nA\nU1-1\nU2-3\n)\n(\nB\nU1-2\nU1-3\nU2-2\n)\n");
  EXPECT_EQ(r.removed, 2u);  // U1-3 to U2-1, and the hand-made U1-1 to U2-2
  EXPECT_EQ(r.kept, 2u);     // A, and U1-2 to U1-3
  EXPECT_EQ(r.added, 1u);
  EXPECT_EQ(connections(), (std::set<std::pair<std::string, std::string>>{
                               {"1.1", "2.3"}, {"1.2", "1.3"}, {"1.3", "2.2"}}));
  EXPECT_EQ(pad(2, "1").net, "");
  EXPECT_EQ(board().objects.size(), objects);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(connections(), before);
  EXPECT_EQ(pad(2, "1").net, "B");
  // Importing the same netlist again changes nothing and leaves no step.
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(pad(2, "1").net, "");
  EXPECT_EQ(pad(2, "2").net, "B");
  const NetlistRead again = readNetlist("[\nU1\n]\n[\nU2\n]\n(\nA\nU1-1\nU2-3\n)\n(\nB\nU1-2\nU1-3\nU2-2\n)\n");
  EXPECT_FALSE(applyNetlistImport(editor, planNetlistImport(board(), again.netlist)));
}

TEST_F(NetlistMatch, TheCheckReportsCopperJoiningTwoNetsAsAShort) {
  addComponent(board(), 1, "R1", {{"1", 0}, {"2", 100000}});
  addComponent(board(), 2, "R2", {{"1", 300000}, {"2", 400000}});
  import("[\nR1\n]\n[\nR2\n]\n(\nA\nR1-1\nR2-1\n)\n(\nB\nR1-2\nR2-2\n)\n");
  DrcSettings only;
  only = DrcSettings{.copper = false, .holes = false, .drillMin = false, .drillMax = false, .trackMin = false,
                     .ringMin = false, .silkMin = false, .silkOnPad = false, .holeOnSmd = false,
                     .padWithoutMask = false, .maskOnNonPad = false, .boardEdge = false};
  auto shorts = [&] {
    std::vector<std::vector<ObjectId>> out;
    for (const DrcEntry& e : runDrc(board(), only, wholeBoardArea(board())).entries)
      if (e.kind == DrcKind::Short) out.push_back(e.objects);
    return out;
  };
  EXPECT_TRUE(shorts().empty());
  // A track from R1-2 (net B) to R2-1 (net A): one short between those pads.
  LayoutObject track = LayoutObject::makeTrack(2540, Layer::C1);
  track.points = {{100000, -50000}, {300000, -50000}};
  board().objects.append(track);
  EXPECT_EQ(shorts(), (std::vector<std::vector<ObjectId>>{{pad(1, "2").id(), pad(2, "1").id()}}));
}

}  // namespace
}  // namespace tracora
