// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ruler beside the drawing area ("HScalePaintBox" above it, 20 pixels
// high; "VScalePaintbox" left of it, 21 pixels wide) with the red marker
// that follows the pointer.

#include <QPointer>
#include <QWidget>

#include "view/GridValue.h"
#include "view/Viewport.h"

namespace tracora {

class RulerBar : public QWidget {
  Q_OBJECT

 public:
  // `surface` is the widget the board is painted on; ticks and marker are
  // placed by where it lies beside the ruler, whatever the layout.
  RulerBar(Qt::Orientation orientation, const Viewport& view, const QWidget* surface, QWidget* parent = nullptr);

  void setUnit(LengthUnit unit);
  // Pointer pixel in the drawing area along this ruler; negative hides it.
  void setMarker(int pixel);
  // The ruler pixel where the drawing surface begins.
  int surfaceOffset() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Orientation orientation_;
  const Viewport& view_;
  QPointer<const QWidget> surface_;
  LengthUnit unit_ = LengthUnit::Mm;
  int marker_ = -1;
};

}  // namespace tracora
