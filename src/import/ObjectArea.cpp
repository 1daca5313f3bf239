// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ObjectArea.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "checks/OutlinePolygon.h"
#include "model/GeometryContext.h"
#include "model/Rounding.h"

namespace tracora {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

// Coordinates are rounded to whole units, since the clipper works on an integer grid.
ClipperLib::IntPoint clipperPoint(PointF p) {
  return ClipperLib::IntPoint(cInt(roundToInt64(p.x)), cInt(roundToInt64(p.y)));
}

// Subject and clip paths are both added as closed and use the same fill rule. With no clip paths,
// a union only resolves the subject under that rule, which merges overlaps and sorts contours into
// outlines and holes.
Paths combinePaths(const Paths& subject, const Paths& clipPaths, ClipperLib::ClipType type,
                   ClipperLib::PolyFillType fill) {
  ClipperLib::Clipper c;
  c.AddPaths(subject, ClipperLib::ptSubject, true);
  if (!clipPaths.empty()) c.AddPaths(clipPaths, ClipperLib::ptClip, true);
  Paths out;
  c.Execute(type, out, fill, fill);
  return out;
}

Path circlePath(double x, double y, double r) {
  // The step is the angle whose chord sags at most one unit, from r(1 − cos(step/2)) = 1. For
  // example, r = 100 gives acos(0.99) ≈ 0.1415, so step ≈ 0.283 and n = ceil(22.2) = 23. Radii of
  // one unit or less use a quarter-pi step.
  const double step = r > 1 ? 2 * std::acos(std::max(-1.0, 1 - 1 / r)) : std::numbers::pi / 4;
  // At least 16 vertices, so r ≤ 1 (8 steps) still gets 16. At most 4000, so very large circles
  // may sag more than one unit.
  const int n = std::clamp(int(std::ceil(2 * std::numbers::pi / step)), 16, 4000);
  Path p;
  p.reserve(size_t(n));
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    p.push_back(clipperPoint(PointF{float(x + r * std::cos(a)), float(y + r * std::sin(a))}));
  }
  return p;
}

// The geometry context is built once, on the first call, and shared by every later call.
Paths objectArea(const LayoutObject& o) {
  static const GeometryContext context;
  if (o.type == Kind::Zone) {
    // Zones made from regions hold their holes by even-odd filling.
    Path p;
    p.reserve(o.points.size());
    for (PointF q : o.points) p.push_back(clipperPoint(q));
    // Fewer than three points give no area. The even-odd union turns the single path, bridges and
    // all, into separate outlines and holes.
    return p.size() >= 3 ? combinePaths({p}, {}, ClipperLib::ctUnion, ClipperLib::pftEvenOdd) : Paths{};
  }
  Paths parts;
  kindContours(o, context, 0, [&](std::span<const IntPoint> contour) {
    Path p;
    p.reserve(contour.size());
    for (IntPoint q : contour) p.emplace_back(q.x, q.y);
    // Every contour is a piece of the area, whichever way it runs.
    if (!ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
    parts.push_back(std::move(p));
  });
  // Because all contours now run the same way, the non-zero union adds overlapping pieces instead
  // of cancelling them.
  Paths area = combinePaths(parts, {}, ClipperLib::ctUnion, ClipperLib::pftNonZero);
  // A flash with a hole leaves the hole open.
  if (o.type == Kind::Pad && o.size2 > 0)
    area = combinePaths(area, {circlePath(o.x, o.y, o.size2)}, ClipperLib::ctDifference, ClipperLib::pftNonZero);
  return area;
}

// Outlines count positive and holes negative before the absolute value is taken. For example, an
// outline of 100 with a hole of −20 gives 80.
double pathsArea(const Paths& paths) {
  double a = 0;
  for (const Path& p : paths) a += ClipperLib::Area(p);
  return std::fabs(a);
}

// The tree's children of a node are outlines, their children are holes, and the holes' children
// are islands, handled by recursion. The points of an outline A0..A3 with a hole H0..H2 become A0
// A1 A2 A3 A0 H0 H1 H2 H0 A0.
void zonesOfTree(const ClipperLib::PolyNode& node, std::uint8_t layer, std::vector<LayoutObject>& out) {
  for (const ClipperLib::PolyNode* outer : node.Childs) {
    // A degenerate outline is skipped together with its holes and any islands inside them.
    if (outer->Contour.size() < 3) continue;
    LayoutObject zone = LayoutObject::makeZone(0, layer);
    zone.clearance = kDefaultClearance;
    auto append = [&](const Path& p) {
      for (const ClipperLib::IntPoint& q : p) zone.points.push_back(PointF{float(q.X), float(q.Y)});
    };
    append(outer->Contour);
    const PointF start = zone.points.front();
    for (const ClipperLib::PolyNode* hole : outer->Childs) {
      if (hole->Contour.size() < 3) continue;
      zone.points.push_back(start);
      append(hole->Contour);
      zone.points.push_back(PointF{float(hole->Contour.front().X), float(hole->Contour.front().Y)});
    }
    if (!outer->Childs.empty()) zone.points.push_back(start);
    out.push_back(std::move(zone));
    // Islands inside the holes.
    for (const ClipperLib::PolyNode* hole : outer->Childs) zonesOfTree(*hole, layer, out);
  }
}

// The non-zero union into a PolyTree supplies the nesting that zonesOfTree needs to tell outlines
// from holes.
std::vector<LayoutObject> zonesOfArea(const Paths& area, std::uint8_t layer) {
  ClipperLib::Clipper c;
  c.AddPaths(area, ClipperLib::ptSubject, true);
  ClipperLib::PolyTree tree;
  c.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  std::vector<LayoutObject> out;
  zonesOfTree(tree, layer, out);
  return out;
}

}  // namespace tracora
