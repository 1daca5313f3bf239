// SPDX-License-Identifier: GPL-3.0-or-later
// A long random sequence of edit commands on a generated board: undoing all
// of them gives back the starting file byte for byte, redoing them all the
// edited file.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "editor/BoardEditCommands.h"
#include "editor/Clipboard.h"
#include "editor/GroupCommands.h"
#include "editor/NodeCommands.h"
#include "editor/Selection.h"
#include "editor/TransformCommands.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// Drives random edit commands on a generated board; every random choice comes from one seeded
// generator, so a seed always gives the same run.
class RandomEdits {
 public:
  explicit RandomEdits(std::uint32_t seed) : rng_(seed) {
    project_ = gen::generateProject({.seed = seed, .objects = 600, .boards = 1});
    // The limit is large enough that none of the test's thousand commands can drop off the undo
    // history, which would stop undo from reaching the start.
    editor_.setUndoLimit(1000000);
  }

  Project& project() { return project_; }
  Editor& editor() { return editor_; }

  void step() {
    Board& board = *editor_.board();
    // An empty board makes the step do nothing, since both selecting and picking a node need an
    // element.
    if (board.objects.empty()) return;
    selectSome(board);
    // The node is chosen before any command runs. It may be an empty NodeRef, which the node
    // commands then receive as it is.
    const NodeRef node = someNode(board);
    // The lambdas capture by reference and call pick only when they run, so just the chosen
    // command draws further numbers from the generator.
    const std::vector<std::function<void()>> commands = {
        [&] { commitMove(editor_, {float(pick(-50000, 50000)), float(pick(-50000, 50000))}); },
        [&] {
          editor_.settings.rotationAngle = std::vector<double>{90, 45, 15, 5, 22.5}[size_t(pick(0, 4))];
          rotateSelection(editor_, pick(0, 1) == 1);
        },
        [&] { mirrorSelection(editor_, pick(0, 1) ? MirrorAxis::Horizontal : MirrorAxis::Vertical); },
        [&] { alignToGrid(editor_); },
        [&] { alignSelection(editor_, AlignKind(pick(1, 6))); },
        [&] { groupSelection(editor_); },
        [&] { ungroupSelection(editor_); },
        [&] { flipSide(editor_); },
        [&] { setLayer(editor_, std::uint8_t(pick(1, 7))); },
        [&] { toggleViaOption(editor_); },
        [&] { deleteSelection(editor_); },
        [&] {
          copySelection(editor_);
          startPaste(editor_);
          placeClipboard(editor_, {float(pick(-20000, 20000)), float(pick(-20000, 20000))});
          // The mode goes back to Standard after the paste so that the following commands do not
          // run in paste mode.
          editor_.mode = MouseMode::Standard;
        },
        [&] { nameSelection(editor_, pick(0, 3) ? "N" + std::to_string(pick(0, 9)) : std::string()); },
        [&] { removeNode(editor_, node); },
        [&] { insertNode(editor_, node); },
        [&] { nodeToGrid(editor_, node); },
        [&] { allNodesToGrid(editor_, node); },
        [&] { splitTrack(editor_, node); },
        [&] { joinTrack(editor_, node, true); },
        [&] { setOrigin(editor_, pick(0, 100) * 1000, -pick(0, 100) * 1000); },
        [&] { resizeBoard(editor_, board.header.width + pick(-1000, 1000), board.header.height); },
        [&] { deleteOutsideBoard(editor_); },
    };
    commands[size_t(pick(0, int(commands.size()) - 1))]();
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  void selectSome(Board& board) {
    // Every selection is cleared first, then one to six random elements are selected; the same
    // element can be drawn twice.
    for (LayoutObject& o : board.objects) o.selected = 0;
    const int count = pick(1, 6);
    for (int i = 0; i < count; ++i)
      selectElement(editor_, size_t(pick(0, int(board.objects.size()) - 1)), true, pick(0, 4) == 0);
  }

  // Tries up to 20 random elements for a track or zone with vertices, and returns an empty NodeRef
  // if none is found.
  NodeRef someNode(const Board& board) {
    for (int tries = 0; tries < 20; ++tries) {
      const LayoutObject& o = board.objects[size_t(pick(0, int(board.objects.size()) - 1))];
      if ((o.type == Kind::Track || o.type == Kind::Zone) && !o.points.empty())
        return {o.id(), pick(0, int(o.points.size()) - 1)};
    }
    return {};
  }

  std::mt19937 rng_;
  Project project_;
  // Declared after project_, so that project_ already exists when the editor is constructed with
  // it.
  Editor editor_{project_};
};

TEST(RandomEdits, UndoingAThousandCommandsGivesBackTheStartAndRedoingThemTheEnd) {
  RandomEdits run(11);
  const QByteArray start = writeProject(run.project());
  for (int i = 0; i < 1000; ++i) run.step();
  const QByteArray end = writeProject(run.project());
  // The run must actually change the file, or the undo check would prove nothing.
  ASSERT_NE(start, end);
  size_t steps = 0;
  while (run.editor().undo()) ++steps;
  // The count of undo steps is checked because some commands change nothing and leave no step;
  // more than 100 steps must still exist.
  EXPECT_GT(steps, 100u);
  EXPECT_EQ(writeProject(run.project()), start);
  while (run.editor().redo()) --steps;
  EXPECT_EQ(steps, 0u);
  EXPECT_EQ(writeProject(run.project()), end);
}

}  // namespace
}  // namespace tracora
