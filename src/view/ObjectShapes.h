// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawn geometry of each kind of object, in pixels, grown by d units
// (d = 0 for the object itself, its clearance for the ground-plane cut).

#include <QPainterPath>
#include <vector>

#include "model/LayoutObject.h"
#include "view/ScreenTransform.h"
#include "view/ShapePath.h"

namespace tracora {

enum class ShapeUse {
  Object,     // the object as drawn
  Clearance,  // the area it cuts from the ground plane (hatched zones count as solid)
};

// Adds the object's area to `area`. Zone fills (even-odd rule) and long
// hatch lines go to `separateFills`, one path each: the rasteriser's cost
// grows with the square of the edges crossing a row of one path. maskOffset grows pads, SMD pads
// and mask zones for solder-mask printing.
void addObjectShape(const LayoutObject& object, double grow, ShapeUse use, const ScreenTransform& t, ShapePath& area,
                    std::vector<ShapePath>& separateFills, double minimumPixels = 1.0);

// The outline points of a through-hole pad grown by d, turned by its
// rotation; the stored points when d < 1. Empty for unknown forms.
std::vector<PointF> grownPadPoints(const LayoutObject& pad, double d);
// The four corners of an SMD pad with both sides lengthened by 2d about its
// centre, keeping its rotation.
std::vector<PointF> grownSmdCorners(const LayoutObject& smd, double d);

// The pitch at which a hatched zone is hatched.
double zoneHatchPitch(const LayoutObject& zone, double grow, double minimumPitch = 5000);

// Hatch segments (board units) of a mask-only zone: diagonals about
// 10 pixels apart, never closer than 1000 units.
struct BoardSegment {
  double x0, y0, x1, y1;
};
std::vector<BoardSegment> maskZoneHatch(const LayoutObject& zone, double zoom);

// Centre of a pad or SMD pad, where rubberbands end.
PointF padCentre(const LayoutObject& pad);

}  // namespace tracora
