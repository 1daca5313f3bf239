// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The area an imported object covers, as polygons of the clipper, and zones
// made back from such an area. The image of a layer is built from these
// areas, and a flash is compared with the pads that could stand for it.

#include <polyclipping/clipper.hpp>

#include <cstdint>
#include <vector>

#include "model/LayoutObject.h"

namespace tracora {

ClipperLib::IntPoint clipperPoint(PointF p);

ClipperLib::Paths combinePaths(const ClipperLib::Paths& subject, const ClipperLib::Paths& clipPaths,
                               ClipperLib::ClipType type, ClipperLib::PolyFillType fill);

// A circle whose chords stay within one unit of it.
ClipperLib::Path circlePath(double x, double y, double r);

// Outlines (anticlockwise) and holes (clockwise) without overlaps. A zone
// holds its holes by even-odd filling; a pad's drill is left open.
ClipperLib::Paths objectArea(const LayoutObject& o);

// Absolute area of the paths, holes counted negative.
double pathsArea(const ClipperLib::Paths& paths);

// A zone per outline of the area, its holes joined to it by bridges of no
// width from its first vertex (the zone's even-odd fill leaves them open).
std::vector<LayoutObject> zonesOfArea(const ClipperLib::Paths& area, std::uint8_t layer);
void zonesOfTree(const ClipperLib::PolyNode& node, std::uint8_t layer, std::vector<LayoutObject>& out);

}  // namespace tracora
