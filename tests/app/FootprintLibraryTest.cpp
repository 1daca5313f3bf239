// SPDX-License-Identifier: GPL-3.0-or-later
// KiCad footprints in the window and on the command line: a ".pretty"
// folder of the library setting shows in the macro tree like a folder of
// macros, its footprint previews and drops onto the board as a component;
// --convert-footprints writes macro files and reports what it lost.

#include <QAbstractButton>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "cli/CommandLine.h"
#include "settings/Settings.h"
#include "app/canvas/ComponentTools.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/components/MacroLibraryPanel.h"
#include "import/KicadLibraryFolder.h"
#include "io/MacroFile.h"

using namespace tracora;

namespace {

const char* kFootprint = R"((footprint "R_Test" (version 20211014) (generator pcbnew)
  (layer "F.Cu")
  (descr "Test resistor, 7.62 mm") (tags "R test")
  (fp_text reference "REF**" (at 3.81 -2) (layer "F.SilkS") (effects (font (size 1 1) (thickness 0.15))))
  (fp_text value "R_Test" (at 3.81 2) (layer "F.Fab") (effects (font (size 1 1) (thickness 0.15))))
  (fp_line (start 1 -1) (end 6.62 -1) (layer "F.SilkS") (width 0.12))
  (pad "1" thru_hole rect (at 0 0) (size 1.6 1.6) (drill 0.8) (layers *.Cu *.Mask))
  (pad "2" thru_hole oval (at 7.62 0) (size 1.6 1.6) (drill 0.8) (layers *.Cu *.Mask))
))";

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QString& name) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == name) return parent->child(i);
  return nullptr;
}

}  // namespace

class FootprintLibraryTest : public QObject {
  Q_OBJECT

 private slots:
  // Where KiCad's library is installed, it is the default extra folder.
  void systemLibraryIsTheDefault() {
    // A fixture is made even though no window is, because the default settings are built from its
    // folders.
    WindowFixture f;
    // An empty result means no installed footprint library was found; the test then fails with the
    // message below rather than being skipped.
    const QString kicad = systemKicadFootprintFolder();
    QVERIFY2(!kicad.isEmpty(), "KiCad's footprint library (Debian package kicad-footprints) is missing");
    // The defaults must list exactly this one folder as footprint library, and nothing else.
    QCOMPARE(AppSettings::defaults(Language::English, f.folders()).footprintLibraries, QStringList{kicad});
  }

  void prettyFolderShowsAndDropsLikeAMacro() {
    WindowFixture f;
    // The library root lies in the fixture's folder, so its base name "kicad" is the caption of
    // the top-level tree item checked below.
    const QString library = f.path("kicad");
    write(library + "/Test.pretty/R_Test.kicad_mod", kFootprint);
    std::unique_ptr<MainWindow> w = f.makeWindow();
    // Changed before the component tools are installed; the tree read below is expected to end
    // with this library folder.
    w->settings().footprintLibraries = {library};
    DrawingArea* area = installDrawingArea(*w);
    ComponentTools* tools = installComponentTools(*w, *area);
    w->resize(1000, 700);
    w->show();
    // The drop below is sent in viewport pixels, which only map to board coordinates once the
    // window is shown and exposed at this size.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    MacroLibraryPanel& panel = tools->macros();
    QTreeWidget* tree = panel.tree();
    // The library is expected as the last top-level item, after the macro folders.
    QTreeWidgetItem* top = tree->topLevelItem(tree->topLevelItemCount() - 1);
    QCOMPARE(top->text(0), QString("kicad"));
    top->setExpanded(true);  // a library is read when opened
    QTreeWidgetItem* pretty = childNamed(top, "Test.pretty");
    QVERIFY(pretty);
    pretty->setExpanded(true);
    // The footprint is listed under its file name without the ".kicad_mod" suffix.
    QTreeWidgetItem* item = childNamed(pretty, "R_Test");
    QVERIFY(item);
    QVERIFY(!(item->flags() & Qt::ItemIsEditable));  // the library is only read
    // Selecting the item loads the footprint into the panel, so panel.macro() then holds its
    // objects.
    tree->setCurrentItem(item);
    int pads = 0;
    // Adds the bool result of each comparison, so this counts pads; kFootprint has two.
    for (const LayoutObject& o : panel.macro()) pads += o.type == Kind::Pad;
    QCOMPARE(pads, 2);
    QCOMPARE(panel.findChild<QLineEdit*>("E_Beschreibung1")->text(), QString("Test resistor, 7.62 mm"));

    // Builds the drag payload from the current index, as the tree builds it for a real drag.
    std::unique_ptr<QMimeData> mime(tree->model()->mimeData({tree->currentIndex()}));
    QVERIFY(mime && mime->hasFormat(kMacroMimeType));
    // Drag events go to the scroll area's viewport widget, the one that receives them in a real
    // drag.
    QWidget* target = static_cast<QAbstractScrollArea&>(area->canvas()).viewport();
    const QPoint pixel(300, 250);
    QDragEnterEvent enter(pixel, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    // The component dialog opens during the drop, so its answers are scripted before the drop
    // event is sent.
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      // The kind of part from the footprint's name, the next free number.
      QCOMPARE(d->findChild<QLineEdit*>("E_Bez")->text(), QString("R1"));
      QCOMPARE(d->findChild<QLineEdit*>("E_Wert")->text(), QString());
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    QDropEvent drop(QPointF(pixel), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Fails if no dialog opened during the drop.
    QVERIFY(dialog.handled());

    // Pad 1 (the top-left pad) lands on the drop point, pad 2 7.62 mm right of it.
    const PointF at = area->canvas().viewport().screenToBoard(QPointF(pixel), true);
    // Pointers into the board's object list; they are read before anything else is added to it.
    std::vector<const LayoutObject*> dropped;
    for (const LayoutObject& o : w->project().active()->objects)
      if (o.type == Kind::Pad) dropped.push_back(&o);
    QCOMPARE(int(dropped.size()), 2);
    QCOMPARE(dropped[0]->name, std::string("1"));
    QCOMPARE(dropped[0]->x, at.x);
    QCOMPARE(dropped[0]->y, at.y);
    // 7.62 mm between the pads gives 76200 board units, so one millimetre is 10000 units here.
    QCOMPARE(dropped[1]->x - dropped[0]->x, 76200.0f);
    // The dropped pads belong to component 1, the first on the empty board.
    QCOMPARE(int(dropped[0]->component), 1);
    // A turned footprint is never written back into the library's file.
    panel.rotateMacro();
    // Turning the loaded footprint marks the panel modified, so writeBack has a change it could
    // write.
    QVERIFY(panel.modified());
    panel.writeBack();
    QFile source(library + "/Test.pretty/R_Test.kicad_mod");
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The library file still holds exactly the bytes written at the start.
    QCOMPARE(source.readAll(), QByteArray(kFootprint));
  }

  void convertSwitchNeedsAFolderAndFootprints() {
    // A switch with an output folder followed by any mix of .kicad_mod files and .pretty folders.
    const CommandLine ok = parseCommandLine({"--convert-footprints=out", "a.kicad_mod", "b.pretty"});
    QCOMPARE(ok.mode, CommandLine::Mode::ConvertFootprints);
    QCOMPARE(ok.footprintOutput, QString("out"));
    QCOMPARE(ok.footprintPaths, (QStringList{"a.kicad_mod", "b.pretty"}));
    // Without a footprint path, or with an empty output folder, the command line is invalid.
    QCOMPARE(parseCommandLine({"--convert-footprints=out"}).mode, CommandLine::Mode::Invalid);
    QCOMPARE(parseCommandLine({"--convert-footprints=", "a.kicad_mod"}).mode, CommandLine::Mode::Invalid);
  }

  void convertFootprintsOnTheCommandLine() {
    QTemporaryDir dir;
    // Inputs: a library folder with a good, a lossy and a broken footprint, plus a single file
    // outside it.
    write(dir.filePath("in/Test.pretty/R_Test.kicad_mod"), kFootprint);
    write(dir.filePath("in/R_Single.kicad_mod"), kFootprint);
    // The lossy copy gains a third pad on "In3.Cu"; the replace anchors on pad 2's full text so
    // the new pad follows it.
    QByteArray deep(kFootprint);
    deep.replace("(at 7.62 0) (size 1.6 1.6) (drill 0.8) (layers *.Cu *.Mask))",
                 "(at 7.62 0) (size 1.6 1.6) (drill 0.8) (layers *.Cu *.Mask))\n"
                 "  (pad \"3\" smd rect (at 3 3) (size 1 1) (layers \"In3.Cu\"))");
    write(dir.filePath("in/Test.pretty/R_Deep.kicad_mod"), deep);
    // Cut off in the middle of an expression, so it cannot be parsed.
    write(dir.filePath("in/Test.pretty/Broken.kicad_mod"), "(footprint \"Broken\" (pad \"1\" smd rect (at 1");
    struct Run {
      QStringList args;
      int exitCode;
      QStringList lines;
    };
    // Each run gives the paths after the switch, the exit code and, in order, a text each line of
    // standard output must contain; the broken file alone and a missing path both end with 2.
    const Run runs[] = {
        {{dir.filePath("in/R_Single.kicad_mod")}, 0, {}},
        {{dir.filePath("in/Test.pretty")}, 1, {"Broken.kicad_mod: not converted: ", "R_Deep.kicad_mod: converted with loss: copper on inner layers beyond In2"}},
        {{dir.filePath("in/Test.pretty/Broken.kicad_mod")}, 2, {"Broken.kicad_mod: not converted: "}},
        {{dir.filePath("nothing-here")}, 2, {}},
    };
    for (const Run& r : runs) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      // Without DISPLAY the conversion must still run, since it opens no window.
      env.remove("DISPLAY");
      // Points the program's data folder into the temporary folder.
      env.insert("TRACORA_DATA_DIR", dir.filePath("data"));
      p.setProcessEnvironment(env);
      p.start(TRACORA_EXECUTABLE, QStringList{"--convert-footprints=" + dir.filePath("out")} + r.args);
      QVERIFY(p.waitForFinished(60000));
      // Empty lines are dropped, so a trailing newline is not counted as a line.
      const QStringList out = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
      const QString err = QString::fromLocal8Bit(p.readAllStandardError());
      QVERIFY2(p.exitCode() == r.exitCode, qPrintable(err));
      QVERIFY2(out.size() == r.lines.size(), qPrintable(out.join('\n') + '\n' + err));
      // A line only has to contain the expected text; the reason after "not converted: " is not
      // fixed here.
      for (int i = 0; i < out.size(); ++i) QVERIFY2(out[i].contains(r.lines[i]), qPrintable(out[i]));
      // Exit code 2 must come with a message on standard error.
      if (r.exitCode == 2) QVERIFY(!err.isEmpty());
    }
    // A library folder's macros go into a folder of the library's name, a
    // single file's into the output folder.
    const MacroReadResult macro = readMacroFile(dir.filePath("out/Test/R_Test.lmk"));
    QVERIFY2(macro.ok(), qPrintable(macro.error));
    QCOMPARE(macro.macro->description1, std::string("Test resistor, 7.62 mm"));
    QVERIFY(QFile::exists(dir.filePath("out/R_Single.lmk")));
  }
};

QTEST_MAIN(FootprintLibraryTest)
#include "FootprintLibraryTest.moc"
