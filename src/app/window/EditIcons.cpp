// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/EditIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tracora {
namespace {

// Every icon is a square pixmap of this many pixels, and all the drawing coordinates below fall
// within 0 to 24 of it.
constexpr int kSize = 24;
const QColor kInk(40, 40, 40);
const QColor kAccent(30, 100, 200);
const QColor kRed(200, 40, 40);

// A curved arrow from left to right (mirrored for Undo).
void arrowArc(QPainter& p, bool toLeft) {
  // Translating by 24 and then scaling x by -1 maps each x to 24 - x, so the start point (4, 17)
  // is drawn at (20, 17) and the arrow points left. The transform stays on the painter, which is
  // used for this one icon only.
  if (toLeft) {
    p.translate(kSize, 0);
    p.scale(-1, 1);
  }
  QPainterPath arc;
  arc.moveTo(4, 17);
  // The curve rises from the lower left and ends near (19, 11), where the arrowhead polygon drawn
  // next sits.
  arc.cubicTo(4, 6, 16, 5, 19, 11);
  p.setPen(QPen(kAccent, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(arc);
  // The arrowhead is filled with no outline, so it does not thicken beyond the 2.5 px stroke of
  // the arc.
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawPolygon(QPolygonF({QPointF(14, 12), QPointF(21, 15), QPointF(22, 7)}));
}

void sheet(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(Qt::white);
  p.drawRect(r);
  p.setPen(QPen(QColor(150, 150, 150), 1));
  // Ruled lines start 3 px below the top, repeat every 3 px while more than 1 px remains above the
  // bottom, and are inset 2 px at each side. For the sheet at (3.5, 3.5, 11, 14) the bottom is
  // 17.5, so lines fall at y = 6.5, 9.5, 12.5 and 15.5.
  for (double y = r.top() + 3; y < r.bottom() - 1; y += 3) p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void scissors(QPainter& p) {
  p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(7, 3), QPointF(15, 15));
  p.drawLine(QPointF(17, 3), QPointF(9, 15));
  // The blades keep the round-capped pen, but the finger rings must stay hollow, so the brush is
  // cleared before the two circles.
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(7, 18), 3, 3);
  p.drawEllipse(QPointF(17, 18), 3, 3);
}

void clipboard(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(190, 140, 80));
  p.drawRoundedRect(QRectF(3.5, 3.5, 13, 17), 1.5, 1.5);
  p.setBrush(QColor(120, 120, 120));
  p.drawRect(QRectF(7.5, 2, 5, 3));
  // The ruled sheet is drawn last so that it overlaps the lower right of the clipboard.
  sheet(p, QRectF(10.5, 9.5, 10, 12));
}

void cross(QPainter& p) {
  p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 6), QPointF(18, 18));
  p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void rotate(QPainter& p) {
  p.setPen(QPen(kAccent, 2.5, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  // Qt measures these angles in sixteenths of a degree, counterclockwise from three o'clock.
  // Starting at 100° with a span of -280° runs clockwise and leaves an 80° gap, which the
  // arrowhead at the top points into.
  p.drawArc(QRectF(4, 4, 16, 16), 100 * 16, -280 * 16);  // clockwise, open at the top
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawPolygon(QPolygonF({QPointF(9, 1), QPointF(15, 4.5), QPointF(9, 8)}));
}

// A triangle and its mirror image across the middle line.
void mirror(QPainter& p, bool vertical) {
  // Rotating 90° about the centre (12, 12) turns the dashed vertical axis horizontal, so the same
  // drawing serves both mirror icons.
  if (vertical) {
    p.translate(kSize / 2.0, kSize / 2.0);
    p.rotate(90);
    p.translate(-kSize / 2.0, -kSize / 2.0);
  }
  p.setPen(QPen(kInk, 1, Qt::DashLine));
  p.drawLine(QPointF(12, 2), QPointF(12, 22));
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kAccent);
  // The filled left triangle and the white right one are mirror images across x = 12: x 10 pairs
  // with 14, and 3 with 21.
  p.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(10, 19), QPointF(3, 19)}));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(14, 5), QPointF(14, 19), QPointF(21, 19)}));
}

void snapToGrid(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  // This draws a 3×3 grid of dots at 4, 12 and 20, and the accent disc then covers the centre dot.
  for (int x = 4; x <= 20; x += 8)
    for (int y = 4; y <= 20; y += 8) p.drawEllipse(QPointF(x, y), 1.2, 1.2);
  p.setBrush(kAccent);
  p.drawEllipse(QPointF(12, 12), 4, 4);
}

void align(QPainter& p) {
  p.setPen(QPen(kInk, 1.5));
  p.drawLine(QPointF(3, 3), QPointF(21, 3));
  p.setPen(QPen(kInk, 1));
  p.setBrush(kAccent);
  p.drawRect(QRectF(4.5, 4.5, 5, 15));
  // The two bars, 15 and 9 px tall, share their top edge at 4.5 under the line at y = 3, which
  // shows top alignment.
  p.drawRect(QRectF(14.5, 4.5, 5, 9));
}

void group(QPainter& p, bool split) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kAccent);
  p.drawRect(QRectF(5.5, 6.5, 6, 6));
  p.drawEllipse(QRectF(12.5, 11.5, 7, 7));
  p.setBrush(Qt::NoBrush);
  // Group uses a dashed frame and Ungroup a dotted one with the red cross drawn over it.
  p.setPen(QPen(kInk, 1.2, split ? Qt::DotLine : Qt::DashLine));
  p.drawRect(QRectF(2.5, 3.5, 19, 18));
  if (split) cross(p);
}

}  // namespace

// Each call paints a new pixmap; nothing here caches the result.
QIcon editIcon(EditIcon kind) {
  QPixmap pixmap(kSize, kSize);
  // A transparent background lets only the strokes show against the tool bar.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Every enumerator has a case; a value outside the enum falls through and returns a blank
  // transparent icon.
  switch (kind) {
    case EditIcon::Undo: arrowArc(p, true); break;
    case EditIcon::Redo: arrowArc(p, false); break;
    case EditIcon::Copy:
      sheet(p, QRectF(3.5, 3.5, 11, 14));
      sheet(p, QRectF(9.5, 7.5, 11, 14));
      break;
    case EditIcon::Cut: scissors(p); break;
    case EditIcon::Paste: clipboard(p); break;
    case EditIcon::Duplicate:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(150, 190, 240));
      p.drawRect(QRectF(3.5, 3.5, 11, 11));
      p.setBrush(kAccent);
      p.drawRect(QRectF(9.5, 9.5, 11, 11));
      break;
    case EditIcon::Delete: cross(p); break;
    case EditIcon::Rotate: rotate(p); break;
    case EditIcon::MirrorHorizontal: mirror(p, false); break;
    case EditIcon::MirrorVertical: mirror(p, true); break;
    case EditIcon::SnapToGrid: snapToGrid(p); break;
    case EditIcon::Align: align(p); break;
    case EditIcon::Group: group(p, false); break;
    case EditIcon::Ungroup: group(p, true); break;
  }
  // The painter is ended before the pixmap is handed to QIcon, so the picture is complete when the
  // icon takes it.
  p.end();
  return QIcon(pixmap);  // the style greys it out when disabled
}

}  // namespace tracora
