// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blending of the transparent mode: "plus" on a dark background and
// "minus" of the complement on a light one, so that a layer of colour c keeps
// looking like c and overlaps lighten or darken.

#include <QColor>
#include <QImage>
#include <QPainter>

namespace tracora {

// QPainter has no clamped subtraction; minus(d, s) = 255 - ((255 - d) + s),
// so a picture that is inverted before and after a pass of "plus" receives
// "minus". Painting in such a pass uses the colour returned by colourFor.
class TransparentPass {
 public:
  TransparentPass(QImage& picture, bool darkBackground, QRect area)
      : picture_(picture), dark_(darkBackground), area_(area.intersected(picture.rect())) {}
  // Call with no painter active on the picture.
  void begin();
  void end();
  void setUp(QPainter& painter) const { painter.setCompositionMode(QPainter::CompositionMode_Plus); }
  // Plus of c on dark; on light the picture is inverted, so minus of the
  // complement of c becomes plus of the complement.
  QColor colourFor(const QColor& c) const {
    return dark_ ? c : QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), c.alpha());
  }

 private:
  QImage& picture_;
  bool dark_;
  QRect area_;
};

// Inverts the colour channels inside one rectangle of a 32-bit picture.
void invertArea(QImage& picture, const QRect& area);

// Lays a ground plane of one colour over `area` of the picture, except where
// the mask (its alpha) marks cuts; antialiased mask edges blend.
void layPlane(QImage& picture, const QImage& cutMask, const QColor& plane, const QRect& area);

// Subtracts src from dst channel by channel, clamped at 0, where src is not
// transparent (the drag overlay's "minus").
void subtractImage(QImage& dst, const QImage& src);

}  // namespace tracora
