// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/CursorInfo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <cmath>

namespace tracora {

namespace {

// Both values are in pixels. kBoxOffset is the gap between the pointer and the box in x and y, and
// it is also used when the box flips to the other side. kPadding is the inner margin around the
// text.
constexpr double kBoxOffset = 20;
constexpr double kPadding = 3;

// Degrees with the user's decimal separator, as the lengths beside them.
QString degrees(double d, int decimals) {
  // The number is formatted with '.' and then gets the locale's separator, so 12.5 with 2 decimals
  // reads "12,50°" under a comma locale.
  QString t = QString::number(d, 'f', decimals);
  const QString separator = QLocale().decimalPoint();
  if (separator != QLatin1String(".")) t.replace('.', separator);
  return t + QStringLiteral("°");
}

QFont boxFont(bool big) {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(big ? 12 : 11);
  return f;
}

// The width is the widest line plus padding on both sides; the height is the line height times the
// line count plus padding. Example: two lines, the widest 40 px, line height 13 give 46 × 32.
QSizeF textBlockSize(const QFontMetricsF& m, const QStringList& lines) {
  double w = 0;
  for (const QString& l : lines) w = std::max(w, m.horizontalAdvance(l));
  return {w + 2 * kPadding, m.height() * double(lines.size()) + 2 * kPadding};
}

void paintBlock(QPainter& p, const QRectF& r, const QFontMetricsF& m, const QStringList& lines, QColor fill,
                QColor ink) {
  p.setPen(QPen(ink, 1));
  p.setBrush(fill);
  // Shrinking by one pixel keeps the unantialiased 1-pixel outline inside r, so the name box laid
  // at r's bottom edge does not overlap it.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  // The first baseline sits one ascent below the top padding, and each later line moves down by
  // the full line height.
  double y = r.top() + kPadding + m.ascent();
  for (const QString& l : lines) {
    p.drawText(QPointF(r.left() + kPadding, y), l);
    y += m.height();
  }
}

// XOR with 0xA0 flips bits 7 and 5 of a channel, which changes it by at
// least 96 whatever lies under it (pure white would vanish on mid grey);
// 0xC0 (captured, red over a dark board) changes red by at least 64.
QColor crosshairColour(bool captured) { return captured ? QColor(0xC0, 0, 0) : QColor(0xA0, 0xA0, 0xA0); }

// Antialiasing is off so that every line pixel is XORed at full strength. Because XOR undoes
// itself, drawing the same lines again over an unchanged picture erases them.
void startXor(QPainter& p, const QPen& pen) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

}  // namespace

// X is signed, while Y is the absolute distance from the origin. Example: point (10, -5) with
// origin (0, 0) gives X 10 and Y 5. Arc lines take the place of the dX/dY/Dist lines when both are
// set. The angle line is added in either case.
QStringList cursorInfoLines(const CursorReadout& r, LengthUnit unit, Language language) {
  QStringList lines;
  const double x = double(r.point.x) - r.origin.x, y = std::fabs(double(r.point.y) - r.origin.y);
  lines << QStringLiteral("X: ") + formatLength(x, unit) << QStringLiteral("Y: ") + formatLength(y, unit);
  if (r.arc) {
    lines << QStringLiteral("Start: ") + degrees(r.arc->start, 2) << QStringLiteral("Stop: ") + degrees(r.arc->stop, 2)
          << QStringLiteral("DM: ") + formatLength(r.arc->diameter, unit);
  } else if (r.from) {
    // dX and dY stay signed and Dist is their Euclidean length. Example: dx 3, dy 4 give Dist 5.
    const double dx = double(r.point.x) - r.from->x, dy = double(r.point.y) - r.from->y;
    lines << QStringLiteral("dX: ") + formatLength(dx, unit) << QStringLiteral("dY: ") + formatLength(dy, unit)
          << QStringLiteral("Dist: ") + formatLength(std::hypot(dx, dy), unit);
  }
  if (r.angle) lines << text(TextId::MeasureAngle, language) + QStringLiteral(" ") + degrees(*r.angle, 1);
  return lines;
}

// Each axis flips on its own, and nothing clamps the result at the canvas's left or top edge.
// Example: pointer x 790, width 100, canvas right 800: 810 + 100 exceeds 800, so x becomes 790 −
// 20 − 100 = 670.
QRectF cursorInfoRect(QPointF pointer, QSizeF size, const QRectF& canvas, bool leftwards) {
  double x = pointer.x() + kBoxOffset, y = pointer.y() + kBoxOffset;
  if (leftwards || x + size.width() > canvas.right()) x = pointer.x() - kBoxOffset - size.width();
  if (y + size.height() > canvas.bottom()) y = pointer.y() - kBoxOffset - size.height();
  return {QPointF(x, y), size};
}

// Unlike the info box, a horizontal overflow pins the label's right edge to the canvas's right
// edge, but never past the left edge. A vertical overflow moves it above the pointer, but never
// above the canvas top. Example: right 800, width 60, pointer x 780 gives x = 740.
QRectF nameLabelRect(QPointF pointer, QSizeF size, const QRectF& canvas, double offset) {
  double x = pointer.x() + offset, y = pointer.y() + offset;
  if (x + size.width() > canvas.right()) x = std::max(canvas.left(), canvas.right() - size.width());
  if (y + size.height() > canvas.bottom()) y = std::max(canvas.top(), pointer.y() - offset - size.height());
  return {QPointF(x, y), size};
}

// The info lines and the name share one font and one set of metrics. Placement uses the combined
// size, so the name box fits as well as the info box. save()/restore() confine the font, hint, pen
// and brush changes to this call.
QRectF paintCursorInfo(QPainter& p, const QRectF& canvas, QPointF pointer, const QStringList& lines,
                       const CursorInfoStyle& style, bool leftwards, const QString& name) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const QFont font = boxFont(style.big);
  p.setFont(font);
  const QFontMetricsF m(font);
  QSizeF size = textBlockSize(m, lines);
  const QSizeF nameSize = name.isEmpty() ? QSizeF() : textBlockSize(m, {name});
  // The name box hangs under the info box; both move together.
  const QSizeF whole(std::max(size.width(), nameSize.width()), size.height() + nameSize.height());
  const QRectF all = cursorInfoRect(pointer, whole, canvas, leftwards);
  const QRectF box(all.topLeft(), size);
  QColor fill = style.black ? QColor(0, 0, 0) : QColor(255, 255, 255);
  const QColor ink = style.black ? QColor(255, 255, 160) : QColor(0, 0, 0);
  // Only the fill is made partly transparent; the ink stays opaque so the text stays readable.
  if (style.transparent) fill.setAlpha(140);
  paintBlock(p, box, m, lines, fill, ink);
  // The name box starts at the info box's bottom-left corner and keeps its own width.
  if (!name.isEmpty()) paintBlock(p, QRectF(box.bottomLeft(), nameSize), m, {name}, fill, ink);
  p.restore();
  return box;
}

// The label ignores CursorInfoStyle: it always uses 11-pixel text, a pale yellow fill and black
// ink.
QRectF paintNameLabel(QPainter& p, const QRectF& canvas, QPointF pointer, const QString& name, double offset) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  p.setFont(font);
  const QFontMetricsF m(font);
  const QRectF r = nameLabelRect(pointer, textBlockSize(m, {name}), canvas, offset);
  paintBlock(p, r, m, {name}, QColor(255, 255, 225), QColor(0, 0, 0));
  p.restore();
  return r;
}

void paintCrosshair(QPainter& p, const QRectF& canvas, QPointF at, bool captured) {
  p.save();
  startXor(p, QPen(crosshairColour(captured), captured ? 2 : 1));
  // Captured: a gap around the point leaves the target visible.
  const double gap = captured ? 20 : 0;
  // Four half-lines are drawn instead of two full ones so that the gap around the point can be
  // left out. With no gap, the halves meet at the point.
  p.drawLine(QPointF(canvas.left(), at.y()), QPointF(at.x() - gap, at.y()));
  p.drawLine(QPointF(at.x() + gap, at.y()), QPointF(canvas.right(), at.y()));
  p.drawLine(QPointF(at.x(), canvas.top()), QPointF(at.x(), at.y() - gap));
  p.drawLine(QPointF(at.x(), at.y() + gap), QPointF(at.x(), canvas.bottom()));
  p.restore();
}

// The lines are dotted and 1 pixel wide whether or not the crosshair is captured; only the colour
// follows `captured`.
void paintCrosshairDiagonals(QPainter& p, const QRectF& canvas, QPointF at, bool captured) {
  p.save();
  startXor(p, QPen(crosshairColour(captured), 1, Qt::DotLine));
  // Long enough to cross the whole canvas from any point on it.
  const double reach = canvas.width() + canvas.height();
  p.drawLine(at - QPointF(reach, reach), at + QPointF(reach, reach));
  p.drawLine(at - QPointF(reach, -reach), at + QPointF(reach, -reach));
  p.restore();
}

}  // namespace tracora
