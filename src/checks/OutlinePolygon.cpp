// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlinePolygon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "OutlineShapes.h"
#include "ThermalSpokes.h"
#include "model/GeometryBounds.h"
#include "model/GeometryGrow.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

constexpr std::int32_t kMinLineWidth = 100;

// Collects one contour at a time in whole units and hands it on.
template <class Sink>
class ContourWriter {
 public:
  explicit ContourWriter(Sink& sink) : sink_(sink) { buffer_.reserve(64); }
  std::vector<IntPoint>& begin() {
    buffer_.clear();
    return buffer_;
  }
  void end() {
    if (!buffer_.empty()) sink_(std::span<const IntPoint>(buffer_));
  }

 private:
  Sink& sink_;
  std::vector<IntPoint> buffer_;
};

PointD d(IntPoint p) { return {double(p.x), double(p.y)}; }

// p moved diagonally by delta units, saturating at the int32 range.
IntPoint diagonal(IntPoint p, double delta) { return {roundToInt32(p.x + delta), roundToInt32(p.y + delta)}; }

template <class W>
void padContours(W& w, const LayoutObject& pad, const GeometryContext& ctx, std::int32_t grow) {
  std::vector<PointF> buffer;
  const std::vector<PointF>& pts = grownPadPoints(pad, grow, buffer);
  const std::int32_t lastGrow = grow != 0 ? padGrowValue(grow) : 0;
  switch (pad.form) {
    case 1:
      if (pts.size() >= 2) {
        auto& out = w.begin();
        const int n = arcPointCount(pad.size1 / 2500.0, 12);
        arcPoints(out, {pad.x, pad.y}, toPointD(pts[0]), toPointD(pts[0]), false, n,
                  distance(toPointD(pts[0]), toPointD(pts[1])), ctx.arcError);
        w.end();
      }
      break;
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
      if (ctx.chamfer > 0 && pts.size() == 4) {
        auto& out = w.begin();
        chamfer(out, {toPointD(pts[0]), toPointD(pts[1]), toPointD(pts[2]), toPointD(pts[3])}, ctx.chamfer);
        w.end();
        break;
      }
      [[fallthrough]];
    case 2:
    case 5:
    case 8: {
      auto& out = w.begin();
      for (const PointF& p : pts) out.push_back(roundPoint(p));
      w.end();
      break;
    }
    default:
      break;
  }
}

template <class W>
void smdContours(W& w, const LayoutObject& smd, const GeometryContext& ctx, std::int32_t grow) {
  std::vector<PointF> buffer;
  const std::vector<PointF>& pts = grownSmdCorners(smd, grow, buffer);
  auto& out = w.begin();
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
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const IntPoint a = roundPoint(pts[i]), b = roundPoint(pts[i + 1]);
    if (a == b) continue;
    any = true;
    stadium(w.begin(), a, b, width, i + 2 == pts.size() && track.hasFlatEnd(), i == 0 && track.hasFlatStart(), arcError);
    w.end();
  }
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
  for (size_t i = 0; i < pts.size(); ++i) {
    const IntPoint a = roundPoint(pts[i]), b = roundPoint(pts[(i + 1) % pts.size()]);
    if (a == b) continue;
    any = true;
    stadium(w.begin(), a, b, width, false, false, arcError);
    w.end();
  }
  if (!any) {
    const IntPoint a = roundPoint(pts[0]);
    stadium(w.begin(), a, diagonal(a, 1), width, false, false, arcError);
    w.end();
  }
}

template <class W>
void circleContours(W& w, const LayoutObject& circle, std::int32_t grow, double arcError) {
  const double r1 = grownOuterRadius(circle, grow);
  double r0 = grownInnerRadius(circle, grow);
  if (r1 - r0 < kMinLineWidth) r0 = r1 - kMinLineWidth;
  const double start = circle.startAngle() / 1000.0, stop = circle.stopAngle() / 1000.0;
  double sweep = stop - start;
  if (sweep == 0) sweep = 360;
  if (sweep < 0) sweep += 360;
  const PointD c{circle.x, circle.y};
  const auto at = [&](double radius, double angle) { return roundPoint(pointOnCircle(circle, radius, angle)); };
  const IntPoint os = at(r1, start), oe = at(r1, stop);
  const IntPoint is = at(r0, start), ie = at(r0, stop);
  const IntPoint ms = at((r0 + r1) / 2, start), me = at((r0 + r1) / 2, stop);
  const double b = (r1 - r0) / 2;
  if (circle.filled()) {
    auto& out = w.begin();
    out.push_back(os);
    arcPoints(out, c, d(os), d(oe), false, arcPointCount(r1 / 1000, 3), 2 * r1, arcError);
    w.end();
    stadium(w.begin(), me, ms, roundToInt32(2 * b), false, false, arcError);
    w.end();
    return;
  }
  const double full = roundHalfEven(r1 / 5000) + 24;
  const int n = std::max<std::int64_t>(1, roundToInt64(full * sweep / 360));
  auto& out = w.begin();
  out.push_back(os);
  arcPoints(out, c, d(os), d(oe), false, n, 2 * r1, arcError);
  out.push_back(ie);
  arcPoints(out, c, d(ie), d(is), true, n, 2 * r0, arcError);
  w.end();
  const int capPoints = arcPointCount(b / 1000, 8);
  const double capDiameter = roundHalfEven(2 * b);
  arcPoints(w.begin(), d(me), d(oe), d(oe), false, capPoints, capDiameter, arcError);
  w.end();
  arcPoints(w.begin(), d(ms), d(os), d(os), false, capPoints, capDiameter, arcError);
  w.end();
}

template <class W>
void textContours(W& w, const LayoutObject& text, std::int32_t grow, double arcError) {
  for (const TextStroke& s : text.strokes) {
    const std::int32_t width = grownWidth(s, grow);
    for (size_t i = 0; i + 1 < s.points.size(); ++i) {
      stadium(w.begin(), roundPoint(s.points[i]), roundPoint(s.points[i + 1]), width, false, false, arcError);
      w.end();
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

double padRotationOf(const LayoutObject& pad) { return pad.type == Kind::Smd ? smdRotation(pad) : padRotation(pad); }

}  // namespace

void buildOutlinePolygon(FixedPolygon& out, const LayoutObject& o, double scale, const GeometryContext& ctx,
                         std::int32_t grow) {
  out.clear();
  if (o.type == Kind::Text && o.isHiddenComponentText()) return;
  const FixedScale fixed(scale);
  if (o.type == Kind::Zone) {
    for (const PointF& p : o.points) out.addPoint(fixed.toFixed(toPointD(p)));
    out.endContour();
    if (o.isMaskOnlyZone()) return;
  }
  if (ctx.spokesEnabled && showsSpokes(o, ctx)) {
    const std::uint8_t mask = spokeMaskFor(o, ctx.currentLayer);
    const double rotation = padRotationOf(o);
    for (int k = 1; k <= 8; ++k) {
      if (!spokeOn(mask, k)) continue;
      for (const PointD& p : spokeQuad(o, k, rotation, ctx.spokeExtension, grow))
        out.addPoint(fixed.toFixed(roundPoint(p)));
      out.endContour();
    }
  }
  auto sink = [&](std::span<const IntPoint> contour) {
    for (IntPoint p : contour) out.addPoint(fixed.toFixed(p));
    out.endContour();
  };
  ContourWriter writer(sink);
  ownContours(writer, o, ctx, grow);
}

FixedPolygon outlinePolygon(const LayoutObject& o, double scale, const GeometryContext& ctx, std::int32_t grow) {
  FixedPolygon out;
  buildOutlinePolygon(out, o, scale, ctx, grow);
  return out;
}

FixedPolygon holePolygon(const LayoutObject& pad, double scale) {
  FixedPolygon out;
  const FixedScale fixed(scale);
  std::vector<IntPoint> pts;
  const PointD c{pad.x, pad.y};
  const double r = pad.size2;
  if (pad.hasSlot()) {
    // The slot: a half circle about each end of its centre line.
    const double a = std::atan2(double(pad.slot.y), double(pad.slot.x));
    const int n = std::max(8, arcPointCount(r / 2500, 12) / 2);
    for (int end : {1, -1}) {
      const PointD e{c.x + end * double(pad.slot.x), c.y + end * double(pad.slot.y)};
      const double from = a - std::numbers::pi / 2 + (end < 0 ? std::numbers::pi : 0);
      for (int i = 0; i <= n; ++i) {
        const double t = from + std::numbers::pi * i / n;
        pts.push_back(roundPoint(PointD{e.x + r * std::cos(t), e.y + r * std::sin(t)}));
      }
    }
  } else {
    arcPoints(pts, c, {c.x - r, c.y}, {c.x - r, c.y}, false, arcPointCount(r / 2500, 12), 2 * r);
  }
  for (IntPoint p : pts) out.addPoint(fixed.toFixed(p));
  out.endContour();
  return out;
}

void kindContours(const LayoutObject& o, const GeometryContext& ctx, std::int32_t grow,
                  const std::function<void(std::span<const IntPoint>)>& sink) {
  if (o.type == Kind::Text && o.isHiddenComponentText()) return;
  auto forward = [&](std::span<const IntPoint> c) { sink(c); };
  ContourWriter writer(forward);
  ownContours(writer, o, ctx, grow);
}

}  // namespace tracora
