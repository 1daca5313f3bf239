// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small boards for the manufacturing-output tests.

#include "model/Board.h"
#include "model/PadShape.h"

namespace tracora::test {

// originY = -height makes the board span y from 0 down to -height, since board y runs upwards. The
// default board is 1600000 × 1000000, with originY at -1000000.
inline Board emptyBoard(std::int32_t width = 1600000, std::int32_t height = 1000000) {
  Board b("test", BoardHeader::forSize(width, height));
  b.header.originX = 0;
  b.header.originY = -height;
  return b;
}

// A round pad given by its centre and diameters in units.
inline LayoutObject& addPad(Board& b, float x, float y, float drillDiameter, float outerDiameter = 0,
                            std::uint8_t layer = Layer::C1, std::uint8_t form = 1) {
  // A zero outer diameter means drill plus 8000, so a 6000 drill gets 14000. makePad receives both
  // diameters halved.
  if (outerDiameter == 0) outerDiameter = drillDiameter + 8000;
  return b.objects.append(LayoutObject::makePad({x, y}, layer, form, drillDiameter / 2, outerDiameter / 2));
}

// The points are added in the order given, and the returned reference is to the copy held in
// b.objects.
inline LayoutObject& addTrack(Board& b, std::initializer_list<PointF> points, std::int32_t width,
                              std::uint8_t layer = Layer::C1) {
  LayoutObject t = LayoutObject::makeTrack(width, layer);
  for (PointF p : points) t.addPoint(p);
  return b.objects.append(std::move(t));
}

inline LayoutObject& addZone(Board& b, std::initializer_list<PointF> points, std::int32_t width,
                             std::uint8_t layer = Layer::C1) {
  LayoutObject z = LayoutObject::makeZone(width, layer);
  for (PointF p : points) z.addPoint(p);
  return b.objects.append(std::move(z));
}

}  // namespace tracora::test
