// SPDX-License-Identifier: GPL-3.0-or-later
// `tracora --autoroute` as the real program: the example board with its
// tracks taken away (its nets left as rubberbands) is routed whole, passes
// `--drc --defaults`, and its copper then joins exactly the pads of each
// net; a board with a connection left exits 1 naming it, an unreadable file
// or a missing board 2.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "checks/Connectivity.h"
#include "generator/Rubberbands.h"
#include "io/ProjectFile.h"
#include "model/BoardOps.h"

namespace tracora {
namespace {

struct ProgramRun {
  int exit = -1;
  QString out, err;
};

ProgramRun tracora(const QStringList& arguments) {
  // An empty data folder: the user's stored settings would change the routes.
  static const QTemporaryDir data;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TRACORA_DATA_DIR"), data.path());
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(TRACORA_EXECUTABLE), arguments);
  ProgramRun r;
  if (!p.waitForFinished(300000)) return r;
  r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

bool save(const Project& project, const QString& path) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(writeProject(project)) > 0;
}

void connect(LayoutObject& a, LayoutObject& b) {
  a.connections.push_back(b.id());
  b.connections.push_back(a.id());
}

// Net per pad: the flood over copper and connections.
std::map<ObjectId, int> netsOfPads(const Board& board, bool followConnections) {
  std::map<ObjectId, int> out;
  Connectivity c(board);
  std::vector<std::int32_t> grouped(board.objects.size(), -1);
  int next = 0;
  for (size_t i = 0; i < board.objects.size(); ++i) {
    if (!board.objects[i].isPadLike() || grouped[i] >= 0) continue;
    for (std::uint32_t k : c.flood(i, {.followConnections = followConnections}, &grouped)) grouped[k] = next;
    grouped[i] = next++;
  }
  for (size_t i = 0; i < board.objects.size(); ++i)
    if (board.objects[i].isPadLike()) out[board.objects[i].id()] = grouped[i];
  return out;
}

TEST(RouteAllExample, TheExampleWithoutItsTracksIsRoutedWholeAndPassesItsCheck) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ReadResult read = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE));
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  Project project;
  applyLoadedProject(project, std::move(*read.project), false);
  Board& board = *project.active();
  const std::map<ObjectId, int> before = netsOfPads(board, true);
  gen::tracksToRubberbands(board);
  size_t connections = 0;
  for (const LayoutObject& o : board.objects) connections += o.connections.size();
  ASSERT_GT(connections, 0u);
  const QString unrouted = dir.filePath(QStringLiteral("unrouted.trc6"));
  const QString routed = dir.filePath(QStringLiteral("routed.trc6"));
  ASSERT_TRUE(save(project, unrouted));

  const ProgramRun route = tracora({QStringLiteral("--autoroute=") + routed, unrouted});
  EXPECT_EQ(route.exit, 0) << route.err.toStdString();
  EXPECT_EQ(route.out.trimmed(), QStringLiteral("routed %1 of %1").arg(connections / 2)) << route.out.toStdString();
  const ProgramRun check = tracora({QStringLiteral("--drc"), QStringLiteral("--defaults"), routed});
  EXPECT_EQ(check.exit, 0) << check.out.toStdString();

  // The routed copper alone joins the pads of each net and no others.
  ReadResult back = readProjectFile(routed);
  ASSERT_TRUE(back.ok()) << back.error.toStdString();
  const Board& result = *back.project->boards[size_t(back.project->activeBoard)];
  const std::map<ObjectId, int> after = netsOfPads(result, false);
  // Reading gives the pads fresh ids: pair them up in list order.
  std::vector<int> classAfter;
  for (const LayoutObject& o : result.objects)
    if (o.isPadLike() && o.component != 0) classAfter.push_back(after.at(o.id()));
  std::vector<int> padsBefore;
  for (const LayoutObject& o : board.objects)
    if (o.isPadLike() && o.component != 0) padsBefore.push_back(before.at(o.id()));
  ASSERT_EQ(padsBefore.size(), classAfter.size());
  for (size_t i = 0; i < padsBefore.size(); ++i)
    for (size_t j = i + 1; j < padsBefore.size(); ++j)
      EXPECT_EQ(padsBefore[i] == padsBefore[j], classAfter[i] == classAfter[j]) << "pads " << i << " and " << j;
}

// A bottom plane on GND, a GND pad joined to it (on it, or a through-hole
// pad on the top side whose barrel the plane joins) and its partner on the
// top side behind a wall of top copper: the route ends in the plane, the
// connection is gone, and the check finds nothing.
TEST(RouteAllExample, AGroundConnectionEndsInThePlane) {
  for (const bool throughHole : {false, true}) {
    SCOPED_TRACE(throughHole ? "through-hole pad on the top side" : "SMD pad on the plane's side");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Project project;
    addBoard(project, "plane", 1000000, 500000);
    Board& board = *project.active();
    board.header.groundPlane[Layer::C2 - 1] = 1;
    board.header.planeNet[Layer::C2 - 1] = "GND";
    LayoutObject outline = LayoutObject::makeZone(0, Layer::O);
    outline.points = {{5000, -5000}, {995000, -5000}, {995000, -495000}, {5000, -495000}};
    board.objects.append(std::move(outline));
    LayoutObject wall = LayoutObject::makeTrack(3000, Layer::C1);
    wall.points = {{500000, -20000}, {500000, -480000}};
    board.objects.append(std::move(wall));
    LayoutObject& a = board.objects.append(
        throughHole ? LayoutObject::makePad({800000, -250000}, Layer::C1, 1, 4000, 9000)
                    : LayoutObject::makeSmd({800000, -250000}, 15000, Layer::C2, 15000));
    LayoutObject& b = board.objects.append(LayoutObject::makeSmd({200000, -250000}, 15000, Layer::C1, 15000));
    for (LayoutObject* p : {&a, &b}) {
      p->net = "GND";
      p->clearance = 4000;
      p->solderMask = 1;
    }
    a.name = "1";
    b.name = "2";
    connect(a, b);
    const QString in = dir.filePath(QStringLiteral("plane.trc6")), out = dir.filePath(QStringLiteral("routed.trc6"));
    ASSERT_TRUE(save(project, in));

    const ProgramRun route = tracora({QStringLiteral("--autoroute=") + out, in});
    EXPECT_EQ(route.exit, 0) << route.err.toStdString();
    EXPECT_EQ(route.out.trimmed(), QStringLiteral("routed 1 of 1"));
    const ProgramRun check = tracora({QStringLiteral("--drc"), QStringLiteral("--defaults"), out});
    EXPECT_EQ(check.exit, 0) << check.out.toStdString() << check.err.toStdString();
    ReadResult back = readProjectFile(out);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    const Board& result = *back.project->boards[size_t(back.project->activeBoard)];
    const std::map<ObjectId, int> nets = netsOfPads(result, false);
    std::vector<int> ground;
    for (const LayoutObject& o : result.objects)
      if (o.isPadLike() && !o.isVia()) ground.push_back(nets.at(o.id()));
    ASSERT_EQ(ground.size(), 2u);
    EXPECT_EQ(ground[0], ground[1]) << "the pads are joined (through the plane)";
    // No track runs past the wall.
    for (const LayoutObject& o : result.objects)
      if (o.autorouted)
        for (PointF p : o.points) EXPECT_LT(p.x, 500000);
  }
}

TEST(RouteAllExample, ExitStatusNamesWhatIsLeft) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Pad A walled in by a ring, pad B free.
  Project project;
  addBoard(project, "walled", 1000000, 500000);
  Board& board = *project.active();
  LayoutObject ring = LayoutObject::makeCircle({200000, -250000}, 17000, Layer::C1, 14000);
  board.objects.append(std::move(ring));
  LayoutObject& a = board.objects.append(LayoutObject::makeSmd({200000, -250000}, 10000, Layer::C1, 10000));
  a.name = "1";
  LayoutObject& b = board.objects.append(LayoutObject::makeSmd({800000, -250000}, 10000, Layer::C1, 10000));
  b.name = "2";
  connect(a, b);
  const QString walled = dir.filePath(QStringLiteral("walled.trc6"));
  ASSERT_TRUE(save(project, walled));
  const QString out = dir.filePath(QStringLiteral("out.trc6"));

  const ProgramRun left = tracora({QStringLiteral("--autoroute=") + out, walled});
  EXPECT_EQ(left.exit, 1);
  EXPECT_EQ(left.out.trimmed(), QStringLiteral("routed 0 of 1"));
  EXPECT_TRUE(left.err.contains(QStringLiteral("not routed:"))) << left.err.toStdString();
  EXPECT_TRUE(left.err.contains(QStringLiteral("blocked by a part"))) << left.err.toStdString();
  EXPECT_TRUE(QFile::exists(out));

  const ProgramRun noBoard = tracora({QStringLiteral("--autoroute=") + out, QStringLiteral("--board=2"), walled});
  EXPECT_EQ(noBoard.exit, 2);
  EXPECT_TRUE(noBoard.err.contains(QStringLiteral("no board 2"))) << noBoard.err.toStdString();

  QFile junk(dir.filePath(QStringLiteral("junk.trc6")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a project");
  junk.close();
  const ProgramRun unreadable = tracora({QStringLiteral("--autoroute=") + out, junk.fileName()});
  EXPECT_EQ(unreadable.exit, 2);
  EXPECT_FALSE(unreadable.err.isEmpty());
}

}  // namespace
}  // namespace tracora
