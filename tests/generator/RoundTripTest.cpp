// SPDX-License-Identifier: GPL-3.0-or-later
// Generated projects through the file writer and reader: nothing is dropped
// or repaired on the way, and a second write gives the same bytes.

#include <gtest/gtest.h>

#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace tracora::gen {
namespace {

// One round-trip case; multilayer is passed straight through to the generator options.
struct RoundTripCase {
  std::uint32_t seed;
  size_t objects;
  int boards;
  bool multilayer;
};

class GeneratedRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Write, read back, compare board by board, then write the loaded project again and require
// identical bytes.
TEST_P(GeneratedRoundTrip, WritesReadsAndWritesTheSameBytes) {
  const RoundTripCase c = GetParam();
  const Project original =
      generateProject({.seed = c.seed, .objects = c.objects, .boards = c.boards, .multilayer = c.multilayer});
  const QByteArray first = writeProject(original);

  // The reader is given the bytes and a file name.
  ReadResult read = readProject(first, QStringLiteral("generated.trc6"));
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  ASSERT_EQ(read.project->boards.size(), original.boardCount());
  for (size_t i = 0; i < original.boardCount(); ++i) {
    SCOPED_TRACE(original.board(i).name);
    const Board& loaded = *read.project->boards[i];
    EXPECT_EQ(loaded.name, original.board(i).name);
    EXPECT_EQ(loaded.header, original.board(i).header);
    // Asserted per board so that the element loop below never indexes past the shorter list.
    ASSERT_EQ(loaded.objects.size(), original.board(i).objects.size()) << "objects dropped on reading";
    for (size_t k = 0; k < loaded.objects.size(); ++k) {
      const LayoutObject& a = original.board(i).objects[k];
      const LayoutObject& b = loaded.objects[k];
      // A type mismatch ends the test, because the fields below are only worth comparing for
      // objects of the same kind.
      ASSERT_EQ(a.type, b.type) << "object " << k;
      EXPECT_EQ(a.points, b.points) << "object " << k;
      EXPECT_EQ(a.connections.size(), b.connections.size()) << "object " << k;
      EXPECT_EQ(a.strokes.size(), b.strokes.size()) << "object " << k;
      EXPECT_EQ(a.componentData(), b.componentData()) << "object " << k;
    }
  }

  Project reloaded;
  // The loaded project is moved into a fresh Project through the same path a normal load uses,
  // before it is written again.
  applyLoadedProject(reloaded, std::move(*read.project), false);
  const QByteArray second = writeProject(reloaded);
  // The sizes are checked first, so std::mismatch, which walks second only as far as first, never
  // runs past second's end.
  ASSERT_EQ(second.size(), first.size());
  EXPECT_TRUE(second == first) << "first difference at byte "
                               << std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin();
}

// Includes an empty one-board project and both values of the multilayer flag.
INSTANTIATE_TEST_SUITE_P(Projects, GeneratedRoundTrip,
                         ::testing::Values(RoundTripCase{1, 0, 1, false}, RoundTripCase{1, 40, 1, true},
                                           RoundTripCase{2, 500, 2, true}, RoundTripCase{3, 5000, 3, true},
                                           RoundTripCase{4, 20000, 2, false}));

// Writing with the second argument true writes only the active board; read back, it becomes board
// 0 and the active one.
TEST(GeneratedRoundTrip, OnlyActiveBoardWritesOneBoard) {
  Project p = generateProject({.seed = 9, .objects = 900, .boards = 3});
  p.activeBoard = 1;
  const ReadResult read = readProject(writeProject(p, true), QStringLiteral("one.trc6"));
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  ASSERT_EQ(read.project->boards.size(), 1u);
  EXPECT_EQ(read.project->boards[0]->objects.size(), p.board(1).objects.size());
  EXPECT_EQ(read.project->activeBoard, 0);
}

}  // namespace
}  // namespace tracora::gen
