// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "import/TextExchange.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"

namespace tracora {
namespace {

TEST(TextExchange, ReadsATrackAndSkipsMissingPoints) {
  // The second track names P0, P1 and P3 but no P2, so only two points are read and P3 is dropped;
  // y is stored negated, so P0=0/100000 becomes y -100000.
  const auto r = readExchange("TRACK,LAYER=1,WIDTH=2540,P0=0/0,P1=100000/0;\nTRACK,LAYER=1,WIDTH=5,P0=0/100000,P1=1/1,P3=2/2;");
  ASSERT_TRUE(r.error.isEmpty());
  ASSERT_EQ(r.objects.size(), 2u);
  EXPECT_EQ(r.objects[0].type, Kind::Track);
  EXPECT_EQ(r.objects[0].width, 2540);
  EXPECT_EQ(r.objects[0].layer, 1);
  EXPECT_FLOAT_EQ(r.objects[0].points[1].x, 100000);
  EXPECT_FLOAT_EQ(r.objects[1].points[0].y, -100000);
  EXPECT_EQ(r.objects[1].points.size(), 2u);
}

TEST(TextExchange, StatementsSpanLinesAndBlanksOnlyCountInTexts) {
  // The same statement spread over lines with CR LF and spaces around the equals sign must read
  // the same; inside the bars, blanks and a semicolon are kept as text.
  const auto one = readExchange("TEXT,LAYER=2,POS=10/20,HEIGHT=5000,TEXT=|a b;c\\|d\\\\e|;");
  const auto three = readExchange("TEXT, LAYER = 2,\r\nPOS=10/20,HEIGHT=5000,\nTEXT=|a b;c\\|d\\\\e|;");
  ASSERT_EQ(one.objects.size(), 1u);
  ASSERT_EQ(three.objects.size(), 1u);
  EXPECT_EQ(one.objects[0].text, "a b;c|d\\e");
  EXPECT_EQ(three.objects[0].text, one.objects[0].text);
  // A parameter name inside a text is text, not a parameter.
  ExchangeDefaults d;
  d.activeLayer = 4;
  // LAYER=7 sits inside the bars, so the layer falls back to activeLayer 4.
  const auto trick = readExchange("TEXT,HEIGHT=5000,TEXT=|,LAYER=7,|;", d);
  ASSERT_EQ(trick.objects.size(), 1u);
  EXPECT_EQ(trick.objects[0].layer, 4);
}

TEST(TextExchange, OnlyBarAndBackslashAreEscapedInTexts) {
  // Any other backslash is itself; a text ending in a (written) backslash
  // ends at its bar, and the next statement is read.
  const auto r = readExchange("TEXT,HEIGHT=5000,TEXT=|C:\\dir\\n\\\\|;TRACK,LAYER=1,WIDTH=1,P0=0/0,P1=1/1;");
  ASSERT_EQ(r.objects.size(), 2u);
  EXPECT_EQ(r.objects[0].text, "C:\\dir\\n\\");
  EXPECT_EQ(r.objects[1].type, Kind::Track);
  const auto bar = readExchange("TEXT,HEIGHT=5000,TEXT=|a\\|b|;");
  ASSERT_EQ(bar.objects.size(), 1u);
  EXPECT_EQ(bar.objects[0].text, "a|b");
}

TEST(TextExchange, TextsReadGetTheirStrokes) {
  // Reading fills in the strokes, so a read text can be drawn at once.
  const auto r = readExchange("TEXT,LAYER=2,POS=0/0,HEIGHT=20000,TEXT=|AB|;");
  ASSERT_EQ(r.objects.size(), 1u);
  EXPECT_FALSE(r.objects[0].strokes.empty());
}

TEST(TextExchange, OmittedLayerWidthAndClearanceComeFromTheTools) {
  ExchangeDefaults d;
  d.activeLayer = 4;
  d.trackWidth = 1234;
  d.clearance = 777;
  // None of the six statements names a layer, width or clearance, so every object takes layer 4
  // and clearance 777 from the defaults.
  const auto r = readExchange("TRACK,P0=0/0,P1=1/1;ZONE,P0=0/0,P1=9/0,P2=9/9;PAD,SIZE=10,DRILL=5;SMDPAD,SIZE_X=5,SIZE_Y=5;"
                              "CIRCLE,RADIUS=1000;TEXT,HEIGHT=5000,TEXT=|x|;", d);
  ASSERT_EQ(r.objects.size(), 6u) << r.error.toStdString();
  for (const LayoutObject& o : r.objects) {
    EXPECT_EQ(o.layer, 4);
    EXPECT_EQ(o.clearance, 777);
  }
  // The track and the zone take trackWidth 1234.
  EXPECT_EQ(r.objects[0].width, 1234);
  EXPECT_EQ(r.objects[1].width, 1234);
  // The circle's line is the tool width about its radius.
  EXPECT_FLOAT_EQ(r.objects[4].size1 - r.objects[4].size2, 1234);
}

TEST(TextExchange, PadsConnectBothWaysByPadId) {
  // Pad 2 lists no connection but receives one from pad 1; pad 3 names itself and the unknown
  // PAD_ID 99, and both links are dropped.
  const auto r = readExchange(
      "PAD,POS=0/0,SIZE=20000,DRILL=8000,PAD_ID=1,CON0=2;PAD,POS=50000/0,SIZE=20000,DRILL=8000,PAD_ID=2;"
      "PAD,POS=9/9,SIZE=1,DRILL=1,PAD_ID=3,CON0=3,CON1=99;");
  ASSERT_EQ(r.objects.size(), 3u);
  ASSERT_EQ(r.objects[0].connections.size(), 1u);
  // Connections hold object ids, not PAD_ID numbers.
  EXPECT_EQ(r.objects[0].connections[0], r.objects[1].id());
  ASSERT_EQ(r.objects[1].connections.size(), 1u);
  EXPECT_TRUE(r.objects[2].connections.empty());
}

TEST(TextExchange, MissingRequiredValueStopsWithTheObjectsBefore) {
  // The first track reads fine, but the pad lacks SIZE, so reading stops there with SIZE named and
  // the third statement is never reached.
  const auto r = readExchange("TRACK,WIDTH=1,P0=0/0;PAD,POS=0/0,DRILL=1;TRACK,WIDTH=1;");
  EXPECT_EQ(r.objects.size(), 1u);
  EXPECT_TRUE(r.error.contains(QLatin1String("SIZE")));
}

TEST(TextExchange, WriteAndReadBackGroupsComponentsAndTexts) {
  ObjectList board;
  // Zone, ID text and pad share group 7, and the text and pad share component 3.
  LayoutObject zone = LayoutObject::makeZone(1000, Layer::C1);
  zone.points = {{0, 0}, {10000, 0}, {10000, -10000}};
  zone.groups = {7};
  board.append(zone);
  LayoutObject id = LayoutObject::makeText({5, -5}, "R|1;x", false, false, Layer::S1, 1, 1, 15000, 0);
  id.form = 1;
  id.component = 3;
  id.groups = {7};
  id.componentData().usePickPlace = 1;
  id.componentData().package = "0805";
  board.append(id);
  LayoutObject pad = LayoutObject::makePad({1000, -2000}, Layer::C1, 1, 4000, 8000);
  pad.component = 3;
  pad.groups = {7};
  board.append(pad);
  const QByteArray text = writeExchange(board, false);
  // The group is written as a GROUP statement with its members indented on CR LF lines.
  EXPECT_TRUE(text.startsWith("GROUP;\r\n   ZONE,"));
  // The component block sits one level deeper inside the group.
  EXPECT_TRUE(text.contains("\r\n   BEGIN_COMPONENT,USE_PICKPLACE=true,PACKAGE=|0805|;\r\n      ID_TEXT")) << text.toStdString();
  // Only the bar in R|1;x is escaped; the semicolon stays bare inside the bars.
  EXPECT_TRUE(text.contains("TEXT=|R\\|1;x|;")) << text.toStdString();
  const auto r = readExchange(text);
  ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  ASSERT_EQ(r.objects.size(), 3u);
  // On reading, group 7 comes back as 99999 and component 3 as 1.
  EXPECT_EQ(r.objects[0].groups, std::vector<std::int32_t>{99999});
  EXPECT_TRUE(r.objects[0].hatchAuto);
  EXPECT_EQ(r.objects[1].text, "R|1;x");
  EXPECT_EQ(r.objects[1].component, 1);
  ASSERT_TRUE(r.objects[1].hasComponentData());
  EXPECT_EQ(r.objects[1].componentData().package, "0805");
  // makePad was given 4000 then 8000, and they read back as size2 4000 and size1 8000.
  EXPECT_FLOAT_EQ(r.objects[2].size1, 8000);
  EXPECT_FLOAT_EQ(r.objects[2].size2, 4000);
  EXPECT_FLOAT_EQ(r.objects[2].y, -2000);
}

}  // namespace
}  // namespace tracora

namespace tracora {
namespace {

// A slot leaves as SLOT (from the centre to one end, y as the file counts
// it) and comes back as it was, on a turned pad too; text without it is a
// round hole.
TEST(TextExchange, PadSlotsWriteAndReadBack) {
  ObjectList board;
  // The slot y of -2500 is written as 2500, since the file counts y the other way.
  LayoutObject plain = LayoutObject::makePad({1000, -2000}, Layer::C1, 1, 4000, 12000);
  plain.slot = {6000, -2500};
  board.append(plain);
  LayoutObject turned = LayoutObject::makePad({50000, -20000}, Layer::C2, 4, 5000, 12000);
  // The pad is turned 30 degrees and its slot vector is turned by the same angle.
  rotate(turned, {turned.x, turned.y}, 30);
  turned.slot = rotatePoint({7000, 0}, {0, 0}, 30);
  board.append(turned);
  board.append(LayoutObject::makePad({90000, -20000}, Layer::C1, 1, 4000, 12000));
  const QByteArray text = writeExchange(board, false);
  // The 4000 given to makePad is written as DRILL=8000.
  EXPECT_TRUE(text.contains(",DRILL=8000,SLOT=6000/2500;")) << text.toStdString();
  // The third pad has no slot, so only two SLOT= parameters appear.
  EXPECT_EQ(text.count("SLOT="), 2) << text.toStdString();
  const auto r = readExchange(text);
  ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  ASSERT_EQ(r.objects.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Slots may differ by half a unit after rounding and the rotation by 0.01.
    EXPECT_NEAR(r.objects[i].slot.x, board[i].slot.x, 0.5) << i;
    EXPECT_NEAR(r.objects[i].slot.y, board[i].slot.y, 0.5) << i;
    EXPECT_NEAR(padRotation(r.objects[i]), padRotation(board[i]), 0.01) << i;
  }
  EXPECT_TRUE(r.objects[0].hasSlot());
  EXPECT_FALSE(r.objects[2].hasSlot());
  // What was read writes the same text.
  ObjectList again;
  for (const LayoutObject& o : r.objects) again.append(o);
  // The objects read back must write exactly the same text.
  EXPECT_EQ(writeExchange(again, false).toStdString(), text.toStdString());
  // Older text, without slots.
  const auto old = readExchange("PAD,LAYER=1,POS=0/0,FORM=1,SIZE=24000,DRILL=8000;");
  ASSERT_EQ(old.objects.size(), 1u);
  EXPECT_FALSE(old.objects[0].hasSlot());
  EXPECT_EQ(old.objects[0].slot.x, 0);
  EXPECT_EQ(old.objects[0].slot.y, 0);
}

// A slot that is no point, beyond a metre or without a drill stops the
// reading with the statement and the reason; nothing takes a slot it did
// not ask for.
TEST(TextExchange, HostileSlotsAreNamed) {
  struct Case {
    const char* slot;
    const char* drill;
    const char* reason;
  };
  // The cases are not a point, a single number, a trailing slash, a coordinate beyond 100000000 in
  // x or in negative y, and a non-zero slot with drill 0.
  for (const Case& c : {Case{"abc", "8000", "is not a point"}, Case{"5000", "8000", "is not a point"},
                        Case{"5000/", "8000", "is not a point"}, Case{"100000001/0", "8000", "longer than a metre"},
                        Case{"0/-100000001", "8000", "longer than a metre"}, Case{"3000/0", "0", "needs a drill"}}) {
    // The bad pad sits between two good tracks, so only the first track is read and the error
    // names statement 2.
    const QByteArray text = QByteArray("TRACK,WIDTH=1,P0=0/0,P1=1/1;PAD,POS=0/0,SIZE=24000,DRILL=") + c.drill +
                            ",SLOT=" + c.slot + ";TRACK,WIDTH=1,P0=0/0,P1=1/1;";
    const auto r = readExchange(text);
    EXPECT_EQ(r.objects.size(), 1u) << c.slot;
    EXPECT_TRUE(r.error.startsWith(QLatin1String("statement 2 (PAD): "))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
    // The slot appears upper-cased in the message, so abc is matched as ABC.
    EXPECT_TRUE(r.error.contains(QLatin1String(c.slot).toString().toUpper())) << r.error.toStdString();
  }
  // A zero slot is a round hole, with or without a drill.
  const auto round = readExchange("PAD,POS=0/0,SIZE=24000,DRILL=0,SLOT=0/0;");
  ASSERT_TRUE(round.error.isEmpty()) << round.error.toStdString();
  EXPECT_FALSE(round.objects.at(0).hasSlot());
}

}  // namespace
}  // namespace tracora
