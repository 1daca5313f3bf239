#pragma once
// A ruler beside the drawing area ("HScalePaintBox" above it, 20 pixels
// high; "VScalePaintbox" left of it, 21 pixels wide) with the red marker
// that follows the pointer.

#include <QWidget>

#include "view/GridValue.h"
#include "view/Viewport.h"

namespace tracora {

class RulerBar : public QWidget {
  Q_OBJECT

 public:
  RulerBar(Qt::Orientation orientation, const Viewport& view, QWidget* parent = nullptr);

  void setUnit(LengthUnit unit);
  // Where the drawing area begins along this ruler, in ruler pixels.
  void setAreaOffset(int offset);
  // Pointer pixel in the drawing area along this ruler; negative hides it.
  void setMarker(int pixel);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Orientation orientation_;
  const Viewport& view_;
  LengthUnit unit_ = LengthUnit::Mm;
  int areaOffset_ = 0;
  int marker_ = -1;
};

}  // namespace tracora
