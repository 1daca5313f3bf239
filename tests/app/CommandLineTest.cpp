// The command line: what it selects, and the batch mode without a display.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/BatchExport.h"
#include "app/CommandLine.h"

using namespace tracora;
using Mode = CommandLine::Mode;

// Registers the enum with Qt's meta-type system so that it can be a QTest data column and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(tracora::CommandLine::Mode)

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows show that the export option is matched in any case, in both the "/EXPORT=" and
  // "--export=" spellings, with its value trimmed. The first plain argument is taken as the file
  // and later ones are ignored, and --info without a file or an unknown option gives Invalid.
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
    QTest::newRow("export without file") << QStringList{"/EXPORT=d"} << Mode::BatchExport << "" << "d";
    QTest::newRow("info") << QStringList{"--info", "amp.trc6"} << Mode::Info << "amp.trc6" << "";
    QTest::newRow("info without file") << QStringList{"--info"} << Mode::Invalid << "" << "";
    QTest::newRow("help") << QStringList{"--help"} << Mode::Help << "" << "";
    QTest::newRow("version") << QStringList{"--version"} << Mode::Version << "" << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << Mode::Invalid << "" << "";
  }
  void parse() {
    QFETCH(QStringList, arguments);
    QFETCH(Mode, mode);
    QFETCH(QString, file);
    QFETCH(QString, folder);
    // The argument lists hold no program name; parseCommandLine sees only the arguments
    // themselves.
    const CommandLine cl = parseCommandLine(arguments);
    QCOMPARE(cl.mode, mode);
    QCOMPARE(cl.file, file);
    QCOMPARE(cl.exportFolder, folder);
  }

  // An empty string means no problem. Otherwise each problem is one line naming the path, with the
  // file checked as "Invalid Filename" and the folder as "Invalid Exportpath".
  void batchProblemsNameFileAndFolder() {
    QTemporaryDir dir;
    // An empty file is enough here, since only its existence is looked at.
    QFile project(dir.filePath("amp.trc6"));
    QVERIFY(project.open(QIODevice::WriteOnly));
    project.close();
    QCOMPARE(batchExportProblems(dir.filePath("amp.trc6"), dir.path()), QString());
    QCOMPARE(batchExportProblems(dir.filePath("none.trc6"), dir.path()),
             "Invalid Filename: " + dir.filePath("none.trc6") + "\n");
    QCOMPARE(batchExportProblems(dir.filePath("amp.trc6"), dir.filePath("missing")),
             "Invalid Exportpath: " + dir.filePath("missing") + "\n");
  }

  // The batch mode must run where no display exists, fail loudly and leave
  // the settings file alone.
  void batchRunWithoutDisplayFailsAndKeepsSettings_data() {
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing folder") << false << "Invalid Exportpath: ";
    QTest::newRow("export not available") << true << "";
  }
  // Both rows expect a normal exit with a non-zero code and a non-empty error text. Only the
  // missing folder produces an "Invalid" line; with an existing folder the export still fails,
  // without that word.
  void batchRunWithoutDisplayFailsAndKeepsSettings() {
    QFETCH(bool, folderExists);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QFile project(dir.filePath("amp.trc6"));
    QVERIFY(project.open(QIODevice::WriteOnly));
    project.close();
    QVERIFY(QDir(dir.path()).mkdir("data"));
    const QString folder = dir.filePath(folderExists ? "data" : "nowhere");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the display variables and the forced platform removed, the process has no display to
    // connect to.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    // Points the program's data folder into the temporary directory, so the check for the settings
    // file looks exactly where it would have been written.
    env.insert("TRACORA_DATA_DIR", dir.filePath("data"));
    p.setProcessEnvironment(env);
    p.start(TRACORA_EXECUTABLE, {dir.filePath("amp.trc6"), "/EXPORT=" + folder});
    // The child gets up to 30 seconds before the test fails.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY(p.exitCode() != 0);
    const QString error = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(error.contains(expected), qPrintable(error));
    QVERIFY(!error.trimmed().isEmpty());
    QCOMPARE(error.contains("Invalid"), !expected.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("data/TRACORA60.INI")));
  }

  // --help and --version must exit with code 0 and print to standard output even without a
  // display.
  void helpAndVersionSucceedWithoutDisplay() {
    for (const char* option : {"--help", "--version"}) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.remove("DISPLAY");
      env.remove("QT_QPA_PLATFORM");
      p.setProcessEnvironment(env);
      p.start(TRACORA_EXECUTABLE, {option});
      QVERIFY(p.waitForFinished(30000));
      QCOMPARE(p.exitCode(), 0);
      QVERIFY(!p.readAllStandardOutput().isEmpty());
    }
  }
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, so this test itself needs no display
// either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
