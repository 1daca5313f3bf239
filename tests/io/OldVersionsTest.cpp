// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the older versions, built here byte by byte from their record
// layouts (not with our writer).

#include <gtest/gtest.h>

#include "io/ByteStream.h"
#include "io/ProjectFile.h"
#include "model/StrokeFont.h"
#include "model/TextStrokes.h"
#include "model/BoardOps.h"
#include "model/PadShape.h"

using namespace tracora;

namespace {

// Copies the writer's whole buffer into a QByteArray, the form that readProject takes.
QByteArray bytesOf(ByteWriter& w) { return QByteArray(w.bytes().data(), qsizetype(w.bytes().size())); }

// Reads the bytes as an opened file, not an import, because of the false flag. The default options
// convert old texts to stroke texts, as the system-font test shows. A failed read marks the test
// failed but does not stop it, and an empty Project comes back.
Project load(const QByteArray& bytes, ReadOptions options = {}) {
  ReadResult r = readProject(bytes, "old.trc", options);
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  Project p;
  if (r.ok()) applyLoadedProject(p, std::move(*r.project), false);
  return p;
}

// Writes the two bytes of v as they sit in memory, so the file gets the host's byte order.
// Versions 0 to 2 store coordinates, sizes, counts and point values as such 16-bit words.
void put16(ByteWriter& w, std::int16_t v) { w.raw(&v, 2); }

// A 49-byte record of versions 0 to 2.
void recordV0(ByteWriter& w, std::uint8_t kind, std::int16_t x, std::int16_t y, std::int16_t s1, std::int16_t s2,
              std::int16_t width, std::uint8_t layer, std::uint8_t form = 0, std::int16_t component = 0,
              std::int16_t spokes = 0) {
  // Field order is kind, then five 16-bit values (x, y, two sizes, width), selected, layer, form,
  // a short string, component and spokes, with zero padding between. The other fields add up to 33
  // bytes, so the record reaches 49 bytes only if shortString with a capacity of 15 emits 16
  // bytes.
  w.u8(kind);
  put16(w, x);
  put16(w, y);
  put16(w, s1);
  put16(w, s2);
  put16(w, width);
  w.u8(1);  // selected: never taken over
  w.u8(layer);
  w.u8(form);
  w.shortString("", 15);
  w.zeros(4);
  // Version 0 keeps this number as a component, renumbered from 1, while version 1 turns it into a
  // group.
  put16(w, component);
  w.u8(0);
  // For circles this slot is ignored on reading: a record holding 45 here still loads with both
  // angles 0.
  put16(w, spokes);
  w.zeros(4 + 1 + 5);
}

// A 74-byte record of version 3.
void recordV3(ByteWriter& w, std::uint8_t kind, std::int32_t x, std::int32_t y, std::int32_t s1, std::int32_t s2,
              std::int32_t width, std::uint8_t layer, std::uint8_t form, std::int32_t spokes = 0,
              const std::string& text = "") {
  // Same order as recordV0, but with 32-bit values. Apart from the 16 bytes of the short string
  // the fields add up to 58, giving the 74.
  w.u8(kind);
  for (std::int32_t v : {x, y, s1, s2, width}) w.i32(v);
  w.u8(0);
  w.u8(layer);
  w.u8(form);
  w.shortString(text, 15);
  w.zeros(4 + 2 + 1);
  // For texts this slot holds the rotation code: 0 to 3 load as 0, 90, 180 and 270 degrees.
  w.i32(spokes);
  w.zeros(4 + 1);
  w.u8(0);      // option
  // Scaled by 100 like coordinates, so 40 loads as a clearance of 4000.
  w.i32(40);    // clearance, old units
  w.zeros(13);
}

void headerV3(ByteWriter& w, std::int32_t width, std::int32_t height) {
  // Every byte is zero except the fields set below. The reader multiplies width and height by 100,
  // so 16000 becomes 1600000.
  std::string h(482, '\0');
  std::memcpy(h.data() + 4, &width, 4);
  std::memcpy(h.data() + 8, &height, 4);
  h[12] = 1;  // ground plane on the old first copper layer
  // Stored as doubles, which the reader scales by 100 the other way: grid 127 becomes 12700 and
  // zoom 0.1 becomes 0.001.
  const double grid = 127, zoom = 0.1;
  std::memcpy(h.data() + 14, &grid, 8);
  std::memcpy(h.data() + 22, &zoom, 8);
  // The active layer code, as a 32-bit value at byte 38.
  const std::uint32_t layer = 1;
  std::memcpy(h.data() + 38, &layer, 4);
  w.raw(h.data(), h.size());
}

// A 75-byte record of version 4 (clearance 50 old units).
struct RecordV4 {
  std::uint8_t kind = 0;
  std::int32_t x = 0, y = 0, size1 = 0, size2 = 0, width = 0;
  std::uint8_t layer = 0, form = 0;
  std::int32_t spokes = 0;
  std::uint8_t option = 0, autorouted = 0, mirrorHorizontal = 0, mirrorVertical = 0, cutout = 0;

  // Fills a zeroed 75-byte image at fixed offsets, so any field a test leaves at its default stays
  // zero in the file. This lets the designated initialisers below name only what each case needs.
  void write(ByteWriter& w) const {
    std::string r(75, '\0');
    auto put32 = [&](size_t at, std::int32_t v) { std::memcpy(r.data() + at, &v, 4); };
    r[0] = char(kind);
    put32(1, x);
    put32(5, y);
    put32(9, size1);
    put32(13, size2);
    put32(17, width);
    r[21] = 1;  // selected: never taken over
    r[22] = char(layer);
    r[23] = char(form);
    // For texts this is the rotation code, and 1 loads as 90 degrees.
    put32(31, spokes);
    r[40] = char(option);
    // The clearance is fixed at 50 old units, which the reader turns into 5000.
    put32(41, 50);
    // The four flag bytes at 53 to 56 are read back as they stand: autorouted, the two mirrors and
    // cutout.
    r[53] = char(autorouted);
    r[54] = char(mirrorHorizontal);
    r[55] = char(mirrorVertical);
    r[56] = char(cutout);
    w.raw(r.data(), r.size());
  }
};

// A 32-bit count followed by the x and y of each point as 32-bit values, the point list layout of
// versions 3 and 4.
void int32Points(ByteWriter& w, std::initializer_list<std::pair<std::int32_t, std::int32_t>> points) {
  w.i32(std::int32_t(points.size()));
  for (auto [x, y] : points) {
    w.i32(x);
    w.i32(y);
  }
}

}  // namespace

TEST(OldVersions, Version0KeepsComponentsAndBuildsPadPoints) {
  ByteWriter w;
  // Versions 0 to 2 hold no board name or board count: the version, width and height, then a
  // 16-bit object count. The reader names the single board itself: "Board 1", or "Platine 1" in
  // German.
  w.u32(kVersionBase + 0);
  w.i32(5000);
  w.i32(4000);
  put16(w, 5);
  // A pad on old C2 with form 1 and component 9. The file holds no points for it, so its points
  // are built from the form.
  recordV0(w, Kind::Pad, 100, -200, 30, 10, 0, Layer::C2, 1, 9);
  recordV0(w, Kind::Smd, 300, -200, 40, 20, 0, Layer::C1, 0, 9);
  recordV0(w, Kind::Zone, 0, 0, 0, 0, 10, Layer::C1);
  // For a zone the record is followed by a 16-bit point count and 16-bit x, y pairs.
  put16(w, 3);  // no group list before the points: groups came with version 2
  for (std::int16_t v : {0, 0, 100, 0, 100, -100}) put16(w, v);
  recordV0(w, Kind::Circle, 500, -500, 50, 40, 90, Layer::S1, 0, 0, 45);
  recordV0(w, Kind::LegacyLine, -100, -300, 200, -300, 4, Layer::O);

  ReadResult r = readProject(bytesOf(w), "old.trc");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.project->version, 0);
  EXPECT_TRUE(r.project->layersExchanged);
  EXPECT_FALSE(r.project->info.has_value());
  Project p;
  applyLoadedProject(p, std::move(*r.project), false);
  ASSERT_EQ(p.boardCount(), 1u);
  const Board& b = p.board(0);
  EXPECT_EQ(b.name, "Board 1");
  // Width and height are scaled by 100 (5000 becomes 500000), and the origin comes out as (0,
  // -height).
  EXPECT_EQ(b.header.width, 500000);
  EXPECT_EQ(b.header.height, 400000);
  EXPECT_EQ(b.header.originX, 0);
  EXPECT_EQ(b.header.originY, -400000);
  ASSERT_EQ(b.objects.size(), 5u);

  const LayoutObject& pad = b.objects[0];
  EXPECT_EQ(pad.type, Kind::Pad);
  EXPECT_EQ(pad.layer, Layer::C1);
  EXPECT_EQ(pad.x, 10000.0f);
  EXPECT_EQ(pad.y, -20000.0f);
  EXPECT_EQ(pad.size1, 3000.0f);
  EXPECT_EQ(pad.size2, 1000.0f);
  EXPECT_EQ(pad.points.size(), size_t(padPointCount(1)));
  EXPECT_EQ(pad.component, 1);  // kept as a component, renumbered from 1
  EXPECT_TRUE(pad.groups.empty());
  // Version 0 stores no clearance, so the default is taken.
  EXPECT_EQ(pad.clearance, kDefaultClearance);
  EXPECT_EQ(pad.solderMask, 1);
  EXPECT_EQ(pad.via, 0);

  const LayoutObject& smd = b.objects[1];
  EXPECT_EQ(smd.layer, Layer::C2);
  EXPECT_EQ(smd.component, 1);
  EXPECT_EQ(smd.solderMask, 1);
  // The corners are built from the centre (300, -200) and the sizes 40 by 20, all scaled by 100.
  EXPECT_EQ(smd.points, smdCorners({30000, -20000}, 4000, 2000));

  const LayoutObject& zone = b.objects[2];
  EXPECT_EQ(zone.layer, Layer::C2);
  EXPECT_EQ(zone.width, 1000);
  EXPECT_EQ(zone.points, (std::vector<PointF>{{0, 0}, {10000, 0}, {10000, -10000}}));
  // A zone of this version gets the hatch defaults: not hatched, automatic hatching and grid 60.
  EXPECT_FALSE(zone.hatched());
  EXPECT_EQ(zone.hatchAuto, 1);
  EXPECT_EQ(zone.hatchGrid(), 60);
  EXPECT_EQ(zone.solderMask, 0);

  const LayoutObject& circle = b.objects[3];
  EXPECT_EQ(circle.size1, 5000.0f);
  EXPECT_EQ(circle.size2, 4000.0f);
  EXPECT_EQ(circle.startAngle(), 0);  // whatever the old record held: a full circle
  EXPECT_EQ(circle.stopAngle(), 0);
  EXPECT_FALSE(circle.filled());

  const LayoutObject& line = b.objects[4];
  // The legacy line becomes a track whose x, y and size fields are its two endpoints. (-100, -300)
  // and (200, -300) times 100 give (-10000, -30000) and (20000, -30000), width 4 gives 400, and
  // form 0 gives round caps.
  EXPECT_EQ(line.type, Kind::Track);
  EXPECT_EQ(line.layer, Layer::O);
  EXPECT_EQ(line.width, 400);
  EXPECT_EQ(line.form, 0);
  EXPECT_EQ(line.points, (std::vector<PointF>{{-10000, -30000}, {20000, -30000}}));
}

TEST(OldVersions, Version2BoardWithLinesGroupsAndSwappedLayers) {
  ByteWriter w;
  w.u32(kVersionBase + 2);
  w.i32(16000);
  w.i32(10000);
  put16(w, 3);
  recordV0(w, Kind::LegacyLine, 10, -10, 110, -10, 5, Layer::C1);
  // From version 2 on, each record is followed by a 16-bit group count and its groups, so this
  // line sits in one group, number 4.
  put16(w, 1);
  put16(w, 4);  // one group
  // The track has an empty group list, then a 16-bit point count of 2 and the points (0, 0) and
  // (100, -50). The second point loads as (10000, -5000).
  recordV0(w, Kind::Track, 0, 0, 0, 0, 8, Layer::C2);
  put16(w, 0);
  put16(w, 2);
  for (std::int16_t v : {0, 0, 100, -50}) put16(w, v);
  recordV0(w, Kind::Circle, 50, -50, 20, 10, 5, Layer::S1);
  // The circle's empty group list is the last thing in the file.
  put16(w, 0);

  ReadOptions options;
  options.language = Language::German;
  Project p = load(bytesOf(w), options);
  ASSERT_EQ(p.boardCount(), 1u);
  const Board& b = p.board(0);
  EXPECT_EQ(b.name, "Platine 1");
  EXPECT_EQ(b.header.width, 1600000);
  EXPECT_EQ(b.header.originY, -1000000);
  ASSERT_EQ(b.objects.size(), 3u);

  const LayoutObject& line = b.objects[0];
  EXPECT_EQ(line.type, Kind::Track);
  EXPECT_EQ(line.layer, Layer::C2);  // C1 and C2 exchanged
  EXPECT_EQ(line.width, 500);
  EXPECT_EQ(line.points, (std::vector<PointF>{{1000, -1000}, {11000, -1000}}));
  // Group 4 comes back as 1, because groups are renumbered densely.
  EXPECT_EQ(line.groups, std::vector<std::int32_t>{1});  // renumbered densely
  EXPECT_EQ(line.clearance, kDefaultClearance);
  // The selected byte of 1 in the record is not kept.
  EXPECT_EQ(line.selected, 0);

  EXPECT_EQ(b.objects[1].layer, Layer::C1);
  EXPECT_EQ(b.objects[1].points[1], (PointF{10000, -5000}));
  EXPECT_EQ(b.objects[2].size1, 2000.0f);
  EXPECT_EQ(b.objects[2].startAngle(), 0);
}

TEST(OldVersions, Version1ComponentsBecomeGroups) {
  ByteWriter w;
  w.u32(kVersionBase + 1);
  w.i32(1000);
  w.i32(1000);
  put16(w, 2);
  // Both pads share component 7. Version 1 makes one group of it and clears the component number.
  recordV0(w, Kind::Pad, 10, -10, 20, 10, 0, Layer::C1, 1, 7);
  recordV0(w, Kind::Pad, 30, -10, 20, 10, 0, Layer::C1, 1, 7);
  Project p = load(bytesOf(w));
  const ObjectList& list = p.board(0).objects;
  ASSERT_EQ(list.size(), 2u);
  for (const LayoutObject& o : list) {
    EXPECT_EQ(o.component, 0);
    EXPECT_EQ(o.groups, std::vector<std::int32_t>{1});
    EXPECT_EQ(o.points.size(), 2u);  // rebuilt from the form
    // Pads of this version get the thermal marker and the spoke pattern as defaults.
    EXPECT_EQ(o.thermalMarker, kThermalMarker);
    EXPECT_EQ(o.spokes, 0x55555555);
  }
}

TEST(OldVersions, Version3PartnerPadsBecomeOneVia) {
  ByteWriter w;
  // Layout: version, board count, then per board a 30-character name, the header, the object count
  // and the objects. The active board and a single origin for the project follow.
  w.u32(kVersionBase + 3);
  w.i32(1);
  w.shortString("Alt", 30);
  headerV3(w, 16000, 10000);
  w.i32(3);
  // 0 and 1 are the two halves of a via; 2 is a pad connected to half 1.
  for (int i = 0; i < 3; ++i) {
    recordV3(w, Kind::Pad, 100 * i, -100, 30, 10, 0, i < 2 ? Layer::C1 : Layer::C2, 1);
    // In version 3 every record is followed by a group list, and pads also carry a partner index
    // (-1 for none). Pads 0 and 1 point at each other, so together they form a via.
    w.i32(0);                           // groups
    w.i32(i == 0 ? 1 : i == 1 ? 0 : -1);  // partner index
  }
  // Connection lists of through-hole pads: 1 <-> 2.
  w.i32(0);
  // These are per-pad connection lists in object order. Pad 0 has an empty list, pad 1 lists one
  // entry (index 2), and pad 2 lists one entry (index 1).
  w.i32(1);
  w.i32(2);
  w.i32(1);
  w.i32(1);
  w.i32(0);   // active board
  // Versions 4 and 5 divide the origin by ten, but here it is kept as read.
  w.i32(5);   // origin, taken as it is
  w.i32(-7);

  Project p = load(bytesOf(w));
  const Board& b = p.board(0);
  EXPECT_EQ(b.header.width, 1600000);
  EXPECT_EQ(b.header.grid, 12700);
  EXPECT_DOUBLE_EQ(b.header.zoom, 0.001);
  EXPECT_EQ(b.header.groundPlane[Layer::C1 - 1], 0);  // switches of C1 and C2 exchanged
  EXPECT_EQ(b.header.groundPlane[Layer::C2 - 1], 1);
  EXPECT_EQ(b.header.originX, 5);
  EXPECT_EQ(b.header.originY, -7);
  // The two halves merge into one via, so three records give two objects. The via is at C2 because
  // both halves were on old C1.
  ASSERT_EQ(b.objects.size(), 2u);
  const LayoutObject& via = b.objects[0];
  EXPECT_EQ(via.via, 1);
  EXPECT_EQ(via.layer, Layer::C2);
  EXPECT_EQ(via.clearance, 4000);
  ASSERT_EQ(via.connections.size(), 1u);
  // Pad 1's link to index 2 becomes the via's link to that pad, which now sits at index 1. The
  // pad's link back is redirected to the via.
  EXPECT_EQ(via.connections[0], b.objects[1].id());
  EXPECT_EQ(b.objects[1].connections, std::vector<ObjectId>{via.id()});
  EXPECT_EQ(b.objects[1].layer, Layer::C1);
}

TEST(OldVersions, Version3OriginIsTakenOverOnlyWhenOpening) {
  // Two empty boards, the second active; one origin for the project.
  ByteWriter w;
  w.u32(kVersionBase + 3);
  w.i32(2);
  for (const char* name : {"First", "Second"}) {
    w.shortString(name, 30);
    headerV3(w, 16000, 10000);
    // Each board is empty, with an object count of 0.
    w.i32(0);
  }
  // The active board is index 1, and the origin that follows is set on that board alone when the
  // file is opened.
  w.i32(1);  // active board
  w.i32(5);
  w.i32(-7);
  const QByteArray data = bytesOf(w);

  Project opened = load(data);
  EXPECT_EQ(opened.activeBoard, 1);
  EXPECT_EQ(opened.board(1).header.originX, 5);
  EXPECT_EQ(opened.board(1).header.originY, -7);
  EXPECT_EQ(opened.board(0).header.originX, 0);
  EXPECT_EQ(opened.board(0).header.originY, 0);

  // Imported boards keep the origin of their own headers, which this
  // version does not store: it converts to (0, 0).
  Project mine;
  // An existing board with an origin of its own, which an import must not change.
  addBoard(mine, "Mine", 1600000, 1000000);
  mine.board(0).header.originX = 11;
  mine.board(0).header.originY = -22;
  ReadResult r = readProject(data, "old.trc");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  // The true flag imports the boards, appending them after the existing one, so the count becomes
  // three.
  applyLoadedProject(mine, std::move(*r.project), true);
  ASSERT_EQ(mine.boardCount(), 3u);
  EXPECT_EQ(mine.board(0).header.originX, 11);
  EXPECT_EQ(mine.board(0).header.originY, -22);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(mine.board(i).header.originX, 0) << i;
    EXPECT_EQ(mine.board(i).header.originY, 0) << i;
  }
}

TEST(OldVersions, CircleAnglesInWholeDegreesAreUpgraded) {
  Project p;
  p.boards.push_back(std::make_unique<Board>("B", BoardHeader{}));
  p.activeBoard = 0;
  LayoutObject c = LayoutObject::makeCircle({0, 0}, 100, Layer::S1, 50);
  // Written by the current writer with spokes 0 and width 360. These are read back as a start of 0
  // and a stop of 360000, a factor of 1000 on the stored whole degrees.
  c.spokes = 0;
  c.width = 360;
  p.board(0).objects.append(std::move(c));
  Project back = load(writeProject(p));
  EXPECT_EQ(back.board(0).objects[0].startAngle(), 0);
  EXPECT_EQ(back.board(0).objects[0].stopAngle(), 360000);
}

TEST(OldVersions, LegacyTextsGoThroughTheConverter) {
  ByteWriter w;
  w.u32(kVersionBase + 3);
  w.i32(1);
  w.shortString("T", 30);
  headerV3(w, 1000, 1000);
  w.i32(1);
  // A legacy text at (100, -100), with font height -20 in the width slot and rotation code 1 in
  // the spokes slot.
  recordV3(w, Kind::LegacyText, 100, -100, 0, 0, -20, Layer::S1, 0, 1);
  // The text's empty group list. Texts carry no partner index.
  w.i32(0);
  w.i32(0);  // active board
  w.i32(0);
  w.i32(0);
  QByteArray data = bytesOf(w);

  LegacyText seen;
  ReadOptions options;
  // The converter records what it was given and returns a one-stroke text, which the reader keeps
  // in place of the old text.
  options.legacyText = [&](const LegacyText& t) -> std::optional<LayoutObject> {
    seen = t;
    LayoutObject text = LayoutObject::makeText({t.x, t.y}, "converted", false, false, t.layer, 1, 2, 10000, t.rotation);
    LayoutObject stroke = LayoutObject::makeTrack(100, t.layer);
    stroke.points = {{0, 0}, {1, 1}};
    text.strokes.push_back(stroke);
    return text;
  };
  Project p = load(data, options);
  ASSERT_EQ(p.board(0).objects.size(), 1u);
  EXPECT_EQ(p.board(0).objects[0].text, "converted");
  // Code 1 arrives as 90 degrees, and x is scaled by 100 to 10000.
  EXPECT_EQ(seen.rotation, 90);
  EXPECT_EQ(seen.x, 10000.0f);

  // An empty converter drops the old text.
  ReadOptions dropping;
  // With no converter the old text is dropped, and the board ends up with no objects.
  dropping.legacyText = nullptr;
  EXPECT_EQ(load(data, dropping).board(0).objects.size(), 0u);
}

TEST(OldVersions, SystemFontTextsBecomeStrokeTextsInPlace) {
  struct Case {
    std::int32_t rotationCode;
    int rotation;
    bool right, top;  // the corner of the strokes' box on the old position
  };
  // Rotation codes 0 to 3, the degrees they load as, and which corner of the stroke box sits on
  // the old position.
  const Case cases[] = {{0, 0, false, false}, {1, 90, true, false}, {2, 180, true, true}, {3, 270, false, true}};
  ByteWriter w;
  w.u32(kVersionBase + 3);
  w.i32(1);
  w.shortString("T", 30);
  headerV3(w, 10000, 10000);
  w.i32(4);
  for (const Case& c : cases) {
    // old units: position (1000, 2000 + 100 r), font height -300
    recordV3(w, Kind::LegacyText, 1000, 2000 + 100 * c.rotationCode, 0, 0, -300, Layer::S1, 0, c.rotationCode,
             "R12 Ab");
    // One group, number 7, which keeps each text's group list non-empty.
    w.i32(1);  // group count
    w.i32(7);
  }
  w.i32(0);  // active board
  w.i32(0);
  w.i32(0);
  // Default options, so the reader builds strokes from its own font.
  Project p = load(bytesOf(w));
  ASSERT_EQ(p.board(0).objects.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    const LayoutObject& t = p.board(0).objects[i];
    EXPECT_EQ(t.type, Kind::Text);
    EXPECT_EQ(t.text, "R12 Ab");
    // 300 old units are 30000 units: 30000 / 96 * 72 / 10000 * 0.9 = 2.025 mm
    EXPECT_EQ(t.size1, 20250.0f);
    EXPECT_EQ(t.size2, 2.0f);  // bold
    EXPECT_EQ(t.width, 1);     // normal style
    EXPECT_EQ(t.textRotation(), c.rotation);
    EXPECT_EQ(t.layer, Layer::S1);
    EXPECT_EQ(t.groups.size(), 1u);
    EXPECT_FALSE(t.mirrorHorizontal() || t.mirrorVertical());
    ASSERT_FALSE(t.strokes.empty());
    const StrokeBox b = strokeBox(t);
    // The old position (1000, 2000 + 100 r) scales to (100000, 200000 + 10000 r). At 0 degrees the
    // box's min corner lies there, at 90 its (maxX, minY), at 180 its max corner, and at 270 its
    // (minX, maxY).
    EXPECT_NEAR(c.right ? b.maxX : b.minX, 100000, 1) << c.rotation;
    EXPECT_NEAR(c.top ? b.maxY : b.minY, 200000 + 10000 * c.rotationCode, 1) << c.rotation;
    // the strokes spell the text: as many as its glyphs have
    size_t expected = 0;
    // The glyph strokes of every character are counted, the space included.
    for (unsigned char ch : t.text) expected += glyphFor(ch).strokes.size();
    EXPECT_EQ(t.strokes.size(), expected);
    // a 2 mm text is about 2 mm high and a dozen mm long
    const double along = c.rotation % 180 == 0 ? b.width() : b.height();
    EXPECT_GT(along, 80000);
    EXPECT_LT(along, 200000);
  }
}

TEST(OldVersions, Version4StringsStrokesViasAndRoutes) {
  ByteWriter w;
  w.u32(kVersionBase + 4);
  w.i32(1);
  w.shortString("Vier", 30);
  // A 490-byte header. The ground plane switch at byte 13 is C2 and is not exchanged in this
  // version.
  std::string h(490, '\0');
  auto put32 = [&](size_t at, std::int32_t v) { std::memcpy(h.data() + at, &v, 4); };
  put32(4, 4000);
  put32(8, 3000);
  h[13] = 1;  // ground plane on C2
  const double grid = 127, zoom = 0.1;
  std::memcpy(h.data() + 14, &grid, 8);
  std::memcpy(h.data() + 22, &zoom, 8);
  put32(38, Layer::C1);
  h[42] = 1;  // layers 1 and 3 visible, 2 and 4 hidden
  h[44] = 1;
  put32(450, 300);  // template 1 resolution
  put32(478, 255);  // template 2 colour
  // The origin sits at bytes 482 and 486 and is divided by ten: 12345 becomes 1234 and -9999
  // becomes -999.
  put32(482, 12345);
  put32(486, -9999);
  w.raw(h.data(), h.size());

  // Seven records, which load as six objects because the via halves merge.
  w.i32(7);
  // 0 and 1: the two halves of a via.
  RecordV4{Kind::Pad, 1000, -1000, 60, 30, 0, Layer::C2, 2}.write(w);
  // From version 4 on, each record is followed by a counted string and a group list. Pads also
  // carry a partner index.
  w.countedString("", 255);
  w.i32(0);
  w.i32(1);  // partner index
  RecordV4{Kind::Pad, 1000, -1000, 60, 30, 0, Layer::C1, 2}.write(w);
  w.countedString("", 255);
  w.i32(0);
  w.i32(0);
  // 2: an SMD pad (no partner index).
  RecordV4{Kind::Smd, 2000, -1000, 60, 80, 0, Layer::C1}.write(w);
  w.countedString("", 255);
  w.i32(0);
  // 3: an autorouted track with flat caps, in group 5.
  RecordV4{.kind = Kind::Track, .width = 25, .layer = Layer::C2, .form = 3, .autorouted = 1}.write(w);
  w.countedString("", 255);
  w.i32(1);
  w.i32(5);
  int32Points(w, {{1000, -1000}, {2000, -1000}});
  // 4: a text turned by 90 degrees, mirrored horizontally, with two strokes.
  RecordV4 text{.kind = Kind::Text, .x = 500, .y = -500, .size1 = 100, .size2 = 1, .width = 1, .layer = Layer::S1,
                .form = 3, .spokes = 1, .mirrorHorizontal = 1};
  text.write(w);
  w.countedString("AB", 255);
  w.i32(0);
  // Two strokes, each a bare record followed directly by its point list, with no string or groups.
  w.i32(2);
  for (std::int32_t x : {500, 520}) {
    RecordV4{.kind = Kind::Track, .width = 10, .layer = Layer::S1}.write(w);
    int32Points(w, {{x, -500}, {x, -400}});
  }
  // 5: a cut-out zone; 6: a straight line.
  RecordV4{.kind = Kind::Zone, .width = 20, .layer = Layer::C1, .cutout = 1}.write(w);
  w.countedString("", 255);
  w.i32(0);
  int32Points(w, {{0, 0}, {800, 0}, {800, -800}});
  // The legacy line's endpoints (0, -100) and (900, -100) and width 15 are scaled by 100.
  RecordV4{Kind::LegacyLine, 0, -100, 900, -100, 15, Layer::O}.write(w);
  w.countedString("", 255);
  w.i32(0);

  // Connection lists of pads and SMD pads: half 1 <-> the SMD pad.
  for (std::int32_t v : {0, 1, 2, 1, 1}) w.i32(v);
  // The track's route: from the via to the SMD pad.
  w.i32(0);
  // The track's route ends at index 2, the SMD pad, and starts at index 0, the first via half.
  // Both resolve to the objects left after merging.
  w.i32(2);
  w.i32(0);  // active board
  // Project info: title, author and an empty third string of up to 100 characters each, then a
  // counted comment of up to 2000. The CR LF in the comment is kept.
  w.shortString("Old title", 100);
  w.shortString("Someone", 100);
  w.shortString("", 100);
  w.countedString("first\r\nsecond", 2000);

  ReadResult r = readProject(bytesOf(w), "old.trc6");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  // From version 4 on, layer codes and ground-plane switches are read without exchanging C1 and
  // C2.
  EXPECT_FALSE(r.project->layersExchanged);
  Project p;
  applyLoadedProject(p, std::move(*r.project), false);
  EXPECT_EQ(p.info.title, "Old title");
  EXPECT_EQ(p.info.author, "Someone");
  EXPECT_EQ(p.info.comment, "first\r\nsecond");
  const Board& b = p.board(0);
  EXPECT_EQ(b.name, "Vier");
  EXPECT_EQ(b.header.width, 400000);
  EXPECT_EQ(b.header.height, 300000);
  EXPECT_EQ(b.header.grid, 12700);
  EXPECT_DOUBLE_EQ(b.header.zoom, 0.001);
  EXPECT_EQ(b.header.activeLayerCode(), Layer::C1);
  EXPECT_EQ(b.header.groundPlane[Layer::C1 - 1], 0);  // not exchanged in this version
  EXPECT_EQ(b.header.groundPlane[Layer::C2 - 1], 1);
  EXPECT_EQ(b.header.layerVisible, (std::array<std::uint8_t, 7>{1, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(b.header.templateResolution[0], 300);
  EXPECT_EQ(b.header.templateColour[1], 255);
  EXPECT_EQ(b.header.originX, 1234);  // divided by ten, toward zero
  EXPECT_EQ(b.header.originY, -999);
  EXPECT_EQ(b.header.innerLayers, 0);

  const ObjectList& list = b.objects;
  ASSERT_EQ(list.size(), 6u);
  const LayoutObject& via = list[0];
  const LayoutObject& smd = list[1];
  EXPECT_EQ(via.via, 1);
  EXPECT_EQ(via.layer, Layer::C2);  // layers keep their codes from this version on
  EXPECT_EQ(via.clearance, 5000);
  EXPECT_EQ(via.points.size(), size_t(padPointCount(2)));
  EXPECT_EQ(smd.type, Kind::Smd);
  // The via takes over the connection stored for half 1.
  EXPECT_EQ(via.connections, std::vector<ObjectId>{smd.id()});  // taken over from the other half
  EXPECT_EQ(smd.connections, std::vector<ObjectId>{via.id()});  // redirected to the via

  const LayoutObject& track = list[2];
  EXPECT_EQ(track.layer, Layer::C2);
  EXPECT_EQ(track.width, 2500);
  EXPECT_EQ(track.form, 0);  // round caps
  EXPECT_EQ(track.groups, std::vector<std::int32_t>{1});
  EXPECT_EQ(track.autorouted, 1);
  EXPECT_EQ(track.routeStart, via.id());
  EXPECT_EQ(track.routeEnd, smd.id());
  EXPECT_EQ(track.points, (std::vector<PointF>{{100000, -100000}, {200000, -100000}}));

  const LayoutObject& t = list[3];
  EXPECT_EQ(t.type, Kind::Text);
  EXPECT_EQ(t.text, "AB");
  EXPECT_EQ(t.size1, 10000.0f);
  EXPECT_EQ(t.size2, 1.0f);  // not scaled for texts
  EXPECT_EQ(t.width, 1);     // nor the width
  EXPECT_EQ(t.textRotation(), 90);
  EXPECT_TRUE(t.mirrorHorizontal());
  EXPECT_FALSE(t.mirrorVertical());
  EXPECT_EQ(t.form, 0);
  EXPECT_EQ(t.option, 1);
  ASSERT_EQ(t.strokes.size(), 2u);
  EXPECT_EQ(t.strokes[1].width, 1000);
  EXPECT_EQ(t.strokes[1].layer, Layer::S1);
  EXPECT_EQ(t.strokes[1].points, (std::vector<PointF>{{52000, -50000}, {52000, -40000}}));

  const LayoutObject& zone = list[4];
  EXPECT_EQ(zone.cutout, 1);
  EXPECT_FALSE(zone.hatched());
  EXPECT_EQ(zone.hatchGrid(), 60);
  EXPECT_EQ(zone.points[2], (PointF{80000, -80000}));

  const LayoutObject& line = list[5];
  EXPECT_EQ(line.type, Kind::Track);
  EXPECT_EQ(line.layer, Layer::O);
  EXPECT_EQ(line.width, 1500);
  EXPECT_EQ(line.points, (std::vector<PointF>{{0, -10000}, {90000, -10000}}));
}

TEST(OldVersions, Version5ScalesUnitsAndDropsComponents) {
  ByteWriter w;
  w.u32(kVersionBase + 5);
  w.i32(1);
  w.shortString("Fünf", 30);
  // A 499-byte header. Grid and zoom sit at 19 and 27, the active layer is a byte at 43, and the
  // origin is at 490 and 494.
  std::string h(499, '\0');
  const std::int32_t width = 16000, height = 10000, originX = 1234, originY = -999;
  const double grid = 127, zoom = 0.1;
  std::memcpy(h.data() + 4, &width, 4);
  std::memcpy(h.data() + 8, &height, 4);
  std::memcpy(h.data() + 19, &grid, 8);
  std::memcpy(h.data() + 27, &zoom, 8);
  h[43] = Layer::C1;
  std::memcpy(h.data() + 490, &originX, 4);
  std::memcpy(h.data() + 494, &originY, 4);
  w.raw(h.data(), h.size());
  w.i32(2);
  // A track with flat caps and a component number, in old units.
  auto image = [&](std::uint8_t kind, float x, float size1, std::int32_t width, std::uint8_t form) {
    std::string img(77, '\0');
    img[0] = char(kind);
    std::memcpy(img.data() + 1, &x, 4);
    std::memcpy(img.data() + 9, &size1, 4);
    std::memcpy(img.data() + 17, &width, 4);
    img[22] = Layer::C1;
    img[23] = char(form);
    const std::uint16_t component = 4;
    std::memcpy(img.data() + 28, &component, 2);
    w.raw(img.data(), img.size());
  };
  image(Kind::Track, 0, 0, 25, 3);
  // Three zero words follow the record, then a point count of 2 and the points as floats.
  w.i32(0);
  w.i32(0);
  w.i32(0);
  w.i32(2);
  // Float points are scaled by 100, so (2.5, -1) becomes (250, -100).
  for (float v : {1.0f, -1.0f, 2.5f, -1.0f}) w.f32(v);
  // A pad with x 10, size1 8 and form 1, which loads with x 1000 and size1 800.
  image(Kind::Pad, 10, 8, 0, 1);
  w.i32(0);
  w.i32(0);
  w.i32(0);
  w.i32(2);
  for (float v : {2.0f, 0.0f, 18.0f, 0.0f}) w.f32(v);
  w.i32(0);  // the pad's connections
  w.i32(0);  // active board
  w.shortString("Title", 100);
  w.shortString("", 100);
  w.shortString("", 100);
  w.countedString("c", 2000);

  Project p = load(bytesOf(w));
  const Board& b = p.board(0);
  EXPECT_EQ(b.header.width, 1600000);
  EXPECT_EQ(b.header.originX, 123);  // divided by ten, toward zero
  EXPECT_EQ(b.header.originY, -99);
  EXPECT_EQ(p.info.title, "Title");
  ASSERT_EQ(b.objects.size(), 2u);
  const LayoutObject& track = b.objects[0];
  EXPECT_EQ(track.layer, Layer::C1);  // version 5 already has the current layer order
  EXPECT_EQ(track.width, 2500);
  EXPECT_EQ(track.form, 0);  // round caps
  // Component 4 from the record is not kept in version 5.
  EXPECT_EQ(track.component, 0);
  EXPECT_EQ(track.points[1], (PointF{250, -100}));
  const LayoutObject& pad = b.objects[1];
  EXPECT_EQ(pad.x, 1000.0f);
  EXPECT_EQ(pad.size1, 800.0f);
  EXPECT_EQ(pad.points[1], (PointF{1800, 0}));  // stored points are kept, scaled
}
