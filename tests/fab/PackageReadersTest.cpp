// SPDX-License-Identifier: GPL-3.0-or-later
// The package as others read it: Python's zipfile, gerbv, the strict
// tracespace reader, a JSON parser, and the command line's exit codes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "GerbvPicture.h"
#include "GerbvReader.h"
#include "fab/FabricationRun.h"
#include "fab/LayerPicture.h"
#include "generator/BoardGenerator.h"
#include "io/AtomicFileWrite.h"

namespace tracora {
namespace {

// Runs a program and returns its standard output followed by its standard error, not interleaved.
// The caller must pass a non-null exitCode. A timeout after 180 s, or a crash, sets exitCode to
// -1.
QString run(const QString& program, const QStringList& args, int* exitCode, const QString& dir = {}) {
  QProcess p;
  if (!dir.isEmpty()) p.setWorkingDirectory(dir);
  p.start(program, args);
  if (!p.waitForFinished(180000)) {
    *exitCode = -1;
    return QStringLiteral("did not finish");
  }
  *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromLocal8Bit(p.readAllStandardOutput()) + QString::fromLocal8Bit(p.readAllStandardError());
}

// The board and its zip are built once in SetUpTestSuite and shared by every test in the suite.
// The raw pointers live until TearDownTestSuite deletes them, the temporary directory and the zip
// with it.
class PackageReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    board_ = new Board;
    gen::generateBoard(*board_, 400, 17, true);
    // groundPlane is indexed by layer minus one, so this turns on the plane on C1.
    board_->header.groundPlane[Layer::C1 - 1] = 1;
    dir_ = new QTemporaryDir;
    FabricationRequest r;
    // The name contains a space. The expected member names further down show it becoming an
    // underscore, as in gen_board-F_Cu.gbr.
    r.boardName = QStringLiteral("gen board");
    result_ = new FabricationResult(writeFabricationPackage(*board_, r, zipPath()));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete dir_;
    delete board_;
  }
  static QString zipPath() { return dir_->filePath(QStringLiteral("package.zip")); }
  // The members, extracted by Python into a folder of their own.
  static QString extracted() {
    // Python extracts the zip only when the folder is missing, so all tests after the first reuse
    // one extraction.
    const QString out = dir_->filePath(QStringLiteral("unzipped"));
    if (!QDir(out).exists()) {
      int code = 0;
      const QString log = run(
          QStringLiteral("/usr/bin/python3"),
          {"-c", "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])", zipPath(), out}, &code);
      EXPECT_EQ(code, 0) << log.toStdString();
    }
    return out;
  }
  // Returns names in the package's order. A name that matches two suffixes is listed twice.
  static QStringList namesEndingIn(const QStringList& suffixes) {
    QStringList out;
    for (const QString& n : result_->names)
      for (const QString& s : suffixes)
        if (n.endsWith(s)) out << n;
    return out;
  }

  static Board* board_;
  static QTemporaryDir* dir_;
  static FabricationResult* result_;
};
Board* PackageReaders::board_ = nullptr;
QTemporaryDir* PackageReaders::dir_ = nullptr;
FabricationResult* PackageReaders::result_ = nullptr;

TEST_F(PackageReaders, WrittenAndCheckedWithStableNamesAtTheRoot) {
  ASSERT_TRUE(result_->written) << result_->error.toStdString();
  EXPECT_TRUE(result_->check.ok()) << result_->check.problems().join('\n').toStdString();
  int code = 0;
  // testzip checks every member's CRC. The names are then printed in archive order and compared to
  // result_->names in that same order.
  const QString listed = run(QStringLiteral("/usr/bin/python3"),
                             {"-c",
                              "import sys, zipfile\n"
                              "z = zipfile.ZipFile(sys.argv[1])\n"
                              "assert z.testzip() is None\n"
                              "print('\\n'.join(z.namelist()))",
                              zipPath()},
                             &code);
  ASSERT_EQ(code, 0) << listed.toStdString();
  EXPECT_EQ(listed.trimmed().split('\n'), result_->names);
  // Every member must sit at the root of the zip, with no folder part in its name.
  for (const QString& n : result_->names) EXPECT_FALSE(n.contains('/') || n.contains('\\')) << n.toStdString();
  for (const char* expected :
       {"gen_board-F_Cu.gbr", "gen_board-B_Cu.gbr", "gen_board-In1_Cu.gbr", "gen_board-In2_Cu.gbr",
        "gen_board-F_SilkS.gbr", "gen_board-F_Mask.gbr", "gen_board-B_Mask.gbr", "gen_board-Edge_Cuts.gbr",
        "gen_board-PTH.drl", "gen_board-job.gbrjob", "bom.csv", "positions.csv", "README.txt"})
    EXPECT_TRUE(result_->names.contains(QString::fromLatin1(expected))) << expected;
}

TEST_F(PackageReaders, JobFileNamesTheFunctionOfEveryFile) {
  QFile job(QDir(extracted()).filePath(QStringLiteral("gen_board-job.gbrjob")));
  ASSERT_TRUE(job.open(QIODevice::ReadOnly));
  QJsonParseError error;
  const QJsonObject root = QJsonDocument::fromJson(job.readAll(), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonObject general = root["GeneralSpecs"].toObject();
  EXPECT_DOUBLE_EQ(general["Size"].toObject()["X"].toDouble(), board_->header.width / 10000.0);
  EXPECT_DOUBLE_EQ(general["Size"].toObject()["Y"].toDouble(), board_->header.height / 10000.0);
  // Four copper layers are expected, matching the F_Cu, B_Cu, In1_Cu and In2_Cu members listed
  // above.
  EXPECT_EQ(general["LayerNumber"].toInt(), 4);
  EXPECT_DOUBLE_EQ(general["BoardThickness"].toDouble(), 1.6);
  QSet<QString> described;
  for (const QJsonValue& v : root["FilesAttributes"].toArray()) {
    const QJsonObject f = v.toObject();
    EXPECT_FALSE(f["FileFunction"].toString().isEmpty()) << f["Path"].toString().toStdString();
    described.insert(f["Path"].toString());
  }
  const QStringList layers = namesEndingIn({".gbr", ".drl"});
  // This is set equality. Every Gerber and drill member must be described once, and nothing else
  // may be: bom.csv, positions.csv and README.txt are left out of both sides.
  EXPECT_EQ(described, QSet<QString>(layers.begin(), layers.end()));
}

// gerbv renders every Gerber file as the board's own picture of the layer,
// and reads every drill file without a complaint.
TEST_F(PackageReaders, GerbvRendersEveryFile) {
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  // The package is rebuilt in memory only to learn each Gerber file's kind and the GerberOptions
  // the picture is drawn with.
  const FabricationPackage package = buildFabricationPackage(*board_, FabricationRequest{});
  const RasterWindow window =
      RasterWindow::ofBoard(OutputFrame::forBoard(board_->header, kFabricationUsesOrigin, false), 20);
  for (const QString& name : namesEndingIn({".gbr"})) {
    SCOPED_TRACE(name.toStdString());
    GerberKind kind = GerberKind::CopperTop;
    for (const FabFile& f : package.files)
      if (f.kind == FabFileKind::Gerber && name.endsWith(f.name.section('-', -1))) kind = f.gerber;
    QString log;
    const QImage gerbv = test::gerbvPicture(QDir(extracted()).filePath(name), window, &log);
    ASSERT_FALSE(gerbv.isNull()) << log.toStdString();
    // Pixels near edges are ignored. At most kStrayPixelBound of the remaining pixels may differ.
    const PictureDifference d =
        compareAwayFromEdges(expectedLayerPicture(*board_, kind, package.gerberOptions, window), gerbv, window);
    EXPECT_LE(d.differing, kStrayPixelBound) << d.differing << " pixels differ:" << d.where.toStdString();
  }
  for (const QString& name : namesEndingIn({".drl"})) {
    SCOPED_TRACE(name.toStdString());
    const test::GerbvResult g = test::gerbvRead(QDir(extracted()).filePath(name));
    EXPECT_TRUE(g.ran) << g.log.toStdString();
    EXPECT_TRUE(test::gerbvComplaints(g.log).isEmpty()) << g.log.toStdString();
    EXPECT_FALSE(g.flashes.empty());
  }
}

// The strict reader parses every Gerber file; the only warnings it may
// give are about the X2 attributes it does not know (check.js drops them).
TEST_F(PackageReaders, TracespaceParsesEveryGerberFile) {
  // node is looked up on PATH. check.js runs in its own directory with every extracted Gerber file
  // as an argument, and exit code 0 is the pass.
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  ASSERT_FALSE(node.isEmpty()) << "node is missing: run scripts/setup.sh";
  QStringList files;
  for (const QString& name : namesEndingIn({".gbr"})) files << QDir(extracted()).filePath(name);
  int code = 0;
  const QString log = run(node, QStringList{QStringLiteral(TRACORA_TRACESPACE_DIR "/check.js")} + files, &code,
                          QStringLiteral(TRACORA_TRACESPACE_DIR));
  EXPECT_EQ(code, 0) << log.toStdString();
}

// Exit codes: 0 written and checked, 2 unreadable project, 1 no such board.
TEST(FabricationCommand, ExitCodes) {
  QTemporaryDir dir;
  Board b;
  gen::generateBoard(b, 200, 3, false);
  const QString zip = dir.filePath(QStringLiteral("out.zip"));
  const QString garbage = dir.filePath(QStringLiteral("garbage.trc6"));
  ASSERT_TRUE(writeFileAtomically(garbage, "not a project", nullptr));
  const QString example = QStringLiteral(TRACORA_EXAMPLE_FILE);
  // Both an unreadable file and a missing file give 2. The example holds one board, so --board=9
  // gives 1, and no zip may be left behind by it.
  const struct {
    QStringList args;
    int exitCode;
    bool zipWritten;
  } cases[] = {
      {{"--fab=" + zip, example}, 0, true},
      {{"--fab=" + zip, garbage}, 2, false},
      {{"--fab=" + zip, dir.filePath("missing.trc6")}, 2, false},
      {{"--fab=" + zip, example, "--board=9"}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // The zip is removed before each case, so its existence afterwards reflects that run alone.
    QFile::remove(zip);
    int code = 0;
    const QString log = run(QStringLiteral(TRACORA_TEST_PROGRAM), c.args, &code);
    EXPECT_EQ(code, c.exitCode) << log.toStdString();
    EXPECT_EQ(QFile::exists(zip), c.zipWritten);
  }
}

// With the creation time fixed, the same board gives the same zip, byte for byte.
TEST(FabricationCommand, FixedCreationTimeGivesTheSameZip) {
  // Two runs of the same export share one fixed creation time, passed through the variable named
  // by kSourceDateEpochVariable.
  QTemporaryDir dir;
  QByteArray zips[2];
  for (int i = 0; i < 2; ++i) {
    const QString zip = dir.filePath(QStringLiteral("out%1.zip").arg(i));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSourceDateEpochVariable), QStringLiteral("1700000000"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TRACORA_TEST_PROGRAM), {"--fab=" + zip, QStringLiteral(TRACORA_EXAMPLE_FILE)});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    zips[i] = f.readAll();
    // The one-second pause means any wall-clock time stored in the zip would differ between the
    // runs.
    if (i == 0) QThread::sleep(1);  // a clock that leaked in would show
  }
  // A non-empty first zip keeps the equality below from passing on two empty files.
  EXPECT_FALSE(zips[0].isEmpty());
  EXPECT_EQ(zips[0], zips[1]);
}

// /EXPORT reads back what it wrote and says how many files agree.
TEST(BatchExportCommand, ChecksTheWrittenFiles) {
  QTemporaryDir dir;
  int code = 0;
  const QString log =
      run(QStringLiteral(TRACORA_TEST_PROGRAM), {QStringLiteral(TRACORA_EXAMPLE_FILE), "/EXPORT=" + dir.path()}, &code);
  EXPECT_EQ(code, 0) << log.toStdString();
  // The whole output must be this single line, counting seven files checked against the board.
  EXPECT_EQ(log.trimmed(), "checked: 7 files agree with the board") << log.toStdString();
}

}  // namespace
}  // namespace tracora
