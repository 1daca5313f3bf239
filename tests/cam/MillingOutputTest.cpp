// SPDX-License-Identifier: GPL-3.0-or-later
// The milling files: HPGL details, the job files and their failure path,
// hp2xx rendering our plot files, and an independent G-code reader
// (gcode-toolpath) reading our G-code back as the HPGL paths in mm.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <sstream>
#include <QTemporaryDir>
#include <cmath>

#include "BoardFixture.h"
#include "checks/GeosOracle.h"
#include "cam/OutputFrame.h"
#include "cam/MillingBatch.h"
#include "cam/MillingWriters.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// Board units per millimetre, so one unit is 0.1 µm. The raw numbers in these tests follow it:
// 50000 is 5 mm and 2000 is 0.2 mm.
constexpr std::int32_t kMm = 10000;

// A 100 x 80 mm board with two pads joined by a track on C1, a pad on C2,
// and a board contour of a track and a full circle on O.
Board sampleBoard() {
  // 1000000 by 800000 units is the 100 x 80 mm board. y runs negative downwards from the top edge,
  // so y = -70 mm lies 10 mm above the bottom edge.
  Board b = test::emptyBoard(1000000, 800000);
  test::addPad(b, 10 * kMm, -70 * kMm, 8000, 20000);
  test::addPad(b, 40 * kMm, -70 * kMm, 10000, 24000);
  // Joins the two C1 pads, then turns up to (40, -50) mm, so this track has three points.
  test::addTrack(b, {{10 * kMm, -70 * kMm}, {40 * kMm, -70 * kMm}, {40 * kMm, -50 * kMm}}, 4000);
  test::addPad(b, 60 * kMm, -30 * kMm, 8000, 20000, Layer::C2);
  // The contour track on O has three points and is not closed, so the contour job must keep it as
  // an open path.
  test::addTrack(b, {{2 * kMm, -2 * kMm}, {98 * kMm, -2 * kMm}, {98 * kMm, -78 * kMm}}, 2000, Layer::O);
  b.objects.append(LayoutObject::makeCircle({70 * kMm, -50 * kMm}, 101000, Layer::O, 99000));
  return b;
}

// Width 2000 units is the 0.20 mm milling width that the job list prints.
MillingSettings isolateBoth() {
  MillingSettings s;
  s.width = 2000;
  s.isolate = {true, true};
  return s;
}

// Splits on CRLF and drops empty pieces. The writers' lines must end in CRLF; otherwise the whole
// file comes back as one line and every comparison fails.
QStringList lines(const QByteArray& bytes) {
  return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Returns the first job of the run with the given pen, or nullptr; callers assert it exists before
// using it.
const MillingJobPaths* jobOf(const MillingRun& run, int pen) {
  for (const MillingJobPaths& j : run.jobs)
    if (j.job.pen == pen) return &j;
  return nullptr;
}

TEST(MillingOutput, PlotterPointsFollowTheScaleFromTheBottomLeftCorner) {
  // A hole 10 mm right of and 10 mm above the bottom-left corner, origin off.
  for (int scale : {1, 0}) {
    Board b = test::emptyBoard(1000000, 800000);
    test::addPad(b, 10 * kMm, -70 * kMm, 8000);
    MillingSettings s;
    s.drillSide = MillSide::Top;
    s.scale = scale;
    // Jobs are listed by buildMillingJobs first, then computeMillingJobs turns them into paths;
    // every test here keeps that order.
    const MillingRun run = computeMillingJobs(b, s, false, buildMillingJobs(b, s));
    ASSERT_EQ(run.jobs.size(), 1u);
    const QStringList l = lines(hpglJob(run.jobs[0], scale, false, true));
    // At scale 1, 10 mm becomes 400 plotter units (40 per mm, as hpglStrokes reads them back);
    // scale 0 gives 394 instead. A drill hole is a pen-down at one point with no move.
    EXPECT_EQ(l, (QStringList{"SP4;", scale ? "PA400,400;" : "PA394,394;", "PD;", "PU;"}));
  }
}

TEST(MillingOutput, ReferenceHoleDistanceIsTheDialogsLength) {
  Board b = sampleBoard();
  MillingSettings s;
  s.referenceHoles[0] = true;  // top-left
  s.referenceHoles[5] = true;  // bottom-middle
  s.referenceDistance = 5 * kMm;
  s.isolate = {true, false};
  s.mirror = {MillMirror::Horizontal, MillMirror::Horizontal};
  const MillingRun run = computeMillingJobs(b, s, false, buildMillingJobs(b, s));
  // A second run with distance 0 puts the holes at the content's edge, so the checks below compare
  // offsets of 5 * kMm = 50000 units rather than absolute coordinates.
  s.referenceDistance = 0;
  const MillingRun atEdge = computeMillingJobs(b, s, false, buildMillingJobs(b, s));
  const MillingJobPaths* ref = jobOf(run, 1);
  const MillingJobPaths* edge = jobOf(atEdge, 1);
  ASSERT_TRUE(ref && edge);
  ASSERT_EQ(ref->ops.size(), 2u);
  // 5 mm left of and above the top-left corner of the content, never mirrored.
  EXPECT_EQ(ref->ops[0].points[0].x, edge->ops[0].points[0].x - 50000);
  EXPECT_EQ(ref->ops[0].points[0].y, edge->ops[0].points[0].y + 50000);
  // The bottom-middle hole moves only in y, 5 mm down, while the top-left one moves left and up;
  // the horizontal mirror on both sides does not touch them.
  EXPECT_EQ(ref->ops[1].points[0].y, edge->ops[1].points[0].y - 50000);
  EXPECT_LT(ref->ops[0].points[0].x, 0);
  // The job text counts the two selected reference holes.
  EXPECT_EQ(millingJobText(ref->job, Language::English, false), QStringLiteral("Reference holes (2)"));
}

TEST(MillingOutput, ContourCircleHasFortySegmentsAndTracksStayOpen) {
  Board b = sampleBoard();
  MillingSettings s;
  s.contourSide = MillSide::Top;
  const MillingRun run = computeMillingJobs(b, s, false, buildMillingJobs(b, s));
  // Pen 5 carries the contour on layer O.
  const MillingJobPaths* contour = jobOf(run, 5);
  ASSERT_TRUE(contour);
  ASSERT_EQ(contour->ops.size(), 2u);
  // The contour track keeps its three points and stays open.
  EXPECT_EQ(contour->ops[0].points.size(), 3u);
  EXPECT_NE(contour->ops[0].points.front(), contour->ops[0].points.back());
  // The circle becomes 40 segments: 41 points, with the first repeated at the end to close it.
  EXPECT_EQ(contour->ops[1].points.size(), 41u);
  EXPECT_EQ(contour->ops[1].points.front(), contour->ops[1].points.back());
}

TEST(MillingOutput, JobCountMatchesTheFilesAndTheJobList) {
  Board b = sampleBoard();
  MillingSettings s = isolateBoth();
  s.referenceHoles[2] = true;
  s.drillSide = MillSide::Bottom;
  s.drillMode = MillDrillMode::ToolPerDiameter;
  s.contourSide = MillSide::Bottom;
  s.separateFiles = true;
  s.jobList = true;
  s.referenceHolesInEveryFile = true;
  const std::vector<MillingJob> jobs = buildMillingJobs(b, s);
  // Reference holes, C1, C2, two hole diameters, contour.
  ASSERT_EQ(jobs.size(), 6u);
  const MillingRun run = computeMillingJobs(b, s, true, jobs);
  QTemporaryDir dir;
  // With separate files and a job list there is one file per job plus the list, hence jobs.size()
  // + 1.
  const std::vector<MillingFile> files = millingFiles(run, s, dir.filePath("board.plt"), false, Language::English, false);
  ASSERT_EQ(files.size(), jobs.size() + 1);
  const MillingWriteReport report = writeMillingFiles(files, {}, Language::English);
  ASSERT_TRUE(report.ok()) << report.error.toStdString();
  EXPECT_EQ(report.written.size(), qsizetype(jobs.size() + 1));
  QFile list(dir.filePath("board_joblist.txt"));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  const QStringList listLines = lines(list.readAll());
  // The job list has one line per job, with tab-separated fields: pen, side, job text.
  ASSERT_EQ(listLines.size(), qsizetype(jobs.size()));
  EXPECT_EQ(listLines[1], QStringLiteral("Pen 2\tTop\tIsolation milling (Milling width: 0.20 mm)"));
  // ToolPerDiameter gives each diameter its own pen. The two pads made with 8000 share this 0.8 mm
  // job, and Bottom is the chosen drill side.
  EXPECT_EQ(listLines[3], QStringLiteral("Pen 6\tBottom\tDrillings 0.8 mm (2)"));
  // The file of pen 1 holds the reference holes twice.
  QFile pen1(dir.filePath("board_Pen1.plt"));
  ASSERT_TRUE(pen1.open(QIODevice::ReadOnly));
  EXPECT_EQ(lines(pen1.readAll()).count(QStringLiteral("PD;")), 2);
}

TEST(MillingOutput, FailedWriteNamesTheFilesWrittenAndLeavesNoPart) {
  Board b = sampleBoard();
  MillingSettings s = isolateBoth();
  s.separateFiles = true;
  // The C1 job comes first on pen 2, and the C2 job second on pen 3.
  const MillingRun run = computeMillingJobs(b, s, true, buildMillingJobs(b, s));
  QTemporaryDir dir;
  // The second job's file name is taken by a folder.
  QDir(dir.path()).mkdir(QStringLiteral("board_Pen3.plt"));
  const MillingWriteReport report =
      writeMillingFiles(millingFiles(run, s, dir.filePath("board.plt"), false, Language::English, false), {},
                        Language::English);
  EXPECT_FALSE(report.ok());
  // Only the file written before the failure is reported, and the error text names it.
  EXPECT_EQ(report.written, QStringList{dir.filePath("board_Pen2.plt")});
  EXPECT_TRUE(report.error.contains(QStringLiteral("board_Pen2.plt")));
  // The folder holds no file for pen 3 and no partial file; the pen 2 file written earlier stays.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"board_Pen2.plt"});
}

// --- independent readers ---

struct Stroke {
  // True for a CI circle, where points holds the centre and then the radius instead of a path.
  bool arc = false;
  std::vector<std::pair<double, double>> points;  // mm; arc: centre, then (radius, 0)
};

// Our own HPGL as strokes in mm (1/40 mm units): pen-down runs and circles.
std::vector<Stroke> hpglStrokes(const QByteArray& plt) {
  std::vector<Stroke> out;
  // Pen state between commands: a PA move adds a point only while the pen is down.
  bool down = false;
  // Current position in mm. PD and CI both act at the point where the last PA left the pen.
  double x = 0, y = 0;
  for (const QString& l : lines(plt)) {
    if (l.startsWith("PA")) {
      // Strips "PA" and the closing ';' and expects exactly one x,y pair, so one command per line;
      // "PA400,400;" gives (10, 10) mm.
      const QStringList xy = l.mid(2).chopped(1).split(',');
      x = xy[0].toDouble() / 40, y = xy[1].toDouble() / 40;
      if (down) out.back().points.push_back({x, y});
    } else if (l == "PD;") {
      down = true;
      // PD opens a new stroke at the current point, so a pen-down with no move is a one-point
      // stroke.
      out.push_back({false, {{x, y}}});
    } else if (l == "PU;") {
      down = false;
    } else if (l.startsWith("CI")) {
      // The CI radius is in plotter units too, so it is divided by 40 like the coordinates.
      out.push_back({true, {{x, y}, {l.mid(2).chopped(1).toDouble() / 40, 0}}});
    }
  }
  return out;
}

// Runs the Node G-code reader on the .nc file and parses its stdout. Each line is "ARC cx cy r" or
// a first field followed by x y pairs in mm. Failures are only EXPECTs, so on error the result is
// empty and the caller's size check fails.
std::vector<Stroke> gcodeStrokes(const QString& ncFile) {
  QProcess node;
  node.start(QStringLiteral("node"), {QStringLiteral(TRACORA_GCODE_READER_DIR "/check.js"), ncFile});
  EXPECT_TRUE(node.waitForFinished(120000)) << "node is needed to run the G-code reader";
  EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
  std::vector<Stroke> out;
  for (const QString& l : QString::fromUtf8(node.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
    const QStringList f = l.split(' ');
    Stroke s;
    s.arc = f[0] == "ARC";
    if (s.arc) {
      s.points = {{f[1].toDouble(), f[2].toDouble()}, {f[3].toDouble(), 0}};
    } else {
      // Reads fields in pairs from index 1; a trailing unpaired field is dropped.
      for (qsizetype i = 1; i + 1 < f.size(); i += 2) s.points.push_back({f[i].toDouble(), f[i + 1].toDouble()});
    }
    out.push_back(std::move(s));
  }
  return out;
}

// Compares stroke by stroke in order, so both readers must see the same sequence of strokes of the
// same kind.
void expectSamePaths(const std::vector<Stroke>& hpgl, const std::vector<Stroke>& gcode) {
  ASSERT_EQ(hpgl.size(), gcode.size());
  // Half a plotter unit and the G-code's last decimal.
  const double tol = 0.0125 + 0.0002;
  for (size_t i = 0; i < hpgl.size(); ++i) {
    ASSERT_EQ(hpgl[i].arc, gcode[i].arc) << "stroke " << i;
    ASSERT_EQ(hpgl[i].points.size(), gcode[i].points.size()) << "stroke " << i;
    for (size_t k = 0; k < hpgl[i].points.size(); ++k) {
      EXPECT_NEAR(hpgl[i].points[k].first, gcode[i].points[k].first, tol) << "stroke " << i << " point " << k;
      EXPECT_NEAR(hpgl[i].points[k].second, gcode[i].points[k].second, tol) << "stroke " << i << " point " << k;
    }
  }
}

// Turns on every job kind: isolation on both sides in two passes, two reference holes 3 mm out,
// circle-cut drilling 3000 units (0.3 mm) wide, a top contour and centre punching.
MillingSettings everyJob() {
  MillingSettings s = isolateBoth();
  s.passes = 2;
  s.referenceHoles = {true, false, false, false, true, false, false, false};
  s.referenceDistance = 3 * kMm;
  s.drillSide = MillSide::Top;
  s.drillMode = MillDrillMode::CircleCut;
  s.circleCutWidth = 3000;
  s.contourSide = MillSide::Top;
  s.centrePunch = {false, true};
  return s;
}

TEST(MillingOutput, GcodeReaderSeesTheHpglPaths) {
  Board b = sampleBoard();
  const MillingSettings s = everyJob();
  const MillingRun run = computeMillingJobs(b, s, true, buildMillingJobs(b, s));
  QTemporaryDir dir;
  // With true, the G-code is also written as sample.nc beside the plot file, and the reader below
  // takes that file.
  const auto files = millingFiles(run, s, dir.filePath("sample.plt"), true, Language::English, false);
  ASSERT_TRUE(writeMillingFiles(files, {}, Language::English).ok());
  const auto hpgl = hpglStrokes(files[0].bytes);
  // More than ten strokes, so the comparison cannot pass on a nearly empty file.
  EXPECT_GT(hpgl.size(), 10u);
  expectSamePaths(hpgl, gcodeStrokes(dir.filePath("sample.nc")));
}

// hp2xx draws the plot file; its picture must match ours of the same paths.
void expectHp2xxMatches(const QString& plt) {
  QTemporaryDir dir;
  const QString pbm = dir.filePath("out.pbm");
  QProcess hp2xx;
  // 254 dpi is 10 pixels per mm (25.4 mm per inch), matching the 10 pixels per mm that our own
  // drawing uses below.
  hp2xx.start(QStringLiteral("hp2xx"), {"-m", "pbm", "-t", "-d", "254", "-f", pbm, plt});
  ASSERT_TRUE(hp2xx.waitForFinished(120000)) << "hp2xx is needed";
  ASSERT_EQ(hp2xx.exitCode(), 0);
  const QString log = QString::fromLocal8Bit(hp2xx.readAllStandardError() + hp2xx.readAllStandardOutput());
  // hp2xx's report must count no ignored commands and no unexpected events, so it understood every
  // command we wrote.
  EXPECT_TRUE(log.contains(QRegularExpression("command\\(s\\) ignored: 0"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QRegularExpression("Unexpected event\\(s\\): +0"))) << log.toStdString();
  const QRegularExpressionMatch range =
      QRegularExpression("Coordinate range: \\((-?[\\d.]+), (-?[\\d.]+)\\)").match(log);
  ASSERT_TRUE(range.hasMatch()) << log.toStdString();
  const double minX = range.captured(1).toDouble(), minY = range.captured(2).toDouble();
  QImage theirs(pbm);
  ASSERT_FALSE(theirs.isNull());
  theirs = theirs.convertToFormat(QImage::Format_Grayscale8);

  // Ours: the pen-down strokes at 10 pixels per mm, y up.
  QImage ours(theirs.size(), QImage::Format_Grayscale8);
  ours.fill(255);
  QPainter p(&ours);
  p.setPen(QPen(Qt::black, 1));
  QFile f(plt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // 10 pixels per mm over 40 units per mm gives 0.25 pixel per unit, so 400 units past minX land
  // 100 pixels in.
  const double px = 10.0 / 40;  // pixels per plotter unit
  // Converts mm back to plotter units, shifts by the range's minimum, scales, and flips y because
  // image rows run downwards.
  auto at = [&](double x, double y) { return QPointF((x * 40 - minX) * px, ours.height() - 1 - (y * 40 - minY) * px); };
  for (const Stroke& s : hpglStrokes(f.readAll())) {
    if (s.arc) {
      const double r = s.points[1].first * 40 * px;
      p.drawEllipse(at(s.points[0].first, s.points[0].second), r, r);
      continue;
    }
    // A one-point stroke is drawn as a single pixel; otherwise each consecutive pair of points
    // becomes a line.
    if (s.points.size() == 1) p.drawPoint(at(s.points[0].first, s.points[0].second));
    for (size_t i = 1; i < s.points.size(); ++i)
      p.drawLine(at(s.points[i - 1].first, s.points[i - 1].second), at(s.points[i].first, s.points[i].second));
  }
  p.end();
  // Every inked pixel of each picture has ink of the other within 2 pixels.
  auto covered = [](const QImage& a, const QImage& b) {
    int ink = 0, near = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        if (a.pixelColor(x, y).value() > 127) continue;
        ++ink;
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
          for (int dx = -2; dx <= 2 && !found; ++dx)
            found = b.valid(x + dx, y + dy) && b.pixelColor(x + dx, y + dy).value() <= 127;
        near += found;
      }
    return ink == 0 ? 0.0 : double(near) / ink;
  };
  // Checked in both directions: hp2xx draws nothing we do not, and misses nothing we draw, to
  // within 1% of the ink.
  EXPECT_GT(covered(theirs, ours), 0.99);
  EXPECT_GT(covered(ours, theirs), 0.99);
}

TEST(MillingOutput, Hp2xxRendersOurPlotFiles) {
  Board b = sampleBoard();
  const MillingSettings s = everyJob();
  const MillingRun run = computeMillingJobs(b, s, true, buildMillingJobs(b, s));
  QTemporaryDir dir;
  const auto files = millingFiles(run, s, dir.filePath("sample.plt"), false, Language::English, false);
  ASSERT_TRUE(writeMillingFiles(files, {}, Language::English).ok());
  expectHp2xxMatches(files[0].path);
}

// Holes cut with a smaller tool: what the G-code reader sees cut out (a
// closed path takes what it encloses) is, within 0.5 µm and the arcs'
// chords, each hole as GEOS builds it from its pad: a disc, or the slot's
// centre line grown by the drill radius; slots as wide as the tool run
// along their centre line.
TEST(MillingOutput, CircleCutMillsEachSlotsOutline) {
  Board b = test::emptyBoard(1000000, 800000);
  test::addPad(b, 10 * kMm, -70 * kMm, 30000, 40000);
  test::addPad(b, 40 * kMm, -50 * kMm, 20000, 60000).slot = {15000, 10000};
  test::addPad(b, 70 * kMm, -30 * kMm, 24000, 60000, Layer::C1, 4).slot = {-12000, 0};
  test::addPad(b, 70 * kMm, -60 * kMm, 8000, 30000).slot = {0, 9000};  // as wide as the tool
  MillingSettings s;
  s.drillSide = MillSide::Top;
  s.drillMode = MillDrillMode::CircleCut;
  // The tool width; its radius rc grows every cut path below.
  s.circleCutWidth = 8000;
  const double rc = 4000;
  const MillingRun run = computeMillingJobs(b, s, true, buildMillingJobs(b, s));
  ASSERT_EQ(run.jobs.size(), 1u);
  EXPECT_EQ(millingJobText(run.jobs[0].job, Language::English, false).right(5), QStringLiteral("(4/4)"));
  QTemporaryDir dir;
  const auto files = millingFiles(run, s, dir.filePath("holes.plt"), true, Language::English, false);
  ASSERT_TRUE(writeMillingFiles(files, {}, Language::English).ok());
  test::Geos geos;
  using P = test::Geos::P;
  std::vector<GEOSGeometry*> cut, holes;
  // Each G-code stroke becomes the area the tool clears: an arc gives a disc of its radius plus
  // rc, a closed path of more than three points gives its enclosed area grown by rc, and anything
  // else gives a line grown by rc.
  for (const Stroke& st : gcodeStrokes(dir.filePath("holes.nc"))) {
    std::vector<P> pts;
    // Converts mm back to board units.
    for (const auto& [x, y] : st.points) pts.push_back({x * kMm, y * kMm});
    if (st.arc) {
      cut.push_back(geos.disc(pts[0], pts[1].x + rc).release());
    } else if (pts.size() > 3 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) {
      // The repeated closing point is dropped before the ring is built.
      pts.pop_back();
      cut.push_back(geos.area(pts, rc).release());
    } else {
      cut.push_back(geos.stroke(pts, rc).release());
    }
  }
  // The expected holes go through the output frame, so they land in the coordinates the milling
  // output uses.
  const OutputFrame frame = OutputFrame::forBoard(b.header, true, false);
  for (const LayoutObject& o : b.objects) {
    const OutputPoint a = frame.point(double(o.x) - o.slot.x, double(o.y) - o.slot.y);
    const OutputPoint e = frame.point(double(o.x) + o.slot.x, double(o.y) + o.slot.y);
    // A pad's centre line runs from centre minus slot to centre plus slot. With a zero slot the
    // two ends coincide and the stroke is a disc.
    holes.push_back(geos.stroke({{double(a.x), double(a.y)}, {double(e.x), double(e.y)}}, o.size2).release());
  }
  // One cut per hole.
  ASSERT_EQ(cut.size(), holes.size());
  const test::Geos::Geometry milled = geos.unite(cut), expected = geos.unite(holes);
  // 0.5 µm, and a chord of 1/15 half circle about the widest slot's ends.
  const double slack = 5 + 12000 * (1 - std::cos(std::numbers::pi / 30));
  const test::Geos::Geometry milledGrown = geos.buffer(milled.get(), slack, GEOSBUF_CAP_ROUND);
  const test::Geos::Geometry expectedGrown = geos.buffer(expected.get(), slack, GEOSBUF_CAP_ROUND);
  // Covering is checked both ways, each time against the other shape grown by the slack: no part
  // of a hole is left uncut and nothing beyond a hole is cut.
  EXPECT_EQ(GEOSCovers_r(geos.h(), milledGrown.get(), expected.get()), 1) << "a hole is not milled out";
  EXPECT_EQ(GEOSCovers_r(geos.h(), expectedGrown.get(), milled.get()), 1) << "milled beyond a hole";
}

// Centre punching with the isolation marks every round hole at its centre
// and every slot at both ends of its centre line, nothing else.
TEST(MillingOutput, CentrePunchMarksBothEndsOfASlot) {
  Board b = test::emptyBoard(1000000, 800000);
  test::addPad(b, 10 * kMm, -70 * kMm, 8000, 20000);
  test::addPad(b, 40 * kMm, -50 * kMm, 10000, 40000).slot = {9000, -6000};
  MillingSettings s = isolateBoth();
  s.centrePunch = {true, false};
  const MillingRun run = computeMillingJobs(b, s, true, buildMillingJobs(b, s));
  const OutputFrame frame = OutputFrame::forBoard(b.header, true, false);
  std::vector<OutputPoint> expected;
  for (const LayoutObject& o : b.objects) {
    // A round hole gets one mark, at its centre.
    if (!o.hasSlot()) expected.push_back(frame.point(o.x, o.y));
    for (const double end : {-1.0, 1.0})
      if (o.hasSlot()) expected.push_back(frame.point(o.x + end * o.slot.x, o.y + end * o.slot.y));
  }
  std::vector<OutputPoint> punched;
  for (const MillingJobPaths& j : run.jobs)
    for (const MillOp& op : j.ops)
      if (op.kind == MillOp::Kind::Plunge) punched.push_back(op.points.at(0));
  // Both lists are sorted by x, then y, so the order in which the milling emits punches does not
  // matter.
  auto order = [](const OutputPoint& a, const OutputPoint& b) { return std::pair{a.x, a.y} < std::pair{b.x, b.y}; };
  std::sort(expected.begin(), expected.end(), order);
  std::sort(punched.begin(), punched.end(), order);
  // Equal counts mean no extra plunges anywhere.
  ASSERT_EQ(punched.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(punched[i].x, expected[i].x) << i;
    EXPECT_EQ(punched[i].y, expected[i].y) << i;
  }
}

TEST(MillingOutput, ExampleMillsHeadlessIntoHpglAndGcode) {
  QTemporaryDir dir;
  // Mills the shipped example project through the headless batch path, with G-code switched on.
  MillingBatchRequest r = millingBatchRequest(QStringLiteral(TRACORA_EXAMPLE_FILE), dir.path(), nullptr);
  r.gcode = true;
  std::ostringstream err;
  // Exit code 0 is success; otherwise err holds the message.
  ASSERT_EQ(runMillingBatch(r, err), 0) << err.str();
  const QStringList plts = QDir(dir.path()).entryList({"*.plt"}), ncs = QDir(dir.path()).entryList({"*.nc"});
  // Exactly one plot file and one G-code file are written.
  ASSERT_EQ(plts.size(), 1);
  ASSERT_EQ(ncs.size(), 1);
  const QString plt = dir.filePath(plts[0]), nc = dir.filePath(ncs[0]);
  expectHp2xxMatches(plt);
  QFile f(plt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Pen 2 is the C1 isolation job, as the job list shows, so the example's C1 copper reaches the
  // output.
  EXPECT_TRUE(bytes.contains("SP2;")) << "C1 holds copper";
  expectSamePaths(hpglStrokes(bytes), gcodeStrokes(nc));
}

TEST(MillingOutput, HeadlessExitCodes) {
  QTemporaryDir dir;
  std::ostringstream err;
  MillingBatchRequest missing = millingBatchRequest(dir.filePath("none.trc6"), dir.path(), nullptr);
  // A missing project file exits with 2.
  EXPECT_EQ(runMillingBatch(missing, err), 2);
  QFile junk(dir.filePath("junk.trc6"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a project");
  junk.close();
  // A file that does not parse as a project also exits with 2.
  EXPECT_EQ(runMillingBatch(millingBatchRequest(junk.fileName(), dir.path(), nullptr), err), 2);
  MillingBatchRequest noFolder = millingBatchRequest(QStringLiteral(TRACORA_EXAMPLE_FILE), dir.filePath("nope"), nullptr);
  // A missing output folder exits with 1, and so does asking for neither side.
  EXPECT_EQ(runMillingBatch(noFolder, err), 1);
  MillingBatchRequest nothing = millingBatchRequest(QStringLiteral(TRACORA_EXAMPLE_FILE), dir.path(), nullptr);
  nothing.sides = std::array<bool, 2>{false, false};
  EXPECT_EQ(runMillingBatch(nothing, err), 1);
  // None of these failed runs leaves a plot file behind.
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.plt"}).isEmpty());
}

}  // namespace
}  // namespace tracora
