// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlinePolygon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "OutlineShapes.h"
#include "ThermalSpokes.h"
#include "model/GeometryBounds.h"
#include "model/GeometryGrow.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// Tracks, zone bands and circle rings never get thinner than this, so a zero or negative grown
// width still yields an outline.
constexpr std::int32_t kMinLineWidth = 100;

// Collects one contour at a time in whole units and hands it on.
template <class Sink>
class ContourWriter {
 public:
  explicit ContourWriter(Sink& sink) : sink_(sink) { buffer_.reserve(64); }
  // The caller fills the cleared buffer with one contour's points, then calls end().
  std::vector<IntPoint>& begin() {
    buffer_.clear();
    return buffer_;
  }
  void end() {
    // A contour without points is not handed on, so a shape that wrote nothing adds nothing.
    if (!buffer_.empty()) sink_(std::span<const IntPoint>(buffer_));
  }
  // Never an extent target, so texts are written stroke by stroke in full.
  static constexpr bool kExtentOnly = false;

 private:
  Sink& sink_;
  std::vector<IntPoint> buffer_;
};

// Collects one contour at a time in whole units and adds it, in fixed
// point, to a target that takes addPoint/endContour: a polygon, or only its
// extent (which can tell when a piece would not widen it).
template <class Target>
class TargetWriter {
 public:
  // The scale is held by reference and must outlive the writer; in outlineInto it is a local
  // declared before the writer.
  TargetWriter(Target& target, const FixedScale& fixed) : target_(target), fixed_(fixed) { buffer_.reserve(64); }
  std::vector<IntPoint>& begin() {
    buffer_.clear();
    return buffer_;
  }
  void end() {
    if (buffer_.empty()) return;
    // Points are converted one by one to fixed point, and the contour is then closed in the
    // target.
    for (IntPoint p : buffer_) target_.addPoint(fixed_.toFixed(p));
    target_.endContour();
  }
  // A target that keeps only the extent can leave out contours within it.
  static constexpr bool kExtentOnly = requires(const Target& t, FixedRect r) { t.covers(r); };
  // Every point within the rectangle (units) lies in the extent so far
  // (extent targets only).
  bool covers(std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY) const {
    // The covers of stadiums are 64-bit and can exceed int32. They are clamped first, then toFixed
    // saturates them at kFixedLimit.
    auto f = [&](std::int64_t v) { return fixed_.toFixed(std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX))); };
    return target_.covers(FixedRect{f(minX), f(minY), f(maxX), f(maxY)});
  }

 private:
  Target& target_;
  const FixedScale& fixed_;
  std::vector<IntPoint> buffer_;
};

// The extent of an outline without its points.
class ExtentTarget {
 public:
  void addPoint(FixedPoint p) { extent_.include(p); }
  void endContour() {}
  // An empty extent covers nothing, so the first contours are always written.
  bool covers(const FixedRect& r) const { return !extent_.isEmpty() && extent_.contains(r); }
  const FixedRect& extent() const { return extent_; }

 private:
  FixedRect extent_;
};

PointD d(IntPoint p) { return {double(p.x), double(p.y)}; }

// p moved diagonally by delta units, saturating at the int32 range.
IntPoint diagonal(IntPoint p, double delta) { return {roundToInt32(p.x + delta), roundToInt32(p.y + delta)}; }

template <class W>
void padContours(W& w, const LayoutObject& pad, const GeometryContext& ctx, std::int32_t grow) {
  // The buffer is handed to grownPadPoints as storage and kept alive as long as pts is used.
  std::vector<PointF> buffer;
  const std::vector<PointF>& pts = grownPadPoints(pad, grow, buffer);
  // The extra stadium width is applied only when grow is non-zero.
  const std::int32_t lastGrow = grow != 0 ? padGrowValue(grow) : 0;
  switch (pad.form) {
    // Round pad: one circle about the pad's position, starting and ending at pts[0], with the
    // distance between pts[0] and pts[1] as diameter.
    case 1:
      if (pts.size() >= 2) {
        auto& out = w.begin();
        const int n = arcPointCount(pad.size1 / 2500.0, 12);
        arcPoints(out, {pad.x, pad.y}, toPointD(pts[0]), toPointD(pts[0]), false, n,
                  distance(toPointD(pts[0]), toPointD(pts[1])), ctx.arcError);
        w.end();
      }
      break;
    // Forms 4 and 7 become a stadium along pts[0]–pts[1] whose width is the rounded length plus
    // twice lastGrow. For example, a length of 20000.4 with lastGrow 500 gives 21000.
    case 4:
    case 7:
      if (pts.size() >= 2) {
        auto& out = w.begin();
        const double len = distance(toPointD(pts[0]), toPointD(pts[1]));
        stadium(out, roundPoint(pts[0]), roundPoint(pts[1]),
                roundToInt32(roundHalfEven(len) + 2.0 * lastGrow), false, false, ctx.arcError);
        w.end();
      }
      break;
    case 3:
    case 6:
    case 9:
      // Forms 3, 6 and 9 are chamfered only when a chamfer is set and there are exactly four
      // corners. Otherwise they fall through to the plain polygon.
      if (ctx.chamfer > 0 && pts.size() == 4) {
        auto& out = w.begin();
        chamfer(out, {toPointD(pts[0]), toPointD(pts[1]), toPointD(pts[2]), toPointD(pts[3])}, ctx.chamfer);
        w.end();
        break;
      }
      [[fallthrough]];
    case 2:
    case 5:
    // The corner points, rounded to whole units, form one contour.
    case 8: {
      auto& out = w.begin();
      for (const PointF& p : pts) out.push_back(roundPoint(p));
      w.end();
      break;
    }
    // Other forms give no contour of their own.
    default:
      break;
  }
}

template <class W>
void smdContours(W& w, const LayoutObject& smd, const GeometryContext& ctx, std::int32_t grow) {
  std::vector<PointF> buffer;
  const std::vector<PointF>& pts = grownSmdCorners(smd, grow, buffer);
  auto& out = w.begin();
  // Same chamfer rule as pads. With no corners the contour stays empty and end() drops it.
  if (ctx.chamfer > 0 && pts.size() == 4)
    chamfer(out, {toPointD(pts[0]), toPointD(pts[1]), toPointD(pts[2]), toPointD(pts[3])}, ctx.chamfer);
  else
    for (const PointF& p : pts) out.push_back(roundPoint(p));
  w.end();
}

template <class W>
void trackContours(W& w, const LayoutObject& track, std::int32_t grow, double arcError) {
  const std::int32_t width = std::max(grownWidth(track, grow), kMinLineWidth);
  const auto& pts = track.points;
  if (pts.empty()) return;
  bool any = false;
  // Each segment becomes its own stadium. A flat end applies only to the last segment and a flat
  // start only to the first. Segments whose ends round to one point are skipped.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const IntPoint a = roundPoint(pts[i]), b = roundPoint(pts[i + 1]);
    if (a == b) continue;
    any = true;
    stadium(w.begin(), a, b, width, i + 2 == pts.size() && track.hasFlatEnd(), i == 0 && track.hasFlatStart(), arcError);
    w.end();
  }
  // When every segment is degenerate, including a one-point track, a 100-unit diagonal stub keeps
  // the track's width visible as an outline.
  if (!any) {
    const IntPoint a = roundPoint(pts[0]);
    stadium(w.begin(), a, diagonal(a, 100), width, false, false, arcError);
    w.end();
  }
}

template <class W>
void zoneBands(W& w, const LayoutObject& zone, std::int32_t grow, double arcError) {
  const std::int32_t width = std::max(grownWidth(zone, grow), kMinLineWidth);
  const auto& pts = zone.points;
  if (pts.empty()) return;
  bool any = false;
  // The modulo adds the closing edge from the last point back to the first.
  for (size_t i = 0; i < pts.size(); ++i) {
    const IntPoint a = roundPoint(pts[i]), b = roundPoint(pts[(i + 1) % pts.size()]);
    if (a == b) continue;
    any = true;
    stadium(w.begin(), a, b, width, false, false, arcError);
    w.end();
  }
  if (!any) {
    const IntPoint a = roundPoint(pts[0]);
    // The stub is only one unit long here, so the band is practically a round dot of the band's
    // width.
    stadium(w.begin(), a, diagonal(a, 1), width, false, false, arcError);
    w.end();
  }
}

template <class W>
void circleContours(W& w, const LayoutObject& circle, std::int32_t grow, double arcError) {
  const double r1 = grownOuterRadius(circle, grow);
  double r0 = grownInnerRadius(circle, grow);
  // A ring thinner than the minimum has its inner radius pulled in. For example, r1 = 5000 and r0
  // = 4950 give r0 = 4900.
  if (r1 - r0 < kMinLineWidth) r0 = r1 - kMinLineWidth;
  // Angles are kept in thousandths of a degree.
  const double start = circle.startAngle() / 1000.0, stop = circle.stopAngle() / 1000.0;
  double sweep = stop - start;
  // Equal angles mean a full circle, and a negative sweep wraps. For example, start 300 and stop
  // 30 give -270 + 360 = 90.
  if (sweep == 0) sweep = 360;
  if (sweep < 0) sweep += 360;
  const PointD c{circle.x, circle.y};
  const auto at = [&](double radius, double angle) { return roundPoint(pointOnCircle(circle, radius, angle)); };
  const IntPoint os = at(r1, start), oe = at(r1, stop);
  const IntPoint is = at(r0, start), ie = at(r0, stop);
  const IntPoint ms = at((r0 + r1) / 2, start), me = at((r0 + r1) / 2, stop);
  const double b = (r1 - r0) / 2;
  // Filled: one contour along the outer arc from start to stop, plus a stadium between the arc's
  // mid-radius end points as wide as the ring.
  if (circle.filled()) {
    auto& out = w.begin();
    out.push_back(os);
    arcPoints(out, c, d(os), d(oe), false, arcPointCount(r1 / 1000, 3), 2 * r1, arcError);
    w.end();
    stadium(w.begin(), me, ms, roundToInt32(2 * b), false, false, arcError);
    w.end();
    return;
  }
  // The point count for a full circle is round(r1 / 5000) + 24, scaled by the sweep and at least
  // 1. For example, r1 = 50000 with a sweep of 180 gives 34 * 0.5 = 17.
  const double full = roundHalfEven(r1 / 5000) + 24;
  const int n = std::max<std::int64_t>(1, roundToInt64(full * sweep / 360));
  // The ring is the outer arc from start to stop, then the inner arc back from stop to start,
  // closed implicitly.
  auto& out = w.begin();
  out.push_back(os);
  arcPoints(out, c, d(os), d(oe), false, n, 2 * r1, arcError);
  out.push_back(ie);
  arcPoints(out, c, d(ie), d(is), true, n, 2 * r0, arcError);
  w.end();
  // Each end gets a round cap: a circle about the mid-radius end point, as wide as the ring,
  // starting at the outer end point.
  const int capPoints = arcPointCount(b / 1000, 8);
  const double capDiameter = roundHalfEven(2 * b);
  arcPoints(w.begin(), d(me), d(oe), d(oe), false, capPoints, capDiameter, arcError);
  w.end();
  arcPoints(w.begin(), d(ms), d(os), d(os), false, capPoints, capDiameter, arcError);
  w.end();
}

// A rectangle (units) that holds every point of a stadium with round caps:
// the caps' points lie within half the width of their centres, rounded.
struct StadiumCover {
  std::int64_t minX, minY, maxX, maxY;
};
StadiumCover stadiumCover(IntPoint a, IntPoint b, std::int32_t width) {
  // m is half the width rounded up. For example, a width of 301 gives m = 151.
  const std::int64_t m = std::int64_t(std::ceil(std::fabs(width / 2.0)));
  return {std::int64_t(std::min(a.x, b.x)) - m, std::int64_t(std::min(a.y, b.y)) - m,
          std::int64_t(std::max(a.x, b.x)) + m, std::int64_t(std::max(a.y, b.y)) + m};
}

// The directions of a cap's points about its centre, relative to the
// segment: the end cap's m + 1 points (its first corner, then the arc) lie
// at -90 + 180 i / m degrees; the start cap's opposite.
constexpr int kTightCaps = 32;
const std::array<std::array<PointD, kTightCaps + 1>, kTightCaps + 1>& capDirections() {
  // Built once on first use; a function-local static is initialised exactly once, even across
  // threads. Row 0 stays unused.
  static const auto table = [] {
    std::array<std::array<PointD, kTightCaps + 1>, kTightCaps + 1> t{};
    for (int m = 1; m <= kTightCaps; ++m)
      for (int i = 0; i <= m; ++i) {
        // For m = 2 the directions are -90, 0 and 90 degrees.
        const double phi = -std::numbers::pi / 2 + std::numbers::pi * i / m;
        t[size_t(m)][size_t(i)] = {std::cos(phi), std::sin(phi)};
      }
    return t;
  }();
  return table;
}

// stadiumCover narrowed from the directions of the caps' points: each lies
// at most a unit and a half from where the segment's own direction puts it
// (its corner offsets and arc start are rounded to whole units), so what
// it reaches each way is known within a few units without any angle.
StadiumCover tightStadiumCover(IntPoint a, IntPoint b, std::int32_t width, double arcError) {
  StadiumCover c = stadiumCover(a, b, width);
  const double r = width / 2.0;
  // For example, a width of 30000 gives m = 13.
  const int m = width / 3000 + 3;
  // The narrowing applies only to positive widths below 90000 (m at most 32), with r of at least
  // 4, and with r no larger than the arc error when one is set. Otherwise the plain cover is
  // returned.
  if (width <= 0 || m > kTightCaps || (arcError > 0 && r > arcError) || r < 4) return c;
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
  // A segment of zero length takes +x as its direction.
  const double ux = len > 0 ? dx / len : 1, uy = len > 0 ? dy / len : 0;
  constexpr double kSlack = 3;  // the angle's rounding (r / half = 1 unit), the point's rounding, to spare
  auto endReach = [&](double centre, double offset) { return centre + r * offset; };
  // End cap about b, start cap about a (offsets negated).
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (const PointD& d : std::span(capDirections()[size_t(m)].data(), size_t(m) + 1)) {
    // Each table direction is rotated into the segment's frame. The start cap uses the negated
    // offsets because it faces the other way.
    const double ox = ux * d.x - uy * d.y, oy = uy * d.x + ux * d.y;
    minX = std::min({minX, endReach(b.x, ox), endReach(a.x, -ox)});
    maxX = std::max({maxX, endReach(b.x, ox), endReach(a.x, -ox)});
    minY = std::min({minY, endReach(b.y, oy), endReach(a.y, -oy)});
    maxY = std::max({maxY, endReach(b.y, oy), endReach(a.y, -oy)});
  }
  // The result only ever shrinks the plain cover, never widens it, and keeps kSlack units to
  // spare.
  c.minX = std::max(c.minX, std::int64_t(std::floor(minX - kSlack)));
  c.minY = std::max(c.minY, std::int64_t(std::floor(minY - kSlack)));
  c.maxX = std::min(c.maxX, std::int64_t(std::ceil(maxX + kSlack)));
  c.maxY = std::min(c.maxY, std::int64_t(std::ceil(maxY + kSlack)));
  return c;
}

// A text's extent only: the segments reaching farthest each way first, then
// only those whose cover, plain or else narrowed, reaches past what the
// extent spans so far.
template <class W>
void textExtentContours(W& w, const LayoutObject& text, std::int32_t grow, double arcError) {
  struct Segment {
    IntPoint a, b;
    std::int32_t width;
    StadiumCover cover;
    bool built;
  };
  // The vector is thread_local and reused between calls, so each thread keeps its own storage.
  thread_local std::vector<Segment> segments;
  segments.clear();
  // far[k] indexes the segment reaching farthest left, down, right and up. The minima are negated
  // so that a larger value is always farther; for example, minX -500 gives a reach of 500.
  size_t far[4] = {};
  std::int64_t reach[4] = {INT64_MIN, INT64_MIN, INT64_MIN, INT64_MIN};
  for (const TextStroke& s : text.strokes) {
    const std::int32_t width = grownWidth(s, grow);
    for (size_t i = 0; i + 1 < s.points.size(); ++i) {
      const IntPoint a = roundPoint(s.points[i]), b = roundPoint(s.points[i + 1]);
      const StadiumCover c = stadiumCover(a, b, width);
      const std::int64_t r[4] = {-c.minX, -c.minY, c.maxX, c.maxY};
      for (int k = 0; k < 4; ++k)
        if (r[k] > reach[k]) {
          reach[k] = r[k];
          far[k] = segments.size();
        }
      segments.push_back({a, b, width, c, false});
    }
  }
  auto build = [&](Segment& g) {
    stadium(w.begin(), g.a, g.b, g.width, false, false, arcError);
    w.end();
    g.built = true;
  };
  // Returning here avoids indexing an empty list through far.
  if (segments.empty()) return;
  // One segment may be farthest in several directions; the built flag writes it only once.
  for (size_t k : far)
    if (!segments[k].built) build(segments[k]);
  for (Segment& g : segments) {
    // The cheap plain cover is tried first. The tight one is computed only when the plain cover
    // sticks out, and a segment inside the extent is never written.
    if (g.built || w.covers(g.cover.minX, g.cover.minY, g.cover.maxX, g.cover.maxY)) continue;
    const StadiumCover c = tightStadiumCover(g.a, g.b, g.width, arcError);
    if (!w.covers(c.minX, c.minY, c.maxX, c.maxY)) build(g);
  }
}

template <class W>
void textContours(W& w, const LayoutObject& text, std::int32_t grow, double arcError) {
  // Extent-only targets take the pruned path. A polygon target gets every stroke segment.
  if constexpr (W::kExtentOnly) {
    textExtentContours(w, text, grow, arcError);
  } else {
    for (const TextStroke& s : text.strokes) {
      const std::int32_t width = grownWidth(s, grow);
      for (size_t i = 0; i + 1 < s.points.size(); ++i) {
        stadium(w.begin(), roundPoint(s.points[i]), roundPoint(s.points[i + 1]), width, false, false, arcError);
        w.end();
      }
    }
  }
}

template <class W>
void ownContours(W& w, const LayoutObject& o, const GeometryContext& ctx, std::int32_t grow) {
  switch (o.type) {
    case Kind::Pad: padContours(w, o, ctx, grow); break;
    case Kind::Smd: smdContours(w, o, ctx, grow); break;
    case Kind::Track: trackContours(w, o, grow, ctx.arcError); break;
    case Kind::Zone: zoneBands(w, o, grow, ctx.arcError); break;
    case Kind::Circle: circleContours(w, o, grow, ctx.arcError); break;
    case Kind::Text: textContours(w, o, grow, ctx.arcError); break;
    default: break;
  }
}

// Spoke quads use the rotation of the object's own kind.
double padRotationOf(const LayoutObject& pad) { return pad.type == Kind::Smd ? smdRotation(pad) : padRotation(pad); }

// The outline's contours into a target (a polygon, or an extent): the
// zone's own polygon, the spokes, then the contours of the object's kind.
template <class Target>
void outlineInto(Target& out, const LayoutObject& o, double scale, const GeometryContext& ctx, std::int32_t grow) {
  // Hidden component text has no outline at all, not even spokes.
  if (o.type == Kind::Text && o.isHiddenComponentText()) return;
  const FixedScale fixed(scale);
  if (o.type == Kind::Zone) {
    // A zone's own polygon comes first, as one contour taken from the unrounded points.
    for (const PointF& p : o.points) out.addPoint(fixed.toFixed(toPointD(p)));
    out.endContour();
    // A mask-only zone ends after its polygon: no spokes, no bands.
    if (o.isMaskOnlyZone()) return;
  }
  if (ctx.spokesEnabled && showsSpokes(o, ctx)) {
    const std::uint8_t mask = spokeMaskFor(o, ctx.currentLayer);
    const double rotation = padRotationOf(o);
    // Spokes 1 to 8 are each tested in the mask, and each spoke that is on adds its quad as its
    // own contour.
    for (int k = 1; k <= 8; ++k) {
      if (!spokeOn(mask, k)) continue;
      for (const PointD& p : spokeQuad(o, k, rotation, ctx.spokeExtension, grow))
        out.addPoint(fixed.toFixed(roundPoint(p)));
      out.endContour();
    }
  }
  // The writer is bound to the local fixed scale, which outlives it.
  TargetWriter writer(out, fixed);
  ownContours(writer, o, ctx, grow);
}

}  // namespace

void buildOutlinePolygon(FixedPolygon& out, const LayoutObject& o, double scale, const GeometryContext& ctx,
                         std::int32_t grow) {
  // Clearing first lets a caller reuse one polygon for many objects.
  out.clear();
  outlineInto(out, o, scale, ctx, grow);
}

bool buildTextOutlineNear(FixedPolygon& out, const LayoutObject& text, const GeometryContext& ctx, const FixedRect& near) {
  out.clear();
  // A non-text object, or a hidden one, gets its full outline at scale 1, and true is returned.
  if (text.type != Kind::Text || text.isHiddenComponentText()) {
    buildOutlinePolygon(out, text, 1.0, ctx);
    return true;
  }
  const FixedScale fixed(1.0);
  auto f = [&](std::int64_t v) { return fixed.toFixed(std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX))); };
  TargetWriter writer(out, fixed);
  bool whole = true;
  for (const TextStroke& s : text.strokes) {
    const std::int32_t width = grownWidth(s, 0);
    for (size_t i = 0; i + 1 < s.points.size(); ++i) {
      const IntPoint a = roundPoint(s.points[i]), b = roundPoint(s.points[i + 1]);
      auto meetsNear = [&](const StadiumCover& c) {
        return FixedRect{f(c.minX), f(c.minY), f(c.maxX), f(c.maxY)}.meets(near);
      };
      // A segment is kept only when both its plain and its tight cover meet the rectangle. The ||
      // stops early, so the tight cover is built only when the plain one meets. Any skipped
      // segment makes the result false.
      if (!meetsNear(stadiumCover(a, b, width)) || !meetsNear(tightStadiumCover(a, b, width, ctx.arcError))) {
        whole = false;
        continue;
      }
      stadium(writer.begin(), a, b, width, false, false, ctx.arcError);
      writer.end();
    }
  }
  return whole;
}

FixedRect outlineBounds(const LayoutObject& o, double scale, const GeometryContext& ctx, std::int32_t grow) {
  // Only the extent is kept, no points. For texts this allows strokes lying inside the extent so
  // far to be skipped.
  ExtentTarget extent;
  outlineInto(extent, o, scale, ctx, grow);
  return extent.extent();
}

FixedPolygon outlinePolygon(const LayoutObject& o, double scale, const GeometryContext& ctx, std::int32_t grow) {
  FixedPolygon out;
  buildOutlinePolygon(out, o, scale, ctx, grow);
  return out;
}

// The hole has radius size2, with pad.slot as the offset from the centre to each slot end.
FixedPolygon holePolygon(const LayoutObject& pad, double scale) {
  FixedPolygon out;
  const FixedScale fixed(scale);
  std::vector<IntPoint> pts;
  const PointD c{pad.x, pad.y};
  const double r = pad.size2;
  if (pad.hasSlot()) {
    // The slot: a half circle about each end of its centre line.
    const double a = std::atan2(double(pad.slot.y), double(pad.slot.x));
    // Each half circle gets at least 8 steps.
    const int n = std::max(8, arcPointCount(r / 2500, 12) / 2);
    for (int end : {1, -1}) {
      const PointD e{c.x + end * double(pad.slot.x), c.y + end * double(pad.slot.y)};
      // End +1 starts at a - 90 degrees and end -1 at a + 90 degrees, each sweeping 180 degrees,
      // so the two halves go round in one direction and join with straight sides.
      const double from = a - std::numbers::pi / 2 + (end < 0 ? std::numbers::pi : 0);
      for (int i = 0; i <= n; ++i) {
        const double t = from + std::numbers::pi * i / n;
        pts.push_back(roundPoint(PointD{e.x + r * std::cos(t), e.y + r * std::sin(t)}));
      }
    }
  } else {
    // A plain hole is a circle that starts and ends at its leftmost point.
    arcPoints(pts, c, {c.x - r, c.y}, {c.x - r, c.y}, false, arcPointCount(r / 2500, 12), 2 * r);
  }
  for (IntPoint p : pts) out.addPoint(fixed.toFixed(p));
  out.endContour();
  return out;
}

void kindContours(const LayoutObject& o, const GeometryContext& ctx, std::int32_t grow,
                  const std::function<void(std::span<const IntPoint>)>& sink) {
  // Only the kind's own contours, in whole units, are produced, without the zone polygon or
  // spokes. The sink is called once per non-empty contour.
  if (o.type == Kind::Text && o.isHiddenComponentText()) return;
  // ContourWriter keeps a reference to a callable, so a local lambda wraps the sink.
  auto forward = [&](std::span<const IntPoint> c) { sink(c); };
  ContourWriter writer(forward);
  ownContours(writer, o, ctx, grow);
}

}  // namespace tracora
