// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/GerberObjectWriter.h"

#include <array>
#include <cmath>
#include <numbers>

#include "checks/HatchLines.h"
#include "checks/ThermalSpokes.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

// Degrees to radians, for the trigonometry in turnClockwise.
constexpr double kDegree = std::numbers::pi / 180.0;
// The hatch pen is half the pitch, so this floor also keeps hatch lines at least 2500 units wide.
constexpr std::int32_t kMinHatchPitch = 5000;  // 0.5 mm

struct Vec {
  double x, y;
};

// p turned clockwise by a degrees about c (board axes, y up).
Vec turnClockwise(Vec p, Vec c, double a) {
  // Negating the angle turns the usual counter-clockwise rotation into a clockwise one in y-up
  // axes. For example, p = (1, 0) about (0, 0) by 90 gives r = -π/2 and the result (0, -1), which
  // is clockwise.
  const double r = -a * kDegree, dx = p.x - c.x, dy = p.y - c.y;
  return {c.x + std::cos(r) * dx - std::sin(r) * dy, c.y + std::sin(r) * dx + std::cos(r) * dy};
}

// Zones, tracks, texts and circles all fall through to Conductor; only pads and SMD pads get a pad
// function.
ApertureFunction copperFunction(const ObjectRecord& o) {
  if (o.type == Kind::Pad) return o.isVia() ? ApertureFunction::ViaPad : ApertureFunction::ComponentPad;
  if (o.type == Kind::Smd) return ApertureFunction::SmdPad;
  return ApertureFunction::Conductor;
}

}  // namespace

// The result is buffer_ itself, so it is only valid until the next outPoints call or until
// writeThtPad clears buffer_. Callers hand it straight to the file.
const std::vector<OutputPoint>& GerberObjectWriter::outPoints(const std::vector<PointF>& points) {
  buffer_.clear();
  for (PointF p : points) buffer_.push_back(out(p));
  return buffer_;
}

// The aperture function is set before dispatch, so the flash or stroke that follows carries it. It
// is set even for objects that then write nothing.
void GerberObjectWriter::writeObject(const LayoutObject& o, std::int32_t a, bool solid) {
  if (copperFunctions_) file_.setApertureFunction(copperFunction(o));
  switch (o.type) {
    case Kind::Pad:
      // Bare holes have no copper to draw, except in the solid (clearance) pass.
      if (!solid && o.isBareHole()) return;
      writeThtPad(o, a);
      return;
    case Kind::Zone: writeZone(o, a, solid); return;
    case Kind::Circle: writeCircle(o, a); return;
    case Kind::Track: writeTrack(o, a); return;
    case Kind::Text:
      // Hidden component texts write nothing, not even in the clearance pass.
      if (o.isHiddenComponentText()) return;
      // Strokes are tracks.
      for (const TextStroke& stroke : o.strokes) writeTrack(stroke, a);
      return;
    case Kind::Smd: writeSmdPad(o, a); return;
    // Kinds without a case are silently skipped.
    default: return;
  }
}

void GerberObjectWriter::writeThtPad(const LayoutObject& pad, std::int32_t a) {
  switch (pad.form) {
    // Round pad, flashed at its centre. The offset grows only the second argument, size1, so size1
    // = 8000 with a = 1000 gives 9000; size2 is passed unchanged.
    case 1:
      file_.moveTo(out(pad.x, pad.y));
      file_.flashRoundPad(roundToInt32(pad.size2), roundToInt32(double(pad.size1) + a));
      return;
    case 4:
    case 7:
      // The oval is a stroke along its centre line.
      if (pad.points.size() < 2) return;
      // size1 acts as the half-width: size1 = 6000 with a = 500 gives a pen of 13000. The round
      // pen ends make the oval caps.
      file_.setPenwidth(roundToInt32(2.0 * roundHalfEven(double(pad.size1) + a)));
      file_.moveTo(out(pad.points[0]));
      file_.lineTo(out(pad.points[1]));
      return;
    case 2: case 3: case 5: case 6: case 8: case 9: {
      // A zero offset also takes this path; the stored outline is written as it stands.
      if (a <= 0) {
        // A negative offset leaves these shapes at their own size.
        file_.polygonRegion(outPoints(pad.points));
        return;
      }
      // With a positive offset the outline is rebuilt grown by a, about the centre, then turned
      // clockwise by the pad's rotation. A rotation of 0 skips the trigonometry.
      const double theta = padRotation(pad);
      const Vec c{pad.x, pad.y};
      // buffer_ is filled by hand here, so outPoints must not be called inside this loop.
      buffer_.clear();
      for (PointF p : padOutline(pad.x, pad.y, pad.size1, pad.form, a)) {
        const Vec q = theta != 0 ? turnClockwise({p.x, p.y}, c, theta) : Vec{p.x, p.y};
        buffer_.push_back(out(q.x, q.y));
      }
      file_.polygonRegion(buffer_);
      return;
    }
    default: return;
  }
}

void GerberObjectWriter::writeSmdPad(const LayoutObject& smd, std::int32_t a) {
  // Anything other than exactly four corners writes nothing.
  if (smd.points.size() != 4) return;
  const PointF p0 = smd.points[0], p1 = smd.points[1], p2 = smd.points[2];
  // The centre is the midpoint of the diagonal p0–p2, and each side grows by a on both ends.
  // Corners (0,0), (4000,0), (4000,2000), (0,2000) with a = 100 give centre (2000,1000), sx = 4200
  // and sy = 2200.
  const Vec centre{double(p0.x) + (double(p2.x) - p0.x) / 2, double(p0.y) + (double(p2.y) - p0.y) / 2};
  const double sx = std::hypot(double(p1.x) - p0.x, double(p1.y) - p0.y) + 2.0 * a;
  const double sy = std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y) + 2.0 * a;
  const double rotation = smdRotation(smd);
  // Rotations within 0.1° of 0, 90, 180, 270 or 360 become a flash; odd quarters swap the sides,
  // so 90.05 gives flashRect(sy, sx). Other angles, including negative ones, fall through to a
  // region.
  for (int quarter = 0; quarter <= 4; ++quarter) {
    if (std::fabs(rotation - quarter * 90.0) > 0.1) continue;
    file_.moveTo(out(centre.x, centre.y));
    if (quarter % 2 == 0)
      file_.flashRect(roundToInt32(sx), roundToInt32(sy));
    else
      file_.flashRect(roundToInt32(sy), roundToInt32(sx));
    return;
  }
  // Turned by another angle: the rectangle as a region, corners in the
  // stored order.
  if (a == 0) {
    // Without an offset the stored corners are exact.
    file_.polygonRegion(outPoints(smd.points));
    return;
  }
  std::array<OutputPoint, 4> corners;
  // The grown rectangle is built axis-aligned about the centre, from top-left clockwise, then
  // turned by the same rotation.
  const Vec unturned[4] = {{centre.x - sx / 2, centre.y + sy / 2},
                           {centre.x + sx / 2, centre.y + sy / 2},
                           {centre.x + sx / 2, centre.y - sy / 2},
                           {centre.x - sx / 2, centre.y - sy / 2}};
  for (int i = 0; i < 4; ++i) {
    const Vec q = turnClockwise(unturned[i], centre, rotation);
    corners[size_t(i)] = out(q.x, q.y);
  }
  file_.polygonRegion(corners);
}

void GerberObjectWriter::writeZone(const LayoutObject& zone, std::int32_t a, bool solid) {
  // Used both as the outline pen and as the base of the automatic hatch pitch, so the offset also
  // widens an automatic hatch.
  const std::int32_t outlineWidth = roundToInt32(double(zone.width) + 2.0 * a);
  // Cutouts and the solid pass always get a filled region.
  if (!zone.hatched() || zone.cutout || solid) {
    file_.polygonRegion(outPoints(zone.points));
  } else {
    // For example, width 1000 with a = 0 gives an outline of 1000 and an automatic pitch of 2000.
    // The floor raises that to 5000, so the pen is 2500.
    std::int32_t pitch = zone.hatchAuto ? roundToInt32(2.0 * outlineWidth) : zone.hatchGrid();
    pitch = std::max(pitch, kMinHatchPitch);
    file_.setPenwidth(pitch / 2);
    for (const HatchSegment& s : hatchLines(zone, pitch)) {
      file_.moveTo(out(s.start.x, s.start.y));
      file_.lineTo(out(s.end.x, s.end.y));
    }
  }
  // The outline stroke belongs to every zone, solid or hatched: without it
  // the copper (and its clearance in the plane) would stop half a width short.
  if (outlineWidth > 0 && zone.points.size() > 1) {
    file_.setPenwidth(outlineWidth);
    // true closes the polyline back to the first point.
    file_.polyline(outPoints(zone.points), true);
  }
}

void GerberObjectWriter::writeCircle(const LayoutObject& c, std::int32_t a) {
  // size1 is the outer radius and size2 the inner one; the offset widens the ring on both sides.
  // The stroke runs along the middle radius rc: size1 = 5000, size2 = 3000 and a = 0 give w =
  // 2000, h = 1000 and rc = 4000.
  const double r1 = double(c.size1) + a;
  const double r0 = double(c.size2) - a;
  const std::int32_t w = roundToInt32(r1 - r0);
  const std::int32_t h = roundToInt32(w / 2.0);
  const double rc = r1 - h;
  const int start = c.startAngle(), stop = c.stopAngle();
  const int span = std::abs(start - stop);
  // Angles are in thousandths of a degree. A span under 0.1° or over 359.9° is a full circle, with
  // start and end both at angle 0.
  const bool full = span < 100 || span > 359900;
  // Angles are measured counter-clockwise from +x in board axes.
  const double as = full ? 0 : start / 1000.0 * kDegree;
  const double ae = full ? 0 : stop / 1000.0 * kDegree;
  const OutputPoint centre = out(c.x, c.y);
  const OutputPoint s = out(c.x + rc * std::cos(as), c.y + rc * std::sin(as));
  const OutputPoint e = out(c.x + rc * std::cos(ae), c.y + rc * std::sin(ae));
  file_.setPenwidth(w);
  file_.writeArc(centre, s, e, c.filled());
}

void GerberObjectWriter::writeTrack(const ObjectRecord& t, std::int32_t a) {
  // A single point still gets its polyline, but never a flat end.
  if (t.points.empty()) return;
  // The offset widens the track by a on each side.
  const std::int32_t pen = roundToInt32(double(t.width) + 2.0 * a);
  file_.setPenwidth(pen);
  file_.polyline(outPoints(t.points));
  const size_t n = t.points.size();
  if (n < 2) return;
  // Each end is paired with its neighbour, so the direction always points outward from the track.
  if (t.hasFlatStart()) writeFlatEnd(t.points[0], t.points[1], pen);
  if (t.hasFlatEnd()) writeFlatEnd(t.points[n - 1], t.points[n - 2], pen);
}

// The square that, with the round pen, makes a flat end reaching pen / 2
// beyond the end point.
void GerberObjectWriter::writeFlatEnd(PointF end, PointF inner, std::int32_t pen) {
  // u points outward along the last segment and n is its left normal. The square spans ±h across
  // the track and h beyond the end. End (1000,0), inner (0,0) and pen 200 give corners
  // (1000,-100), (1000,100), (1100,100) and (1100,-100), covering the round cap.
  const double dx = double(end.x) - inner.x, dy = double(end.y) - inner.y;
  const double len = std::hypot(dx, dy);
  // A zero-length end segment has no direction, so no square is written.
  if (len == 0) return;
  const Vec u{dx / len, dy / len};
  const Vec n{-u.y, u.x};
  const double h = pen / 2.0;
  const Vec p{end.x, end.y};
  const std::array<OutputPoint, 4> corners = {
      out(p.x - n.x * h, p.y - n.y * h), out(p.x + n.x * h, p.y + n.y * h),
      out(p.x + n.x * h + u.x * h, p.y + n.y * h + u.y * h), out(p.x - n.x * h + u.x * h, p.y - n.y * h + u.y * h)};
  file_.polygonRegion(corners);
}

void GerberObjectWriter::writePadThermal(const LayoutObject& pad, int layer, const PlaneArea* area) {
  // The spoke is size1 / 1.5 scaled by spokePercent: size1 = 6000 at 50 % gives a pen of 2000.
  file_.setPenwidth(roundToInt32(double(pad.size1) / 1.5 / 100 * pad.spokePercent));
  writeSpokes(pad, spokeMaskFor(pad, layer), padRotation(pad), area);
}

void GerberObjectWriter::writeSmdThermal(const LayoutObject& smd, const PlaneArea* area) {
  // The spoke is a third of the smaller side scaled by spokePercent: sides 3000 and 1500 at 60 %
  // give 300.
  file_.setPenwidth(roundToInt32(std::min(double(smd.size1), double(smd.size2)) / 3 / 100 * smd.spokePercent));
  // The mask is always taken for Layer::C1, whatever layer the SMD pad is on.
  writeSpokes(smd, spokeMaskFor(smd, Layer::C1), smdRotation(smd), area);
}

void GerberObjectWriter::writeSpokes(const LayoutObject& pad, std::uint8_t mask, double rotation,
                                     const PlaneArea* area) {
  // Spokes are numbered 1 to 8; only those switched on in the mask are written.
  for (int k = 1; k <= 8; ++k) {
    if (!spokeOn(mask, k)) continue;
    const std::array<PointD, 4> q = spokeQuad(pad, k, rotation);
    // Clipping can leave no part, one part or several parts, each written as its own region.
    if (area && area->clipped) {
      for (const std::vector<PointD>& part : clippedToPlane(*area, q)) {
        std::vector<OutputPoint> corners;
        for (PointD p : part) corners.push_back(out(p.x, p.y));
        file_.polygonRegion(corners);
      }
      continue;
    }
    const std::array<OutputPoint, 4> corners = {out(q[0].x, q[0].y), out(q[1].x, q[1].y), out(q[2].x, q[2].y),
                                                out(q[3].x, q[3].y)};
    file_.polygonRegion(corners);
  }
}

// The mask zone's own outline, with no offset and no outline stroke.
void GerberObjectWriter::writeMaskZone(const LayoutObject& zone) { file_.polygonRegion(outPoints(zone.points)); }

}  // namespace tracora
