// SPDX-License-Identifier: GPL-3.0-or-later
// `tracora --drc`: exit codes and output on a clean board, a board with
// findings and a damaged file, run as the program without a display.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramRun.h"
#include "cli/CommandLine.h"
#include "io/ProjectFile.h"
#include "model/Project.h"

using namespace tracora;

namespace {

// Builds a track of the given width on C1 and replaces its points with the given ones.
LayoutObject track(std::vector<PointF> points, std::int32_t width) {
  LayoutObject t = LayoutObject::makeTrack(width, Layer::C1);
  t.points = std::move(points);
  return t;
}

// Board "Clean" holds two tracks 1 mm apart; board "Tight" two named ones
// 0.1 mm apart when `tight`.
bool writeBoards(const QString& path, bool tight) {
  // Coordinates are in units of 1/10000 mm, with y running negative. On board Clean the centres
  // are 13000 apart; minus two half widths of 1500 this leaves 10000, that is 1 mm. On board
  // Tight, when tight, the centres at -50000 and -54000 leave 4000 - 3000 = 1000, that is 0.1 mm.
  // Otherwise VCC lies at -70000 and leaves 1.7 mm.
  Project project;
  auto clean = std::make_unique<Board>("Clean", BoardHeader::forSize(400000, 300000));
  clean->objects.append(track({{10000, -50000}, {100000, -50000}}, 3000));
  clean->objects.append(track({{10000, -63000}, {100000, -63000}}, 3000));
  project.boards.push_back(std::move(clean));
  auto second = std::make_unique<Board>("Tight", BoardHeader::forSize(400000, 300000));
  LayoutObject a = track({{10000, -50000}, {100000, -50000}}, 3000);
  a.name = "GND";
  LayoutObject b = track({{10000, tight ? -54000.0f : -70000.0f}, {100000, tight ? -54000.0f : -70000.0f}}, 3000);
  b.name = "VCC";
  second->objects.append(a);
  second->objects.append(b);
  project.boards.push_back(std::move(second));
  project.activeBoard = 0;
  QFile f(path);
  // Fails if the file cannot be opened or nothing is written.
  return f.open(QIODevice::WriteOnly) && f.write(writeProject(project)) > 0;
}

// Every run of this file goes through the data directory passed in, so a settings file there
// affects the run.
ProgramRun runProgram(const QStringList& arguments, const QString& dataDir) {
  return runWithoutDisplay(TRACORA_EXECUTABLE, arguments, dataDir);
}

}  // namespace

class DrcCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // --jobs accepts 2 and refuses 0, a non-number and 65. Without the option drcJobs is 0. A second
  // plain argument and an unknown format both make the line Invalid.
  void parse() {
    const CommandLine cl = parseCommandLine({"--drc", "a.trc6", "--defaults", "--drc-format=json"});
    QCOMPARE(cl.mode, CommandLine::Mode::Drc);
    QCOMPARE(cl.file, QString("a.trc6"));
    QVERIFY(cl.drcDefaults);
    QVERIFY(cl.drcJson);
    QCOMPARE(parseCommandLine({"--drc"}).mode, CommandLine::Mode::Invalid);
    QCOMPARE(parseCommandLine({"--drc", "a", "--drc-format=xml"}).mode, CommandLine::Mode::Invalid);
    QCOMPARE(parseCommandLine({"--drc", "a", "b"}).mode, CommandLine::Mode::Invalid);
    QCOMPARE(parseCommandLine({"--drc", "a", "--jobs=2"}).drcJobs, 2u);
    QCOMPARE(parseCommandLine({"--drc", "a"}).drcJobs, 0u);
    for (const char* wrong : {"--jobs=0", "--jobs=x", "--jobs=65"})
      QCOMPARE(parseCommandLine({"--drc", "a", wrong}).mode, CommandLine::Mode::Invalid);
    QVERIFY(usageText().contains("--drc"));
  }

  // The exit codes are 0 for no findings, 1 for findings and 2 for a file that cannot be read.
  void exitCodesAndLines() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("data"));
    const QString data = dir.filePath("data");
    const QString clean = dir.filePath("clean.trc6"), tight = dir.filePath("tight.trc6");
    QVERIFY(writeBoards(clean, false));
    QVERIFY(writeBoards(tight, true));
    const QString damaged = dir.filePath("damaged.trc6");
    {
      // The damaged file holds only the first 300 bytes of the tight project.
      QFile whole(tight), f(damaged);
      QVERIFY(whole.open(QIODevice::ReadOnly) && f.open(QIODevice::WriteOnly));
      f.write(whole.readAll().left(300));
    }

    // A clean project prints nothing at all to standard output.
    ProgramRun r = runProgram({"--drc", clean, "--defaults"}, data);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));

    r = runProgram({"--drc", tight, "--defaults"}, data);
    QCOMPARE(r.exitCode, 1);
    // Only the pair on board Tight is reported, in the form "<board>: <kind> (<description>) at …
    // mm on <layer>".
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith("Tight: distance (Distance 0.10 mm < 0.15 mm: track GND – track VCC) at "),
             qPrintable(lines[0]));
    QVERIFY2(lines[0].endsWith(" mm on C1"), qPrintable(lines[0]));
    // On one thread the same finding.
    const ProgramRun single = runProgram({"--drc", tight, "--defaults", "--jobs=1"}, data);
    QCOMPARE(single.exitCode, 1);
    // The output must match the multi-threaded run exactly, order included.
    QCOMPARE(single.out, r.out);

    // A damaged file reports on standard error only and leaves standard output empty.
    r = runProgram({"--drc", damaged}, data);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains("damaged"), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    r = runProgram({"--drc", dir.filePath("missing.trc6")}, data);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());

    // The limits of the settings file: 0.05 mm lets the tight pair pass,
    // and --defaults ignores it again.
    {
      // The inner scope destroys the QSettings, which writes the file before the next run reads
      // it. 500 units are 0.05 mm.
      QSettings ini(QDir(data).filePath("TRACORA60.INI"), QSettings::IniFormat);
      ini.setValue("DRC/WKupfer", 500);
    }
    QCOMPARE(runProgram({"--drc", tight}, data).exitCode, 0);
    QCOMPARE(runProgram({"--drc", tight, "--defaults"}, data).exitCode, 1);
  }

  void json() {
    QTemporaryDir dir;
    const QString tight = dir.filePath("tight.trc6");
    QVERIFY(writeBoards(tight, true));
    // The temporary directory itself serves as the data directory; it holds no settings file.
    const ProgramRun r = runProgram({"--drc", tight, "--defaults", "--drc-format=json"}, dir.path());
    QCOMPARE(r.exitCode, 1);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The top-level count covers all boards, and the boards are listed in file order, so Clean
    // with no findings comes first.
    QCOMPARE(doc["findings"].toInt(), 1);
    const QJsonArray boards = doc["boards"].toArray();
    QCOMPARE(boards.size(), 2);
    QCOMPARE(boards[0]["findings"].toArray().size(), 0);
    const QJsonObject f = boards[1]["findings"].toArray()[0].toObject();
    QCOMPARE(f["kind"].toString(), QString("distance"));
    QCOMPARE(f["layer"].toString(), QString("C1"));
    QCOMPARE(f["objects"].toArray().size(), 2);
    QCOMPARE(f["description"].toString(), QString("Distance 0.10 mm < 0.15 mm: track GND – track VCC"));
    // The measured gap is compared with a tolerance, while the limit must be exactly 0.15.
    QVERIFY2(std::abs(f["measured_mm"].toDouble() - 0.1) < 1e-6, qPrintable(QString::number(f["measured_mm"].toDouble())));
    QCOMPARE(f["limit_mm"].toDouble(), 0.15);
    // The gap lies at y = -5.2 mm, 24.8 mm above the origin at the bottom
    // edge of the 30 mm high board, and in the middle of the tracks in x.
    QVERIFY2(std::abs(f["y_mm"].toDouble() - 24.8) < 0.01, qPrintable(QString::number(f["y_mm"].toDouble())));
    // The tracks run from x = 10000 to 100000, so their middle is 55000 units, that is 5.5 mm.
    QVERIFY(std::abs(f["x_mm"].toDouble() - 5.5) < 0.01);
  }
  // Two pads of the nets A and B joined by a track: the short comes back
  // from the file; with the block of net names cut, the board is still
  // checked and the loss is said on standard error.
  void shortBetweenNetsAndDamagedNetNames() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("data"));
    const QString data = dir.filePath("data");
    Project project;
    auto board = std::make_unique<Board>("Nets", BoardHeader::forSize(400000, 300000));
    // append returns a reference to the stored object, so the net is set on the copy that is kept
    // on the board.
    board->objects.append(LayoutObject::makePad({100000, -150000}, Layer::C1, 1, 4000, 8000)).net = "A";
    board->objects.append(LayoutObject::makePad({200000, -150000}, Layer::C1, 1, 4000, 8000)).net = "B";
    board->objects.append(track({{100000, -150000}, {200000, -150000}}, 3000));
    project.boards.push_back(std::move(board));
    const QByteArray bytes = writeProject(project);
    const QString whole = dir.filePath("nets.trc6"), cut = dir.filePath("cut.trc6");
    // The cut copy drops the last 3 bytes of the written project.
    for (const auto& [path, content] : {std::pair{whole, bytes}, std::pair{cut, bytes.chopped(3)}}) {
      QFile f(path);
      // The file must be written in full, not just in part.
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
    }
    ProgramRun r = runProgram({"--drc", whole, "--defaults"}, data);
    QCOMPARE(r.exitCode, 1);
    // Pads at y = -15 mm are reported at 15.000, measured from the bottom edge of the 30 mm board.
    QVERIFY2(r.out.contains("Nets: short (Short between two nets: pad at (10.000; 15.000) [A] – pad at (20.000; 15.000) [B])"),
             qPrintable(r.out));
    // The whole file loads without any warning.
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    r = runProgram({"--drc", cut, "--defaults"}, data);
    // Either exit code is accepted for the cut file. Without the net names no short can be found,
    // and the warning names the file without its folder.
    QVERIFY2(r.exitCode == 0 || r.exitCode == 1, qPrintable(r.err));
    QVERIFY2(!r.out.contains("short"), qPrintable(r.out));
    QVERIFY2(r.err.contains("The net names at the end of \"cut.trc6\" are damaged"), qPrintable(r.err));
  }

  // An outline on layer O 2 mm inside the board rectangle, a track 0.2 mm
  // inside it (the rule is 0.3 mm) and two named pads joined by a
  // connection only.
  void boardEdgeAndUnrouted() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("data"));
    const QString data = dir.filePath("data");
    Project project;
    auto board = std::make_unique<Board>("Edge", BoardHeader::forSize(400000, 300000));
    LayoutObject outline = LayoutObject::makeTrack(0, Layer::O);
    // A closed outline 20000 units, that is 2 mm, inside every edge of the 40 mm by 30 mm board.
    outline.points = {{20000, -20000}, {380000, -20000}, {380000, -280000}, {20000, -280000}, {20000, -20000}};
    board->objects.append(outline);
    // At x = 23500 with a half width of 1500 the track's edge lies at 22000, 2000 units or 0.2 mm
    // from the outline.
    board->objects.append(track({{23500, -100000}, {23500, -200000}}, 3000));  // edge 0.2 mm from the outline
    LayoutObject& p1 = board->objects.append(LayoutObject::makePad({100000, -150000}, Layer::C1, 1, 4000, 8000));
    LayoutObject& p2 = board->objects.append(LayoutObject::makePad({200000, -150000}, Layer::C1, 1, 4000, 8000));
    p1.name = "R1-1";
    p2.name = "R1-2";
    // The pads are linked both ways but joined by no track, which must give one unrouted finding.
    p1.connections.push_back(p2.id());
    p2.connections.push_back(p1.id());
    project.boards.push_back(std::move(board));
    const QString path = dir.filePath("edge.trc6");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(writeProject(project)) > 0);
    }
    ProgramRun r = runProgram({"--drc", path, "--defaults", "--drc-format=json"}, data);
    QCOMPARE(r.exitCode, 1);
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8());
    QStringList kinds;
    QJsonArray unroutedPads;
    const QJsonArray findings = doc["boards"].toArray()[0].toObject()["findings"].toArray();
    for (const QJsonValue v : findings) {
      const QJsonObject f = v.toObject();
      kinds << f["kind"].toString();
      if (f["kind"].toString() == "unrouted") unroutedPads = f["objects"].toArray();
    }
    // The findings come in the order board-edge, then unrouted.
    QCOMPARE(kinds, (QStringList{"board-edge", "unrouted"}));
    // The counts name every kind, found or not.
    const QJsonObject counts = doc["counts"].toObject();
    // toInt(-1) makes a missing key read as -1, so a kind absent from the counts fails the
    // comparison instead of passing as 0.
    QCOMPARE(counts["board-edge"].toInt(-1), 1);
    QCOMPARE(counts["unrouted"].toInt(-1), 1);
    QCOMPARE(counts["distance"].toInt(-1), 0);
    QCOMPARE(counts["short"].toInt(-1), 0);
    // The unrouted finding lists its pads by name, in order.
    QCOMPARE(unroutedPads, (QJsonArray{QStringLiteral("R1-1"), QStringLiteral("R1-2")}));
    r = runProgram({"--drc", path, "--defaults"}, data);
    QVERIFY2(r.out.contains("Edge: unrouted (Unrouted connection: pad R1-1 – pad R1-2) at "), qPrintable(r.out));
    // The track's start at (23500, -100000) is reported as (2.350; 20.000), with y measured from
    // the bottom edge.
    QVERIFY2(r.out.contains("Edge: board-edge (Distance to board edge 0.20 mm < 0.30 mm: track at (2.350; 20.000)) at "),
             qPrintable(r.out));
    // Both switches of the settings file turn them off.
    {
      QSettings ini(QDir(data).filePath("TRACORA60.INI"), QSettings::IniFormat);
      ini.setValue("DRC/Platinenrand", 0);
      ini.setValue("DRC/Unverdrahtet", 0);
    }
    // Without --defaults the settings file applies, and no findings remain.
    QCOMPARE(runProgram({"--drc", path}, data).exitCode, 0);
  }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(DrcCommandTest)
#include "DrcCommandTest.moc"
