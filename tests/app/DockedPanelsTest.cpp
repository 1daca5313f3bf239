// SPDX-License-Identifier: GPL-3.0-or-later
// The side panels docked into the main window: with every one of them
// shown the window still fits a 1366 x 768 screen, and the status bar and
// the board tabs stay inside it; the autorouter's "Route all" shows whole
// beside the macro library and among every panel.

#include <QDockWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>

#include "WindowFixture.h"
#include "app/canvas/ComponentTools.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/drc/AutoRouterWindow.h"
#include "app/drc/DrcWindow.h"

using namespace tracora;

class DockedPanelsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyPanelFitsASmallScreen() {
    WindowFixture f;
    std::unique_ptr<MainWindow> w = f.makeWindow();
    // Built as the program builds it.
    DrawingArea* area = installDrawingArea(*w);
    installDrcPanel(*w, *area);
    installAutoRouter(*w, *area);
    installComponentTools(*w, *area);
    const QList<QDockWidget*> docks = w->findChildren<QDockWidget*>();
    QVERIFY(docks.size() >= 6);
    for (QDockWidget* d : docks) d->show();
    // The screen less a title bar and a task bar.
    const QSize screen(1366, 768 - 30 - 40);
    w->resize(screen);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    for (QDockWidget* d : docks) QVERIFY2(d->isVisible(), qPrintable(d->objectName()));
    const QSize minimum = w->minimumSizeHint();
    QVERIFY2(minimum.width() <= screen.width() && minimum.height() <= screen.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(minimum.width()).arg(minimum.height())));
    QCOMPARE(w->size(), screen);
    // Nothing is pushed out of the window.
    const QRect inside = w->rect();
    for (QWidget* part : {static_cast<QWidget*>(w->statusBar()), static_cast<QWidget*>(w->findChild<QTabBar*>("TabSet1"))}) {
      const QRect r(part->mapTo(w.get(), QPoint(0, 0)), part->size());
      QVERIFY2(inside.contains(r), qPrintable(part->objectName()));
    }
  }

  // The autorouter opens with its mode, below the panels already shown.
  void routeAllShowsWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("everyPanel");
    QTest::newRow("1400 x 1000, macro library") << QSize(1400, 1000) << false;
    QTest::newRow("small screen, every panel") << QSize(1366, 768 - 30 - 40) << true;
  }
  void routeAllShowsWhole() {
    QFETCH(QSize, size);
    QFETCH(bool, everyPanel);
    WindowFixture f;
    std::unique_ptr<MainWindow> w = f.makeWindow();
    DrawingArea* area = installDrawingArea(*w);
    installDrcPanel(*w, *area);
    installAutoRouter(*w, *area);
    installComponentTools(*w, *area);
    QDockWidget* macros = w->findChild<QDockWidget*>("DockMakros");
    QVERIFY(macros);
    macros->show();
    if (everyPanel)
      for (QDockWidget* d : w->findChildren<QDockWidget*>())
        if (d->objectName() != QStringLiteral("P_AutoRouter")) d->show();
    w->resize(size);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QAction* mode = actionNamed(w.get(), "SB_AutoRoute");
    QVERIFY(mode);
    mode->trigger();
    auto* dock = w->findChild<QDockWidget*>("P_AutoRouter");
    QVERIFY(dock);
    QTRY_VERIFY(dock->isVisible());
    QCoreApplication::processEvents();
    auto* button = dock->findChild<QPushButton*>("B_RouteAll");
    auto* scroll = dock->findChild<QScrollArea*>();
    QVERIFY(button && scroll);
    QVERIFY(button->isVisible());
    // The button's rectangle within what the scroll area shows, and within the window.
    const QRect shown = scroll->viewport()->rect();
    const QRect inViewport(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
    QVERIFY2(shown.contains(inViewport), qPrintable(QStringLiteral("button %1,%2 %3x%4 in %5x%6")
                                                        .arg(inViewport.x())
                                                        .arg(inViewport.y())
                                                        .arg(inViewport.width())
                                                        .arg(inViewport.height())
                                                        .arg(shown.width())
                                                        .arg(shown.height())));
    const QRect inWindow(button->mapTo(w.get(), QPoint(0, 0)), button->size());
    QVERIFY(w->rect().contains(inWindow));
    QCOMPARE(w->size(), size);
  }
};

QTEST_MAIN(DockedPanelsTest)
#include "DockedPanelsTest.moc"
