// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/CanvasFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace tracora {

void focusCanvasSoon(QWidget& canvas) {
  QPointer<QWidget> target(&canvas);
  QTimer::singleShot(0, &canvas, [target] {
    if (!target || !target->isVisible() || QApplication::activeModalWidget()) return;
    // Without a window manager nobody hands the keyboard back to the main
    // window after a dialog or a drag: ask for it.
    target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
  });
}

ToolButtonFocusReturn::ToolButtonFocusReturn(QMainWindow& window, QWidget& canvas)
    : QObject(&canvas), window_(window), canvas_(canvas) {
  qApp->installEventFilter(this);
}

ToolButtonFocusReturn::~ToolButtonFocusReturn() { qApp->removeEventFilter(this); }

bool ToolButtonFocusReturn::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button && button->window() == &window_) {
      for (QWidget* w = button->parentWidget(); w && w != &window_; w = w->parentWidget())
        if (qobject_cast<QToolBar*>(w)) {
          focusCanvasSoon(canvas_);
          break;
        }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tracora
