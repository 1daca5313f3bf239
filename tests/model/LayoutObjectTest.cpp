// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/BoardOps.h"
#include "model/LayoutObject.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

using namespace tracora;

TEST(Rounding, HalvesGoToEven) {
  struct Case { double in, out; };
  // Exact halves of either sign go to the even neighbour, while near-halves round normally.
  // 0.49999999999999994 must give 0, whereas adding 0.5 and flooring would give 1;
  // 4503599627370495.5 rounds up to the even 4503599627370496; and 1e300 passes through unchanged.
  for (Case c : {Case{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3},
                    {0.49999999999999994, 0}, {4503599627370495.5, 4503599627370496}, {1e300, 1e300}})
    EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
  // Values beyond the int32 range saturate at 2147483647, and NaN maps to 0.
  EXPECT_EQ(roundToInt32(1e12), 2147483647);
  EXPECT_EQ(roundToInt32(std::nan("")), 0);
}

TEST(LayoutObject, ConstructorDefaults) {
  auto pad = LayoutObject::makePad({100, -200}, Layer::C1, 2, 4000, 8000);
  EXPECT_EQ(pad.type, Kind::Pad);
  EXPECT_EQ(pad.points.size(), 8u);
  // Every byte of the spoke word starts as 85 (0x55), the same value the SMD gets in its single
  // byte below.
  EXPECT_EQ(pad.spokes, 0x55555555);
  EXPECT_EQ(pad.thermalMarker, kThermalMarker);
  EXPECT_EQ(pad.solderMask, 1);
  EXPECT_DOUBLE_EQ(padRotation(pad), 0);

  auto smd = LayoutObject::makeSmd({0, 0}, 2000, Layer::C1, 1000);
  ASSERT_EQ(smd.points.size(), 4u);
  // A 2000 by 1000 SMD spans ±1000 by ±500 about its position: the first point is upper left and
  // the third is lower right, with y pointing up.
  EXPECT_EQ(smd.points[0], (PointF{-1000, 500}));
  EXPECT_EQ(smd.points[2], (PointF{1000, -500}));
  EXPECT_EQ(smd.spokes, 85);

  auto zone = LayoutObject::makeZone(300, Layer::C2);
  EXPECT_EQ(zone.hatchGrid(), 300);
  EXPECT_EQ(zone.hatchAuto, 1);
  EXPECT_EQ(zone.closed, 1);

  // The first flag sets vertical mirroring and the second horizontal, so true, false mirrors only
  // vertically.
  auto text = LayoutObject::makeText({0, 0}, "AB", true, false, Layer::S1, 1, 2, 15000, 90);
  EXPECT_TRUE(text.mirrorVertical());
  EXPECT_FALSE(text.mirrorHorizontal());
  EXPECT_EQ(text.textRotation(), 90);
  EXPECT_TRUE(text.shown());
}

TEST(LayoutObject, RoleTests) {
  auto hole = LayoutObject::makePad({0, 0}, Layer::C1, 1, 5000, 5000);
  // Equal sizes of 5000 make a bare hole, which gets no solder mask opening, while a 3000 pad in a
  // 5000 ring does get one.
  EXPECT_TRUE(hole.isBareHole());
  EXPECT_FALSE(hole.getsSolderMaskOpening());
  auto pad = LayoutObject::makePad({0, 0}, Layer::C1, 1, 3000, 5000);
  EXPECT_TRUE(pad.getsSolderMaskOpening());
  pad.layer = Layer::I1;
  // On the inner layer I1 a pad gets no opening unless it is a via; on S1 the via flag no longer
  // makes it a via.
  EXPECT_FALSE(pad.getsSolderMaskOpening());
  pad.via = 1;
  EXPECT_TRUE(pad.isVia());
  EXPECT_TRUE(pad.getsSolderMaskOpening());
  pad.layer = Layer::S1;
  EXPECT_FALSE(pad.isVia());

  auto value = LayoutObject::makeText({0, 0}, "10k", false, false, Layer::S1, 1, 1, 10000, 0);
  // Form 2 with option 0 counts both as the value text and as hidden component text.
  value.form = 2;
  value.option = 0;
  EXPECT_TRUE(value.isValueText());
  EXPECT_TRUE(value.isHiddenComponentText());
}

TEST(LayoutObject, SpokeBytes) {
  auto pad = LayoutObject::makePad({0, 0}, Layer::C1, 1, 3000, 5000);
  // Setting byte 2 leaves the neighbouring bytes at their initial 85.
  pad.setSpokeByte(2, 0xFF);
  EXPECT_EQ(pad.spokeByte(0), 85);
  EXPECT_EQ(pad.spokeByte(2), 0xFF);
  EXPECT_EQ(pad.spokeByte(3), 85);
}

TEST(LayoutObject, CopyAsNewKeepsReferencesUntilRewired) {
  ObjectList list;
  auto& a = list.append(LayoutObject::makePad({0, 0}, Layer::C1, 1, 3000, 5000));
  auto& b = list.append(LayoutObject::makePad({10, 0}, Layer::C1, 1, 3000, 5000));
  a.connections.push_back(b.id());
  b.connections.push_back(a.id());

  // copyAsNew gives the copy a fresh id and marks the source copied, but keeps the connections
  // verbatim, so the copy still points at b.
  LayoutObject copy = a.copyAsNew();
  EXPECT_NE(copy.id(), a.id());
  EXPECT_EQ(a.copied, 1);
  EXPECT_EQ(copy.connections, a.connections);

  // Pasting only the copy of a: its partner was not copied, so no connection.
  std::vector<LayoutObject*> set{&copy};
  // Only a is in the id map, so the link to the uncopied b has no target and is dropped.
  rewireCopies(set, {{a.id(), copy.id()}});
  EXPECT_TRUE(copy.connections.empty());
}

TEST(ObjectList, ReferencesToRemovedObjectsResolveToNothing) {
  ObjectList list;
  ObjectId first = list.append(LayoutObject::makeTrack(100, Layer::C1)).id();
  ObjectId second = list.append(LayoutObject::makeTrack(100, Layer::C1)).id();
  // indexOf follows erasures: removing the first object moves the second from index 1 to 0.
  EXPECT_EQ(list.indexOf(second), 1);
  list.erase(0);
  EXPECT_EQ(list.find(first), nullptr);
  EXPECT_EQ(list.indexOf(second), 0);

  // A snapshot keeps identities, so restoring it makes old references good again.
  ObjectList snapshot = list;
  list.clear();
  EXPECT_EQ(list.find(second), nullptr);
  list = snapshot;
  EXPECT_NE(list.find(second), nullptr);
}

TEST(ObjectList, RepairConnectionsDropsGoneAndCompletesOneSided) {
  ObjectList list;
  auto& a = list.append(LayoutObject::makeSmd({0, 0}, 10, Layer::C1, 10));
  auto& b = list.append(LayoutObject::makeSmd({20, 0}, 10, Layer::C1, 10));
  // The link to a fresh id that names no object is dropped, and b, which listed nothing, gains the
  // back link to a.
  a.connections = {b.id(), ObjectId::fresh()};
  repairConnections(list);
  EXPECT_EQ(list[0].connections, std::vector<ObjectId>{list[1].id()});
  EXPECT_EQ(list[1].connections, std::vector<ObjectId>{list[0].id()});
}

// A large board holds several strokes per text: a stroke must stay a small
// record, not a whole object.
TEST(LayoutObject, StrokeIsAThirdOfAnObjectAtMost) {
  EXPECT_LE(3 * sizeof(TextStroke), sizeof(LayoutObject));
  LayoutObject text = LayoutObject::makeText({0, 0}, "A", false, false, Layer::S1, 1, 1, 15000, 0);
  text.strokes.push_back(LayoutObject::makeTrack(1500, Layer::S1));
  text.strokes.back().points = {{0, 0}, {0, 15000}};
  // Strokes are copied with their points, and fromStroke turns a stroke back into a Track of the
  // same width and points.
  const LayoutObject copy = text.copyAsNew();
  EXPECT_NE(copy.id(), text.id());
  ASSERT_EQ(copy.strokes.size(), 1u);
  EXPECT_EQ(copy.strokes[0].points, text.strokes[0].points);
  const LayoutObject alone = LayoutObject::fromStroke(text.strokes[0]);
  EXPECT_EQ(alone.type, Kind::Track);
  EXPECT_EQ(alone.width, 1500);
  EXPECT_EQ(alone.points, text.strokes[0].points);
}
