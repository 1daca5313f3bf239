// SPDX-License-Identifier: GPL-3.0-or-later
// The design rule check panel and "Remove connections" in the main window.

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "WindowFixture.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/drc/DrcPanel.h"
#include "app/drc/DrcWindow.h"
#include "editor/LayerKeys.h"

using namespace tracora;

// Each test builds a main window through WindowFixture and installs the drawing area before the
// DRC panel, since installDrcPanel takes that area.
class DrcWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks that one action shows and hides the dock, that the menu entry's check follows it, and
  // that hiding the panel drops its findings.
  void toolButtonTogglesPanelAndRunsOnActiveBoard() {
    WindowFixture f;
    auto window = f.makeWindow();
    DrawingArea* area = installDrawingArea(*window);
    DrcPanel* panel = installDrcPanel(*window, *area);
    auto* dock = window->findChild<QDockWidget*>("P_DRC");
    QVERIFY(dock && panel && panel->objectName() == "TDRC_Dlg");
    window->show();
    // The dock starts hidden even after the window is shown.
    QVERIFY(!dock->isVisible());
    QAction* button = actionNamed(window.get(), "TB_DRC");
    QVERIFY(button);
    button->trigger();
    QVERIFY(dock->isVisible());
    // The toolbar action and the menu entry stay in step: triggering the toolbar action also
    // checks M_DrcPanel.
    QVERIFY(actionNamed(window.get(), "M_DrcPanel")->isChecked());

    Board& board = *window->project().active();
    // The pad is added straight to the active board, not through the editor; its drill of 1000 is
    // too small, which gives exactly one finding.
    board.objects.append(LayoutObject::makePad({100000, -100000}, Layer::C1, 1, 1000, 8000));
    panel->findChild<QPushButton*>("B_Komplett")->click();
    QCOMPARE(panel->entries().size(), size_t(1));
    button->trigger();  // hides and clears
    QVERIFY(!dock->isVisible());
    QCOMPARE(panel->entries().size(), size_t(0));
  }

  // On a 1366 x 768 screen the open panel shows ten findings without the
  // panel or the list being scrolled.
  void tenFindingsShowOnASmallScreen() {
    WindowFixture f;
    auto window = f.makeWindow();
    DrawingArea* area = installDrawingArea(*window);
    DrcPanel* panel = installDrcPanel(*window, *area);
    // The window is 1366 x 698.
    window->resize(1366, 768 - 30 - 40);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    actionNamed(window.get(), "TB_DRC")->trigger();
    Board& board = *window->project().active();
    for (int i = 0; i < 12; ++i)
      board.objects.append(LayoutObject::makePad({float(20000 + 20000 * i), -100000}, Layer::C1, 1, 1000, 8000));
    panel->findChild<QPushButton*>("B_Komplett")->click();
    // Lets the list and the scroll area lay out the twelve new rows before their geometry is
    // measured.
    QApplication::processEvents();
    auto* list = panel->findChild<QListWidget*>("LB_DRC");
    QCOMPARE(list->count(), 12);
    auto* scroll = window->findChild<QScrollArea*>("P_DRC_Scroll");
    QVERIFY(scroll);
    const QRect port = scroll->viewport()->rect();
    // The list's viewport is mapped into the scroll area's viewport coordinates, so intersecting
    // it with the scroll area's viewport leaves only the rows the user actually sees.
    const QRect rows(list->viewport()->mapTo(scroll->viewport(), QPoint(0, 0)), list->viewport()->size());
    const QRect shown = rows.intersected(port);
    const int row = list->visualItemRect(list->item(0)).height();
    QVERIFY2(shown.height() >= 10 * row,
             qPrintable(QStringLiteral("%1 px of rows shown, %2 px each").arg(shown.height()).arg(row)));
  }

  // The verdict stands at the top of the panel, in sight on a 1366 x 768
  // screen, and an edit of the board after a check marks it out of date
  // (a change of the selection does not).
  void verdictOnTopGoesOutOfDateAfterAnEdit_data() {
    // The language column is an int, cast to Language when the window is made; rows 0, 1 and 2
    // carry the German, English and French texts.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("clean");
    QTest::addColumn<QString>("outOfDate");
    QTest::newRow("German") << 0 << "Keine Befunde" << "Platine seit der Prüfung geändert: bitte erneut prüfen";
    QTest::newRow("English") << 1 << "No findings" << "Board changed since the check: run it again";
    QTest::newRow("French") << 2 << "Aucune anomalie" << "Circuit modifié depuis la vérification : relancez-la";
  }
  void verdictOnTopGoesOutOfDateAfterAnEdit() {
    QFETCH(int, language);
    QFETCH(QString, clean);
    QFETCH(QString, outOfDate);
    WindowFixture f;
    auto window = f.makeWindow(Language(language));
    DrawingArea* area = installDrawingArea(*window);
    DrcPanel* panel = installDrcPanel(*window, *area);
    window->resize(1366, 768 - 30 - 40);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    actionNamed(window.get(), "TB_DRC")->trigger();
    auto* verdict = panel->findChild<QLabel*>("L_DRC");
    auto* complete = panel->findChild<QPushButton*>("B_Komplett");
    auto* list = panel->findChild<QListWidget*>("LB_DRC");
    QVERIFY(verdict && complete && list);
    Editor& editor = window->editor();
    // Clicks the check button, then lets pending events run so the verdict label and the layout
    // are up to date before they are read.
    auto check = [&] {
      complete->click();
      QApplication::processEvents();
    };

    check();
    QCOMPARE(verdict->text(), clean);
    // Above the buttons and the list, and inside the visible part of the panel.
    auto* scroll = window->findChild<QScrollArea*>("P_DRC_Scroll");
    QVERIFY(scroll);
    const QRect shown(verdict->mapTo(scroll->viewport(), QPoint(0, 0)), verdict->size());
    QVERIFY(scroll->viewport()->rect().contains(shown));
    // The verdict's bottom edge must not lie below the top of the check button, and its top must
    // lie above the list's top, measured in panel coordinates.
    QVERIFY(verdict->mapTo(panel, QPoint(0, verdict->height())).y() <= complete->mapTo(panel, QPoint(0, 0)).y());
    QVERIFY(verdict->mapTo(panel, QPoint(0, 0)).y() < list->mapTo(panel, QPoint(0, 0)).y());

    // A selection change alone is not an edit, so the verdict must stay as it was.
    editor.selectionChanged();
    QCOMPARE(verdict->text(), clean);

    // Each edit of the board after a clean check: a new object, Undo, the
    // ground-plane switch.
    {
      // The verdict turns out of date once this scope ends, after the change has been made through
      // the editor.
      BoardChange change = editor.change();
      change.append(LayoutObject::makePad({100000, -100000}, Layer::C1, 1, 1000, 8000));
    }
    QCOMPARE(verdict->text(), outOfDate);
    QVERIFY(panel->outOfDate());
    check();
    QCOMPARE(panel->entries().size(), size_t(1));
    QVERIFY(!panel->outOfDate());
    // Undo counts as an edit even though it brings back the board that was checked clean, so the
    // verdict goes out of date again.
    QVERIFY(editor.undo());
    QCOMPARE(verdict->text(), outOfDate);
    check();
    QCOMPARE(verdict->text(), clean);
    // The ground-plane switch works on the active layer, so C1 is set first; it is toggled twice
    // so the board ends as before.
    window->project().active()->header.activeLayer = Layer::C1;
    QVERIFY(toggleGroundPlane(editor));
    QCOMPARE(verdict->text(), outOfDate);
    QVERIFY(toggleGroundPlane(editor));
    // A change that changes nothing leaves the verdict standing.
    check();
    QCOMPARE(verdict->text(), clean);
    { BoardChange change = editor.change(); }
    QCOMPARE(verdict->text(), clean);
  }

  // Checks that Remove connections is enabled only while rubberbands exist, and that it reports
  // how many it removed and how many remain.
  void removeConnectionsReportsCounts() {
    WindowFixture f;
    auto window = f.makeWindow();
    DrawingArea* area = installDrawingArea(*window);
    installDrcPanel(*window, *area);
    QAction* remove = actionNamed(window.get(), "M_RemoveConnections");
    QVERIFY(remove);
    QVERIFY(!remove->isEnabled());
    Board& board = *window->project().active();
    LayoutObject& a = board.objects.append(LayoutObject::makePad({100000, -100000}, Layer::C1, 1, 3000, 8000));
    LayoutObject& b = board.objects.append(LayoutObject::makePad({200000, -100000}, Layer::C1, 1, 3000, 8000));
    LayoutObject t = LayoutObject::makeTrack(3000, Layer::C1);
    t.points = {{100000, -100000}, {200000, -100000}};
    board.objects.append(t);
    a.connections.push_back(b.id());
    b.connections.push_back(a.id());
    // The action's enabled state is refreshed on a selection change, so the test calls it after
    // adding the rubberband by hand.
    window->editor().selectionChanged();
    QVERIFY(remove->isEnabled());
    remove->trigger();
    QCOMPARE(f.prompts.asked.size(), size_t(1));
    // The rubberband is stored on both pads but is counted once; the two lines of the message are
    // joined by a carriage return.
    QCOMPARE(f.prompts.asked[0].text,
             QString("1 connections (rubberbands) removed.\r0 connections (rubberbands) remaining."));
    QVERIFY(board.objects[0].connections.empty());
    QVERIFY(!remove->isEnabled());
  }
};

QTEST_MAIN(DrcWindowTest)
#include "DrcWindowTest.moc"
