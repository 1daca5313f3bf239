// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scrolling at the edge of the canvas: while the left button is held, or
// while a preview follows the pointer (a track or zone being drawn, a text
// or a clipboard being placed), a pointer within 8 pixels of an edge of the
// visible canvas scrolls the view by one scroll increment (1/16 of the
// visible size) towards that edge, as far as the board goes, and again
// every 30 ms while it stays there. After each step the mouse mode gets the
// pointer once more, so what it drags or draws follows the scrolled board.

#include <QObject>
#include <QPointF>
#include <QTimer>
#include <functional>

class QMouseEvent;
class QWidget;

namespace tracora {

class BoardCanvas;

class EdgeScroll : public QObject {
  Q_OBJECT

 public:
  static constexpr int kEdgePixels = 8;
  static constexpr int kPauseMs = 30;

  // `follows` says whether a preview follows the pointer without a button.
  EdgeScroll(BoardCanvas& canvas, std::function<bool()> follows);

  bool active() const { return timer_.isActive(); }
  // The direction (-1, 0, 1 in x and y) a pointer at this pixel of the
  // visible canvas of this size scrolls.
  static QPoint direction(QPointF pixel, QSize visible);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pointerAt(const QMouseEvent& event);
  // One step; false when the view can go no further that way.
  bool step();
  void tick();

  BoardCanvas& canvas_;
  QWidget* surface_;
  std::function<bool()> follows_;
  QTimer timer_;
  QPointF pixel_;
  Qt::MouseButtons buttons_;
  Qt::KeyboardModifiers modifiers_;
  bool resending_ = false;
  bool pending_ = false;
};

}  // namespace tracora
