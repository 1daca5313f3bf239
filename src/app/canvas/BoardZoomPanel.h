// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-board overview: a green board with a lime rectangle for the
// visible part. Dragging the rectangle scrolls; a click zooms in by 1.4, a
// right click zooms out; both push the zoom history.

#include <QWidget>

#include "view/Viewport.h"

namespace tracora {

class BoardCanvas;

class BoardZoomPanel : public QWidget {
  Q_OBJECT

 public:
  explicit BoardZoomPanel(BoardCanvas& canvas, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect panelRect(const BoardZoomPanelGeometry& g) const;

  BoardCanvas& canvas_;
  bool pressed_ = false;
  bool dragged_ = false;
  QPoint pressPos_;
  QPoint startTopLeft_;
};

}  // namespace tracora
