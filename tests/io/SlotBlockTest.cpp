// SPDX-License-Identifier: GPL-3.0-or-later
// The slots of pads after the known data of a project file and of a macro
// file: kept across a round trip, unseen by a reader that stops after the
// net names, and a damaged block costs the slots, never the boards.
#include <gtest/gtest.h>

#include "SampleProject.h"
#include "io/MacroFile.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// The sample with a plated slot on its main board's first pad and a bare
// one on the second board.
Project projectWithSlots() {
  Project p = fixtures::sampleProject();
  p.board(0).objects[0].slot = {6000, -2500};
  p.board(1).objects.append(LayoutObject::makePad({30000, -30000}, Layer::C1, 1, 5000, 5000)).slot = {0, 7000};
  return p;
}

Project withoutSlots(Project p) {
  for (auto& b : p.boards)
    for (LayoutObject& o : b->objects) o.slot = {};
  return p;
}

std::vector<PointF> slotsOf(const ObjectList& list) {
  std::vector<PointF> out;
  for (const LayoutObject& o : list) out.push_back(o.slot);
  return out;
}

struct Read {
  Project project;
  QString warning;
};

Read readBack(const QByteArray& bytes) {
  ReadResult r = readProject(bytes, "slots.trc6");
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  Read out;
  out.warning = r.warning;
  if (r.ok()) applyLoadedProject(out.project, std::move(*r.project), false);
  return out;
}

TEST(SlotBlock, SlotsSurviveARoundTripAfterAnEmptyNetBlock) {
  const Project p = projectWithSlots();
  const QByteArray file = writeProject(p);
  const QByteArray known = writeProject(withoutSlots(projectWithSlots()));
  ASSERT_TRUE(file.startsWith(known));
  // The net block comes first, empty, so that a reader that knows only it
  // takes the file without a word, and stops there.
  const qsizetype slotAt = file.indexOf("SLOT", known.size());
  ASSERT_GT(slotAt, known.size());
  EXPECT_EQ(file.mid(known.size(), 4), QByteArray("NETS"));
  const Read stopped = readBack(file.left(slotAt));
  EXPECT_TRUE(stopped.warning.isEmpty());
  EXPECT_EQ(writeProject(stopped.project), known);

  const Read back = readBack(file);
  EXPECT_TRUE(back.warning.isEmpty()) << back.warning.toStdString();
  for (size_t b = 0; b < p.boards.size(); ++b)
    EXPECT_EQ(slotsOf(back.project.boards[b]->objects), slotsOf(p.boards[b]->objects)) << b;
  EXPECT_EQ(writeProject(back.project), file);
}

TEST(SlotBlock, ADamagedBlockCostsTheSlotsOnly) {
  const QByteArray file = writeProject(projectWithSlots());
  const qsizetype slotAt = file.indexOf("SLOT", writeProject(withoutSlots(projectWithSlots())).size());
  for (const QByteArray& damaged : {file.left(file.size() - 3), file.left(slotAt + 16) + QByteArray(4, '\x7f') + file.mid(slotAt + 20)}) {
    const Read back = readBack(damaged);
    EXPECT_FALSE(back.warning.isEmpty());
    EXPECT_EQ(writeProject(back.project), writeProject(withoutSlots(projectWithSlots())));
  }
}

TEST(SlotBlock, AMacroFileKeepsItsSlots) {
  const Project p = projectWithSlots();
  const ObjectList& objects = p.board(0).objects;
  const QByteArray file = writeMacro(objects, "slotted", "");
  const MacroReadResult back = readMacro(file);
  ASSERT_TRUE(back.ok()) << back.error.toStdString();
  EXPECT_EQ(slotsOf(back.macro->objects), slotsOf(objects));
  EXPECT_EQ(writeMacro(back.macro->objects, "slotted", ""), file);
  EXPECT_FALSE(readMacro(file.left(file.size() - 2)).ok());
}

}  // namespace
}  // namespace tracora
