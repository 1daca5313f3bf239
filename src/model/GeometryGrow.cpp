// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeometryGrow.h"

#include "GeometryPoints.h"
#include "PadShape.h"
#include "Rounding.h"

namespace tracora {

// padOutline takes the growth per side, so the total is halved first: a grow of 5 becomes
// roundToInt32(2.5).
std::int32_t padGrowValue(std::int32_t grow) { return roundToInt32(grow / 2.0); }

const std::vector<PointF>& grownPadPoints(const LayoutObject& pad, std::int32_t grow, std::vector<PointF>& buffer) {
  // For grow 0 buffer is left untouched, so callers must use the returned reference rather than
  // buffer.
  if (grow == 0) return pad.points;
  const double theta = padRotation(pad);
  buffer = padOutline(pad.x, pad.y, pad.size1, pad.form, padGrowValue(grow));
  if (theta != 0) rotatePoints(buffer, {pad.x, pad.y}, -theta);
  return buffer;
}

const std::vector<PointF>& grownSmdCorners(const LayoutObject& smd, std::int32_t grow, std::vector<PointF>& buffer) {
  // Only four corners can be rebuilt, because corners 0 and 2 must be a diagonal; any other count
  // is returned unchanged.
  if (grow == 0 || smd.points.size() != 4) return smd.points;
  // The centre comes from the diagonal corners, the same way smdCentre finds it.
  const PointF m = toPointF(midpoint(toPointD(smd.points[0]), toPointD(smd.points[2])));
  const double theta = smdRotation(smd);
  buffer = smdCorners(m, grownSmdSizeX(smd, grow), grownSmdSizeY(smd, grow));
  if (theta != 0) rotatePoints(buffer, m, -theta);
  return buffer;
}

}  // namespace tracora
