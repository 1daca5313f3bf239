// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/toolpanel/SpinKnob.h"

#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPainter>

namespace tracora {

// The knob takes its object name from the spin box's name plus "_Knob". Its size is fixed at the
// 14×22 hint.
SpinKnob::SpinKnob(QDoubleSpinBox& spin, QWidget* parent) : QWidget(parent), spin_(spin) {
  setObjectName(spin.objectName() + QStringLiteral("_Knob"));
  setCursor(Qt::SizeVerCursor);
  // The right button steps down; it opens no menu.
  setContextMenuPolicy(Qt::PreventContextMenu);
  setFixedSize(sizeHint());
}

KnobField SpinKnob::field() const {
  return {spin_.minimum(), spin_.maximum(), spin_.singleStep(), spin_.decimals()};
}

void SpinKnob::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Leaves a margin of 4.5 px above and below the body, so the wheel is narrower than the widget
  // is tall.
  const QRectF r = QRectF(rect()).adjusted(1.5, 4.5, -1.5, -4.5);
  p.setPen(QPen(palette().color(QPalette::Dark), 1));
  // Drawn in the highlight colour only while a drag has started, that is after its first accepted
  // move.
  p.setBrush(started_ ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button));
  p.drawRoundedRect(r, 3, 3);
  // Grooves across, as on a thumb wheel.
  for (double y = r.top() + 3; y < r.bottom() - 1; y += 3) p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// A press starts a drag from the spin box's current value and limits. A right press is recorded
// too, so its release can count as a click.
void SpinKnob::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  button_ = event->button();
  pressY_ = event->position().y();
  drag_.emplace(field(), spin_.value());
  started_ = false;
}

void SpinKnob::mouseMoveEvent(QMouseEvent* event) {
  if (!drag_ || button_ != Qt::LeftButton) return;
  // The offset is press y minus current y, so moving up gives a positive offset. When moveTo
  // returns false, the value stays as it is.
  if (!drag_->moveTo(pressY_ - event->position().y(), event->modifiers() & Qt::ControlModifier)) return;
  // dragStarted is emitted once per drag, on its first accepted move, and not on the press.
  if (!started_) {
    started_ = true;
    update();
    emit dragStarted();
  }
  spin_.setValue(drag_->value());
}

// Only the release of the button that was pressed counts. A drag that never moved becomes a click:
// left steps up and right steps down, and CTRL gives a fine step. A started drag also ends with
// dragFinished.
void SpinKnob::mouseReleaseEvent(QMouseEvent* event) {
  if (!drag_ || event->button() != button_) return;
  const bool click = !drag_->moved();
  drag_.reset();
  if (started_) {
    started_ = false;
    update();
    emit dragFinished();
  }
  if (click)
    spin_.setValue(knobClick(field(), spin_.value(), button_ == Qt::LeftButton, event->modifiers() & Qt::ControlModifier));
}

}  // namespace tracora
