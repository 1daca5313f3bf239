// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Board units to pixels of one picture: pixel = (x * zoom - offsetX, -y * zoom - offsetY).

#include <QPointF>
#include <QRectF>

#include "model/LayoutObject.h"

namespace tracora {

struct ScreenTransform {
  double zoom = 0.001;
  double offsetX = 0;
  double offsetY = 0;

  QPointF map(double x, double y) const { return {x * zoom - offsetX, -y * zoom - offsetY}; }
  QPointF map(PointF p) const { return map(p.x, p.y); }
  double length(double units) const { return units * zoom; }
  // The board rectangle (minX, minY, maxX, maxY) seen through a pixel rectangle.
  void boardRect(const QRectF& pixels, double& minX, double& minY, double& maxX, double& maxY) const {
    minX = (pixels.left() + offsetX) / zoom;
    maxX = (pixels.right() + offsetX) / zoom;
    maxY = -(pixels.top() + offsetY) / zoom;
    minY = -(pixels.bottom() + offsetY) / zoom;
  }
};

}  // namespace tracora
