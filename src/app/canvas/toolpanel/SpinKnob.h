// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The knob beside a length field: drag it up or down to step the value,
// click it to add (left button) or subtract (right button) one step; CTRL
// gives fine steps (KnobSteps.h).

#include <QWidget>
#include <optional>

#include "editor/KnobSteps.h"

class QDoubleSpinBox;

namespace tracora {

class SpinKnob : public QWidget {
  Q_OBJECT

 public:
  explicit SpinKnob(QDoubleSpinBox& spin, QWidget* parent = nullptr);
  bool dragging() const { return started_; }
  QSize sizeHint() const override { return {14, 22}; }

 signals:
  // The first change of a drag (the edit that follows may be kept as one
  // undo step), and the end of that drag.
  void dragStarted();
  void dragFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  KnobField field() const;

  QDoubleSpinBox& spin_;
  std::optional<KnobDrag> drag_;
  double pressY_ = 0;
  Qt::MouseButton button_ = Qt::NoButton;
  bool started_ = false;
};

}  // namespace tracora
