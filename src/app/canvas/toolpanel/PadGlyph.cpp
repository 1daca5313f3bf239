// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/toolpanel/PadGlyph.h"

#include <QPainter>
#include <QPolygonF>

#include "model/PadShape.h"
#include "view/ColourScheme.h"

namespace tracora {

QImage padShapeGlyph(int form, bool via) {
  constexpr int kSize = 24;
  constexpr double kRadius = 5;  // the long side of an oblong form is twice this
  QImage glyph(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  glyph.fill(Qt::transparent);
  QPainter p(&glyph);
  p.setRenderHint(QPainter::Antialiasing);
  const ColourScheme scheme = ColourScheme::standard();
  const QColor fill = scheme.colour(via ? SchemeEntry::Via : 1);
  const double c = kSize / 2.0;
  const std::vector<PointF> outline = padOutline(c, c, kRadius, form, 0);
  if (outline.size() == 2) {
    // Round and oblong forms: a stroke with round caps through two points.
    p.setPen(QPen(fill, 2 * kRadius, Qt::SolidLine, Qt::RoundCap));
    if (form == 1) p.drawPoint(QPointF(c, c));
    else p.drawLine(QPointF(outline[0].x, outline[0].y), QPointF(outline[1].x, outline[1].y));
  } else if (!outline.empty()) {
    QPolygonF polygon;
    for (PointF q : outline) polygon << QPointF(q.x, q.y);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(polygon);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(c, c), 2, 2);
  return glyph;
}

}  // namespace tracora
