// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of options: old spellings mean what their --name=VALUE form
// means, --help and the manual page list every option under its group, and a
// wrong command line is refused with its reason and exit status 2. Hand-written
// lines must appear in the help and in groff's reading of the manual page.

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "ProgramRun.h"
#include "cli/CommandLine.h"
#include "cli/CommandLineOptions.h"

using namespace tracora;

namespace {

// Everything a command line selects, to compare two of them.
QString described(const CommandLine& cl) {
  // Each .arg call fills the lowest placeholders still open, so the calls must follow %1 to %23 in
  // order. A field the string leaves out is never compared by the tests below.
  return QStringLiteral(
             "mode %1 file [%2] export [%3] error [%4] photo [%5] %6 drc %7 %8 import [%9] [%10] footprints [%11] "
             "[%12] netlist [%13] [%14] outputs [%15] mill [%16] %17 %18 %19 %20 %21 fab [%22] %23")
      .arg(int(cl.mode))
      .arg(cl.file, cl.exportFolder, cl.error, cl.photoPicture)
      .arg(cl.photoBottom)
      .arg(cl.drcDefaults)
      .arg(cl.drcJson)
      .arg(cl.importOutput, cl.importAssignments.join('|'), cl.footprintOutput, cl.footprintPaths.join('|'),
           cl.netlistFile, cl.netlistOutput, cl.outputSwitches.join('|'), cl.millFolder)
      .arg(cl.millGcode)
      .arg(cl.millSidesGiven)
      .arg(cl.millSides[0])
      .arg(cl.millSides[1])
      .arg(cl.millWidth)
      .arg(cl.fabZip)
      .arg(cl.fabBoard);
}

// The lines of `text` from the heading of `group` (a line of its own, as
// --help and the manual page write it) up to the next heading.
QString sectionOf(const QString& text, CommandLineOption::Group group) {
  // Finds a line that holds only blanks, the group's title and an optional colon, starting the
  // search at `from`; the colon is optional so one pattern fits both the help text and the
  // rendered manual page.
  auto heading = [&text](CommandLineOption::Group g, qsizetype from) {
    return text.indexOf(QRegularExpression("\n *" + QRegularExpression::escape(groupTitle(g)) + ":?\n"), from);
  };
  // A section ends at the heading of the next group in this order. The search for that heading
  // starts at `begin`.
  const std::vector<CommandLineOption::Group>& groups = optionGroups();
  const auto at = std::find(groups.begin(), groups.end(), group);
  const qsizetype begin = heading(group, 0);
  // A missing heading gives an empty section, so every option of that group then fails
  // listsOption.
  if (begin < 0) return {};
  // The section of the last group runs to the end of the text.
  const qsizetype end = at + 1 == groups.end() ? text.size() : heading(*(at + 1), begin);
  return end < 0 ? QString() : text.mid(begin, end - begin);
}

// Whether `section` holds a line starting with the option.
bool listsOption(const QString& section, const CommandLineOption& o) {
  // The option must begin a line indented by at least one blank and be followed by whitespace. So
  // "--drc" is not matched by a line that starts with "--drc-format=".
  return section.contains(QRegularExpression("\n +" + QRegularExpression::escape(spelledOption(o)) + "\\s"));
}

// Runs of blanks and line breaks as one blank, so that a line written here
// matches however the text is wrapped.
QString flattened(QString text) { return text.simplified(); }

// Lines the help and the manual page must hold, written by hand from what
// the program does (not taken from the option table).
const QStringList kHelpLines = {
    "Usage: tracora [FILE] tracora OPTION... FILE",
    "tracora --import-gerber=OUT.trc6 --gerber=LAYER=FILE... [--drill=FILE]",
    "--drc check every board of FILE against the design rules of the settings file (section \"DRC\"); one line per "
    "finding, nothing when clean; exit status 1 with findings",
    "--defaults with --drc: the built-in limits instead of those of the settings file",
    "--drc-format=text|json with --drc: the findings as lines of text (text, the default) or as one JSON document (json)",
    "--dpi=N the resolution of the pictures, 100 to 1200 dots per inch (600)",
    "--export=FOLDER write the Gerber and drill files of FILE into FOLDER",
    "old spelling: /EXPORT=FOLDER",
    "--gerber=LAYER=FILE with --import-gerber: the Gerber file of LAYER (C1 S1 C2 S2 I1 I2 O)",
    "--mill-width=MM with --mill: the cutter width in mm, 0 to 5",
    "--import-netlist=NETLIST import a netlist (KiCad .net old or new, OrCAD PCB II, Protel 2.0 or Tango)",
    "--help show the options and exit; old spelling: -h",
    "Exit status: 0 done; 1 an output failed, the check found something, or an import differs; 2 FILE or another "
    "input cannot be read, or the command line is wrong. The reason is printed on standard error.",
};
// These are matched against groff's rendering after flattening, so headings such as NAME run
// straight into the text that follows them.
const QStringList kManLines = {
    "NAME tracora - printed-circuit-board layout editor",
    "SYNOPSIS tracora [FILE] tracora OPTION... FILE",
    "--drc Check every board of FILE against the design rules of the settings file (section \"DRC\")",
    "--dpi=N The resolution of the pictures, 100 to 1200 dots per inch (600).",
    "Old spelling, still accepted: /EXPORT=FOLDER.",
    "--help Show the options and exit. Old spelling, still accepted: -h.",
    "EXIT STATUS 0 done; 1 an output failed, the check found something, or an import differs; 2 FILE or another "
    "input cannot be read, or the command line is wrong. The reason is printed on standard error.",
    "~/.local/share/Tracora60/ Settings (TRACORA60.INI)",
    "ENVIRONMENT TRACORA_DATA_DIR Keeps the settings in this folder instead.",
};

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name.
class CommandLineOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs an old or shuffled command line with its current form. The arguments are often
  // in a different order, so parsing must not depend on where FILE or the options stand.
  void oldSpellingMeansTheNewOne_data() {
    QTest::addColumn<QStringList>("old");
    QTest::addColumn<QStringList>("current");
    QTest::newRow("/EXPORT") << QStringList{"amp.trc6", "/EXPORT=out"} << QStringList{"--export=out", "amp.trc6"};
    // Lower case and blanks around the value must still select the same folder as --export=out.
    QTest::newRow("/export, any case") << QStringList{"/export= out ", "amp.trc6"}
                                       << QStringList{"amp.trc6", "--export=out"};
    QTest::newRow("--photo PNG FILE") << QStringList{"--photo", "a.png", "amp.trc6"}
                                      << QStringList{"--photo=a.png", "amp.trc6"};
    QTest::newRow("--photo-bottom PNG FILE") << QStringList{"--photo-bottom", "a.png", "amp.trc6"}
                                             << QStringList{"amp.trc6", "--photo-bottom=a.png"};
    QTest::newRow("--info FILE") << QStringList{"--info", "amp.trc6"} << QStringList{"amp.trc6", "--info"};
    QTest::newRow("--drc FILE first") << QStringList{"--drc", "amp.trc6", "--defaults", "--drc-format=json"}
                                      << QStringList{"--drc-format=json", "amp.trc6", "--defaults", "--drc"};
    QTest::newRow("--jpeg") << QStringList{"amp.trc6", "--jpeg=a.jpg", "--dpi=300"}
                            << QStringList{"amp.trc6", "--jpg=a.jpg", "--dpi=300"};
    QTest::newRow("-h") << QStringList{"-h"} << QStringList{"--help"};
    // Bare LAYER=FILE and drill=FILE after --import-gerber must read as --gerber= and --drill=
    // options.
    QTest::newRow("bare LAYER=FILE and drill=FILE")
        << QStringList{"--import-gerber=out.trc6", "C1=top.gbr", "drill=h.xln", "O=edge.gbr"}
        << QStringList{"--import-gerber=out.trc6", "--gerber=C1=top.gbr", "--drill=h.xln", "--gerber=O=edge.gbr"};
    QTest::newRow("bare footprint paths")
        << QStringList{"--convert-footprints=out", "a.kicad_mod", "b.pretty"}
        << QStringList{"--footprint=a.kicad_mod", "--convert-footprints=out", "--footprint=b.pretty"};
    QTest::newRow("--mill before FILE") << QStringList{"--mill=out", "--gcode", "--mill-sides=C2", "amp.trc6"}
                                        << QStringList{"amp.trc6", "--mill=out", "--mill-sides=C2", "--gcode"};
    QTest::newRow("--fab before FILE") << QStringList{"--fab=p.zip", "amp.trc6", "--board=2"}
                                       << QStringList{"amp.trc6", "--board=2", "--fab=p.zip"};
  }
  // The current form must parse as valid first. Otherwise two Invalid results could describe alike
  // and the row would pass.
  void oldSpellingMeansTheNewOne() {
    QFETCH(QStringList, old);
    QFETCH(QStringList, current);
    const CommandLine now = parseCommandLine(current);
    QVERIFY2(now.mode != CommandLine::Mode::Invalid, qPrintable(now.error));
    QCOMPARE(described(parseCommandLine(old)), described(now));
  }

  // Runs the built program without a display. Its help must equal usageText() exactly, and the
  // hand-written lines are then sought in the flattened text.
  void helpListsEveryOptionUnderItsGroup() {
    const ProgramRun help = runWithoutDisplay(TRACORA_EXECUTABLE, {"--help"});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.out, usageText());
    for (const QString& line : kHelpLines) QVERIFY2(flattened(help.out).contains(line), qPrintable("missing: " + line));
    // Each option of the table must head a line in its own group's section, and each of its old
    // spellings must appear in that same section.
    for (const CommandLineOption& o : commandLineOptions()) {
      const QString section = sectionOf(help.out, o.group);
      QVERIFY2(listsOption(section, o), qPrintable(o.name));
      for (const OldSpelling& old : o.oldSpellings)
        QVERIFY2(section.contains(spelledOldSpelling(o, old)), qPrintable(spelledOldSpelling(o, old)));
    }
  }

  // The manual page beside the program is the table's, and groff reads it
  // without a warning and shows every option under its group.
  void manPageIsCleanAndComplete() {
    // The manual page written next to the program must match manPage() character for character.
    QFile file(QFileInfo(TRACORA_EXECUTABLE).dir().filePath("tracora.1"));
    QVERIFY2(file.open(QIODevice::ReadOnly), "the build writes tracora.1 beside the program");
    QCOMPARE(QString::fromUtf8(file.readAll()), manPage());

    QProcess check;
    // -ww turns on every groff warning and -z drops the formatted output, so any warning shows up
    // on standard error and fails the next comparison.
    check.start("groff", {"-man", "-Tutf8", "-ww", "-z", file.fileName()});
    QVERIFY2(check.waitForFinished(30000), "groff must be installed (scripts/setup.sh)");
    QCOMPARE(check.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(check.readAllStandardError()), QString());

    QProcess render;
    // A line length of 300 ens keeps most entries on one line. -P-cbu has grotty write plain text
    // without escape sequences, bold or underline, so the patterns see the bare words.
    render.start("groff", {"-man", "-Tutf8", "-rLL=300n", "-P-cbu", file.fileName()});
    QVERIFY(render.waitForFinished(30000));
    QCOMPARE(render.exitCode(), 0);
    QString text = QString::fromUtf8(render.readAllStandardOutput());
    text.replace(QChar(0x2212), '-').replace(QChar(0x2010), '-');  // minus and hyphen, as a terminal may show them
    for (const QString& line : kManLines) QVERIFY2(flattened(text).contains(line), qPrintable("missing: " + line));
    for (const CommandLineOption& o : commandLineOptions()) {
      const QString section = sectionOf(text, o.group);
      QVERIFY2(listsOption(section, o), qPrintable(o.name));
      for (const OldSpelling& old : o.oldSpellings)
        QVERIFY2(section.contains(spelledOldSpelling(o, old)), qPrintable(spelledOldSpelling(o, old)));
    }
  }

  // Each row gives the arguments and the start of the reason expected after "tracora: ".
  void wrongCommandLineExitsWithItsReason_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "amp.trc6"} << "unknown option: --frobnicate";
    QTest::newRow("unknown option after FILE") << QStringList{"amp.trc6", "--frob=1"} << "unknown option: --frob=1";
    QTest::newRow("value missing") << QStringList{"amp.trc6", "--png"} << "--png needs a value: --png=OUT.png";
    QTest::newRow("empty value") << QStringList{"amp.trc6", "--export="} << "--export needs a value: --export=FOLDER";
    QTest::newRow("old spelling without value") << QStringList{"--photo"} << "--photo needs a value: --photo=PNG";
    // A switch given a value is refused even when its command, --mill, is present.
    QTest::newRow("value on a switch") << QStringList{"amp.trc6", "--mill=out", "--gcode=yes"}
                                       << "--gcode takes no value";
    QTest::newRow("option without its command") << QStringList{"amp.trc6", "--gcode"} << "--gcode needs --mill=FOLDER";
    // The reason names the output options that --dpi serves.
    QTest::newRow("output option without output") << QStringList{"amp.trc6", "--dpi=300"}
                                                  << "--dpi needs one of --png=OUT.png, --bmp=OUT.bmp";
    QTest::newRow("two commands") << QStringList{"amp.trc6", "--mill=a", "/EXPORT=b"}
                                  << "--mill and --export cannot be combined";
    QTest::newRow("given twice") << QStringList{"amp.trc6", "--fab=a.zip", "--fab=b.zip"} << "--fab is given twice";
    QTest::newRow("second FILE") << QStringList{"--drc", "a.trc6", "b.trc6"} << "unexpected argument for --drc: b.trc6";
    QTest::newRow("FILE missing") << QStringList{"--bom=b.csv"} << "--bom needs a project file";
  }
  // A wrong command line must exit with status 2, put the reason first on standard error followed
  // by the hint about --help, and print nothing on standard output.
  void wrongCommandLineExitsWithItsReason() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const ProgramRun r = runWithoutDisplay(TRACORA_EXECUTABLE, arguments);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.startsWith("tracora: " + reason), qPrintable(r.err));
    QVERIFY2(r.err.contains("Try 'tracora --help'."), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
  }
};

// QTEST_GUILESS_MAIN builds a main without a GUI application. The .moc include supplies the
// meta-object code for the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(CommandLineOptionsTest)
#include "CommandLineOptionsTest.moc"
