// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/BoardZoomPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/canvas/BoardCanvas.h"

namespace tracora {

BoardZoomPanel::BoardZoomPanel(BoardCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  setObjectName(QStringLiteral("SH_Platine"));
  setFixedWidth(kBoardZoomStripWidth);
  // The canvas's viewChanged signal repaints the panel, so the lime rectangle follows every scroll
  // and zoom of the canvas; qOverload picks the argument-free update().
  connect(&canvas_, &BoardCanvas::viewChanged, this, qOverload<>(&QWidget::update));
}

QSize BoardZoomPanel::sizeHint() const { return QSize(kBoardZoomStripWidth, 90); }

QRect BoardZoomPanel::panelRect(const BoardZoomPanelGeometry& g) const {
  // The board area starts 4 pixels below the widget's top; its left edge and size come from the
  // geometry computed for the canvas viewport.
  return QRect(g.panelLeft, 4, g.panelWidth, g.panelHeight);
}

void BoardZoomPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const BoardZoomPanelGeometry g = boardZoomPanelGeometry(canvas_.viewport());
  const QRect panel = panelRect(g);
  p.setPen(QPen(palette().color(QPalette::Dark), 1));  // the bevel
  p.setBrush(Qt::NoBrush);
  // Growing the rectangle by one pixel up and left puts the dark outline just outside the green
  // fill on those two sides.
  p.drawRect(panel.adjusted(-1, -1, 0, 0));
  p.fillRect(panel, QColor(0, 128, 0));
  // Clipping keeps a view rectangle that reaches past the board from painting outside the green
  // area.
  p.setClipRect(panel);
  p.setPen(QColor(0, 255, 0));
  // QPainter draws a one-pixel outline one pixel wider and taller than the QRect, hence the minus
  // one; the max keeps at least a one-pixel rectangle when the view is tiny.
  p.drawRect(QRect(panel.left() + g.viewLeft, panel.top() + g.viewTop, std::max(g.viewWidth - 1, 1),
                   std::max(g.viewHeight - 1, 1)));
}

void BoardZoomPanel::mousePressEvent(QMouseEvent* event) {
  const BoardZoomPanelGeometry g = boardZoomPanelGeometry(canvas_.viewport());
  pressed_ = event->button() == Qt::LeftButton;
  dragged_ = false;
  pressPos_ = event->position().toPoint();
  // The rectangle's position at the press is kept, so each move adds the total pointer offset to
  // it rather than to where it was last drawn.
  startTopLeft_ = QPoint(g.viewLeft, g.viewTop);
}

void BoardZoomPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  const QPoint delta = event->position().toPoint() - pressPos_;
  // A move back to the press point leaves dragged_ unchanged, so a press that never moved still
  // counts as a click at release.
  if (delta.isNull()) return;
  dragged_ = true;
  const BoardZoomPanelGeometry g = boardZoomPanelGeometry(canvas_.viewport());
  const QPoint topLeft = startTopLeft_ + delta;
  // scrollForPanelRect turns the wanted panel position back into canvas scroll values.
  const auto [x, y] = scrollForPanelRect(canvas_.viewport(), g, topLeft.x(), topLeft.y());
  canvas_.scrollTo(x, y);
}

void BoardZoomPanel::mouseReleaseEvent(QMouseEvent* event) {
  Board* board = canvas_.board();
  if (!board) return;
  // Only a left press that never moved zooms in, while a right release zooms out; each pushes the
  // current zoom to the board's history before setZoom changes it.
  if (event->button() == Qt::LeftButton && pressed_ && !dragged_) {
    canvas_.viewport().pushHistory(board->zoomHistory);
    canvas_.setZoom(canvas_.viewport().zoom() * kClickZoomFactor);
  } else if (event->button() == Qt::RightButton) {
    canvas_.viewport().pushHistory(board->zoomHistory);
    canvas_.setZoom(canvas_.viewport().zoom() / kClickZoomFactor);
  }
  pressed_ = false;
}

}  // namespace tracora
