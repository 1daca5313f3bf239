// SPDX-License-Identifier: GPL-3.0-or-later
// The net names after the known data of a project file: kept across a round
// trip, unseen by a reader that stops at the known data, and a damaged block
// costs the names, never the boards.
#include <gtest/gtest.h>

#include <optional>

#include "SampleProject.h"
#include "io/ByteStream.h"
#include "io/NetNameBlock.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// The sample's main board with two named pads, and its second board with
// a named SMD pad after the outline.
Project projectWithNets() {
  Project p = fixtures::sampleProject();
  ObjectList& main = p.board(0).objects;
  main[0].net = "GND";
  main[1].net = "\xCE\xA9 out";  // UTF-8 as the netlist gave it
  p.board(1).objects.append(LayoutObject::makeSmd({20000, -20000}, 12000, Layer::C1, 6000)).net = "VCC";
  p.activeBoard = 1;
  return p;
}

Project withoutNets(Project p) {
  for (auto& b : p.boards)
    for (LayoutObject& o : b->objects) o.net.clear();
  return p;
}

std::vector<std::vector<std::string>> netsOf(const Project& p) {
  std::vector<std::vector<std::string>> out;
  for (const auto& b : p.boards) {
    auto& nets = out.emplace_back();
    for (const LayoutObject& o : b->objects) nets.push_back(o.net);
  }
  return out;
}

struct Read {
  Project project;
  QString warning;
};

Read readBack(const QByteArray& bytes) {
  ReadResult r = readProject(bytes, "nets.trc6");
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  Read out;
  out.warning = r.warning;
  if (r.ok()) applyLoadedProject(out.project, std::move(*r.project), false);
  return out;
}

QByteArray bytesOf(ByteWriter& w) { return QByteArray(w.bytes().data(), qsizetype(w.bytes().size())); }

TEST(NetNameBlock, NetsSurviveARoundTripAfterTheUnchangedKnownData) {
  const Project p = projectWithNets();
  const QByteArray file = writeProject(p);
  const QByteArray known = writeProject(withoutNets(projectWithNets()));
  // Every earlier reader stops where the known data ends: it reads what a
  // file without nets holds, byte for byte.
  ASSERT_TRUE(file.startsWith(known));
  EXPECT_EQ(file.mid(known.size(), 4), QByteArray("NETS"));

  const Read back = readBack(file);
  EXPECT_EQ(netsOf(back.project), netsOf(p));
  EXPECT_TRUE(back.warning.isEmpty());
  EXPECT_EQ(writeProject(back.project), file);

  const Read stopped = readBack(file.left(known.size()));
  EXPECT_TRUE(stopped.warning.isEmpty());
  EXPECT_EQ(writeProject(stopped.project), known);
}

TEST(NetNameBlock, OnlyTheActiveBoardCarriesItsOwnNets) {
  const Read back = readBack(writeProject(projectWithNets(), true));
  ASSERT_EQ(back.project.boardCount(), 1u);
  EXPECT_EQ(netsOf(back.project), (std::vector<std::vector<std::string>>{{"", "VCC"}}));
  EXPECT_TRUE(back.warning.isEmpty());
}

TEST(NetNameBlock, ObjectsDroppedOnReadingShiftNoNet) {
  Project p;
  addBoard(p, "B", 100000, 100000);
  ObjectList& list = p.board(0).objects;
  LayoutObject shortTrack = LayoutObject::makeTrack(100, Layer::C1);
  shortTrack.points = {{0, 0}};  // dropped: a track needs two points
  list.append(std::move(shortTrack));
  LayoutObject onSilk = LayoutObject::makePad({0, 0}, Layer::C1, 1, 100, 200);
  onSilk.layer = 9;  // dropped: no such layer
  onSilk.net = "LOST";
  list.append(std::move(onSilk));
  list.append(LayoutObject::makePad({1000, 0}, Layer::C1, 1, 100, 200)).net = "KEPT";
  list.append(LayoutObject::makeSmd({3000, 0}, 100, Layer::C1, 50));

  const Read back = readBack(writeProject(p));
  ASSERT_EQ(back.project.board(0).objects.size(), 2u);
  EXPECT_EQ(netsOf(back.project), (std::vector<std::vector<std::string>>{{"KEPT", ""}}));
  EXPECT_TRUE(back.warning.isEmpty());
}

// A block written by hand after the known data of projectWithNets().
struct Entry {
  std::int32_t index;
  std::string name;
};
struct Block {
  std::uint32_t tag = kNetBlockTag;
  std::uint32_t version = kNetBlockVersion;
  std::int32_t boards = 2;
  std::vector<std::vector<Entry>> entries{{{0, "GND"}}, {{1, "VCC"}}};
  std::optional<std::int32_t> firstCount;  // the first board's entry count as written
  std::optional<std::int64_t> lengthChange;
  QByteArray inside;  // bytes inside the block after the entries
  QByteArray after;   // bytes after the block
};

QByteArray fileWith(const Block& b) {
  ByteWriter payload;
  payload.i32(b.boards);
  for (size_t i = 0; i < b.entries.size(); ++i) {
    payload.i32(i == 0 && b.firstCount ? *b.firstCount : std::int32_t(b.entries[i].size()));
    for (const Entry& e : b.entries[i]) {
      payload.i32(e.index);
      payload.i32(std::int32_t(e.name.size()));
      payload.raw(e.name.data(), e.name.size());
    }
  }
  payload.raw(b.inside.constData(), size_t(b.inside.size()));
  ByteWriter block;
  block.u32(b.tag);
  block.u32(b.version);
  block.u32(std::uint32_t(std::int64_t(payload.bytes().size()) + b.lengthChange.value_or(0)));
  block.raw(payload.bytes().data(), payload.bytes().size());
  return writeProject(withoutNets(projectWithNets())) + bytesOf(block) + b.after;
}

TEST(NetNameBlock, ADamagedBlockCostsTheNamesNotTheBoards) {
  const QByteArray known = writeProject(withoutNets(projectWithNets()));
  const std::vector<std::vector<std::string>> none = netsOf(withoutNets(projectWithNets()));
  const std::vector<std::vector<std::string>> named{
      {"GND", "", "", "", "", "", "", "", "", "", ""}, {"", "VCC"}};

  struct Case {
    const char* what;
    Block block;
    bool taken;
  };
  auto with = [](auto change) {
    Block b;
    change(b);
    return b;
  };
  const std::vector<Case> cases{
      {"sound", Block{}, true},
      {"later blocks follow", with([](Block& b) { b.after = "LATER\x01\x02"; }), true},
      {"bad tag", with([](Block& b) { b.tag = 0x5A54454Eu; }), false},
      {"later block version", with([](Block& b) { b.version = 2; }), false},
      {"length beyond the end", with([](Block& b) { b.lengthChange = 1; }), false},
      {"length short of the entries", with([](Block& b) { b.lengthChange = -1; }), false},
      {"bytes left in the block", with([](Block& b) { b.inside = QByteArray(1, '\0'); }), false},
      {"board count differs", with([](Block& b) { b.boards = 1; }), false},
      {"index beyond the list", with([](Block& b) { b.entries[1] = {{2, "VCC"}}; }), false},
      {"negative index", with([](Block& b) { b.entries[1] = {{-1, "VCC"}}; }), false},
      {"index of the outline", with([](Block& b) { b.entries[1] = {{0, "VCC"}}; }), false},
      {"index of a text", with([](Block& b) { b.entries[0].push_back({8, "R1"}); }), false},
      {"name too long", with([](Block& b) { b.entries[1] = {{1, std::string(256, 'x')}}; }), false},
      {"empty name", with([](Block& b) { b.entries[0] = {{0, ""}, {1, "OUT"}}; }), false},
      {"pad named twice", with([](Block& b) { b.entries[0] = {{0, "GND"}, {0, "AGND"}}; }), false},
      {"indices descending", with([](Block& b) { b.entries[0] = {{1, "OUT"}, {0, "GND"}}; }), false},
      {"entry count beyond the block", with([](Block& b) { b.firstCount = 0x7FFFFFFF; }), false},
      {"negative entry count", with([](Block& b) { b.firstCount = -1; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read back = readBack(fileWith(c.block));
    // No pad of any board has a name unless the whole block was sound.
    EXPECT_EQ(netsOf(back.project), c.taken ? named : none);
    EXPECT_EQ(back.warning.isEmpty(), c.taken) << back.warning.toStdString();
    EXPECT_TRUE(writeProject(back.project).startsWith(known));
  }

  // Too few bytes for the block's own header.
  const Read cut = readBack(known + QByteArray("NE"));
  EXPECT_EQ(netsOf(cut.project), none);
  EXPECT_TRUE(cut.warning.contains("net names")) << cut.warning.toStdString();
}

}  // namespace
}  // namespace tracora
