// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/ModeCursors.h"

#include <QPainter>
#include <QPixmap>
#include <array>
#include <optional>

namespace tracora {

namespace {

// Every drawn cursor is a 32×32 pixel image.
constexpr int kSize = 32;

// A small outlined glyph: black strokes with a white rim so that it shows
// on dark and light boards alike.
QCursor draw(CursorShape shape) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Each glyph is drawn twice: a 4 px white pen, then a 2 px black pen on top. This leaves a 1 px
  // white rim on each side of every stroke.
  const auto stroke = [&](auto&& paint) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    paint();
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    paint();
  };
  int hotX = 0, hotY = 0;
  switch (shape) {
    case CursorShape::Magnifier:
      stroke([&] {
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.drawLine(QPointF(18, 18), QPointF(28, 28));
      });
      // The hot spot is the lens centre at (12, 12), not the handle.
      hotX = hotY = 12;
      break;
    case CursorShape::Ring:
      stroke([&] {
        p.drawEllipse(QPointF(16, 16), 9, 9);
        p.drawLine(QPointF(16, 2), QPointF(16, 30));
        p.drawLine(QPointF(2, 16), QPointF(30, 16));
      });
      // Ring and node cursors point at their centre, (16, 16).
      hotX = hotY = 16;
      break;
    case CursorShape::Node:
      stroke([&] {
        p.drawRect(QRectF(10, 10, 12, 12));
        p.drawLine(QPointF(16, 2), QPointF(16, 8));
        p.drawLine(QPointF(16, 24), QPointF(16, 30));
        p.drawLine(QPointF(2, 16), QPointF(8, 16));
        p.drawLine(QPointF(24, 16), QPointF(30, 16));
      });
      hotX = hotY = 16;
      break;
    case CursorShape::Test:
    case CursorShape::Connect:
    case CursorShape::Autoroute:
    case CursorShape::Cut: {
      // A pointed probe with the mode's letter beside it.
      stroke([&] { p.drawLine(QPointF(2, 2), QPointF(14, 14)); });
      // Test gives T, Connect gives C, Autoroute gives A, and Cut gives X.
      const char* letter = shape == CursorShape::Test ? "T" : shape == CursorShape::Connect ? "C"
                           : shape == CursorShape::Autoroute ? "A" : "X";
      QFont f = p.font();
      f.setPixelSize(14);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      // The white letter sits one pixel right and down under the black one, as a shadow that keeps
      // it readable on any board colour.
      p.drawText(QRectF(15, 13, 16, 18), Qt::AlignCenter, QString::fromLatin1(letter));
      p.setPen(Qt::black);
      p.drawText(QRectF(14, 12, 16, 18), Qt::AlignCenter, QString::fromLatin1(letter));
      break;
    }
  }
  p.end();
  // The probe shapes keep the hot spot at (0, 0), next to the probe's tip at (2, 2).
  return QCursor(pixmap, hotX, hotY);
}

}  // namespace

QCursor shapeCursor(CursorShape shape) {
  // One slot per CursorShape enumerator, indexed by its value. Each shape is drawn on its first
  // request and copies are returned afterwards.
  static std::array<std::optional<QCursor>, 7> cache;
  auto& c = cache[size_t(shape)];
  if (!c) c = draw(shape);
  return *c;
}

QCursor modeCursor(MouseMode mode) {
  switch (mode) {
    case MouseMode::Zoom:
    // Zoom and PhotoView share the magnifier, and Connection and SolderMask share the connection
    // pen.
    case MouseMode::PhotoView: return shapeCursor(CursorShape::Magnifier);
    case MouseMode::Circle: return shapeCursor(CursorShape::Ring);
    case MouseMode::Test: return shapeCursor(CursorShape::Test);
    case MouseMode::Connection:
    case MouseMode::SolderMask: return shapeCursor(CursorShape::Connect);
    case MouseMode::Autoroute: return shapeCursor(CursorShape::Autoroute);
    // Every other mode gets the plain arrow. Node and Cut are never returned here; they are only
    // reached through shapeCursor.
    default: return QCursor(Qt::ArrowCursor);
  }
}

}  // namespace tracora
