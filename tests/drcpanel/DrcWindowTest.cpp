// SPDX-License-Identifier: GPL-3.0-or-later
// The design rule check panel and "Remove connections" in the main window.

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "WindowFixture.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/drc/DrcPanel.h"
#include "app/drc/DrcWindow.h"

using namespace tracora;

class DrcWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void toolButtonTogglesPanelAndRunsOnActiveBoard() {
    WindowFixture f;
    auto window = f.makeWindow();
    DrawingArea* area = installDrawingArea(*window);
    DrcPanel* panel = installDrcPanel(*window, *area);
    auto* dock = window->findChild<QDockWidget*>("P_DRC");
    QVERIFY(dock && panel && panel->objectName() == "TDRC_Dlg");
    window->show();
    QVERIFY(!dock->isVisible());
    QAction* button = actionNamed(window.get(), "TB_DRC");
    QVERIFY(button);
    button->trigger();
    QVERIFY(dock->isVisible());
    QVERIFY(actionNamed(window.get(), "M_DrcPanel")->isChecked());

    Board& board = *window->project().active();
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
    window->resize(1366, 768 - 30 - 40);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    actionNamed(window.get(), "TB_DRC")->trigger();
    Board& board = *window->project().active();
    for (int i = 0; i < 12; ++i)
      board.objects.append(LayoutObject::makePad({float(20000 + 20000 * i), -100000}, Layer::C1, 1, 1000, 8000));
    panel->findChild<QPushButton*>("B_Komplett")->click();
    QApplication::processEvents();
    auto* list = panel->findChild<QListWidget*>("LB_DRC");
    QCOMPARE(list->count(), 12);
    auto* scroll = window->findChild<QScrollArea*>("P_DRC_Scroll");
    QVERIFY(scroll);
    const QRect port = scroll->viewport()->rect();
    const QRect rows(list->viewport()->mapTo(scroll->viewport(), QPoint(0, 0)), list->viewport()->size());
    const QRect shown = rows.intersected(port);
    const int row = list->visualItemRect(list->item(0)).height();
    QVERIFY2(shown.height() >= 10 * row,
             qPrintable(QStringLiteral("%1 px of rows shown, %2 px each").arg(shown.height()).arg(row)));
  }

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
    window->editor().selectionChanged();
    QVERIFY(remove->isEnabled());
    remove->trigger();
    QCOMPARE(f.prompts.asked.size(), size_t(1));
    QCOMPARE(f.prompts.asked[0].text,
             QString("1 connections (rubberbands) removed.\r0 connections (rubberbands) remaining."));
    QVERIFY(board.objects[0].connections.empty());
    QVERIFY(!remove->isEnabled());
  }
};

QTEST_MAIN(DrcWindowTest)
#include "DrcWindowTest.moc"
