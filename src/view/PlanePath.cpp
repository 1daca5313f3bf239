// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PlanePath.h"

namespace tracora {

// Each contour becomes one closed ring; under even-odd filling, nested contours make holes
// whatever their direction.
QPainterPath planeAreaPath(const PlaneArea& area, const ScreenTransform& t) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const PlaneContour& c : area.contours) {
    QPolygonF ring;
    ring.reserve(qsizetype(c.points.size()) + 1);
    for (PointD p : c.points) ring << t.map(p.x, p.y);
    if (!ring.isEmpty()) ring << ring.front();
    path.addPolygon(ring);
  }
  return path;
}

QPainterPath outsidePlanePath(const PlaneArea& area, const ScreenTransform& t, const QRectF& frame) {
  QPainterPath path = planeAreaPath(area, t);
  // The frame, grown 2 pixels, is one more ring, so even-odd filling flips inside and outside.
  path.addRect(frame.adjusted(-2, -2, 2, 2));
  return path;
}

}  // namespace tracora
