// SPDX-License-Identifier: GPL-3.0-or-later
// The Gerber import from the File menu: the dialog fills a new board or the
// current one, each import is one undo step, and refusals change nothing.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <QProcess>

#include "WindowFixture.h"
#include "cli/CommandLine.h"
#include "app/import/GerberImportDialog.h"
#include "cam/ExcellonWriter.h"
#include "cam/GerberLayers.h"
#include "generator/BoardGenerator.h"
#include "io/AtomicFileWrite.h"

using namespace tracora;

// All slots share one fixture. A file path written by one slot stays valid for later slots, and so
// do the scripted prompt answers unless a slot resets them.
class GerberImportDialogTest : public QObject {
  Q_OBJECT

 private:
  // The fixture supplies the windows, the temporary paths from f.path(), and f.prompts. f.prompts
  // replays queued answers and file paths and records every message shown.
  WindowFixture f;
  // These are set in initTestCase and read-only afterwards; the headless test also hands them to
  // the separate program.
  QString top, drill;

  // Runs the command; `fill` sets the dialog's rows, then Import is pressed.
  bool runImport(MainWindow& w, const std::function<void(GerberImportDialog*)>& fill) {
    // The watcher is registered before the action fires so that the dialog is caught when it
    // opens. If it never opens, handled() stays false.
    auto watch = whenDialogOpens([&](QWidget* d) {
      auto* dialog = qobject_cast<GerberImportDialog*>(d);
      // QVERIFY inside the lambda only returns from the lambda. The failure is still recorded, and
      // the Import click is skipped.
      QVERIFY(dialog);
      fill(dialog);
      dialog->findChild<QPushButton*>(QStringLiteral("B_Import"))->click();
    });
    w.findChild<QAction*>(QStringLiteral("M_GerberImport"))->trigger();
    // Callers wrap this in QVERIFY, so a command that never shows the dialog fails the test.
    return watch.handled();
  }

 private slots:
  // Runs once before any test slot. It writes a generated board, with its ground plane emptied, as
  // a top-copper Gerber file and an Excellon drill file. Every import test and the headless run
  // read these two files through `top` and `drill`.
  void initTestCase() {
    Board b;
    gen::generateBoard(b, 200, 5, false);
    b.header.groundPlane = {};
    top = f.path("top.gbr");
    drill = f.path("holes.drl");
    QVERIFY(writeFileAtomically(top, gerberLayerFile(b, GerberKind::CopperTop, GerberOptions{}, true).bytes, nullptr));
    QVERIFY(writeFileAtomically(drill, excellonText(b, tracora::ExcellonOptions{}, true).text, nullptr));
  }

  // Filling row 0 and the drill row, then pressing Import, must create exactly one new board that
  // a single undo empties again.
  void newBoardIsOneUndoStep() {
    auto w = f.makeWindow();
    QVERIFY(w->findChild<QAction*>(QStringLiteral("M_GerberImport"))->isEnabled());
    const size_t boards = w->project().boardCount();
    QVERIFY(runImport(*w, [&](GerberImportDialog* d) {
      // Row 7 is the drill row. The preview is already filled before Import is pressed.
      d->setRowFile(0, top);
      d->setRowFile(7, drill);
      QVERIFY(!d->previewObjects().empty());
    }));
    QCOMPARE(w->project().boardCount(), boards + 1);
    const Board& b = *w->project().active();
    // The imported board gets the fixed name "XGerber", not a name taken from the files.
    QCOMPARE(b.name, std::string("XGerber"));
    QVERIFY(b.objects.size() > 20);
    long drilled = 0;
    // Each object adds 0 or 1: only pads with a positive size2 count, so the holes from the drill
    // file must end up on pads.
    for (const LayoutObject& o : b.objects) drilled += o.type == Kind::Pad && o.size2 > 0;
    QVERIFY(drilled > 5);
    QVERIFY(w->project().modified);
    // One undo leaves the active board empty and nothing more to undo, so the whole import was
    // recorded as one step.
    QVERIFY(w->editor().undo());
    QVERIFY(w->project().active()->objects.empty());
    QVERIFY(!w->editor().canUndo());
  }

  // Importing into the current board first asks before deleting its contents. Cancel leaves the
  // board as it was, and Ok replaces it with one undoable step.
  void currentBoardAsksFirstAndUndoGivesItBack() {
    auto w = f.makeWindow();
    {
      BoardChange c = w->editor().change();
      LayoutObject t = LayoutObject::makeTrack(2000, Layer::C1);
      t.points = {{0, 0}, {100000, 0}};
      c.append(t);
    }
    const size_t before = w->project().active()->objects.size();
    auto fill = [&](GerberImportDialog* d) {
      d->setRowFile(0, top);
      d->findChild<QRadioButton*>(QStringLiteral("RB_CurrentBoard"))->setChecked(true);
    };
    // The first import is answered with Cancel. The question must still have been asked, and the
    // board keeps its one track.
    f.prompts.answers = {Answer::Cancel};
    QVERIFY(runImport(*w, fill));
    QVERIFY(f.prompts.texts().last().startsWith(QStringLiteral("All elements on the current board will be deleted.")));
    QCOMPARE(w->project().active()->objects.size(), before);
    f.prompts.answers = {Answer::Ok};
    QVERIFY(runImport(*w, fill));
    QVERIFY(w->project().active()->objects.size() > 20);
    // Undo brings back the single hand-made track that the import had deleted.
    QVERIFY(w->editor().undo());
    QCOMPARE(w->project().active()->objects.size(), before);
  }

  // A file with a statement that cannot be read: its row says why, the rest
  // is imported, and the summary names the line left out.
  void partialImportNamesWhatWasLeftOut() {
    auto w = f.makeWindow();
    const QString partial = f.path("partial.gbr");
    QVERIFY(writeFileAtomically(partial, "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.05*%\nD11*\nX0Y0D03*\nD10*\nX10000Y0D03*\n",
                                nullptr));
    const size_t boards = w->project().boardCount();
    QString tooltip;
    QVERIFY(runImport(*w, [&](GerberImportDialog* d) {
      d->setRowFile(0, partial);
      // The row's line edit is found by its text. Its tooltip carries the row's message about the
      // file.
      for (const QLineEdit* field : d->findChildren<QLineEdit*>())
        if (field->text() == partial) tooltip = field->toolTip();
    }));
    QVERIFY2(tooltip.contains(QStringLiteral("line 5: aperture D11 is not defined")), qPrintable(tooltip));
    QCOMPARE(w->project().boardCount(), boards + 1);
    QCOMPARE(w->project().active()->objects.size(), size_t(1));
    QVERIFY(!f.prompts.texts().isEmpty());
    QVERIFY(f.prompts.texts().last().startsWith(QStringLiteral("Not imported:")));
    QVERIFY(f.prompts.texts().last().contains(partial + QStringLiteral(": line 5: aperture D11 is not defined")));
  }

  // The same for a drill file: the holes around the statement are drilled.
  void partialDrillFileNamesWhatWasLeftOut() {
    auto w = f.makeWindow();
    const QString drill = f.path("partial.xln");
    QVERIFY(writeFileAtomically(
        drill, "M48\nINCH\nT1C0.04\n%\nT1\nX010000Y010000\nX020000Y010000\nQ77\nX030000Y010000\nM30\n", nullptr));
    const size_t boards = w->project().boardCount();
    QString tooltip;
    QVERIFY(runImport(*w, [&](GerberImportDialog* d) {
      d->setRowFile(7, drill);  // the drill file row
      for (const QLineEdit* field : d->findChildren<QLineEdit*>())
        if (field->text() == drill) tooltip = field->toolTip();
    }));
    QVERIFY2(tooltip.contains(QStringLiteral("line 8: unknown code 'Q77'")), qPrintable(tooltip));
    QCOMPARE(w->project().boardCount(), boards + 1);
    QCOMPARE(w->project().active()->objects.size(), size_t(3));
    QVERIFY(!f.prompts.texts().isEmpty());
    QVERIFY(f.prompts.texts().last().startsWith(QStringLiteral("Not imported:")));
    QVERIFY(f.prompts.texts().last().contains(drill + QStringLiteral(": line 8: unknown code 'Q77'")));
  }

  // Files that are refused outright create no board. The reason shown is the first bad line, or
  // the missing file, or a question that the answer No declines.
  void refusedFilesChangeNothing() {
    auto w = f.makeWindow();
    const QString bad = f.path("repeat.gbr"), noFormat = f.path("plain.txt");
    QVERIFY(writeFileAtomically(bad, "%FSLAX24Y24*%\n%MOIN*%\nG91*\n", nullptr));
    QVERIFY(writeFileAtomically(noFormat, "hello\n", nullptr));
    const size_t boards = w->project().boardCount();
    // The recorded messages are cleared, so a non-empty list below can only come from this import.
    f.prompts.asked.clear();
    QVERIFY(runImport(*w, [&](GerberImportDialog* d) { d->setRowFile(0, bad); }));
    QVERIFY(!f.prompts.texts().isEmpty());
    QVERIFY(f.prompts.texts().last().contains(QStringLiteral("line 3: incremental coordinates (G91)")));
    QCOMPARE(w->project().boardCount(), boards);
    // The plain text file triggers a "continue anyway?" question. No ends the import, so the board
    // count stays the same.
    f.prompts.answers = {Answer::No};
    QVERIFY(runImport(*w, [&](GerberImportDialog* d) { d->setRowFile(0, noFormat); }));
    // The message joins its parts with carriage returns, and the test compares it exactly.
    QCOMPARE(f.prompts.texts().last(),
             noFormat + QStringLiteral("\r\rThis file seems not to be a valid XGerber-file.\rDo you want to continue anyway?"));
    QCOMPARE(w->project().boardCount(), boards);
    QVERIFY(runImport(*w, [&](GerberImportDialog* d) { d->setRowFile(0, f.path("gone.gbr")); }));
    QCOMPARE(f.prompts.texts().last(), f.path("gone.gbr") + QStringLiteral("\r\rThis file does not exist."));
  }

  // Objects are written to the text format, then read back onto the clipboard and into placing
  // mode. A damaged or empty file places nothing and shows a message.
  void textExportThenImportEntersPlacing() {
    auto w = f.makeWindow();
    {
      BoardChange c = w->editor().change();
      LayoutObject t = LayoutObject::makeTrack(2000, Layer::C1);
      t.points = {{0, 0}, {100000, 0}};
      t.clearance = kDefaultClearance;
      c.append(t);
      LayoutObject pad = LayoutObject::makePad({50000, -50000}, Layer::C1, 1, 4000, 8000);
      pad.clearance = kDefaultClearance;
      pad.slot = {3000, -1000};
      c.append(pad);
    }
    const QString file = f.path("objects.txt");
    // The queued path answers the save dialog of the export.
    f.prompts.paths = {file};
    w->findChild<QAction*>(QStringLiteral("M_TextIoExport"))->trigger();
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY(text.startsWith("TRACK,LAYER=1,WIDTH=2000,P0=0/0,P1=100000/0;"));
    // The pad at y = -50000 and its slot at y = -1000 are written as 50000 and 1000, so the y sign
    // is flipped in this format.
    QVERIFY(text.contains("PAD,LAYER=1,POS=50000/50000,FORM=1,SIZE=16000,DRILL=8000,SLOT=3000/1000;"));
    f.prompts.paths = {file};
    w->findChild<QAction*>(QStringLiteral("M_TextIoImport"))->trigger();
    // The import fills the clipboard and switches to placing, rather than adding the objects to
    // the board. The slot's y reads back as -1000.
    QCOMPARE(w->editor().clipboard.size(), size_t(2));
    QCOMPARE(w->editor().clipboard[1].slot.x, 3000.0f);
    QCOMPARE(w->editor().clipboard[1].slot.y, -1000.0f);
    QVERIFY(w->editor().mode == MouseMode::Place);
    // A file that cannot be read whole is named, and nothing of it placed.
    auto fresh = f.makeWindow();
    const QString damaged = f.path("damaged.txt");
    // The text is cut just before "SLOT=" of the second statement and ended with a slot that has
    // no y, so the PAD statement cannot be read.
    QVERIFY(writeFileAtomically(damaged, text.left(text.indexOf("SLOT=")) + "SLOT=3000;", nullptr));
    f.prompts.paths = {damaged};
    f.prompts.asked.clear();
    fresh->findChild<QAction*>(QStringLiteral("M_TextIoImport"))->trigger();
    // Exactly one message appears, and it is an error. The good TRACK statement before it is not
    // placed either.
    QCOMPARE(f.prompts.asked.size(), size_t(1));
    QCOMPARE(f.prompts.asked[0].kind, MessageKind::Error);
    QVERIFY2(f.prompts.asked[0].text.contains("statement 2 (PAD): the slot (SLOT=3000) is not a point x/y"),
             qPrintable(f.prompts.asked[0].text));
    QVERIFY(fresh->editor().clipboard.empty());
    QVERIFY(fresh->editor().mode != MouseMode::Place);
    const QString empty = f.path("empty.txt");
    // "NOTHING;" holds no known statement, which gives the "No valid data" message instead of a
    // parse error.
    QVERIFY(writeFileAtomically(empty, "NOTHING;", nullptr));
    f.prompts.paths = {empty};
    w->findChild<QAction*>(QStringLiteral("M_TextIoImport"))->trigger();
    QCOMPARE(f.prompts.texts().last(), QStringLiteral("No valid data found."));
  }

  // The example plug-in through the real protocol: started with its
  // arguments, it writes its answer and exits with 2 (insert).
  void examplePluginInsertsASpiralAsOneUndoStep() {
    // The script is copied next to an .ini file that gives TURNS=3. The script must be executable,
    // because the program is started directly.
    auto w = f.makeWindow();
    QTemporaryDir pluginDir;
    const QString script = pluginDir.filePath("spiral_inductor.py");
    QVERIFY(QFile::copy(QStringLiteral(TRACORA_EXAMPLE_PLUGIN), script));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(pluginDir.filePath("spiral_inductor.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("PLACE=0\nTURNS=3\n");
    ini.close();
    f.prompts.paths = {script};
    w->findChild<QAction*>(QStringLiteral("M_DefinePlugin"))->trigger();
    // Defining the plug-in stores its path in the settings, and running it uses that path.
    QCOMPARE(w->settingsFile()->value("Plugin/PluginExe").toString(), script);
    const size_t before = w->project().active()->objects.size();
    w->findChild<QAction*>(QStringLiteral("M_RunPlugin"))->trigger();
    const ObjectList& objects = w->project().active()->objects;
    QCOMPARE(objects.size(), before + 1);
    const LayoutObject& spiral = objects[objects.size() - 1];
    QCOMPARE(spiral.type, Kind::Track);
    QCOMPARE(spiral.width, 3000);
    // With TURNS=3 from the .ini, the single track has 3 × 72 + 1 = 217 points.
    QCOMPARE(int(spiral.points.size()), 3 * 72 + 1);
    // The inserted spiral is left selected, and one undo removes it again.
    QVERIFY(spiral.selected);
    QVERIFY(w->editor().undo());
    QCOMPARE(w->project().active()->objects.size(), before);
  }

  void pluginThatCannotStartIsReportedAsSuch() {
    auto w = f.makeWindow();
    // The queued path names no existing program, so the run must fail at start-up and say so.
    f.prompts.paths = {f.path("no-such-program")};
    w->findChild<QAction*>(QStringLiteral("M_DefinePlugin"))->trigger();
    w->findChild<QAction*>(QStringLiteral("M_RunPlugin"))->trigger();
    QVERIFY(f.prompts.texts().last().startsWith(QStringLiteral("The plug-in could not be started")));
  }

  // The headless switch, parsed and run as a separate program.
  void importGerberSwitchRunsWithoutAWindow() {
    const CommandLine cl = parseCommandLine({"--import-gerber=out.trc6", "C1=top.gbr", "drill=h.xln"});
    QVERIFY(cl.mode == CommandLine::Mode::ImportGerber);
    QCOMPARE(cl.importOutput, QStringLiteral("out.trc6"));
    QCOMPARE(cl.importAssignments, (QStringList{"C1=top.gbr", "drill=h.xln"}));
    // The output file alone, with no layer assignment, is rejected as an invalid command line.
    QVERIFY(parseCommandLine({"--import-gerber=out.trc6"}).mode == CommandLine::Mode::Invalid);
    QVERIFY(usageText().contains(QStringLiteral("--import-gerber")));
    const QString out = f.path("headless.trc6");
    struct Run {
      QStringList args;
      int code;
    } runs[] = {{{"--import-gerber=" + out, "C1=" + top, "drill=" + drill}, 0},
                {{"--import-gerber=" + out, "C1=" + f.path("missing.gbr")}, 2},
                {{"--import-gerber=" + out, "C1=" + drill}, 2},
                {{"--import-gerber=" + out, "C1=" + top, "C2=" + drill}, 1}};
    for (const Run& r : runs) {
      QProcess p;
      // The child program gets the test's environment, so it starts under the same settings as
      // this process.
      p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
      p.start(QStringLiteral(TRACORA_EXECUTABLE), r.args);
      // Each run may take up to 60 s, and every run must end by a normal exit, not a crash.
      QVERIFY(p.waitForFinished(60000));
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      QCOMPARE(p.exitCode(), r.code);
      // Every failing run must write its reason to standard error.
      if (r.code != 0) QVERIFY(!p.readAllStandardError().isEmpty());
    }
    QVERIFY(QFile::exists(out));
  }
};

QTEST_MAIN(GerberImportDialogTest)
#include "GerberImportDialogTest.moc"
