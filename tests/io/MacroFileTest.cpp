// SPDX-License-Identifier: GPL-3.0-or-later
// Macro files: the current version round trip, older versions built byte by
// byte from their record layouts, and damaged files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "SampleProject.h"
#include "io/ByteStream.h"
#include "io/MacroFile.h"

using namespace tracora;

namespace {

// Copies the writer's bytes into a QByteArray for the readers.
QByteArray bytesOf(ByteWriter& w) { return QByteArray(w.bytes().data(), qsizetype(w.bytes().size())); }

// A failed read is reported with its error text. An empty Macro is returned so that the test's own
// ASSERTs stop it cleanly.
Macro mustRead(const QByteArray& bytes) {
  MacroReadResult r = readMacro(bytes);
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  return r.ok() ? std::move(*r.macro) : Macro{};
}

// A 74-byte record of version 3 (clearance 40 old units).
void recordV3(ByteWriter& w, std::uint8_t kind, std::int32_t x, std::int32_t y, std::int32_t s1, std::int32_t s2,
              std::int32_t width, std::uint8_t layer, std::uint8_t form) {
  // With the string field taking 16 bytes, the layer is at 22, the form at 23, and clearance 40 at
  // bytes 57–60. The 13 zeros end the record at 74 bytes.
  w.u8(kind);
  for (std::int32_t v : {x, y, s1, s2, width}) w.i32(v);
  w.u8(0);
  w.u8(layer);
  w.u8(form);
  w.shortString("", 15);
  w.zeros(4 + 2 + 1);
  w.i32(0);  // spokes
  w.zeros(4 + 1);
  w.u8(0);    // option
  w.i32(40);  // clearance
  w.zeros(13);
}

// A 75-byte record of version 4 (clearance 50 old units).
void recordV4(ByteWriter& w, std::uint8_t kind, std::int32_t x, std::int32_t y, std::int32_t s1, std::int32_t s2,
              std::int32_t width, std::uint8_t layer, std::uint8_t form) {
  // The record starts zeroed, and only the used fields are filled. Layer is at 22, form at 23, and
  // clearance 50 at 41–44.
  std::string r(75, '\0');
  auto put32 = [&](size_t at, std::int32_t v) { std::memcpy(r.data() + at, &v, 4); };
  r[0] = char(kind);
  put32(1, x);
  put32(5, y);
  put32(9, s1);
  put32(13, s2);
  put32(17, width);
  r[22] = char(layer);
  r[23] = char(form);
  put32(41, 50);
  w.raw(r.data(), r.size());
}

// The 77-byte image of version 5, values in old units.
void imageV5(ByteWriter& w, std::uint8_t kind, float x, float y, float s1, float s2, std::int32_t width,
             std::uint8_t layer, std::uint8_t form) {
  // The position and sizes are stored as floats at 1–16 and the width as an int at 17, in old
  // units. All else stays zero.
  std::string img(77, '\0');
  img[0] = char(kind);
  std::memcpy(img.data() + 1, &x, 4);
  std::memcpy(img.data() + 5, &y, 4);
  std::memcpy(img.data() + 9, &s1, 4);
  std::memcpy(img.data() + 13, &s2, 4);
  std::memcpy(img.data() + 17, &width, 4);
  img[22] = char(layer);
  img[23] = char(form);
  w.raw(img.data(), img.size());
}

void int32Points(ByteWriter& w, std::initializer_list<std::pair<std::int32_t, std::int32_t>> points) {
  // The point count is written first, then each x and y as int32.
  w.i32(std::int32_t(points.size()));
  for (auto [x, y] : points) {
    w.i32(x);
    w.i32(y);
  }
}

// Returns nullptr when the list holds no object of that kind.
const LayoutObject* firstOfKind(const ObjectList& list, std::uint8_t kind) {
  for (const LayoutObject& o : list)
    if (o.type == kind) return &o;
  return nullptr;
}

}  // namespace

TEST(MacroFile, CurrentVersionRoundTripsByteForByte) {
  const Project project = fixtures::sampleProject();
  const ObjectList& objects = project.board(0).objects;
  // The second description includes a non-ASCII byte. It must survive the read and the rewrite
  // unchanged.
  const QByteArray first = writeMacro(objects, "SOT-23", "three pins \xB5");
  const Macro macro = mustRead(first);
  EXPECT_EQ(macro.version, 6);
  EXPECT_EQ(macro.description1, "SOT-23");
  EXPECT_EQ(macro.description2, "three pins \xB5");
  ASSERT_EQ(macro.objects.size(), objects.size());
  const QByteArray second = writeMacro(macro.objects, macro.description1, macro.description2);
  // Writing the macro that was read must give the same bytes as the first write.
  EXPECT_TRUE(second == first);
  // References survive as references among the macro's own objects.
  const LayoutObject* pad = firstOfKind(macro.objects, Kind::Pad);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->connections.size(), 2u);
  for (ObjectId c : pad->connections) EXPECT_NE(macro.objects.find(c), nullptr);
  const LayoutObject* track = firstOfKind(macro.objects, Kind::Track);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->routeStart, pad->id());
}

// The outsider is never added to the list. Its connection and routeEnd are dropped, while
// routeStart to the kept pad is remapped to its new id.
TEST(MacroFile, ReferencesToObjectsOutsideTheMacroAreDropped) {
  ObjectList list;
  LayoutObject& a = list.append(LayoutObject::makePad({0, 0}, Layer::C1, 1, 4000, 8000));
  LayoutObject outsider = LayoutObject::makePad({50000, 0}, Layer::C1, 1, 4000, 8000);
  a.connections = {outsider.id()};
  LayoutObject track = LayoutObject::makeTrack(2000, Layer::C1);
  track.points = {{0, 0}, {50000, 0}};
  track.autorouted = 1;
  track.routeStart = a.id();
  track.routeEnd = outsider.id();
  list.append(std::move(track));
  const Macro m = mustRead(writeMacro(list, "", ""));
  ASSERT_EQ(m.objects.size(), 2u);
  EXPECT_TRUE(m.objects[0].connections.empty());
  EXPECT_EQ(m.objects[1].routeStart, m.objects[0].id());
  EXPECT_TRUE(m.objects[1].routeEnd.isNull());
}

TEST(MacroFile, Version3WithInnerLayerAndPartnerPads) {
  ByteWriter w;
  // The file starts with the version word and the object count. The version-3 units are scaled by
  // 100, so x 254 becomes 25400 and width 25 becomes 2500.
  w.u32(kVersionBase + 3);
  w.i32(3);
  // A pad on old copper 1 (becomes C2 by the old layer exchange), a pad on
  // I1 (moves to C2), a track on I2 (moves to S1).
  recordV3(w, Kind::Pad, 0, 0, 40, 20, 0, Layer::C1, 1);
  w.i32(0);   // groups
  w.i32(-1);  // partner pad
  recordV3(w, Kind::Pad, 254, 0, 40, 20, 0, Layer::I1, 1);
  w.i32(0);
  w.i32(-1);
  recordV3(w, Kind::Track, 0, 0, 0, 0, 25, Layer::I2, 0);
  w.i32(0);
  int32Points(w, {{0, 0}, {254, 0}});
  // Connection lists of the two pads: each names the other.
  w.i32(1);
  w.i32(1);
  w.i32(1);
  w.i32(0);
  const Macro m = mustRead(bytesOf(w));
  EXPECT_EQ(m.version, 3);
  ASSERT_EQ(m.objects.size(), 3u);
  EXPECT_EQ(m.objects[0].layer, Layer::C2);
  EXPECT_EQ(m.objects[1].layer, Layer::C2);
  EXPECT_FLOAT_EQ(m.objects[1].x, 25400.0f);
  EXPECT_EQ(m.objects[2].layer, Layer::S1);
  EXPECT_EQ(m.objects[2].width, 2500);
  ASSERT_EQ(m.objects[0].connections.size(), 1u);
  EXPECT_EQ(m.objects[0].connections[0], m.objects[1].id());
  // Version 3 has no description lines, so both stay empty.
  EXPECT_TRUE(m.description1.empty());
  EXPECT_TRUE(m.description2.empty());
}

TEST(MacroFile, Version4ReadsTextsAndDescriptionLines) {
  ByteWriter w;
  w.u32(kVersionBase + 4);
  w.i32(2);
  recordV4(w, Kind::Smd, 100, -50, 60, 30, 0, Layer::C1, 0);
  w.i32(0);  // text
  w.i32(1);  // one group
  // The only group number, 7, is read back as 1.
  w.i32(7);
  recordV4(w, Kind::Circle, 0, 0, 100, 80, 360000, Layer::I2, 0);
  w.i32(0);
  w.i32(0);
  w.i32(0);  // connections of the SMD pad
  // In version 4 the two description lines follow the pads' connection lists.
  w.shortString("0805", 50);
  w.shortString("Resistor", 50);
  const Macro m = mustRead(bytesOf(w));
  ASSERT_EQ(m.objects.size(), 2u);
  EXPECT_EQ(m.objects[0].type, Kind::Smd);
  EXPECT_EQ(m.objects[0].layer, Layer::C1);
  EXPECT_EQ(m.objects[0].groups, std::vector<std::int32_t>{1});  // renumbered densely
  EXPECT_EQ(m.objects[1].layer, Layer::S1);
  // Sizes are scaled as well: 100 becomes 10000. The circle on I2 ends up on S1.
  EXPECT_FLOAT_EQ(m.objects[1].size1, 10000.0f);
  EXPECT_EQ(m.description1, "0805");
  EXPECT_EQ(m.description2, "Resistor");
}

TEST(MacroFile, Version5ScalesUnitsAndKeepsInnerLayers) {
  ByteWriter w;
  w.u32(kVersionBase + 5);
  w.i32(2);
  imageV5(w, Kind::Track, 0, 0, 0, 0, 25, Layer::I1, 0);
  w.i32(0);
  w.i32(0);
  w.i32(0);
  w.i32(2);
  // The track's float points are scaled by 100: (254, -127) becomes (25400, -12700).
  for (float v : {0.0f, 0.0f, 254.0f, -127.0f}) w.f32(v);
  imageV5(w, Kind::Pad, 254, -127, 40, 20, 0, Layer::C1, 1);
  w.i32(0);
  w.i32(0);
  w.i32(0);
  w.i32(0);  // pad points: rebuilt from the shape
  w.i32(0);  // connections of the pad
  w.shortString("five", 50);
  w.shortString("", 50);
  const Macro m = mustRead(bytesOf(w));
  ASSERT_EQ(m.objects.size(), 2u);
  EXPECT_EQ(m.objects[0].layer, Layer::I1);  // inner layers exist since version 5
  ASSERT_EQ(m.objects[0].points.size(), 2u);
  EXPECT_FLOAT_EQ(m.objects[0].points[1].x, 25400.0f);
  EXPECT_FLOAT_EQ(m.objects[0].points[1].y, -12700.0f);
  EXPECT_EQ(m.objects[1].layer, Layer::C1);
  EXPECT_FLOAT_EQ(m.objects[1].x, 25400.0f);
  // The pad was stored with zero points, but it comes back with points.
  EXPECT_FALSE(m.objects[1].points.empty());
  EXPECT_EQ(m.description1, "five");
}

TEST(MacroFile, DamagedFilesAreRefusedWithAMessage) {
  const Project project = fixtures::sampleProject();
  const QByteArray good = writeMacro(project.board(0).objects, "a", "b");
  ASSERT_TRUE(readMacro(good).ok());
  // Every prefix ends early.
  for (qsizetype n = 0; n < good.size(); n += std::max<qsizetype>(1, good.size() / 211)) {
    const MacroReadResult r = readMacro(good.left(n));
    EXPECT_FALSE(r.ok()) << "cut at " << n;
    EXPECT_EQ(r.error, QStringLiteral("The macro can not be loaded."));
  }
  // One extra byte after a good file is refused as well.
  QByteArray trailing = good + QByteArray(1, 'x');
  EXPECT_FALSE(readMacro(trailing).ok());
  // A count far beyond the file, a negative count, a foreign version word.
  QByteArray huge = good;
  const std::int32_t big = 0x7fffffff;
  // The object count sits right after the 4-byte version word, at offset 4.
  std::memcpy(huge.data() + 4, &big, 4);
  EXPECT_FALSE(readMacro(huge).ok());
  QByteArray negative = good;
  const std::int32_t minus = -5;
  std::memcpy(negative.data() + 4, &minus, 4);
  EXPECT_FALSE(readMacro(negative).ok());
  QByteArray newer = good;
  const std::uint32_t word = kVersionBase + 7;
  std::memcpy(newer.data(), &word, 4);
  EXPECT_FALSE(readMacro(newer).ok());
  // ReadOptions selects the language of the error text.
  EXPECT_EQ(readMacro(newer, ReadOptions{Language::German, {}}).error, QStringLiteral("Das Makro kann nicht geladen werden."));
}

// A full disk, made with a file size limit (which binds root too).
TEST(MacroFile, AFailedSaveKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("part.lmk");
  ObjectList one;
  one.append(LayoutObject::makePad({0, 0}, Layer::C1, 1, 4000, 8000));
  QString error;
  ASSERT_TRUE(saveMacroFile(path, one, "old", "", Language::English, &error)) << error.toStdString();
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  const QByteArray before = old.readAll();
  old.close();

  ObjectList many;
  for (int i = 0; i < 200; ++i) many.append(LayoutObject::makeSmd({i * 10000.0f, 0}, 10000, Layer::C1, 5000));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Files are limited to 4096 bytes while the 200 SMD pads are saved, and the save is expected to
  // fail.
  small.rlim_cur = 4096;
  // SIGXFSZ is ignored, so going over the limit makes the write fail instead of ending the test
  // process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const bool ok = saveMacroFile(path, many, "new", "", Language::English, &error);
  // The limit and the handler are restored right after the save, before anything else writes.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_TRUE(error.startsWith("Could not write")) << error.toStdString();
  EXPECT_TRUE(error.contains("part.lmk"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_TRUE(old.readAll() == before);
  // After the failed save the folder holds only part.lmk.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left behind
}
