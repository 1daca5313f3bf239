// SPDX-License-Identifier: GPL-3.0-or-later
// Components the netlist lists but the board lacks, placed from the library
// (a starter macro by name, a footprint of KiCad's library, Debian package
// kicad-footprints, by "Library:Footprint"): labelled with the netlist's ID
// and value, in a row beside the board outline without overlap, their pads
// in the nets, all of it one undo step; what cannot be found stays missing
// with its reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "NetlistBoards.h"
#include "checks/ObjectBounds.h"
#include "editor/Components.h"
#include "editor/Editor.h"
#include "import/KicadLibraryFolder.h"
#include "import/NetlistPlacement.h"
#include "io/MacroFile.h"
#include "model/Ansi.h"

namespace tracora {
namespace {

constexpr float kOutlineRight = 500000, kOutlineTop = -100000, kOutlineBottom = -600000;

struct NetlistPlacement : ::testing::Test {
  Project project;
  Editor editor{project};
  FootprintLibraries libraries;

  void SetUp() override {
    project.boards.push_back(std::make_unique<Board>("Board", BoardHeader::forSize(800000, 800000)));
    project.activeBoard = 0;
    // A closed outline from x 0 to 50 mm, y -10 to -60 mm, and one part on it.
    LayoutObject outline = LayoutObject::makeTrack(2000, Layer::O);
    outline.points = {{0, kOutlineTop}, {kOutlineRight, kOutlineTop}, {kOutlineRight, kOutlineBottom},
                      {0, kOutlineBottom}, {0, kOutlineTop}};
    board().objects.append(std::move(outline));
    addComponent(board(), 1, "R1", {{"1", 100000}, {"2", 200000}});
    libraries.kicadFolders << systemKicadFootprintFolder();
    libraries.macroFolders << QStringLiteral(TRACORA_MACRO_DIR);
  }
  // A KiCad library with a damaged footprint, and a macro folder with one
  // name twice and a macro that is no component.
  QTemporaryDir own;
  void addOwnLibraries() {
    const QDir dir(own.path());
    ASSERT_TRUE(dir.mkpath("Broken.pretty") && dir.mkpath("macros/a") && dir.mkpath("macros/b"));
    QFile bad(dir.filePath("Broken.pretty/Bad.kicad_mod"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("(footprint \"Bad\" (pad \"1\" smd rect (at 0");
    bad.close();
    const QString c0805 = QStringLiteral(TRACORA_MACRO_DIR "/Capacitors SMD/C0805.lmk");
    ASSERT_TRUE(QFile::copy(c0805, dir.filePath("macros/a/Twice.lmk")) &&
                QFile::copy(c0805, dir.filePath("macros/b/Twice.lmk")));
    ObjectList bare;
    bare.append(LayoutObject::makePad({0, 0}, Layer::C1, 1, 4000, 8000));
    QString error;
    ASSERT_TRUE(saveMacroFile(dir.filePath("macros/Bare.lmk"), bare, "", "", Language::English, &error));
    libraries.kicadFolders << own.path();
    libraries.macroFolders << dir.filePath("macros");
  }
  Board& board() { return *project.active(); }

  NetlistReport import(const char* text) {
    const NetlistRead r = readNetlist(text);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    const NetlistPlan planned = planNetlistImport(board(), r.netlist);
    return placeMissingAndImport(editor, r.netlist, planned.report, libraries).report;
  }
  // The component carrying an ID text, by that ID.
  std::uint16_t componentWithId(const std::string& id) {
    for (const LayoutObject& o : board().objects)
      if (o.component && o.isIdText() && fromAnsi(o.text).toStdString() == id) return o.component;
    return 0;
  }
  std::string valueOf(std::uint16_t n) {
    const LayoutObject* v = valueTextOf(componentMembers(board().objects, n));
    return v ? fromAnsi(v->text).toStdString() : std::string();
  }
  Rect extentOf(std::uint16_t n) {
    Rect r = Rect::noOutline();
    for (const LayoutObject* o : componentMembers(board().objects, n))
      r = r.united(bounds(*o, GeometryContext::forBoard(board().header)));
    return r;
  }
  // Pad name -> net and number of connections, of component n.
  std::map<std::string, std::pair<std::string, size_t>> padsOf(std::uint16_t n) {
    std::map<std::string, std::pair<std::string, size_t>> pads;
    for (const LayoutObject* o : componentMembers(board().objects, n))
      if (o->isPadLike() && !o->name.empty()) pads[o->name] = {o->net, o->connections.size()};
    return pads;
  }
};

TEST_F(NetlistPlacement, MissingPartsArePlacedInARowBesideTheBoardAndJoinTheNets) {
  ASSERT_FALSE(libraries.kicadFolders.front().isEmpty())
      << "the KiCad footprint library is not installed (Debian package kicad-footprints)";
  const size_t before = board().objects.size();
  const BoardHeader headerBefore = board().header;
  const NetlistReport r = import(
      "(export (components (comp (ref R1))"
      " (comp (ref C1) (value 100n) (footprint C0805))"
      " (comp (ref U7) (value 4k7) (footprint Resistor_SMD:R_0805_2012Metric))"
      " (comp (ref J1) (value CONN) (footprint Connector_PinHeader_2.54mm:PinHeader_1x03_P2.54mm_Vertical)))"
      " (nets (net (name A) (node (ref R1) (pin 1)) (node (ref C1) (pin 1)))"
      " (net (name B) (node (ref C1) (pin 2)) (node (ref U7) (pin 1)) (node (ref J1) (pin 3)))"
      " (net (name C) (node (ref U7) (pin 2)) (node (ref R1) (pin 2)) (node (ref J1) (pin 1)))))");
  EXPECT_EQ(r.placedComponents, (std::vector<std::string>{"C1", "U7", "J1"}));
  EXPECT_TRUE(r.unplacedComponents.empty());
  EXPECT_TRUE(r.allMatched()) << netlistReportLines(r, Language::English).join('\n').toStdString();

  const std::uint16_t c1 = componentWithId("C1"), u7 = componentWithId("U7"), j1 = componentWithId("J1");
  ASSERT_TRUE(c1 && u7 && j1);
  EXPECT_EQ(valueOf(c1), "100n");
  EXPECT_EQ(valueOf(u7), "4k7");
  using Pads = std::map<std::string, std::pair<std::string, size_t>>;
  EXPECT_EQ(padsOf(c1), (Pads{{"1", {"A", 1}}, {"2", {"B", 1}}}));
  EXPECT_EQ(padsOf(u7).at("1").first, "B");
  EXPECT_EQ(padsOf(u7).at("2").first, "C");
  EXPECT_EQ(padsOf(j1).at("2").first, "");
  EXPECT_EQ(padsOf(j1).at("3").first, "B");

  // In netlist order to the right of the outline, left to right with gaps,
  // none above the outline's top, all inside the work area.
  const Rect board0 = extentOf(c1), board1 = extentOf(u7), board2 = extentOf(j1);
  EXPECT_GE(board0.minX, kOutlineRight + 1000 + kRowGapToBoard);
  EXPECT_GE(board1.minX, board0.maxX + kRowGapBetweenParts);
  EXPECT_GE(board2.minX, board1.maxX + kRowGapBetweenParts);
  for (const Rect& e : {board0, board1, board2}) {
    EXPECT_LE(e.maxY, kOutlineTop + 1000);
    EXPECT_GT(e.minY, kOutlineBottom);  // beside the board, not below it
    EXPECT_LE(e.maxX, board().header.width);
  }

  // One undo step takes it all back, the work area too.
  EXPECT_TRUE(editor.undo());
  EXPECT_FALSE(editor.canUndo());
  EXPECT_EQ(board().objects.size(), before);
  EXPECT_EQ(componentWithId("C1"), 0);
  EXPECT_EQ(board().header, headerBefore);
  for (const LayoutObject& o : board().objects) EXPECT_TRUE(o.connections.empty() && o.net.empty());
}

TEST_F(NetlistPlacement, TheWorkAreaGrowsToHoldTheRow) {
  board().header.width = 520000;
  const NetlistReport r = import("(export (components (comp (ref C1) (footprint C1812)) (comp (ref C2) (footprint C1812))))");
  EXPECT_EQ(r.placedComponents.size(), 2u);
  EXPECT_GE(board().header.width, extentOf(componentWithId("C2")).maxX + kRowGapToBoard);
}

TEST_F(NetlistPlacement, FootprintsThatCannotBeFoundStayMissingWithTheirReason) {
  struct Case {
    const char* footprint;
    PlacementProblem problem;
  };
  const Case cases[] = {
      {"", PlacementProblem::NoFootprint},
      {"NoSuchLibrary:R_0805_2012Metric", PlacementProblem::UnknownLibrary},
      {"Resistor_SMD:NoSuchFootprint", PlacementProblem::UnknownFootprint},
      {"NoSuchMacro", PlacementProblem::UnknownFootprint},
      {"Resistor_SMD:../Resistor_THT.pretty/R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal",
       PlacementProblem::UnknownFootprint},
      {"..:R_0805_2012Metric", PlacementProblem::UnknownLibrary},
      {"Broken:Bad", PlacementProblem::Unreadable},
      {"Twice", PlacementProblem::Ambiguous},
      {"Bare", PlacementProblem::NotOneComponent},
  };
  addOwnLibraries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.footprint);
    const std::string text = std::string("(export (components (comp (ref X1) (footprint \"") + c.footprint +
                             "\")) (comp (ref C1) (footprint C0805))))";
    const size_t before = board().objects.size();
    const NetlistReport r = import(text.c_str());
    ASSERT_EQ(r.unplacedComponents.size(), 1u);
    EXPECT_EQ(r.unplacedComponents[0].id, "X1");
    EXPECT_EQ(r.unplacedComponents[0].problem, c.problem);
    EXPECT_EQ(r.missingComponents, std::vector<std::string>{"X1"});
    EXPECT_EQ(r.placedComponents, std::vector<std::string>{"C1"});
    EXPECT_FALSE(r.allMatched());
    EXPECT_NE(netlistReportLines(r, Language::English).join('\n').indexOf("Not placed from the library: X1 ("), -1);
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(board().objects.size(), before);
  }
}

}  // namespace
}  // namespace tracora
