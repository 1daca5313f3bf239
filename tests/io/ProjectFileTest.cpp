// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SampleProject.h"
#include "io/ByteStream.h"
#include "io/ProjectFile.h"
#include "io/RecordCodec.h"

using namespace tracora;

namespace {

QByteArray bytesOf(ByteWriter& w) { return QByteArray(w.bytes().data(), qsizetype(w.bytes().size())); }

// Reads the bytes and applies them to a fresh project with false, as an open rather than an append
// (compare the appending test). A failed read is recorded by EXPECT_TRUE and returns an empty
// Project, so the later checks fail instead of using a project that was never read.
Project readBack(const QByteArray& bytes) {
  ReadResult r = readProject(bytes, "test.trc6");
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  Project p;
  if (r.ok()) applyLoadedProject(p, std::move(*r.project), false);
  return p;
}

// Lets this process write files of at most `bytes` bytes while it lives;
// a longer write fails (instead of raising the signal that would end the
// process), as on a full disk. Root is bound by it as well.
class FileSizeLimit {
 public:
  // Saves the current limit and the SIGXFSZ handler before changing either, so the destructor can
  // put both back. Only the soft limit is lowered; the hard limit stays as it was.
  explicit FileSizeLimit(qsizetype bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the limit and the handler when the scope ends, so later writes in this process are
  // not cut short.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }
  // Copies are refused: each copy would restore the saved state once more when destroyed.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = SIG_DFL;
};

}  // namespace

TEST(ProjectFile, EmptyBoardHasTheDocumentedLayout) {
  Project p;
  addBoard(p, "B", 1600000, 1000000);
  const QByteArray bytes = writeProject(p);
  // Version word 4, board count 4, name 31 (a length byte and 30 bytes), header 499, object count
  // 4, then a 4-byte field, three 101-byte blocks and a closing 4-byte field: 853 bytes for a
  // board with no objects.
  ASSERT_EQ(bytes.size(), 4 + 4 + 31 + 499 + 4 + 4 + 3 * 101 + 4);
  // The low byte carries the version, 6, as in the version-word cases below.
  EXPECT_EQ(bytes.left(4), QByteArray("\x06\x33\xAA\xFF", 4));
  // The name starts at offset 8 with its length byte, 1 for "B".
  EXPECT_EQ(bytes.mid(8, 2), QByteArray("\x01" "B", 2));

  Project back = readBack(bytes);
  ASSERT_EQ(back.boardCount(), 1u);
  EXPECT_EQ(back.board(0).name, "B");
  EXPECT_EQ(back.board(0).header, p.board(0).header);
  // A project that was opened, not appended, starts unmodified.
  EXPECT_FALSE(back.modified);
}

TEST(ProjectFile, BoardNameIsCutToThirtyBytesOnlyInTheFile) {
  const std::string name = "Copy of Power supply, second revision";
  Project p;
  addBoard(p, name, 100000, 100000);
  const QByteArray bytes = writeProject(p);
  // The name field has a fixed width, so the file is as long as for a one-letter name.
  EXPECT_EQ(bytes.size(), 4 + 4 + 31 + 499 + 4 + 4 + 3 * 101 + 4);
  // The 37-byte name is stored as length byte 0x1E (30) and its first 30 bytes, while the project
  // in memory keeps all 37.
  EXPECT_EQ(bytes.mid(8, 31), QByteArray("\x1E") + QByteArray::fromStdString(name.substr(0, 30)));
  EXPECT_EQ(p.board(0).name, name);
  EXPECT_EQ(readBack(bytes).board(0).name, name.substr(0, 30));
}

TEST(ProjectFile, WriteReadWriteIsByteIdentical) {
  Project p = fixtures::sampleProject();
  // Writing what was read must give the same bytes, so any field the reader drops or changes shows
  // up here.
  const QByteArray first = writeProject(p);
  Project back = readBack(first);
  EXPECT_EQ(writeProject(back), first);

  // What the references mean survives, not just the bytes.
  const ObjectList& list = back.board(0).objects;
  // In the sample, index 0 is the pad (connected to the SMD at 1 and the via at 2), index 3 the
  // track routed from the pad to the SMD, and index 8 the R1 text with component data.
  const LayoutObject& pad = list[0];
  ASSERT_EQ(pad.connections.size(), 2u);
  EXPECT_EQ(list.find(pad.connections[0]), &list[1]);
  const LayoutObject& track = list[3];
  EXPECT_EQ(list.find(track.routeStart), &pad);
  EXPECT_EQ(list.find(track.routeEnd), &list[1]);
  EXPECT_EQ(list[8].componentData(), p.board(0).objects[8].componentData());
  EXPECT_EQ(back.info, p.info);
}

// A stroke is held without an object's identity and references, but every
// field of its stored image comes back as it was written.
TEST(ProjectFile, StrokesKeepEveryStoredField) {
  // The stroke gets distinct, non-default values in every field, so a field lost or mixed up on
  // either side changes the encoded image.
  Project p = fixtures::sampleProject();
  // Finds the first text with strokes, R1 in the sample; throwing makes the test fail plainly if
  // there is none.
  auto firstText = [](Project& q) -> LayoutObject& {
    for (LayoutObject& o : q.board(0).objects)
      if (o.type == Kind::Text && !o.strokes.empty()) return o;
    throw std::logic_error("no text");
  };
  TextStroke& s = firstText(p).strokes[1];
  s.x = 12.5f;
  s.y = -7.25f;
  s.size1 = 3.5f;
  s.size2 = 4.5f;
  s.form = 3;
  s.component = 513;
  s.spokes = 0x01020304;
  s.reserved39 = 9;
  s.option = 2;
  s.clearance = 777;
  s.autorouted = 1;
  s.thermal = 1;
  s.hatchAuto = 1;
  s.cutout = 1;
  s.spokePercent = 44;
  s.via = 1;
  s.solderMask = 1;
  s.thermalMarker = 0x12345678;
  s.maskOnly = 1;
  const QByteArray first = writeProject(p);
  Project back = readBack(first);
  EXPECT_EQ(writeProject(back), first);
  const TextStroke& r = firstText(back).strokes[1];
  // Both strokes are encoded to their fixed-size images and compared byte for byte; the points are
  // compared on their own.
  unsigned char written[kObjectImageSize], read[kObjectImageSize];
  encodeObjectImage(s, written);
  encodeObjectImage(r, read);
  EXPECT_EQ(std::memcmp(written, read, kObjectImageSize), 0);
  EXPECT_EQ(r.points, s.points);
}

TEST(ProjectFile, MaskOnlyZoneStoresOneMorePoint) {
  Project p;
  addBoard(p, "B", 100000, 100000);
  LayoutObject mask = LayoutObject::makeZone(0, Layer::C1);
  mask.maskOnly = 1;
  mask.points = {{0, 0}, {1000, 0}, {1000, -1000}, {0, -1000}};
  p.board(0).objects.append(std::move(mask));
  const QByteArray bytes = writeProject(p);
  // 542 bytes up to and including the object count, then the zone's 77-byte block and three 4-byte
  // fields: the point count sits at offset 631.
  const int countAt = 4 + 4 + 31 + 499 + 4 + 77 + 4 + 4 + 4;
  std::int32_t stored;
  std::memcpy(&stored, bytes.constData() + countAt, 4);
  // Four points in memory are stored as 5 for a mask-only zone, and reading brings the count back
  // to 4.
  EXPECT_EQ(stored, 5);
  Project back = readBack(bytes);
  EXPECT_EQ(back.board(0).objects[0].points.size(), 4u);
}

TEST(ProjectFile, VersionWordDecidesTheMessage) {
  struct Case {
    const char* bytes;
    VersionStatus status;
    const char* message;
  };
  // Versions 7 and 11 are reported as newer with their number; 12, an all-zero word and a word
  // whose second byte differs are not project files.
  const Case cases[] = {
      {"\x07\x33\xAA\xFF", VersionStatus::Newer, "(Version 7)"},
      {"\x0B\x33\xAA\xFF", VersionStatus::Newer, "(Version 11)"},
      {"\x0C\x33\xAA\xFF", VersionStatus::NotAProjectFile, "is not a Tracora file"},
      {"\x00\x00\x00\x00", VersionStatus::NotAProjectFile, "is not a Tracora file"},
      {"\xFF\x32\xAA\xFF", VersionStatus::NotAProjectFile, "is not a Tracora file"},
  };
  for (const Case& c : cases) {
    const QByteArray data(c.bytes, 4);
    EXPECT_EQ(checkVersionWord(data).status, c.status);
    ReadResult r = readProject(data, "/some/folder/x.trc6");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(c.message)) << r.error.toStdString();
    // The message names only the file, quoted, without its folder.
    EXPECT_TRUE(r.error.startsWith("\"x.trc6\"")) << r.error.toStdString();
  }
}

TEST(ProjectFile, EveryPrefixIsRefusedCleanly) {
  // Every length from 0 to one byte short of the whole is refused with a message, and the whole
  // file is then accepted, so the refusals come from the cut alone. ASSERT stops at the first
  // accepted prefix instead of reporting each.
  const QByteArray full = writeProject(fixtures::sampleProject());
  for (qsizetype n = 0; n < full.size(); ++n) {
    ReadResult r = readProject(full.left(n), "cut.trc6");
    ASSERT_FALSE(r.ok()) << "prefix of " << n << " bytes was accepted";
    ASSERT_FALSE(r.error.isEmpty());
  }
  EXPECT_TRUE(readProject(full, "whole.trc6").ok());
}

TEST(ProjectFile, HostileCountsAndStringsAreRefused) {
  // Builds a file with the version word, one board named "B", a 499-byte header of zeros and then
  // the given object count.
  auto fileWithObjectCount = [](std::int32_t count) {
    ByteWriter w;
    w.u32(kVersionBase + 6);
    w.i32(1);
    w.shortString("B", 30);
    w.zeros(499);
    w.i32(count);
    return bytesOf(w);
  };
  EXPECT_FALSE(readProject(fileWithObjectCount(0x7FFFFFFF), "x").ok());
  EXPECT_FALSE(readProject(fileWithObjectCount(-5), "x").ok());

  // A text of 300 bytes is longer than the format allows.
  ByteWriter w;
  w.u32(kVersionBase + 6);
  w.i32(1);
  w.shortString("B", 30);
  w.zeros(499);
  // One object: a zeroed 77-byte block, then a text length of 300 followed by all 300 bytes, so
  // only the length rule can refuse it.
  w.i32(1);
  w.zeros(77);
  w.i32(300);
  w.zeros(300);
  EXPECT_FALSE(readProject(bytesOf(w), "x").ok());

  // A board count of zero is no project.
  ByteWriter none;
  // No board, followed by the same tail as after an empty board: a 4-byte field, 303 bytes and a
  // closing 4-byte field.
  none.u32(kVersionBase + 6);
  none.i32(0);
  none.i32(0);
  none.zeros(303);
  none.i32(0);
  EXPECT_FALSE(readProject(bytesOf(none), "x").ok());
}

TEST(ProjectFile, ConnectionToAMissingIndexIsRefused) {
  // Two SMD pads connected to each other; only the index that the first
  // pad's connection list names is changed, so the file stays well formed.
  Project p;
  addBoard(p, "B", 100000, 100000);
  ObjectList& list = p.board(0).objects;
  LayoutObject& a = list.append(LayoutObject::makeSmd({0, 0}, 100, Layer::C1, 100));
  LayoutObject& b = list.append(LayoutObject::makeSmd({500, 0}, 100, Layer::C1, 100));
  a.connections = {b.id()};
  b.connections = {a.id()};
  const QByteArray good = writeProject(p);
  // Each SMD block is 77 + four 4-byte fields + 32 = 125 bytes; the connection lists follow both
  // blocks, so the first pad's count is at 542 + 250 = 792 and its first index at 796.
  constexpr int kSmdBlock = 77 + 4 + 4 + 4 + 4 + 4 * 8;
  const int indexAt = 4 + 4 + 31 + 499 + 4 + 2 * kSmdBlock + 4;
  auto int32At = [](const QByteArray& bytes, int at) {
    std::int32_t v;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
  };
  ASSERT_EQ(int32At(good, indexAt - 4), 1);  // the first pad's connection count
  ASSERT_EQ(int32At(good, indexAt), 1);      // naming the second pad

  struct Case {
    std::int32_t index;
    bool accepted;
  };
  // Indices are positions in the board's list, so with two objects 2 is the first one past the
  // end; 1 is the value written, and -1 is accepted as well.
  for (Case c : {Case{1, true}, {-1, true}, {2, false}, {7, false}, {INT32_MAX, false}}) {
    QByteArray bytes = good;
    // Only the four bytes of that index change, so every other part of the file stays well formed.
    std::memcpy(bytes.data() + indexAt, &c.index, 4);
    ReadResult r = readProject(bytes, "x.trc6");
    EXPECT_EQ(r.ok(), c.accepted) << c.index;
    if (!c.accepted) {
      EXPECT_TRUE(r.error.contains("a connection names an object that does not exist")) << r.error.toStdString();
    }
  }
}

TEST(ProjectFile, ValidationRepairsAndDropsBadObjects) {
  Project p;
  addBoard(p, "B", 100000, 100000);
  ObjectList& list = p.board(0).objects;
  LayoutObject shortTrack = LayoutObject::makeTrack(100, Layer::C1);
  shortTrack.points = {{0, 0}};
  list.append(std::move(shortTrack));
  LayoutObject noLayer = LayoutObject::makeCircle({0, 0}, 10, Layer::C1, 5);
  noLayer.layer = 0;
  list.append(std::move(noLayer));
  LayoutObject badLayer = LayoutObject::makeCircle({0, 0}, 10, Layer::C1, 5);
  badLayer.layer = 9;
  list.append(std::move(badLayer));
  LayoutObject unknown = LayoutObject::makeCircle({0, 0}, 10, Layer::C1, 5);
  unknown.type = 42;
  list.append(std::move(unknown));
  list.append(LayoutObject::makeText({0, 0}, "no strokes", false, false, Layer::S1, 1, 1, 1000, 0));
  LayoutObject nan = LayoutObject::makeCircle({std::nanf(""), 5}, 10, Layer::C1, 20);  // inner > outer
  list.append(std::move(nan));
  LayoutObject viaOnSilk = LayoutObject::makePad({0, 0}, Layer::S1, 1, 100, 200);
  viaOnSilk.via = 1;
  viaOnSilk.thermal = 1;
  list.append(std::move(viaOnSilk));
  LayoutObject wrongForm = LayoutObject::makePad({10, 10}, Layer::C1, 3, 100, 200);
  wrongForm.form = 12;
  list.append(std::move(wrongForm));
  LayoutObject fewPoints = LayoutObject::makePad({10, 10}, Layer::C1, 2, 100, 200);
  fewPoints.points.resize(3);
  list.append(std::move(fewPoints));
  LayoutObject smd = LayoutObject::makeSmd({0, 0}, 100, Layer::C1, 50);
  smd.points.pop_back();
  list.append(std::move(smd));
  LayoutObject infinite = LayoutObject::makeTrack(100, Layer::C1);
  infinite.points = {{0, 0}, {INFINITY, 0}};
  list.append(std::move(infinite));

  Project back = readBack(writeProject(p));
  const ObjectList& got = back.board(0).objects;
  // Of the eleven objects, the one-point track, those on layers 0 and 9, type 42, the text without
  // strokes and the track to infinity are dropped; the other five keep their order and are
  // repaired.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].type, Kind::Circle);
  // The NaN x becomes 0.
  EXPECT_EQ(got[0].x, 0.0f);
  EXPECT_EQ(got[0].size1, 16.0f);  // mean 15, plus one
  // One below the mean, so the outer size 10 and inner 20 end up with the outer above the inner.
  EXPECT_EQ(got[0].size2, 14.0f);
  // The via on a silkscreen layer is kept, with its via and thermal flags cleared.
  EXPECT_EQ(got[1].via, 0);
  EXPECT_EQ(got[1].thermal, 0);
  // Form 12 is reset to 1, with two points.
  EXPECT_EQ(got[2].form, 1);
  EXPECT_EQ(got[2].points.size(), 2u);
  // The form-2 pad with only three points has its points rebuilt to eight, and the SMD with one
  // point removed gets four again.
  EXPECT_EQ(got[3].points.size(), 8u);
  EXPECT_EQ(got[4].points.size(), 4u);
}

TEST(ProjectFile, OrphanedComponentTextsAreSettled) {
  Project p;
  addBoard(p, "B", 100000, 100000);
  ObjectList& list = p.board(0).objects;
  LayoutObject shown = fixtures::strokeText("R1", Layer::S1, 0, 0, 1);
  shown.component = 3;
  list.append(std::move(shown));
  LayoutObject hidden = fixtures::strokeText("10k", Layer::S1, 0, 0, 2);
  hidden.component = 3;
  hidden.option = 0;
  list.append(std::move(hidden));
  Project back = readBack(writeProject(p));
  // Component 3 has no other object on the board: one text is left, detached from it with
  // component 0 and form 0.
  ASSERT_EQ(back.board(0).objects.size(), 1u);
  EXPECT_EQ(back.board(0).objects[0].form, 0);
  EXPECT_EQ(back.board(0).objects[0].component, 0);
}

TEST(ProjectFile, AppendingKeepsInfoAndActivatesTheLastBoard) {
  Project open;
  addBoard(open, "Mine", 100000, 100000);
  open.info.title = "Mine";
  ReadResult r = readProject(writeProject(fixtures::sampleProject()), "other.trc6");
  ASSERT_TRUE(r.ok());
  // Appending the sample's two boards to a project with one gives three, makes the last of them
  // active (index 2) and keeps the open project's info; the append counts as a change.
  applyLoadedProject(open, std::move(*r.project), true);
  EXPECT_EQ(open.boardCount(), 3u);
  EXPECT_EQ(open.activeBoard, 2);
  EXPECT_EQ(open.info.title, "Mine");
  EXPECT_TRUE(open.modified);
}

TEST(ProjectFile, SaveFailsCleanlyAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("x.trc6");
  Project old;
  addBoard(old, "Old", 100000, 100000);
  QString error;
  ASSERT_TRUE(saveProjectFile(old, path, false, Language::English, &error));
  QFile oldFile(path);
  ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
  const QByteArray oldBytes = oldFile.readAll();
  oldFile.close();

  // The disk "fills up" halfway through the larger project: the write
  // fails after part of it has gone out.
  Project p = fixtures::sampleProject();
  p.modified = true;
  const qsizetype newSize = writeProject(p).size();
  // Half the new size then lies above the old file's size, so a save that wrote in place would
  // have overwritten all of the old bytes before failing.
  ASSERT_GT(newSize, 2 * oldBytes.size());
  {
    // The limit ends with this block, before the old file is read back.
    FileSizeLimit limit(newSize / 2);
    EXPECT_FALSE(saveProjectFile(p, path, false, Language::English, &error));
  }
  EXPECT_TRUE(error.contains("Could not write")) << error.toStdString();
  // A failed save leaves the project marked as modified.
  EXPECT_TRUE(p.modified);
  ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(oldFile.readAll(), oldBytes);
  oldFile.close();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.trc6"});  // no temporary left behind

  // A path in a folder that does not exist fails with the same message.
  EXPECT_FALSE(saveProjectFile(p, dir.filePath("missing/sub/x.trc6"), false, Language::English, &error));
  EXPECT_TRUE(error.contains("Could not write"));

  ASSERT_TRUE(saveProjectFile(p, path, false, Language::English, &error));
  // Only a successful save clears the modified flag.
  EXPECT_FALSE(p.modified);
  const ReadResult back = readProjectFile(path);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.project->boards.size(), 2u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.trc6"});

  EXPECT_EQ(readProjectFile(dir.filePath("nope.trc6")).error, "File not found!");
}

TEST(ProjectFile, ReadingTwiceChangesNothingMore) {
  Project p;
  addBoard(p, "B", 100000, 100000);
  ObjectList& list = p.board(0).objects;
  LayoutObject arc = LayoutObject::makeCircle({0, 0}, 100, Layer::S1, 50);
  arc.spokes = -5;  // damaged: negative whole degrees
  arc.width = -3;
  list.append(std::move(arc));
  // This pad of size 8.4e8 with its points cleared is dropped on reading, leaving only the arc.
  LayoutObject huge = LayoutObject::makePad({0, 0}, Layer::C1, 6, 100, 8.4e8f);
  huge.points.clear();  // rebuilt on reading, then far beyond any board
  list.append(std::move(huge));

  Project once = readBack(writeProject(p));
  ASSERT_EQ(once.board(0).objects.size(), 1u);
  // The damaged angles wrap into range: -5 whole degrees becomes 355, held in thousandths as
  // 355000, and -3 becomes 357000.
  EXPECT_EQ(once.board(0).objects[0].startAngle(), 355000);
  EXPECT_EQ(once.board(0).objects[0].stopAngle(), 357000);
  const QByteArray first = writeProject(once);
  // The repaired project, written and read again, gives the same bytes, so the repairs settle on
  // the first reading.
  EXPECT_EQ(writeProject(readBack(first)), first);
}
