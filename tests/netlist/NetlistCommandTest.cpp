// SPDX-License-Identifier: GPL-3.0-or-later
// The headless netlist import: report on standard output, exit codes, and
// nothing written when an input cannot be read.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "NetlistBoards.h"
#include "cli/NetlistCommand.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// The exit code of one command run, with everything it wrote to standard output and standard
// error.
struct Outcome {
  int code;
  std::string out, err;
};

struct NetlistCommand : ::testing::Test {
  QTemporaryDir dir;
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  // An ASSERT here only leaves this helper, so a failed open shows up as a failure and the test
  // goes on without the file.
  void write(const char* name, const QByteArray& bytes) const {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Every test starts from a saved board with R1 and R2 of two pads each and no nets.
  void SetUp() override {
    Project p;
    p.boards.push_back(std::make_unique<Board>("Board", BoardHeader{}));
    p.activeBoard = 0;
    addComponent(*p.boards[0], 1, "R1", {{"1", 0}, {"2", 100000}});
    addComponent(*p.boards[0], 2, "R2", {{"1", 300000}, {"2", 400000}});
    write("board.trc6", writeProject(p));
  }
  // The output path is empty when out is false. Without placeFrom, components missing on the board
  // are only reported, never placed.
  Outcome run(const char* netlist, bool out = true, const FootprintLibraries* placeFrom = nullptr) const {
    std::ostringstream o, e;
    const int code = runNetlistImportCommand(path(netlist), path("board.trc6"), out ? path("out.trc6") : QString(), o,
                                             e, placeFrom);
    return {code, o.str(), e.str()};
  }
  // Connections in the written project, counted from both ends.
  size_t connectionsWritten() const {
    const ReadResult r = readProjectFile(path("out.trc6"));
    EXPECT_TRUE(r.ok());
    size_t n = 0;
    // A connection is stored on both of its pads, so two joined pads add 2 to the count.
    for (const LayoutObject& o : r.project->boards[0]->objects) n += o.connections.size();
    return n;
  }
};

TEST_F(NetlistCommand, AllMatchedExitsZeroAndWritesTheConnections) {
  // Net A joins R1-2 to R2-1 and net B joins R1-1 to R2-2: 2 connections, 4 ends in the written
  // file.
  write("all.net", "[\nR1\n]\n[\nR2\n]\n(\nA\nR1-2\nR2-1\n)\n(\nB\nR1-1\nR2-2\n)\n");
  const Outcome r = run("all.net");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Connections added: 2, removed: 0, kept: 0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("All components and pads matched."), std::string::npos) << r.out;
  EXPECT_EQ(connectionsWritten(), 4u);
}

TEST_F(NetlistCommand, DifferencesExitOneAndStillWrite) {
  write("diff.net", "(export (components (comp (ref R1)) (comp (ref C1)))"
                    " (nets (net (name A) (node (ref R1) (pin 1)) (node (ref R1) (pin 2)) (node (ref C1) (pin 1)))))");
  const Outcome r = run("diff.net");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Components missing on the board: C1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Components missing in the netlist: R2"), std::string::npos) << r.out;
  // Only R1-1 and R1-2 of net A are on the board, so they make one connection, counted from both
  // ends as 2.
  EXPECT_EQ(connectionsWritten(), 2u);
}

TEST_F(NetlistCommand, PlacingMissingPartsExitsZeroOnlyWhenAllArePlacedAndMatch) {
  FootprintLibraries starter;
  starter.macroFolders << QStringLiteral(TRACORA_MACRO_DIR);
  // The components list is left open so that each file below can close it, either with its nets or
  // with one more component.
  const char* components = "(export (components (comp (ref R1)) (comp (ref R2)) (comp (ref C1) (footprint C0805))";
  write("found.net", QByteArray(components) + ") (nets (net (name A) (node (ref R1) (pin 2)) (node (ref C1) (pin 1)))))");
  write("nopad.net", QByteArray(components) + ") (nets (net (name A) (node (ref R1) (pin 2)) (node (ref C1) (pin 3)))))");
  // C2 asks for a footprint that neither the macro folder nor any KiCad folder holds.
  write("unknown.net", QByteArray(components) + " (comp (ref C2) (footprint C9999))))");
  struct Case {
    const char* netlist;
    const FootprintLibraries* placeFrom;
    int code;
    const char* line;
  };
  const Case cases[] = {
      {"found.net", &starter, 0, "Placed from the library: C1"},
      {"found.net", nullptr, 1, "Components missing on the board: C1"},
      {"nopad.net", &starter, 1, "Pads missing on the footprint: C1-3"},
      {"unknown.net", &starter, 1, "Not placed from the library: C2 (C9999: not in the library)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.netlist) + (c.placeFrom ? " placing" : ""));
    const Outcome r = run(c.netlist, true, c.placeFrom);
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  }
  // The written project holds the placed part and its connection.
  run("found.net", true, &starter);
  // R1-2 joined to the placed C1-1 is one connection, counted from both ends as 2.
  EXPECT_EQ(connectionsWritten(), 2u);
}

TEST_F(NetlistCommand, UnreadableInputsExitTwoAndWriteNothing) {
  // Each of the inputs below fails before anything is written, so out.trc6 must still be absent at
  // the end of the test.
  write("broken.net", "(export (components (comp (ref R1)) (comp (ref R1))))");
  write("board.net", "[\nR1\n]\n");
  Outcome r = run("broken.net");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("listed twice"), std::string::npos) << r.err;
  // Half a netlist is no netlist: the text after its end is named by its line.
  write("cut.net", "(export (components (comp (ref R1))) (nets (net (name A) (node (ref R1) (pin 1)))))\n"
                   "(net (name B) (node (ref R1) (pin 2)))\n");
  r = run("cut.net");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("cut.net: line 2: text after the end of the netlist"), std::string::npos) << r.err;
  r = run("missing.net");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
  // The board file itself is made unreadable, and the netlist is read from a valid file.
  write("board.trc6", "not a project");
  r = run("board.net");
  EXPECT_EQ(r.code, 2);
  // No report may reach standard output when an input fails to read.
  EXPECT_TRUE(r.out.empty());
  EXPECT_FALSE(QFile::exists(path("out.trc6")));
}

}  // namespace
}  // namespace tracora
