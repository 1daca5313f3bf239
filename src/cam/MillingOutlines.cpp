// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/MillingOutlines.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "model/GeometryGrow.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

using ClipperLib::cInt;
using CPoint = ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr std::int32_t kMinLineWidth = 100;
// Free specks smaller than this (units squared) are no place for a cutter.
constexpr double kSliverArea = 100.0 * 100.0;
constexpr size_t kCancelPollEvery = 256;

CPoint clip(PointD p) { return CPoint(cInt(roundToInt64(p.x)), cInt(roundToInt64(p.y))); }
CPoint clip(PointF p) { return clip(toPointD(p)); }

// Segments of a full turn so that chords stay within tolerance of radius r.
int segmentsFor(double r, double tolerance) {
  if (r <= tolerance * 2) return 8;
  const double step = 2 * std::acos(1 - tolerance / r);
  return std::clamp(int(std::ceil(2 * std::numbers::pi / step)), 8, 100000);
}

Path circlePath(PointD c, double r, double tolerance) {
  Path out;
  if (r <= 0) return out;
  const int n = segmentsFor(r, tolerance);
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    out.push_back(clip(PointD{c.x + r * std::cos(a), c.y + r * std::sin(a)}));
  }
  return out;
}

// The shapes of one object at grow 0, each with the distance by which it is
// to be offset before the cutter's own share is added.
struct ShapeSink {
  // Closed polygons: offset by their delta with round joins.
  virtual void polygon(Path&& p, double delta, bool oriented = false) = 0;
  // Open lines with round ends: offset by half the line width.
  virtual void line(Path&& p, double halfWidth, bool closedLoop) = 0;
  // Circles (discs) of a radius: built directly.
  virtual void disc(PointD c, double r) = 0;
  // A full ring between two radii.
  virtual void ring(PointD c, double outer, double inner) = 0;
  // An arc polyline of a radius, with round ends.
  virtual void arc(Path&& p, double halfWidth, double radius) = 0;
  virtual ~ShapeSink() = default;
};

void polylineShapes(ShapeSink& sink, const std::vector<PointF>& pts, std::int32_t width, bool flatStart = false,
                    bool flatEnd = false, double tolerance = 2.5) {
  if (pts.empty()) return;
  const double half = std::max(width, kMinLineWidth) / 2.0;
  Path path;
  for (const PointF& p : pts) {
    const CPoint q = clip(p);
    if (path.empty() || !(path.back() == q)) path.push_back(q);
  }
  if (path.size() == 1) {
    sink.disc(toPointD(pts.front()), half);
    return;
  }
  if (!flatStart && !flatEnd) {
    sink.line(std::move(path), half, false);
    return;
  }
  // A flat end is square and reaches half the width beyond its point, as
  // drawn and written to Gerber: the square-capped band of the end's half
  // segment covers the round end of the line there.
  auto squareEnd = [&](CPoint end, CPoint inner) {
    const CPoint mid((end.X + inner.X) / 2, (end.Y + inner.Y) / 2);
    ClipperLib::ClipperOffset band(2.0, tolerance);
    band.AddPath(Path{mid, end}, ClipperLib::jtSquare, ClipperLib::etOpenSquare);
    Paths copper;
    band.Execute(copper, half);
    for (Path& p : copper) sink.polygon(std::move(p), 0, true);
  };
  if (flatStart) squareEnd(path.front(), path[1]);
  if (flatEnd) squareEnd(path.back(), path[path.size() - 2]);
  sink.line(std::move(path), half, false);
}

void padShapes(ShapeSink& sink, const LayoutObject& pad) {
  std::vector<PointF> buffer;
  const std::vector<PointF>& pts = grownPadPoints(pad, 0, buffer);
  switch (pad.form) {
    case 1:
      if (pts.size() >= 2) sink.disc({pad.x, pad.y}, distance(toPointD(pts[0]), toPointD(pts[1])) / 2);
      break;
    case 4:
    case 7:
      if (pts.size() >= 2) {
        const double len = distance(toPointD(pts[0]), toPointD(pts[1]));
        Path p{clip(pts[0]), clip(pts[1])};
        if (p[0] == p[1])
          sink.disc(toPointD(pts[0]), len / 2);
        else
          sink.line(std::move(p), len / 2, false);
      }
      break;
    case 2:
    case 3:
    case 5:
    case 6:
    case 8:
    case 9: {
      Path p;
      for (const PointF& q : pts) p.push_back(clip(q));
      if (p.size() >= 3) sink.polygon(std::move(p), 0);
      break;
    }
    default:
      break;
  }
}

void circleShapes(ShapeSink& sink, const LayoutObject& c, double tolerance) {
  const double r1 = c.size1;
  double r0 = c.size2;
  if (r1 - r0 < kMinLineWidth) r0 = r1 - kMinLineWidth;
  const double start = c.startAngle() / 1000.0, stop = c.stopAngle() / 1000.0;
  double sweep = stop - start;
  const bool full = sweep == 0;
  if (full) sweep = 360;
  if (sweep < 0) sweep += 360;
  const double mid = (r0 + r1) / 2, half = (r1 - r0) / 2;
  if (mid <= 0 || (c.filled() && full)) {
    sink.disc({c.x, c.y}, r1);
    return;
  }
  if (c.filled()) {
    // The arc closed by its chord, with the line's half width around it.
    const int n = std::max(2, int(std::ceil(segmentsFor(mid, tolerance) * sweep / 360.0)));
    Path p;
    for (int i = 0; i <= n; ++i) p.push_back(clip(pointOnCircle(c, mid, start + sweep * i / n)));
    sink.polygon(std::move(p), half);
    return;
  }
  if (full) {
    sink.ring({c.x, c.y}, r1, r0);
    return;
  }
  const int n = std::max(2, int(std::ceil(segmentsFor(mid + half, tolerance) * sweep / 360.0)));
  Path p;
  for (int i = 0; i <= n; ++i) p.push_back(clip(pointOnCircle(c, mid, start + sweep * i / n)));
  sink.arc(std::move(p), half, mid);
}

void objectShapes(ShapeSink& sink, const LayoutObject& o, double tolerance) {
  switch (o.type) {
    case Kind::Pad: padShapes(sink, o); break;
    case Kind::Smd: {
      std::vector<PointF> buffer;
      Path p;
      for (const PointF& q : grownSmdCorners(o, 0, buffer)) p.push_back(clip(q));
      if (p.size() >= 3) sink.polygon(std::move(p), 0);
      break;
    }
    case Kind::Track:
      polylineShapes(sink, o.points, o.width, o.hasFlatStart(), o.hasFlatEnd(), tolerance);
      break;
    case Kind::Zone: {
      // The zone with its border band: the area inside is copper (or
      // hatched copper that a cutter must not enter either).
      Path p;
      for (const PointF& q : o.points) p.push_back(clip(q));
      const double half = std::max(o.width, kMinLineWidth) / 2.0;
      if (p.size() >= 3) {
        Paths simple;
        // A zone that crosses itself is filled by the even-odd rule, as drawn.
        ClipperLib::SimplifyPolygon(p, simple, ClipperLib::pftEvenOdd);
        for (Path& s : simple) sink.polygon(std::move(s), half, true);
        // The edges themselves, so that a degenerate (flat) zone keeps its band.
        p.push_back(p.front());
        sink.line(std::move(p), half, false);
      } else {
        std::vector<PointF> pts = o.points;
        polylineShapes(sink, pts, o.width);
      }
      break;
    }
    case Kind::Circle: circleShapes(sink, o, tolerance); break;
    case Kind::Text:
      if (o.isHiddenComponentText()) break;
      for (const TextStroke& s : o.strokes) polylineShapes(sink, s.points, s.width);
      break;
    default:
      break;
  }
}

// Offsets are grouped by their distance: one offset run per distance.
//
// Curves become chords whose corners lie on the curve, inside it by up to
// the tolerance. Every outward curve (discs, round ends and joins) is
// therefore built the tolerance further out, so the union of the shapes
// holds the true union and its boundary stays within the tolerance of the
// true one. Built on the curve, two grown shapes that cross at a shallow
// angle would leave the free wedge between them running on past the true
// crossing by the tolerance divided by the sine of half that angle: many
// times the tolerance. Holes (the inside of a ring) stay on their curve, so
// they are no larger than the true ones.
struct OffsetGroups final : ShapeSink {
  double grow2;  // the cutter's share: grow / 2
  double tolerance;
  std::map<cInt, Paths> closed;       // polygons (positive orientation), by delta
  std::map<cInt, Paths> openLines;    // lines with round ends, by delta
  std::map<cInt, Paths> closedLines;  // loops (full circles), by delta
  Paths direct;                       // discs, already at their final size

  void polygon(Path&& p, double delta, bool oriented) override {
    // Vertices that double back (a spike) would be offset into a spike.
    ClipperLib::CleanPolygon(p, 1.415);
    if (p.size() < 3) return;
    if (!oriented && !ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
    closed[cInt(std::ceil(delta + grow2 + tolerance))].push_back(std::move(p));
  }
  void line(Path&& p, double halfWidth, bool loop) override {
    const cInt d = cInt(std::ceil(halfWidth + grow2 + tolerance));
    if (d <= 0) return;
    (loop ? closedLines : openLines)[d].push_back(std::move(p));
  }
  void disc(PointD c, double r) override {
    Path p = circlePath(c, r + grow2 + tolerance, tolerance);
    if (!p.empty()) direct.push_back(std::move(p));
  }
  void ring(PointD c, double outer, double inner) override {
    // Built as two circles: the inner one reversed, so the fill leaves it open.
    disc(c, outer);
    if (inner - grow2 <= 0) return;
    Path hole = circlePath(c, inner - grow2, tolerance);
    if (ClipperLib::Orientation(hole)) ClipperLib::ReversePath(hole);
    direct.push_back(std::move(hole));
  }
  void arc(Path&& p, double halfWidth, double radius) override {
    const cInt d = cInt(std::ceil(halfWidth + grow2 + tolerance));
    if (d <= 0) return;
    if (double(d) < 0.9 * radius) {
      openLines[d].push_back(std::move(p));
      return;
    }
    // Grown past its own centre the inner side of an offset folds over
    // itself: offset chord by chord instead.
    for (size_t i = 0; i + 1 < p.size(); ++i) openLines[d].push_back(Path{p[i], p[i + 1]});
  }
};

void reportStep(MillingProgress* progress, MillingStep s, int pass, int passes) {
  if (progress) progress->step(s, pass, passes);
}

bool cancelledAt(MillingProgress* progress, size_t done, size_t total) {
  if (!progress) return false;
  if (done % kCancelPollEvery == 0 || done == total) {
    progress->progress(done, total);
    return progress->cancelled();
  }
  return false;
}

void collectTree(const ClipperLib::PolyNode& node, std::vector<const ClipperLib::PolyNode*>& out) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    out.push_back(child);
    collectTree(*child, out);
  }
}

}  // namespace

std::int32_t millingPassGrow(std::int32_t width, int overlap, int pass) {
  const double extra = roundHalfEven(2.0 * pass * double(width) * (100 - overlap) / 100.0);
  return roundToInt32(double(width) + extra - 10);
}

double outlineArea2(const MillingOutline& outline) {
  double a = 0;
  for (size_t i = 0, n = outline.size(); i < n; ++i) {
    const tracora::IntPoint& p = outline[i];
    const tracora::IntPoint& q = outline[(i + 1) % n];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a;
}

MillingOutlineResult millingOutlines(std::span<const LayoutObject* const> objects,
                                     const MillingOutlineOptions& options, MillingProgress* progress) {
  MillingOutlineResult result;
  const int passes = std::clamp(options.passes, 1, 10);
  const int overlap = std::clamp(options.overlap, 0, 99);
  const double tolerance = std::max(options.arcTolerance, 0.5);
  for (int pass = 0; pass < passes; ++pass) {
    const std::int32_t grow = millingPassGrow(std::max(options.width, 0), overlap, pass);

    reportStep(progress, MillingStep::Shapes, pass, passes);
    OffsetGroups groups;
    groups.grow2 = grow / 2.0;
    groups.tolerance = tolerance;
    for (size_t i = 0; i < objects.size(); ++i) {
      objectShapes(groups, *objects[i], tolerance);
      if (cancelledAt(progress, i + 1, objects.size())) {
        result.cancelled = true;
        return result;
      }
    }

    reportStep(progress, MillingStep::Offsets, pass, passes);
    Paths grown = std::move(groups.direct);
    const size_t runs = groups.closed.size() + groups.openLines.size() + groups.closedLines.size();
    size_t done = 0;
    auto offsetRun = [&](const Paths& paths, cInt delta, ClipperLib::EndType end) {
      ClipperLib::ClipperOffset offset(2.0, tolerance);
      offset.AddPaths(paths, ClipperLib::jtRound, end);
      Paths out;
      offset.Execute(out, double(delta));
      for (Path& p : out) grown.push_back(std::move(p));
      return !cancelledAt(progress, ++done, runs);
    };
    bool go = true;
    for (auto& [d, paths] : groups.closed)
      if (go) go = offsetRun(paths, d, ClipperLib::etClosedPolygon);
    for (auto& [d, paths] : groups.openLines)
      if (go) go = offsetRun(paths, d, ClipperLib::etOpenRound);
    for (auto& [d, paths] : groups.closedLines)
      if (go) go = offsetRun(paths, d, ClipperLib::etClosedLine);
    if (!go) {
      result.cancelled = true;
      return result;
    }

    reportStep(progress, MillingStep::Union, pass, passes);
    ClipperLib::Clipper clipper;
    clipper.AddPaths(grown, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    if (progress && progress->cancelled()) {
      result.cancelled = true;
      return result;
    }

    reportStep(progress, MillingStep::Outlines, pass, passes);
    std::vector<const ClipperLib::PolyNode*> contours;
    collectTree(tree, contours);

    // Every boundary of the union separates copper from free area, because
    // each object's shape is filled (a zone includes its inside). Only free
    // specks too small to hold a cutter are left out.
    reportStep(progress, MillingStep::Optimize, pass, passes);
    for (size_t i = 0; i < contours.size(); ++i) {
      const Path& c = contours[i]->Contour;
      if (c.size() < 3) continue;
      const double area = std::abs(ClipperLib::Area(c));
      if (contours[i]->IsHole() && area < kSliverArea) {
        ++result.droppedSlivers;
        continue;
      }
      MillingOutline outline;
      outline.reserve(c.size());
      // Clipper gives outer boundaries anticlockwise: reverse to clockwise.
      for (auto it = c.rbegin(); it != c.rend(); ++it)
        outline.push_back({std::int32_t(it->X), std::int32_t(it->Y)});
      result.outlines.push_back(std::move(outline));
      result.passOf.push_back(pass);
      if (cancelledAt(progress, i + 1, contours.size())) {
        result.cancelled = true;
        return result;
      }
    }
  }
  return result;
}

}  // namespace tracora
