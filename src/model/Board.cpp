// SPDX-License-Identifier: GPL-3.0-or-later
#include "Board.h"

namespace tracora {

BoardHeader BoardHeader::forSize(std::int32_t width, std::int32_t height, bool originAtTop) {
  BoardHeader h;
  h.width = width;
  h.height = height;
  // With the origin at the bottom, originY is -height. A board 1000000 high gets -1000000, which
  // is the struct's default.
  h.originY = originAtTop ? 0 : -height;
  return h;
}

const std::string& BoardHeader::planeNetOf(int layer) const {
  // The static empty string gives an invalid layer a reference that stays valid. Layers 1..7 map
  // to indices 0..6.
  static const std::string none;
  return isValidLayer(layer) ? planeNet[size_t(layer - 1)] : none;
}

Board::Board(std::string n, BoardHeader h) : name(std::move(n)), header(std::move(h)) {}

}  // namespace tracora

#include "GridSnap.h"

namespace tracora {

PointF gridSnap(PointF p, const BoardHeader& header) { return gridSnap(p, header.grid, header.originX, header.originY); }

}  // namespace tracora
