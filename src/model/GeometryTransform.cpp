// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeometryTransform.h"

#include "GeometryPoints.h"
#include "PadShape.h"
#include "Rounding.h"

namespace tracora {

namespace {

void translatePoints(std::vector<PointF>& points, double dx, double dy) {
  // The sum is formed in double and only then narrowed to float.
  for (PointF& p : points) p = {float(p.x + dx), float(p.y + dy)};
}

// Brings v into 0 .. period - 1, also for turns of more than a full circle.
std::int32_t wrap(std::int64_t v, std::int64_t period) {
  // In C++ the remainder keeps the sign of v, so a negative one is lifted by one period: -30 with
  // period 360 becomes 330.
  v %= period;
  if (v < 0) v += period;
  return static_cast<std::int32_t>(v);
}

std::uint8_t swapBits(std::uint8_t m, int a, int b) {
  const int ba = (m >> a) & 1, bb = (m >> b) & 1;
  // XOR on both bits flips them together, which swaps them only when they differ; equal bits need
  // no change.
  if (ba != bb) m ^= static_cast<std::uint8_t>((1u << a) | (1u << b));
  return m;
}

}  // namespace

void translate(LayoutObject& o, double dx, double dy) {
  switch (o.type) {
    case Kind::Pad:
      // A pad's slot is an offset from the centre, so it moves with the pad without being changed.
      o.x = float(o.x + dx);
      o.y = float(o.y + dy);
      translatePoints(o.points, dx, dy);
      break;
    case Kind::Zone:
    case Kind::Track:
    case Kind::Smd:
      translatePoints(o.points, dx, dy);
      break;
    // A circle's angles are relative to its centre, so moving the centre is enough.
    case Kind::Circle:
      o.x = float(o.x + dx);
      o.y = float(o.y + dy);
      break;
    case Kind::Text:
      o.x = float(o.x + dx);
      o.y = float(o.y + dy);
      for (TextStroke& s : o.strokes) translatePoints(s.points, dx, dy);  // strokes are tracks
      break;
    default:
      break;
  }
}

void rotate(LayoutObject& o, PointF c, double a) {
  switch (o.type) {
    case Kind::Pad: {
      const PointF p = rotatePoint({o.x, o.y}, c, -a);
      o.x = p.x;
      o.y = p.y;
      rotatePoints(o.points, c, -a);
      // The slot is a vector from the centre, so it turns about the origin, not about c; a round
      // hole (0, 0) is skipped.
      if (o.slot.x != 0 || o.slot.y != 0) o.slot = rotatePoint(o.slot, {0, 0}, -a);
      break;
    }
    case Kind::Zone:
    case Kind::Track:
    case Kind::Smd:
      rotatePoints(o.points, c, -a);
      break;
    case Kind::Circle: {
      const PointF p = rotatePoint({o.x, o.y}, c, -a);
      o.x = p.x;
      o.y = p.y;
      // Angles are in 1/1000 degree, and whole turns are dropped. Turning by 90 gives a turn of
      // 90000, so a start angle of 30000 becomes wrap(-60000) = 300000.
      const std::int64_t turn = roundToInt64(a * 1000) % 360000;
      o.spokes = wrap(std::int64_t(o.spokes) - turn, 360000);
      o.width = wrap(std::int64_t(o.width) - turn, 360000);
      break;
    }
    case Kind::Text: {
      // A text's rotation is whole degrees and is increased by the rounded angle, the opposite
      // sign to the circle angles above.
      o.spokePercent = wrap(std::int64_t(o.spokePercent) + roundToInt64(a) % 360, 360);
      const PointF p = rotatePoint({o.x, o.y}, c, -a);
      o.x = p.x;
      o.y = p.y;
      for (TextStroke& s : o.strokes) rotatePoints(s.points, c, -a);  // strokes are tracks
      break;
    }
    default:
      break;
  }
}

void smdResize(LayoutObject& smd, double sx, double sy) {
  // Anything but an SMD pad with four corners is left unchanged.
  if (smd.type != Kind::Smd || smd.points.size() != 4) return;
  const PointD c0 = toPointD(smd.points[0]), c1 = toPointD(smd.points[1]), c2 = toPointD(smd.points[2]);
  // A negative size is replaced by the current side length: corners 0 to 1 for x, corners 1 to 2
  // for y.
  if (sx < 0) sx = distance(c0, c1);
  if (sy < 0) sy = distance(c1, c2);
  const PointF m = toPointF(midpoint(c0, c2));
  const double theta = smdRotation(smd);
  // The corners are rebuilt unrotated about the old centre, then turned back to the pad's
  // rotation.
  smd.points = smdCorners(m, sx, sy);
  if (theta != 0) rotatePoints(smd.points, m, -theta);
  smd.size1 = float(sx);
  smd.size2 = float(sy);
}

std::uint8_t rotateSpokeMask(std::uint8_t mask) {
  // A left rotation by one bit, with bit 7 wrapping into bit 0: 10000001 becomes 00000011.
  return static_cast<std::uint8_t>((mask << 1) | (mask >> 7));
}

std::uint8_t mirrorSpokeMask(std::uint8_t mask, const LayoutObject& pad) {
  // Form 7 pads keep bits 0 and 4 and swap the pairs around them; every other pad keeps bits 2 and
  // 6 instead.
  if (pad.type == Kind::Pad && pad.form == 7)
    return swapBits(swapBits(swapBits(mask, 1, 7), 2, 6), 3, 5);
  return swapBits(swapBits(swapBits(mask, 0, 4), 1, 3), 5, 7);
}

std::int32_t mirroredSpokes(const LayoutObject& pad) {
  // Objects other than pads and SMD pads keep their spokes slot as it is.
  if (!pad.isPadLike()) return pad.spokes;
  auto bits = static_cast<std::uint32_t>(pad.spokes);
  // A through-hole pad uses one byte per copper index 0..3; an SMD pad uses only byte 0.
  const int masks = pad.type == Kind::Pad ? 4 : 1;
  for (int i = 0; i < masks; ++i) {
    const std::uint32_t mirrored = mirrorSpokeMask(pad.spokeByte(i), pad);
    // Byte i is cleared and then refilled, leaving the other bytes intact.
    bits = (bits & ~(0xFFu << (8 * i))) | (mirrored << (8 * i));
  }
  return static_cast<std::int32_t>(bits);
}

}  // namespace tracora
