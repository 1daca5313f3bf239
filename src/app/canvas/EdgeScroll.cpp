// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/EdgeScroll.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "app/canvas/BoardCanvas.h"

namespace tracora {

// The interval is the pause between repeated steps; the timer only starts once a first step has
// actually moved the view.
EdgeScroll::EdgeScroll(BoardCanvas& canvas, std::function<bool()> follows)
    : QObject(&canvas), canvas_(canvas), surface_(canvas.QAbstractScrollArea::viewport()), follows_(std::move(follows)) {
  setObjectName(QStringLiteral("EdgeScroll"));
  timer_.setInterval(kPauseMs);
  connect(&timer_, &QTimer::timeout, this, &EdgeScroll::tick);
  // Mouse events reach the viewport widget, not the scroll area itself, so the filter sits on the
  // viewport.
  surface_->installEventFilter(this);
}

QPoint EdgeScroll::direction(QPointF pixel, QSize visible) {
  const auto axis = [](double p, int size) {
    // With width 400 and kEdgePixels 8, x below 8 gives -1, x of 392 or more gives 1, and anything
    // between gives 0.
    if (p < kEdgePixels) return -1;
    if (p >= size - kEdgePixels) return 1;
    return 0;
  };
  return {axis(pixel.x(), visible.width()), axis(pixel.y(), visible.height())};
}

bool EdgeScroll::eventFilter(QObject* watched, QEvent* event) {
  // The filter never consumes an event, so the canvas and its mode still get every one. The move
  // that step() sends itself is skipped so it cannot start another round.
  if (watched != surface_ || resending_) return false;
  switch (event->type()) {
    case QEvent::MouseMove: pointerAt(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
    case QEvent::Hide:
      // Releasing the button, leaving or hiding all end scrolling. Clearing buttons_ means a
      // queued step or a tick no longer sees the left button as held.
      timer_.stop();
      buttons_ = Qt::NoButton;
      break;
    default: break;
  }
  return false;
}

void EdgeScroll::pointerAt(const QMouseEvent& e) {
  pixel_ = e.position();
  buttons_ = e.buttons();
  modifiers_ = e.modifiers();
  const bool wanted = (buttons_ & Qt::LeftButton) || (follows_ && follows_());
  if (!wanted || direction(pixel_, surface_->size()).isNull()) {
    timer_.stop();
    return;
  }
  // A running timer or an already queued first step will handle this position, so nothing more is
  // scheduled.
  if (timer_.isActive() || pending_) return;  // the next step comes with the timer
  // The mode sees this move first; the step follows once it is done.
  pending_ = true;
  // Queued so that this move first reaches the canvas, because the filter returned false. The step
  // then runs after the mode has handled it.
  QMetaObject::invokeMethod(this, [this] {
    pending_ = false;
    const bool stillWanted = (buttons_ & Qt::LeftButton) || (follows_ && follows_());
    // The state is checked again because a release or leave may have come in between.
    if (stillWanted && !direction(pixel_, surface_->size()).isNull() && step()) timer_.start();
  }, Qt::QueuedConnection);
}

bool EdgeScroll::step() {
  const QPoint d = direction(pixel_, surface_->size());
  bool moved = false;
  const auto go = [&moved](QScrollBar* bar, int sign) {
    if (sign == 0) return;
    const int before = bar->value();
    // QScrollBar clamps the value to its range, so at the end of the board the value stays the
    // same and moved stays false.
    bar->setValue(before + sign * bar->singleStep());
    moved |= bar->value() != before;
  };
  go(canvas_.horizontalScrollBar(), d.x());
  go(canvas_.verticalScrollBar(), d.y());
  if (!moved) return false;
  // The board moved under the pointer: the mode follows it there.
  QMouseEvent again(QEvent::MouseMove, pixel_, surface_->mapToGlobal(pixel_), Qt::NoButton, buttons_, modifiers_);
  resending_ = true;
  // sendEvent is synchronous, so the flag covers exactly this one event.
  QCoreApplication::sendEvent(surface_, &again);
  resending_ = false;
  return true;
}

void EdgeScroll::tick() {
  const bool wanted = (buttons_ & Qt::LeftButton) || (follows_ && follows_());
  // Stops when the button or preview ends, the pointer leaves the edge band, or the board can
  // scroll no further.
  if (!wanted || direction(pixel_, surface_->size()).isNull() || !step()) timer_.stop();
}

}  // namespace tracora
