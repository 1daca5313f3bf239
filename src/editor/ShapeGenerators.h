// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generators of the special-shape dialog: regular polygons with rays,
// round and square spirals, and the drawing frame with labelled columns
// and rows. Each makes a list of new elements about (0, 0) that the Place
// mode puts onto the board. Lengths in mm.

#include <cstdint>
#include <vector>

#include "model/LayoutObject.h"

namespace tracora {

struct PolygonShape {
  int corners = 6;          // 3 .. 99
  double radiusMm = 12;
  double angleOffset = 0;   // degrees
  double lineWidthMm = 0.4;
  bool filled = false;
  bool rays = false;
};

struct SpiralShape {
  double startRadiusMm = 2.0;
  double distanceMm = 2.0;
  double trackWidthMm = 0.4;
  double turns = 6;  // a multiple of 0.25
  bool square = false;
};

enum class FrameBands { None = 0, First = 1, Second = 2, Both = 3 };  // top/left, bottom/right

struct FrameShape {
  double widthMm = 90;
  double heightMm = 50;
  int columns = 8;  // negative: labels counted from the right
  FrameBands columnBands = FrameBands::Both;
  bool columnLetters = true;
  int rows = 8;     // negative: labels counted from the bottom
  FrameBands rowBands = FrameBands::Both;
  bool rowLetters = false;
};

enum class ShapePage { Polygon, Spiral, Frame };

struct SpecialShapeSettings {
  ShapePage page = ShapePage::Polygon;
  PolygonShape polygon;
  SpiralShape spiral;
  FrameShape frame;
};

// Turns rounded to a multiple of 0.25 (leaving the field).
double roundedTurns(double turns);

std::vector<LayoutObject> polygonShape(const PolygonShape& s, std::uint8_t layer, std::int32_t clearance);
std::vector<LayoutObject> spiralShape(const SpiralShape& s, std::uint8_t layer, std::int32_t clearance);
std::vector<LayoutObject> frameShape(const FrameShape& s, std::uint8_t layer, std::int32_t clearance);
std::vector<LayoutObject> specialShape(const SpecialShapeSettings& s, std::uint8_t layer, std::int32_t clearance);

// The label of column or row m (from 1): "A" .. "Z" again and again, or the number.
std::string frameLabel(int m, bool letters);

}  // namespace tracora
