// SPDX-License-Identifier: GPL-3.0-or-later
// The side panels docked into the main window: with every one of them
// shown the window still fits a 1366 x 768 screen, and the status bar and
// the board tabs stay inside it.

#include <QDockWidget>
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
};

QTEST_MAIN(DockedPanelsTest)
#include "DockedPanelsTest.moc"
