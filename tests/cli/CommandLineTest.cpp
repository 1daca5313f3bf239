// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what it selects, and the batch mode without a display.

#include <QTemporaryDir>
#include <QTest>

#include "ProgramRun.h"
#include "TestProjects.h"
#include "cli/CommandLine.h"

using namespace tracora;
using Mode = CommandLine::Mode;

Q_DECLARE_METATYPE(tracora::CommandLine::Mode)

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the arguments and the mode, file and export folder that parseCommandLine must
  // return. The rows show that /EXPORT= and --export= both select the batch export, that the key
  // is accepted in lower case and its value is trimmed, and that the option may come before or
  // after the project. The first plain argument stays the file even when another follows, as in
  // "export later".
  void parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::newRow("nothing") << QStringList{} << Mode::Window << "" << "";
    QTest::newRow("file") << QStringList{"amp.trc6"} << Mode::Window << "amp.trc6" << "";
    QTest::newRow("export") << QStringList{"amp.trc6", "/EXPORT=/tmp/out"} << Mode::BatchExport << "amp.trc6"
                            << "/tmp/out";
    QTest::newRow("export any case, trimmed") << QStringList{"amp.trc6", "/export= /tmp/out "} << Mode::BatchExport
                                              << "amp.trc6" << "/tmp/out";
    QTest::newRow("long option") << QStringList{"amp.trc6", "--export=/tmp/x"} << Mode::BatchExport << "amp.trc6"
                                 << "/tmp/x";
    QTest::newRow("export later") << QStringList{"amp.trc6", "other", "/EXPORT=d"} << Mode::BatchExport
                                  << "amp.trc6" << "d";
    QTest::newRow("export first") << QStringList{"/EXPORT=d", "amp.trc6"} << Mode::BatchExport << "amp.trc6"
                                  << "d";
    QTest::newRow("export without file") << QStringList{"/EXPORT=d"} << Mode::BatchExport << "" << "d";
    QTest::newRow("info") << QStringList{"--info", "amp.trc6"} << Mode::Info << "amp.trc6" << "";
    // --info, --photo-bottom and --import-netlist each need a project; without one the row expects
    // Invalid together with an empty file and folder.
    QTest::newRow("info without file") << QStringList{"--info"} << Mode::Invalid << "" << "";
    QTest::newRow("photo") << QStringList{"--photo", "a.png", "amp.trc6"} << Mode::Photo << "amp.trc6" << "";
    // The project is the only argument after --photo-bottom, yet the row expects an empty file, so
    // an Invalid result must not keep a half-parsed file name.
    QTest::newRow("photo without picture") << QStringList{"--photo-bottom", "amp.trc6"} << Mode::Invalid << "" << "";
    QTest::newRow("help") << QStringList{"--help"} << Mode::Help << "" << "";
    QTest::newRow("version") << QStringList{"--version"} << Mode::Version << "" << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << Mode::Invalid << "" << "";
    // --out= is given, but the expected folder stays empty: only the export option fills
    // exportFolder.
    QTest::newRow("import netlist") << QStringList{"--import-netlist=a.net", "amp.trc6", "--out=b.trc6"}
                                    << Mode::ImportNetlist << "amp.trc6" << "";
    QTest::newRow("import netlist without file") << QStringList{"--import-netlist=a.net"} << Mode::Invalid << ""
                                                 << "";
  }
  // Runs once per row of parse_data. All three fields are compared for every row, Invalid ones
  // included, so the parser must leave file and exportFolder empty whenever it rejects the
  // arguments.
  void parse() {
    QFETCH(QStringList, arguments);
    QFETCH(Mode, mode);
    QFETCH(QString, file);
    QFETCH(QString, folder);
    const CommandLine cl = parseCommandLine(arguments);
    QCOMPARE(cl.mode, mode);
    QCOMPARE(cl.file, file);
    QCOMPARE(cl.exportFolder, folder);
  }

  // The batch mode must run where no display exists, say what is wrong on
  // standard error with a failing exit status, and leave the settings file alone.
  void batchRunWithoutDisplay_data() {
    // The expected text is searched for on standard error. The empty text of the "both usable" row
    // matches any output, because QString::contains of an empty string is true.
    QTest::addColumn<bool>("projectExists");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    // Both failing rows exit with 1 and differ only in the message that names the bad path.
    QTest::newRow("missing folder") << true << false << 1 << "Invalid Exportpath: ";
    QTest::newRow("missing project") << false << true << 1 << "Invalid Filename: ";
    QTest::newRow("both usable") << true << true << 0 << "";
  }
  void batchRunWithoutDisplay() {
    QFETCH(bool, projectExists);
    QFETCH(bool, folderExists);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    // QTemporaryDir deletes its contents when it goes out of scope, so every row starts from an
    // empty directory.
    QTemporaryDir dir;
    const QString project = dir.filePath("amp.trc6");
    if (projectExists) QVERIFY(writeProjectFile(project, {"Main"}));
    // "data" is handed to the run as its data directory. The check below makes sure the batch run
    // leaves no TRACORA60.INI behind there.
    QVERIFY(QDir(dir.path()).mkdir("data"));
    QVERIFY(QDir(dir.path()).mkdir("out"));
    // "nowhere" is never created, so a row with folderExists false points the export at a
    // directory that does not exist.
    const QString folder = dir.filePath(folderExists ? "out" : "nowhere");

    // The export option and its folder are passed as one argument, "/EXPORT=<folder>".
    const ProgramRun r = runWithoutDisplay(TRACORA_EXECUTABLE, {project, "/EXPORT=" + folder}, dir.filePath("data"));
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(expected), qPrintable(r.err));
    QVERIFY(!QFile::exists(dir.filePath("data/TRACORA60.INI")));
    // On success the export is named after the project with the extension .xln and lies in the
    // given folder.
    if (exitCode == 0) QVERIFY(QFile::exists(dir.filePath("out/amp.xln")));
  }

  // --info answers every readable file and refuses every other one, headless.
  void infoDescribesOrRefuses() {
    QTemporaryDir dir;
    const QString good = dir.filePath("amp.trc6");
    QVERIFY(writeProjectFile(good, {"Main", "Second"}));
    // A file with the right extension but content that is not a layout.
    const QString garbage = dir.filePath("garbage.trc6");
    {
      QFile f(garbage);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("not a layout at all");
    }
    // The good file is read back so that a copy holding only its first half can be written. For
    // example, a 1000-byte file gives a 500-byte copy.
    QFile cut(good);
    QVERIFY(cut.open(QIODevice::ReadOnly));
    const QByteArray whole = cut.readAll();
    const QString truncated = dir.filePath("cut.trc6");
    {
      QFile f(truncated);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(whole.left(whole.size() / 2));
    }
    struct Case {
      QString file;
      int exitCode;
      const char* expected;
    };
    // Only the good file succeeds, with exit 0 and its second board listed on standard output. The
    // other three exit with 2 and are checked on standard error.
    const Case cases[] = {
        {good, 0, "Board 2: \"Second\""},
        {garbage, 2, "is not a Tracora file"},
        {truncated, 2, "is damaged and was not opened"},
        {dir.filePath("missing.trc6"), 2, "File not found"},
    };
    for (const Case& c : cases) {
      // No data directory is passed here, unlike the batch export runs.
      const ProgramRun r = runWithoutDisplay(TRACORA_EXECUTABLE, {"--info", c.file});
      QCOMPARE(r.exitCode, c.exitCode);
      // A success is checked on standard output and a refusal on standard error.
      const QString out = c.exitCode == 0 ? r.out : r.err;
      QVERIFY2(out.contains(QString::fromUtf8(c.expected)), qPrintable(out));
    }
  }

  // --photo writes a picture of the board, headless, or says why not.
  void photoWritesAPictureOrRefuses() {
    QTemporaryDir dir;
    const QString good = dir.filePath("amp.trc6");
    QVERIFY(writeProjectFile(good, {"Main"}));
    struct Case {
      QStringList arguments;
      int exitCode;
    };
    // Exit code 2 marks a project that cannot be read. Exit code 1 marks a picture that cannot be
    // written into a folder that does not exist.
    const Case cases[] = {
        {{"--photo", dir.filePath("top.png"), good}, 0},
        {{"--photo-bottom", dir.filePath("bottom.png"), good}, 0},
        {{"--photo", dir.filePath("x.png"), dir.filePath("missing.trc6")}, 2},
        {{"--photo", dir.filePath("no/folder/x.png"), good}, 1},
    };
    for (const Case& c : cases) {
      const ProgramRun r = runWithoutDisplay(TRACORA_EXECUTABLE, c.arguments);
      QCOMPARE(r.exitCode, c.exitCode);
      // Every refusal must give a reason on standard error.
      if (c.exitCode != 0) QVERIFY(!r.err.isEmpty());
    }
    // Only the top picture is loaded; it must be a readable image before its centre pixel is
    // compared.
    const QImage top(dir.filePath("top.png"));
    QVERIFY(!top.isNull());
    // An empty board is all board material.
    QCOMPARE(QColor(top.pixel(top.width() / 2, top.height() / 2)), QColor(22, 117, 22));
  }

  // Both options must print something to standard output and exit with 0, even though no display
  // exists.
  void helpAndVersionSucceedWithoutDisplay() {
    for (const char* option : {"--help", "--version"}) {
      const ProgramRun r = runWithoutDisplay(TRACORA_EXECUTABLE, {option});
      QCOMPARE(r.exitCode, 0);
      QVERIFY(!r.out.isEmpty());
    }
  }

  // --mill and its options: parsed strictly, run headless with the exit
  // codes of the batch export (2 when the project cannot be read).
  void millParse_data() {
    // The width column holds the expected millWidth, or -1 where the row gives no width.
    // bottomOnly is true when only side C2 is chosen.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("bottomOnly");
    QTest::newRow("plain") << QStringList{"amp.trc6", "--mill=out"} << Mode::Mill << -1 << false;
    // The width "0.25" is expected as 2500, that is 10000 units per millimetre. The option order
    // is free, with the project given last.
    QTest::newRow("options") << QStringList{"--mill=out", "--gcode", "--mill-sides=C2", "--mill-width=0.25", "amp.trc6"}
                             << Mode::Mill << 2500 << true;
    // The side C3 and the width 9 are both refused. The mill-only option --gcode without --mill,
    // and --mill without a project, are refused as well.
    QTest::newRow("bad side") << QStringList{"amp.trc6", "--mill=out", "--mill-sides=C3"} << Mode::Invalid << -1 << false;
    QTest::newRow("bad width") << QStringList{"amp.trc6", "--mill=out", "--mill-width=9"} << Mode::Invalid << -1 << false;
    QTest::newRow("option without mill") << QStringList{"amp.trc6", "--gcode"} << Mode::Invalid << -1 << false;
    QTest::newRow("mill without file") << QStringList{"--mill=out"} << Mode::Invalid << -1 << false;
  }
  void millParse() {
    QFETCH(QStringList, arguments);
    QFETCH(Mode, mode);
    QFETCH(int, width);
    QFETCH(bool, bottomOnly);
    const CommandLine cl = parseCommandLine(arguments);
    QCOMPARE(cl.mode, mode);
    // Width and sides are only checked for rows that parse as Mill.
    if (mode != Mode::Mill) return;
    QCOMPARE(cl.millWidth, width);
    // bottomOnly holds only when sides were given, side 0 is off and side 1 is on. In the "plain"
    // row no sides are given, so the expression is false.
    QCOMPARE(cl.millSidesGiven && !cl.millSides[0] && cl.millSides[1], bottomOnly);
  }

  void millRunsWithoutDisplay() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("data"));
    QVERIFY(QDir(dir.path()).mkdir("out"));
    // A file that cannot be read as a project; milling it must exit with 2.
    QFile junk(dir.filePath("junk.trc6"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("no project");
    junk.close();
    // Every run shares the same data directory and only its exit code is kept.
    auto run = [&](const QStringList& args) {
      return runWithoutDisplay(TRACORA_EXECUTABLE, args, dir.filePath("data")).exitCode;
    };
    const QString out = "--mill=" + dir.filePath("out");
    // Milling the example file with --gcode must leave exactly one .plt file and one .nc file in
    // the output folder.
    QCOMPARE(run({out, "--gcode", QStringLiteral(TRACORA_EXAMPLE_FILE)}), 0);
    QCOMPARE(QDir(dir.filePath("out")).entryList({"*.plt"}).size(), 1);
    QCOMPARE(QDir(dir.filePath("out")).entryList({"*.nc"}).size(), 1);
    QCOMPARE(run({out, junk.fileName()}), 2);
    // An output folder that does not exist gives exit code 1.
    QCOMPARE(run({"--mill=" + dir.filePath("nowhere"), QStringLiteral(TRACORA_EXAMPLE_FILE)}), 1);
    // An unreadable width also exits with 2 at run time, like an unreadable project.
    QCOMPARE(run({out, "--mill-width=x", QStringLiteral(TRACORA_EXAMPLE_FILE)}), 2);
    // None of the mill runs may create a settings file in the data directory.
    QVERIFY(!QFile::exists(dir.filePath("data/TRACORA60.INI")));
  }

  // --place-missing takes the parts from the starter library that the
  // program finds without any settings file.
  void importNetlistPlacesMissingParts() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("data"));
    // The board starts empty, so component C1 of the netlist has no part on it.
    const QString project = dir.filePath("empty.trc6");
    QVERIFY(writeProjectFile(project, {"Main"}));
    QFile net(dir.filePath("c.net"));
    QVERIFY(net.open(QIODevice::WriteOnly));
    // A netlist with the one component C1, footprint C0805, whose two pins are both on net A.
    net.write("(export (components (comp (ref C1) (footprint C0805)))"
              " (nets (net (name A) (node (ref C1) (pin 1)) (node (ref C1) (pin 2)))))");
    net.close();
    // Each run imports the same netlist into the same project and returns the exit code and
    // standard output.
    auto run = [&](const QStringList& extra) {
      const ProgramRun r = runWithoutDisplay(
          TRACORA_EXECUTABLE, QStringList{"--import-netlist=" + net.fileName(), project} + extra, dir.filePath("data"));
      return std::make_pair(r.exitCode, r.out);
    };
    // Without --place-missing the run exits with 1. With it, C1 is taken from the starter library
    // and the run succeeds.
    auto [code, out] = run({});
    QCOMPARE(code, 1);
    std::tie(code, out) = run({"--place-missing"});
    QCOMPARE(code, 0);
    QVERIFY2(out.contains("Placed from the library: C1"), qPrintable(out));
    QVERIFY(!QFile::exists(dir.filePath("data/TRACORA60.INI")));
    // The parser must also record the switch when it stands between the netlist option and the
    // project.
    QCOMPARE(parseCommandLine({"--import-netlist=a.net", "--place-missing", "b.trc6"}).netlistPlaceMissing, true);
  }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
