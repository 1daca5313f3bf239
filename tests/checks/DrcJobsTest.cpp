// SPDX-License-Identifier: GPL-3.0-or-later
// The check shared among threads finds exactly what it finds on one: the
// same entries in the same order, on random boards of every kind (with some
// objects moved to the silkscreen and the plane of C1 on), on a generated
// board with planes on several layers and on the example project.

#include <gtest/gtest.h>

#include "RandomBoard.h"
#include "checks/DesignRuleCheck.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

void expectSameEntries(const DrcResult& one, const DrcResult& many, const std::string& what) {
  ASSERT_EQ(one.entries.size(), many.entries.size()) << what;
  for (size_t i = 0; i < one.entries.size(); ++i) {
    const DrcEntry& a = one.entries[i];
    const DrcEntry& b = many.entries[i];
    const bool same = a.marker == b.marker && a.segments == b.segments && a.kind == b.kind && a.state == b.state &&
                      a.layer == b.layer && a.message == b.message && a.objects == b.objects &&
                      a.measured == b.measured && a.limit == b.limit;
    ASSERT_TRUE(same) << what << ": entry " << i << " differs (kind " << int(a.kind) << " against " << int(b.kind)
                      << ")";
  }
  EXPECT_EQ(one.distancePairs, many.distancePairs) << what;
  EXPECT_EQ(one.cancelled, many.cancelled) << what;
}

// Every check switched on, limits that the random boards break often.
DrcSettings strictSettings() {
  DrcSettings s;
  s.trackMinimum = 3000;
  s.silkMinimum = 2500;
  s.ringMinimum = 3000;
  return s;
}

void expectSameOnEveryThreadCount(const Board& board, const std::string& what) {
  const Rect area = wholeBoardArea(board);
  for (const DrcSettings& settings : {DrcSettings{}, strictSettings()}) {
    const DrcResult one = runDrc(board, settings, area, nullptr, 1);
    EXPECT_GT(one.entries.size(), 10u) << what << ": too few findings to compare";
    for (unsigned jobs : {2u, 3u}) expectSameEntries(one, runDrc(board, settings, area, nullptr, jobs), what);
  }
}

TEST(DrcJobs, RandomBoardsGiveTheOneThreadFindings) {
  for (std::uint32_t seed : {11u, 12u}) {
    std::vector<double> turns;
    // A few chunks of objects, so that the work is split.
    Board board = test::randomBoardOfEveryKind(seed, 700, turns);
    board.header.groundPlane[Layer::C1 - 1] = 1;
    for (size_t i = 0; i < board.objects.size(); i += 5) {
      LayoutObject& o = board.objects[i];
      if (o.type == Kind::Zone) continue;
      o.layer = (i % 2) ? Layer::S1 : Layer::S2;
      for (TextStroke& s : o.strokes) s.layer = o.layer;
    }
    expectSameOnEveryThreadCount(board, "random board " + std::to_string(seed));
  }
  for (std::uint32_t seed : {21u}) {
    const Board board = test::randomCopperBoard(seed, 700, true);
    expectSameOnEveryThreadCount(board, "random copper board " + std::to_string(seed));
  }
}

// A generated board with planes on several layers, painted on the plane
// lane while the other checks run.
TEST(DrcJobs, GeneratedBoardWithPlanesGivesTheOneThreadFindings) {
  Board board("Generated", BoardHeader::forSize(1600000, 1000000));
  gen::generateBoard(board, 5000, 7, true);
  board.header.groundPlane[Layer::C1 - 1] = 1;
  expectSameOnEveryThreadCount(board, "generated board");
}

TEST(DrcJobs, ExampleProjectGivesTheOneThreadFindings) {
  ReadResult read = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE));
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  for (const std::unique_ptr<Board>& board : read.project->boards) {
    const Rect area = wholeBoardArea(*board);
    const DrcResult one = runDrc(*board, strictSettings(), area, nullptr, 1);
    EXPECT_FALSE(one.entries.empty()) << board->name;
    for (unsigned jobs : {2u, 5u}) expectSameEntries(one, runDrc(*board, strictSettings(), area, nullptr, jobs), board->name);
  }
}

}  // namespace
}  // namespace tracora
