// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeometryBounds.h"

#include "PlaneJoint.h"

#include <algorithm>
#include <cmath>

#include "GeometryGrow.h"
#include "Rounding.h"

namespace tracora {

namespace {

std::int32_t orTwenty(std::int32_t v) { return v == 0 ? 20 : v; }

Rect padClearanceBounds(const LayoutObject& pad, std::int32_t grow) {
  const double c = pad.clearance;
  if (pad.form == 1) {
    const double reach = double(pad.size1) + c + (grow != 0 ? padGrowValue(grow) : 0);
    return Rect{roundToInt32(pad.x - reach), roundToInt32(pad.y - reach), roundToInt32(pad.x + reach),
                roundToInt32(pad.y + reach)}
        .normalised();
  }
  std::vector<PointF> buffer;
  const Rect box = pointsBox(grownPadPoints(pad, grow, buffer));
  // An oblong pad's points stay on its axis however it grows: its round
  // ends reach size1 and the grow beyond them.
  const bool oblong = pad.form == 4 || pad.form == 7;
  const double ends = oblong ? double(pad.size1) + (grow != 0 ? padGrowValue(grow) : 0) : 0.0;
  return box.grown(orTwenty(roundToInt32(1.5 * c + ends)));
}

// How far the clearance rectangle of a track or zone reaches beyond its points.
std::int32_t lineReach(const ObjectRecord& o, std::int32_t grow) {
  std::int32_t h = grownWidth(o, grow) / 2;
  if (h == 0) h = 200;
  std::int64_t amount = std::int64_t(h) + o.clearance;
  if (o.type == Kind::Track && (o.hasFlatStart() || o.hasFlatEnd())) amount = roundToInt64(double(amount) * 1.4);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, INT32_MIN, INT32_MAX));
}

Rect lineClearanceBounds(const ObjectRecord& o, std::int32_t grow) { return pointsBox(o.points).grown(lineReach(o, grow)); }

Rect circleClearanceBounds(const LayoutObject& o, std::int32_t grow) {
  const double outer = grownOuterRadius(o, grow), inner = grownInnerRadius(o, grow);
  const double w = roundHalfEven(outer - inner);
  double minX = o.x - outer, minY = o.y - outer, maxX = o.x + outer, maxY = o.y + outer;
  const int start = o.startAngle(), stop = o.stopAngle();
  if (start != stop) {
    const IntPoint p1 = roundPoint(pointOnCircle(o, outer, start / 1000.0));
    const IntPoint p2 = roundPoint(pointOnCircle(o, outer, stop / 1000.0));
    double span = (double(stop) - start) / 1000.0;
    if (span < 0) span += 360;
    const double s = start / 1000.0;
    for (int d : {90, 180, 270, 360}) {
      double t = d - s;
      if (t < 0) t += 360;
      if (!(span < t)) continue;
      switch (d) {
        case 90: maxY = std::max(p1.y, p2.y) + w; break;
        case 180: minX = std::min(p1.x, p2.x) - w; break;
        case 270: minY = std::min(p1.y, p2.y) - w; break;
        default: maxX = std::max(p1.x, p2.x) + w; break;
      }
    }
  }
  const Rect box = Rect{roundToInt32(minX), roundToInt32(minY), roundToInt32(maxX), roundToInt32(maxY)}
                       .normalised()
                       .grown(o.clearance);
  const double cross = inner / 5;
  const Rect centreSquare = Rect{roundToInt32(o.x - cross), roundToInt32(o.y - cross), roundToInt32(o.x + cross),
                                 roundToInt32(o.y + cross)}
                                .normalised();
  return box.united(centreSquare);
}

}  // namespace

bool showsSpokes(const LayoutObject& o, const GeometryContext& ctx) {
  if (!o.isPadLike() || !ctx.groundPlaneOn(ctx.currentLayer)) return false;
  const std::string& net = ctx.planeNetOf(ctx.currentLayer);
  if (o.layer != ctx.currentLayer && !(o.isVia() && isCopperLayer(ctx.currentLayer)) &&
      !planeMeetsBarrel(o, ctx.currentLayer, net))
    return false;
  return planeJoinsWithSpokes(o, net);
}

Rect pointsBox(const std::vector<PointF>& points) {
  if (points.empty()) return {};
  // Rounding keeps order, so rounding the extremes gives the box of the
  // rounded points at a fraction of the cost. A NaN coordinate rounds to 0.
  // Written without branches (NaN is the value unequal to itself), so the
  // loop stays cheap over the many strokes of a large board.
  auto value = [](float v) { return v == v ? v : 0.0f; };
  float minX = value(points.front().x), maxX = minX;
  float minY = value(points.front().y), maxY = minY;
  for (const PointF& p : points) {
    const float x = value(p.x), y = value(p.y);
    minX = x < minX ? x : minX;
    maxX = maxX < x ? x : maxX;
    minY = y < minY ? y : minY;
    maxY = maxY < y ? y : maxY;
  }
  return {roundToInt32(minX), roundToInt32(minY), roundToInt32(maxX), roundToInt32(maxY)};
}

Rect clearanceBounds(const LayoutObject& o, const GeometryContext& ctx, std::int32_t grow) {
  Rect r;
  switch (o.type) {
    case Kind::Pad:
      r = padClearanceBounds(o, grow);
      break;
    case Kind::Smd: {
      std::vector<PointF> buffer;
      r = pointsBox(grownSmdCorners(o, grow, buffer)).grown(orTwenty(roundToInt32(1.5 * o.clearance)));
      break;
    }
    case Kind::Track:
    case Kind::Zone:
      r = lineClearanceBounds(o, grow);
      break;
    case Kind::Circle:
      r = circleClearanceBounds(o, grow);
      break;
    case Kind::Text:
      for (size_t i = 0; i < o.strokes.size(); ++i) {
        const Rect s = o.strokes[i].type == Kind::Track ? lineClearanceBounds(o.strokes[i], grow) : Rect{};
        r = i == 0 ? s : r.united(s);
      }
      return r;
    default:
      return {};
  }
  if (showsSpokes(o, ctx)) {
    if (o.type == Kind::Pad)
      r = r.grown(roundToInt32(o.size1 / 1.5));
    else
      r = r.grown(roundToInt32(std::min(grownSmdSizeX(o, grow), grownSmdSizeY(o, grow)) / 3));
  }
  return r;
}

Rect clearanceCover(const LayoutObject& o, const GeometryContext& ctx) {
  if (o.type != Kind::Text || o.strokes.empty()) return clearanceBounds(o, ctx);
  // The box of all stroke points is the union of the strokes' point boxes
  // (rounding keeps order); grown by the largest reach it holds each
  // stroke's clearance rectangle. Strokes of another kind, without points
  // or with a negative reach take the exact way.
  std::int32_t reach = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  auto value = [](float v) { return v == v ? v : 0.0f; };
  for (const TextStroke& s : o.strokes) {
    if (s.type != Kind::Track || s.points.empty()) return clearanceBounds(o, ctx);
    const std::int32_t r = lineReach(s, 0);
    if (r < 0) return clearanceBounds(o, ctx);
    reach = std::max(reach, r);
    if (first) {
      minX = maxX = value(s.points.front().x);
      minY = maxY = value(s.points.front().y);
      first = false;
    }
    for (const PointF& p : s.points) {
      const float x = value(p.x), y = value(p.y);
      minX = x < minX ? x : minX;
      maxX = maxX < x ? x : maxX;
      minY = y < minY ? y : minY;
      maxY = maxY < y ? y : maxY;
    }
  }
  return Rect{roundToInt32(minX), roundToInt32(minY), roundToInt32(maxX), roundToInt32(maxY)}.grown(reach);
}

Rect repaintRect(const Rect& rect, const std::function<PointD(PointD)>& boardToScreen) {
  const IntPoint a = roundPoint(boardToScreen({double(rect.minX), double(rect.minY)}));
  const IntPoint b = roundPoint(boardToScreen({double(rect.maxX), double(rect.maxY)}));
  return Rect{a.x, a.y, b.x, b.y}.normalised().grown(5);
}

}  // namespace tracora
