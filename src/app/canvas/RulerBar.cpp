// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/RulerBar.h"

#include <QPainter>

#include "view/Ruler.h"

namespace tracora {

// Two object names, one per orientation, and a fixed thickness across the ruler: 20 pixels high
// horizontally, 21 wide vertically. These match the cross size that sizeHint reports.
RulerBar::RulerBar(Qt::Orientation orientation, const Viewport& view, const QWidget* surface, QWidget* parent)
    : QWidget(parent), orientation_(orientation), view_(view), surface_(surface) {
  setObjectName(orientation == Qt::Horizontal ? QStringLiteral("HScalePaintBox") : QStringLiteral("VScalePaintbox"));
  if (orientation == Qt::Horizontal)
    setFixedHeight(20);
  else
    setFixedWidth(21);
}

// Along the ruler, 200 is only a starting size; across it, the value is the fixed thickness set in
// the constructor.
QSize RulerBar::sizeHint() const { return orientation_ == Qt::Horizontal ? QSize(200, 20) : QSize(21, 200); }

void RulerBar::setUnit(LengthUnit unit) {
  // The ticks are recomputed from unit_ on the next paint, so storing it and calling update is
  // enough.
  unit_ = unit;
  update();
}

int RulerBar::surfaceOffset() const {
  // surface_ is a QPointer, so once the surface is destroyed it reads as null and the offset falls
  // back to 0.
  if (!surface_) return 0;
  // Difference of the two widgets' global origins. If the surface starts at global x 130 and the
  // ruler at x 100, this gives 30, and board pixel 0 lies under ruler pixel 30.
  const QPoint offset = surface_->mapToGlobal(QPoint(0, 0)) - mapToGlobal(QPoint(0, 0));
  return orientation_ == Qt::Horizontal ? offset.x() : offset.y();
}

void RulerBar::setMarker(int pixel) {
  // Pointer moves call this constantly; an unchanged marker causes no repaint.
  if (pixel == marker_) return;
  marker_ = pixel;
  update();
}

void RulerBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setPen(Qt::black);
  const int w = width(), h = height();
  // The tick functions get the offset so that their pixels are already in ruler coordinates; the
  // marker gets the same offset added below.
  const int offset = surfaceOffset();
  if (orientation_ == Qt::Horizontal) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    p.setFont(font);
    // Nothing is drawn where the ruler reaches beyond the drawing area.
    p.setClipRect(QRect(offset, 0, w - offset, h));
    const int textHeight = p.fontMetrics().height();
    for (const RulerTick& t : horizontalRulerTicks(view_, unit_, offset)) {
      // Tick lengths are measured upwards from the bottom row h - 1: 13, 7 or 3 pixels.
      const int length = t.size == TickSize::Long ? 13 : t.size == TickSize::Medium ? 7 : 3;
      p.drawLine(t.pixel, h - 1, t.pixel, h - 1 - length);
      // The label starts 4 pixels right of its tick. Its baseline puts the text box's top
      // textHeight + 3 above the bottom: with h 20, textHeight 15 and ascent 12, the baseline is
      // at y 14.
      if (!t.label.isEmpty()) p.drawText(t.pixel + 4, h - textHeight - 3 + p.fontMetrics().ascent(), t.label);
    }
    // marker_ is in surface pixels, so the offset moves it under the pointer; a negative value
    // draws nothing.
    if (marker_ >= 0) {
      p.setPen(Qt::red);
      p.drawLine(marker_ + offset, 0, marker_ + offset, h);
    }
  } else {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    p.setFont(font);
    for (const RulerTick& t : verticalRulerTicks(view_, unit_, offset)) {
      // Vertical long ticks reach 15 pixels in from the right edge, which sits against the drawing
      // area.
      const int length = t.size == TickSize::Long ? 15 : t.size == TickSize::Medium ? 7 : 3;
      p.drawLine(w - 1, t.pixel, w - 1 - length, t.pixel);
      if (!t.label.isEmpty()) {
        // Written upwards, like the rotated font of the original ruler.
        p.save();
        // After the -90° rotation, text runs up from the origin and its ascent points left. The
        // label therefore ends 4 pixels below its tick and its glyph tops sit 3 pixels from the
        // left edge.
        p.translate(3 + p.fontMetrics().ascent(), t.pixel + p.fontMetrics().horizontalAdvance(t.label) + 4);
        p.rotate(-90);
        p.drawText(0, 0, t.label);
        p.restore();
      }
    }
    if (marker_ >= 0) {
      p.setPen(Qt::red);
      p.drawLine(0, marker_ + offset, w, marker_ + offset);
    }
  }
}

}  // namespace tracora
