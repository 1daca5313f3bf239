// SPDX-License-Identifier: GPL-3.0-or-later
// The nets a netlist gave a board live on: through saving and reopening
// (with the check's short findings), and into a copy of the board; a pasted
// or duplicated pad is a new pad and joins no net.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "NetlistBoards.h"
#include "checks/DesignRuleCheck.h"
#include "checks/DrcFindingText.h"
#include "editor/Clipboard.h"
#include "editor/Editor.h"
#include "editor/Selection.h"
#include "import/NetlistMatch.h"
#include "io/ProjectFile.h"
#include "model/BoardOps.h"

namespace tracora {
namespace {

// Each test starts from one board with R1 and R2 of two pads each and D1 of pads A and K, all on y
// = -5 mm, already given the nets of the netlist below.
struct NetNamesKept : ::testing::Test {
  Project project;
  Editor editor{project};
  void SetUp() override {
    project.boards.push_back(std::make_unique<Board>("Board", BoardHeader{}));
    project.activeBoard = 0;
    addComponent(board(), 1, "R1", {{"1", 0}, {"2", 100000}});
    addComponent(board(), 2, "R2", {{"1", 300000}, {"2", 400000}});
    addComponent(board(), 3, "D1", {{"A", 600000}, {"K", 700000}});
    // The netlist puts R1-1 and R2-1 in net A and R1-2 and R2-2 in net B, and gives D1-A a net of
    // its own with a longer name, so D1-K is left in no net.
    const NetlistRead r = readNetlist("[\nR1\n]\n[\nR2\n]\n[\nD1\n]\n(\nA\nR1-1\nR2-1\n)\n(\nB\nR1-2\nR2-2\n)\n"
                                      "(\n/led \xC2\xB5" "C\nD1-A\n)\n");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_TRUE(applyNetlistImport(editor, planNetlistImport(board(), r.netlist)));
  }
  Board& board() { return *project.active(); }
  // The net of every object in list order, so a comparison also catches a net moved to another
  // object.
  static std::vector<std::string> netsOf(const Board& b) {
    std::vector<std::string> nets;
    for (const LayoutObject& o : b.objects) nets.push_back(o.net);
    return nets;
  }
  // The shorts of a board as pairs of object positions, with their words.
  static std::vector<std::pair<std::vector<long>, QString>> shorts(const Board& b) {
    // Every check named here is turned off, and the checks not named keep their defaults; the kind
    // filter below keeps only shorts in any case.
    DrcSettings only{.copper = false, .holes = false, .drillMin = false, .drillMax = false, .trackMin = false,
                     .ringMin = false, .silkMin = false, .silkOnPad = false, .holeOnSmd = false,
                     .padWithoutMask = false, .maskOnNonPad = false, .boardEdge = false};
    const DrcFindingText words(b, Language::English);
    std::vector<std::pair<std::vector<long>, QString>> out;
    for (const DrcEntry& e : runDrc(b, only, wholeBoardArea(b)).entries) {
      if (e.kind != DrcKind::Short) continue;
      std::vector<long> at;
      // Objects are named by their place in the list rather than by id, so the shorts of the
      // reopened board compare entry by entry with those found before saving.
      for (ObjectId id : e.objects) at.push_back(b.objects.indexOf(id));
      out.emplace_back(at, words.text(e));
    }
    return out;
  }
};

TEST_F(NetNamesKept, SavingAndReopeningKeepsEveryNetAndTheShorts) {
  // A track from R1-2 (net B) to R2-1 (net A).
  LayoutObject track = LayoutObject::makeTrack(2540, Layer::C1);
  // At y = -5 mm the track runs from R1-2 at x = 10 mm to R2-1 at x = 30 mm, so exactly one short
  // between nets A and B is expected.
  track.points = {{100000, -50000}, {300000, -50000}};
  board().objects.append(track);
  const auto nets = netsOf(board());
  const auto found = shorts(board());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].second.contains("[A]") && found[0].second.contains("[B]")) << found[0].second.toStdString();
  ASSERT_EQ(std::count(nets.begin(), nets.end(), ""), 3 + 1 + 1);  // texts, the track, D1-K

  QTemporaryDir dir;
  const QString path = dir.filePath("nets.trc6");
  QString error;
  ASSERT_TRUE(saveProjectFile(project, path, false, Language::English, &error)) << error.toStdString();
  ReadResult read = readProjectFile(path);
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  // An empty warning means the nets were read without complaint, not merely that the file opened.
  EXPECT_TRUE(read.warning.isEmpty());
  Project reopened;
  applyLoadedProject(reopened, std::move(*read.project), false);
  EXPECT_EQ(netsOf(*reopened.active()), nets);
  EXPECT_EQ(shorts(*reopened.active()), found);
}

TEST_F(NetNamesKept, PastedAndDuplicatedPadsJoinNoNetABoardCopyKeepsItsNets) {
  const auto nets = netsOf(board());
  const size_t count = board().objects.size();
  // The first object appended by addComponent is R1's pad 1.
  setSelected(board().objects[0], true);  // R1-1, net A
  copySelection(editor);
  startPaste(editor);
  placeClipboard(editor, {0, 100000});
  deselectAll(editor);
  setSelected(board().objects[0], true);
  duplicateSelection(editor);
  placeClipboard(editor, {0, 200000});
  // One object from the paste and one from the duplicate are appended at the end, so the original
  // objects keep their places and their nets.
  ASSERT_EQ(board().objects.size(), count + 2);
  auto after = nets;
  after.insert(after.end(), {"", ""});
  EXPECT_EQ(netsOf(board()), after);

  ASSERT_GE(copyBoard(project, 0, Language::English), 0);
  // The active board is read again after the copy, and it must still show the two new pads without
  // a net.
  EXPECT_EQ(netsOf(board()), after);
}

}  // namespace
}  // namespace tracora
