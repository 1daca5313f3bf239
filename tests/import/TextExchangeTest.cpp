// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "import/TextExchange.h"

namespace tracora {
namespace {

TEST(TextExchange, ReadsATrackAndSkipsMissingPoints) {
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
  const auto one = readExchange("TEXT,LAYER=2,POS=10/20,HEIGHT=5000,TEXT=|a b;c\\|d\\\\e|;");
  const auto three = readExchange("TEXT, LAYER = 2,\r\nPOS=10/20,HEIGHT=5000,\nTEXT=|a b;c\\|d\\\\e|;");
  ASSERT_EQ(one.objects.size(), 1u);
  ASSERT_EQ(three.objects.size(), 1u);
  EXPECT_EQ(one.objects[0].text, "a b;c|d\\e");
  EXPECT_EQ(three.objects[0].text, one.objects[0].text);
  // A parameter name inside a text is text, not a parameter.
  ExchangeDefaults d;
  d.activeLayer = 4;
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
  const auto r = readExchange("TEXT,LAYER=2,POS=0/0,HEIGHT=20000,TEXT=|AB|;");
  ASSERT_EQ(r.objects.size(), 1u);
  EXPECT_FALSE(r.objects[0].strokes.empty());
}

TEST(TextExchange, OmittedLayerWidthAndClearanceComeFromTheTools) {
  ExchangeDefaults d;
  d.activeLayer = 4;
  d.trackWidth = 1234;
  d.clearance = 777;
  const auto r = readExchange("TRACK,P0=0/0,P1=1/1;ZONE,P0=0/0,P1=9/0,P2=9/9;PAD,SIZE=10,DRILL=5;SMDPAD,SIZE_X=5,SIZE_Y=5;"
                              "CIRCLE,RADIUS=1000;TEXT,HEIGHT=5000,TEXT=|x|;", d);
  ASSERT_EQ(r.objects.size(), 6u) << r.error.toStdString();
  for (const LayoutObject& o : r.objects) {
    EXPECT_EQ(o.layer, 4);
    EXPECT_EQ(o.clearance, 777);
  }
  EXPECT_EQ(r.objects[0].width, 1234);
  EXPECT_EQ(r.objects[1].width, 1234);
  // The circle's line is the tool width about its radius.
  EXPECT_FLOAT_EQ(r.objects[4].size1 - r.objects[4].size2, 1234);
}

TEST(TextExchange, PadsConnectBothWaysByPadId) {
  const auto r = readExchange(
      "PAD,POS=0/0,SIZE=20000,DRILL=8000,PAD_ID=1,CON0=2;PAD,POS=50000/0,SIZE=20000,DRILL=8000,PAD_ID=2;"
      "PAD,POS=9/9,SIZE=1,DRILL=1,PAD_ID=3,CON0=3,CON1=99;");
  ASSERT_EQ(r.objects.size(), 3u);
  ASSERT_EQ(r.objects[0].connections.size(), 1u);
  EXPECT_EQ(r.objects[0].connections[0], r.objects[1].id());
  ASSERT_EQ(r.objects[1].connections.size(), 1u);
  EXPECT_TRUE(r.objects[2].connections.empty());
}

TEST(TextExchange, MissingRequiredValueStopsWithTheObjectsBefore) {
  const auto r = readExchange("TRACK,WIDTH=1,P0=0/0;PAD,POS=0/0,DRILL=1;TRACK,WIDTH=1;");
  EXPECT_EQ(r.objects.size(), 1u);
  EXPECT_TRUE(r.error.contains(QLatin1String("SIZE")));
}

TEST(TextExchange, WriteAndReadBackGroupsComponentsAndTexts) {
  ObjectList board;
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
  EXPECT_TRUE(text.startsWith("GROUP;\r\n   ZONE,"));
  EXPECT_TRUE(text.contains("\r\n   BEGIN_COMPONENT,USE_PICKPLACE=true,PACKAGE=|0805|;\r\n      ID_TEXT")) << text.toStdString();
  EXPECT_TRUE(text.contains("TEXT=|R\\|1;x|;")) << text.toStdString();
  const auto r = readExchange(text);
  ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  ASSERT_EQ(r.objects.size(), 3u);
  EXPECT_EQ(r.objects[0].groups, std::vector<std::int32_t>{99999});
  EXPECT_TRUE(r.objects[0].hatchAuto);
  EXPECT_EQ(r.objects[1].text, "R|1;x");
  EXPECT_EQ(r.objects[1].component, 1);
  ASSERT_TRUE(r.objects[1].hasComponentData());
  EXPECT_EQ(r.objects[1].componentData().package, "0805");
  EXPECT_FLOAT_EQ(r.objects[2].size1, 8000);
  EXPECT_FLOAT_EQ(r.objects[2].size2, 4000);
  EXPECT_FLOAT_EQ(r.objects[2].y, -2000);
}

}  // namespace
}  // namespace tracora
