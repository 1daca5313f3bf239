// SPDX-License-Identifier: GPL-3.0-or-later
// The isolation-milling dialog and command of the main window, with the
// save dialog answered by scripted prompts.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "app/cam/MillingCommands.h"
#include "app/canvas/BoardCanvas.h"
#include "app/canvas/MainWindowDrawingArea.h"

using namespace tracora;

// Each private slot is a Qt Test case that builds a window from the fixture, opens the example
// board and runs the isolation-milling command, with the dialog filled in by a callback and the
// save path taken from the scripted prompts.
class MillingCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;

  template <class T>
  static T* child(QWidget* d, const char* name) {
    // The lookup is by object name, so renaming a control in the dialog breaks these tests.
    T* w = d->findChild<T*>(QString::fromLatin1(name));
    // A missing control only logs a warning and the null pointer is returned, so the test
    // continues instead of stopping here.
    if (!w) qWarning("no control %s", name);
    return w;
  }

  // Reads the job list in its current row order, which is the order the command writes, as the
  // second test relies on.
  static QStringList pens(QWidget* d) {
    QStringList out;
    auto* list = child<QTreeWidget>(d, "LB_Jobs");
    // Column 0 holds the pen label of each job; column 1 holds its description.
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    return out;
  }

  // Collects the pen-select lines of a written plot file in file order, trimmed of the line end.
  static QStringList penSelects(const QString& file) {
    QFile f(file);
    // An unreadable or absent file yields an empty list, so the comparison that follows fails
    // instead of the read.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& l : f.readAll().split('\n'))
      if (l.startsWith("SP")) out << QString::fromLatin1(l.trimmed());
    return out;
  }

 private slots:
  // Qt Test calls init before and cleanup after every test function, so each test gets a fresh
  // fixture and temporary folder.
  void init() { f_ = std::make_unique<WindowFixture>(); }
  void cleanup() { f_.reset(); }

  // From the menu: isolation of both sides with G-code, written where the
  // save dialog says; the preview keeps the outlines.
  void exampleIsMilledFromTheMenu() {
    auto w = f_->makeWindow();
    installDrawingArea(*w);
    w->resize(1000, 800);
    w->show();
    w->openFromCommandLine(QStringLiteral(TRACORA_EXAMPLE_FILE));
    auto* canvas = w->findChild<BoardCanvas*>();
    QVERIFY(canvas);
    canvas->zoomBoard();
    // Counts pure white pixels of the canvas viewport after a redraw, the colour the milling
    // outlines are drawn in.
    auto whitePixels = [&] {
      canvas->refresh();
      const QImage shot = static_cast<QAbstractScrollArea*>(canvas)->viewport()->grab().toImage();
      int n = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) == qRgb(255, 255, 255);
      return n;
    };
    const int whiteBefore = whitePixels();
    QStringList listed;
    // The watch must be set before the action is triggered, because the dialog is modal and its
    // callback runs while the command is still inside the trigger.
    const DialogWatch watch = whenDialogOpens([&](QWidget* d) {
      QCOMPARE(d->objectName(), QStringLiteral("TUmrissDlg"));
      auto* ok = child<QAbstractButton>(d, "B_OK");
      // OK stays disabled until at least one side is chosen.
      QVERIFY(!ok->isEnabled());
      QVERIFY(child<QCheckBox>(d, "CB_K1")->isEnabled());
      child<QCheckBox>(d, "CB_K1")->setChecked(true);
      child<QCheckBox>(d, "CB_K2")->setChecked(true);
      child<QDoubleSpinBox>(d, "SE_Breite")->setValue(0.2);
      child<QCheckBox>(d, "CB_GCode")->setChecked(true);
      // The list is read before OK is clicked, since the dialog closes on the click.
      listed = pens(d);
      QVERIFY(ok->isEnabled());
      ok->click();
    });
    // The command's save dialog takes this queued path from the scripted prompts.
    f_->prompts.paths = {f_->path("mill.plt")};
    actionNamed(w.get(), "M_IsolationMilling")->trigger();
    QVERIFY(watch.handled());
    QCOMPARE(listed, (QStringList{"#2", "#3"}));
    QCOMPARE(penSelects(f_->path("mill.plt")), (QStringList{"SP2;", "SP3;"}));
    // With G-code ticked, a second file is written beside the plot file with the .nc extension.
    QVERIFY(QFile::exists(f_->path("mill.nc")));
    const MillingPreview* preview = millingPreview(*w);
    QVERIFY(preview && !preview->outlines.empty());
    // The typed width of 0.2 is stored as 2000, at ten thousand units per millimetre.
    QCOMPARE(preview->width, 2000);
    auto* panel = w->findChild<QWidget*>("P_Umriss");
    QVERIFY(panel && !panel->isHidden());
    QVERIFY(w->findChild<QToolButton*>("SB_UmrissHaarlinie")->isEnabled());
    // The outlines are drawn in white over the board until they are deleted.
    const int whiteWithPreview = whitePixels();
    // The margin of 500 pixels checks that the outlines really cover part of the board, not just a
    // few stray pixels.
    QVERIFY2(whiteWithPreview > whiteBefore + 500, qPrintable(QString("%1 %2").arg(whiteBefore).arg(whiteWithPreview)));
    w->findChild<QToolButton*>("SB_UmrisseEntfernen")->click();
    QVERIFY(panel->isHidden());
    // Deleting the outlines must restore exactly the earlier count of white pixels.
    QCOMPARE(whitePixels(), whiteBefore);
    QVERIFY(millingPreview(*w)->outlines.empty());
  }

  // The controls follow each other, and the job order chosen in the list is
  // the order of the file.
  void controlsReactAndTheListOrderIsWritten() {
    auto w = f_->makeWindow();
    w->openFromCommandLine(QStringLiteral(TRACORA_EXAMPLE_FILE));
    const DialogWatch watch = whenDialogOpens([&](QWidget* d) {
      auto* passes = child<QSpinBox>(d, "SE_Anzahl");
      auto* overlap = child<QSpinBox>(d, "SE_Overlap");
      // The overlap only applies between passes, so it is enabled only for more than one pass.
      passes->setValue(1);
      QVERIFY(!overlap->isEnabled());
      passes->setValue(2);
      QVERIFY(overlap->isEnabled());
      // Two reference-hole buttons are clicked, and the label counts the chosen holes.
      child<QToolButton>(d, "IM_Passbohrung1")->click();
      child<QToolButton>(d, "IM_Passbohrung5")->click();
      QCOMPARE(child<QLabel>(d, "L_Anzahl_Passbohrungen")->text(), QStringLiteral("2"));
      child<QCheckBox>(d, "CB_K1")->setChecked(true);
      // With one side and the reference holes chosen, the holes job is row 0 with pen #1 and
      // isolation is row 1 with pen #2.
      QCOMPARE(pens(d), (QStringList{"#1", "#2"}));
      auto* list = child<QTreeWidget>(d, "LB_Jobs");
      QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Reference holes (2)"));
      // What a drag does: the isolation job goes first.
      list->insertTopLevelItem(0, list->takeTopLevelItem(1));
      child<QAbstractButton>(d, "B_OK")->click();
    });
    f_->prompts.paths = {f_->path("order.plt")};
    actionNamed(w.get(), "M_IsolationMilling")->trigger();
    QVERIFY(watch.handled());
    QCOMPARE(penSelects(f_->path("order.plt")), (QStringList{"SP2;", "SP1;"}));
  }
};

// QTEST_MAIN supplies main and the application object, and the .moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(MillingCommandsTest)
#include "MillingCommandsTest.moc"
