// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/PointerConfinement.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <algorithm>

#include "app/canvas/BoardCanvas.h"

namespace tracora {

PointerConfinement::PointerConfinement(BoardCanvas& canvas, std::function<bool()> confines)
    : QObject(&canvas), surface_(canvas.QAbstractScrollArea::viewport()), confines_(std::move(confines)) {
  setObjectName(QStringLiteral("PointerConfinement"));
  pointerPosition = [] { return QCursor::pos(); };
  movePointer = [this](QPoint global) { QCursor::setPos(surface_->screen(), global); };
  surface_->installEventFilter(this);
}

QPoint PointerConfinement::nearestInside(QPoint local, QSize size) {
  return {std::clamp(local.x(), 0, std::max(0, size.width() - 1)),
          std::clamp(local.y(), 0, std::max(0, size.height() - 1))};
}

bool PointerConfinement::active() const {
  // A dialog, a menu or another window in front keeps the pointer.
  return confines_ && confines_() && surface_->isVisible() && surface_->isActiveWindow() &&
         !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

bool PointerConfinement::eventFilter(QObject* watched, QEvent* event) {
  if (watched != surface_) return false;
  switch (event->type()) {
    // Moves outside arrive while a button is held.
    case QEvent::MouseMove:
      if (active()) keepInside(static_cast<QMouseEvent*>(event)->position().toPoint());
      break;
    // Without a button the canvas only learns that the pointer left.
    case QEvent::Leave:
      if (active()) keepInside(surface_->mapFromGlobal(pointerPosition()));
      break;
    default: break;
  }
  return false;
}

void PointerConfinement::keepInside(QPoint local) {
  if (surface_->rect().contains(local)) return;
  // The edge scrolling repeats the last move; the pointer is already back.
  const QPoint target = surface_->mapToGlobal(nearestInside(local, surface_->size()));
  if (pointerPosition() != target) movePointer(target);
}

}  // namespace tracora
