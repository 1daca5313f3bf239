// SPDX-License-Identifier: GPL-3.0-or-later
// The nets of the ground planes: kept across a round trip in their own block
// after the block of pad net names, found by a reader that knows only that
// block where it expects it, absent (byte for byte as before) when no plane
// has a net, and a damaged block costs the plane nets, never the boards.
#include <gtest/gtest.h>

#include "SampleProject.h"
#include "io/ByteStream.h"
#include "io/NetNameBlock.h"
#include "io/PlaneNetBlock.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

Project withPlaneNets(bool padNets) {
  Project p = fixtures::sampleProject();
  if (padNets) p.board(0).objects[0].net = "GND";
  p.board(0).header.planeNet[Layer::C2 - 1] = "GND";
  p.board(1).header.planeNet[Layer::C1 - 1] = "\xCE\xA9 0V";  // UTF-8
  p.board(1).header.planeNet[Layer::C2 - 1] = "VSS";
  return p;
}

Project withoutPlaneNets(Project p) {
  for (auto& b : p.boards) b->header.planeNet = {};
  return p;
}

std::vector<std::array<std::string, 7>> planeNetsOf(const Project& p) {
  std::vector<std::array<std::string, 7>> out;
  for (const auto& b : p.boards) out.push_back(b->header.planeNet);
  return out;
}

struct Read {
  Project project;
  QString warning;
};

Read readBack(const QByteArray& bytes) {
  ReadResult r = readProject(bytes, "planes.trc6");
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  Read out;
  out.warning = r.warning;
  if (r.ok()) applyLoadedProject(out.project, std::move(*r.project), false);
  return out;
}

TEST(PlaneNetBlock, PlaneNetsSurviveARoundTripBehindTheNetNames) {
  for (bool padNets : {false, true}) {
    SCOPED_TRACE(padNets ? "pads with nets" : "no pad with a net");
    const Project p = withPlaneNets(padNets);
    const QByteArray file = writeProject(p);
    const QByteArray before = writeProject(withoutPlaneNets(withPlaneNets(padNets)));
    // Without plane nets nothing is added; with them, a reader that knows
    // only the block of pad nets finds it first and reads it whole.
    const QByteArray known = writeProject(withoutPlaneNets(withPlaneNets(false)));
    ASSERT_TRUE(file.startsWith(known));
    EXPECT_EQ(file.mid(known.size(), 4), QByteArray("NETS"));
    ByteReader older(file.constData() + known.size(), size_t(file.size() - known.size()));
    std::vector<Board*> boards;
    Project scratch = withoutPlaneNets(withPlaneNets(false));
    for (auto& b : scratch.boards) boards.push_back(b.get());
    std::vector<std::vector<ObjectId>> order;
    for (auto& b : scratch.boards) {
      auto& ids = order.emplace_back();
      for (const LayoutObject& o : b->objects) ids.push_back(o.id());
    }
    EXPECT_EQ(readNetBlock(older, boards, order), NetBlockRead::Taken);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(older.take(4)), 4), QByteArray("PNET"));
    EXPECT_TRUE(file.startsWith(before));

    const Read back = readBack(file);
    EXPECT_TRUE(back.warning.isEmpty()) << back.warning.toStdString();
    EXPECT_EQ(planeNetsOf(back.project), planeNetsOf(p));
    EXPECT_EQ(writeProject(back.project), file);
  }
  // No plane net: the file is what it always was.
  const Project plain = fixtures::sampleProject();
  EXPECT_FALSE(writeProject(plain).contains("NETS"));
  EXPECT_FALSE(writeProject(plain).contains("PNET"));
}

// A plane-net block written by hand after a sound, empty block of pad nets.
QByteArray fileWithBlock(std::uint32_t tag, std::uint32_t version, const std::vector<std::pair<int, std::string>>& first,
                         std::int32_t boards = 2, std::int64_t lengthChange = 0) {
  const Project p = withoutPlaneNets(withPlaneNets(false));
  std::vector<const Board*> list;
  for (const auto& b : p.boards) list.push_back(b.get());
  ByteWriter out;
  writeNetBlock(out, list, true);
  ByteWriter payload;
  payload.i32(boards);
  payload.i32(std::int32_t(first.size()));
  for (const auto& [layer, name] : first) {
    payload.i32(layer);
    payload.i32(std::int32_t(name.size()));
    payload.raw(name.data(), name.size());
  }
  payload.i32(0);  // the second board names no plane
  out.u32(tag);
  out.u32(version);
  out.u32(std::uint32_t(std::int64_t(payload.bytes().size()) + lengthChange));
  out.raw(payload.bytes().data(), payload.bytes().size());
  return writeProject(p) + QByteArray(out.bytes().data(), qsizetype(out.bytes().size()));
}

TEST(PlaneNetBlock, ADamagedBlockCostsThePlaneNetsNotTheBoards) {
  struct Case {
    const char* what;
    QByteArray file;
    bool taken;
    bool warned = !taken;
  };
  const std::vector<Case> cases{
      {"sound", fileWithBlock(kPlaneNetBlockTag, 1, {{1, "GND"}, {3, "AGND"}}), true},
      {"a block of another kind", fileWithBlock(0x54454E51u, 1, {{1, "GND"}}), false, false},
      {"later version", fileWithBlock(kPlaneNetBlockTag, 2, {{1, "GND"}}), false},
      {"not a copper layer", fileWithBlock(kPlaneNetBlockTag, 1, {{2, "GND"}}), false},
      {"layer named twice", fileWithBlock(kPlaneNetBlockTag, 1, {{3, "GND"}, {3, "VSS"}}), false},
      {"layers descending", fileWithBlock(kPlaneNetBlockTag, 1, {{3, "GND"}, {1, "VSS"}}), false},
      {"empty name", fileWithBlock(kPlaneNetBlockTag, 1, {{1, ""}}), false},
      {"name too long", fileWithBlock(kPlaneNetBlockTag, 1, {{1, std::string(256, 'x')}}), false},
      {"board count differs", fileWithBlock(kPlaneNetBlockTag, 1, {{1, "GND"}}, 3), false},
      {"length beyond the end", fileWithBlock(kPlaneNetBlockTag, 1, {{1, "GND"}}, 2, 1), false},
      {"bytes left in the block", fileWithBlock(kPlaneNetBlockTag, 1, {{1, "GND"}}, 2, -1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read back = readBack(c.file);
    ASSERT_EQ(back.project.boardCount(), 2u);
    EXPECT_EQ(back.warning.isEmpty(), !c.warned) << back.warning.toStdString();
    EXPECT_EQ(back.project.board(0).header.planeNetOf(Layer::C1), c.taken ? "GND" : "");
    EXPECT_EQ(back.project.board(0).header.planeNetOf(Layer::C2), c.taken ? "AGND" : "");
    EXPECT_EQ(back.project.board(0).objects.size(), withPlaneNets(false).board(0).objects.size());
  }
}

}  // namespace
}  // namespace tracora
