// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window with its drawing area on a 100 x 50 mm board at 0.008
// pixels per unit (125 units per pixel), a 1 mm grid and C1 active, and
// the raw mouse events a test sends to the canvas.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include "WindowFixture.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"

namespace tracora {

struct BoardWindow {
  WindowFixture fixture;
  std::unique_ptr<MainWindow> window = fixture.makeWindow();
  DrawingArea* area = installDrawingArea(*window);
  CanvasEditing* editing = area->findChild<CanvasEditing*>();
  QWidget* surface = area->canvas().QAbstractScrollArea::viewport();

  BoardWindow() {
    Board& b = board();
    b.header = BoardHeader::forSize(1000000, 500000);
    b.header.zoom = 0.008;
    b.header.grid = 10000;
    b.header.activeLayer = Layer::C1;
    area->canvas().enterBoard();
    window->resize(1400, 900);
    window->show();
    QTest::qWaitForWindowExposed(window.get());
  }
  Board& board() { return *window->project().active(); }
  ObjectList& objects() { return board().objects; }
  Editor& editor() { return window->editor(); }
  QPoint pixel(double x, double y) { return area->canvas().viewport().boardToScreen(x, y).toPoint(); }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers m = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), QPointF(surface->mapToGlobal(at)), button, buttons, m);
    QCoreApplication::sendEvent(surface, &e);
  }
};

}  // namespace tracora
