// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/GerberImage.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "checks/ObjectBounds.h"
#include "checks/OutlinePolygon.h"
#include "model/GeometryContext.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;
using CPoint = ClipperLib::IntPoint;

// Cells of the grid that finds which dark shapes a clear one may touch.
constexpr int kGridCells = 256;

CPoint clip(PointF p) { return CPoint(cInt(roundToInt64(p.x)), cInt(roundToInt64(p.y))); }

Paths combine(const Paths& subject, const Paths& clipPaths, ClipperLib::ClipType type, ClipperLib::PolyFillType fill) {
  ClipperLib::Clipper c;
  c.AddPaths(subject, ClipperLib::ptSubject, true);
  if (!clipPaths.empty()) c.AddPaths(clipPaths, ClipperLib::ptClip, true);
  Paths out;
  c.Execute(type, out, fill, fill);
  return out;
}

// A circle whose chords stay within one unit of it.
Path circlePath(double x, double y, double r) {
  const double step = r > 1 ? 2 * std::acos(std::max(-1.0, 1 - 1 / r)) : std::numbers::pi / 4;
  const int n = std::clamp(int(std::ceil(2 * std::numbers::pi / step)), 16, 4000);
  Path p;
  p.reserve(size_t(n));
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    p.push_back(clip(PointF{float(x + r * std::cos(a)), float(y + r * std::sin(a))}));
  }
  return p;
}

// The area an object covers, as outlines (anticlockwise) and holes
// (clockwise) without overlaps.
Paths areaOf(const LayoutObject& o) {
  static const GeometryContext context;
  if (o.type == Kind::Zone) {
    // Zones made from regions hold their holes by even-odd filling.
    Path p;
    p.reserve(o.points.size());
    for (PointF q : o.points) p.push_back(clip(q));
    return p.size() >= 3 ? combine({p}, {}, ClipperLib::ctUnion, ClipperLib::pftEvenOdd) : Paths{};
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
  Paths area = combine(parts, {}, ClipperLib::ctUnion, ClipperLib::pftNonZero);
  // A flash with a hole leaves the hole open.
  if (o.type == Kind::Pad && o.size2 > 0)
    area = combine(area, {circlePath(o.x, o.y, o.size2)}, ClipperLib::ctDifference, ClipperLib::pftNonZero);
  return area;
}

struct Box {
  cInt minX = 0, minY = 0, maxX = -1, maxY = -1;
  bool empty() const { return minX > maxX; }
  bool overlaps(const Box& b) const { return minX <= b.maxX && b.minX <= maxX && minY <= b.maxY && b.minY <= maxY; }
};

Box boxOf(const Paths& paths) {
  Box b;
  bool first = true;
  for (const Path& p : paths)
    for (const CPoint& q : p) {
      if (first) {
        b = {q.X, q.Y, q.X, q.Y};
        first = false;
      }
      b.minX = std::min(b.minX, q.X);
      b.minY = std::min(b.minY, q.Y);
      b.maxX = std::max(b.maxX, q.X);
      b.maxY = std::max(b.maxY, q.Y);
    }
  return b;
}

bool areasMeet(const Paths& a, const Paths& b) {
  for (const Path& p : combine(a, b, ClipperLib::ctIntersection, ClipperLib::pftNonZero))
    if (std::fabs(ClipperLib::Area(p)) > 1) return true;
  return false;
}

// Buckets of shape indices over the layer's extent.
class ShapeGrid {
 public:
  explicit ShapeGrid(const Box& extent) : extent_(extent) {
    const cInt side = std::max(extent.maxX - extent.minX, extent.maxY - extent.minY) + 1;
    cell_ = std::max<cInt>(1, side / kGridCells + 1);
    cells_.resize(size_t(kGridCells) * kGridCells);
  }
  void insert(size_t index, const Box& b) {
    visit(b, [&](std::vector<size_t>& cell) { cell.push_back(index); });
  }
  template <class F>
  void visit(const Box& b, F&& f) {
    const int x0 = at(b.minX, extent_.minX), x1 = at(b.maxX, extent_.minX);
    const int y0 = at(b.minY, extent_.minY), y1 = at(b.maxY, extent_.minY);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) f(cells_[size_t(y) * kGridCells + size_t(x)]);
  }

 private:
  int at(cInt v, cInt origin) const { return int(std::clamp<cInt>((v - origin) / cell_, 0, kGridCells - 1)); }
  Box extent_;
  cInt cell_ = 1;
  std::vector<std::vector<size_t>> cells_;
};

// A zone per outline of the tree, its holes joined to it by bridges of no
// width from its first vertex.
void zonesOf(const ClipperLib::PolyNode& node, std::uint8_t layer, std::vector<LayoutObject>& out) {
  for (const ClipperLib::PolyNode* outer : node.Childs) {
    if (outer->Contour.size() < 3) continue;
    LayoutObject zone = LayoutObject::makeZone(0, layer);
    zone.clearance = kDefaultClearance;
    auto append = [&](const Path& p) {
      for (const CPoint& q : p) zone.points.push_back(PointF{float(q.X), float(q.Y)});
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
    for (const ClipperLib::PolyNode* hole : outer->Childs) zonesOf(*hole, layer, out);
  }
}

// The hole of a flash is only what the flash leaves out: another dark shape
// over it, drawn before or after, covers it in the image. A pad whose hole is
// mostly covered keeps no hole; a track merely ending in it leaves it open.
void closeCoveredHoles(std::vector<ImageShape>& shapes) {
  std::vector<size_t> holed;
  for (size_t i = 0; i < shapes.size(); ++i)
    if (!shapes[i].clear && shapes[i].object.type == Kind::Pad && shapes[i].object.size2 > 0) holed.push_back(i);
  if (holed.empty()) return;
  const GeometryContext context;
  std::vector<Box> boxes(shapes.size());
  Box extent;
  for (size_t k = 0; k < shapes.size(); ++k) {
    const Rect r = bounds(shapes[k].object, context);
    if (r.minX > r.maxX || r.minY > r.maxY) continue;
    boxes[k] = {r.minX, r.minY, r.maxX, r.maxY};
    extent = extent.empty() ? boxes[k]
                            : Box{std::min(extent.minX, boxes[k].minX), std::min(extent.minY, boxes[k].minY),
                                  std::max(extent.maxX, boxes[k].maxX), std::max(extent.maxY, boxes[k].maxY)};
  }
  if (extent.empty()) return;
  ShapeGrid grid(extent);
  for (size_t k = 0; k < shapes.size(); ++k)
    if (!shapes[k].clear && !boxes[k].empty()) grid.insert(k, boxes[k]);
  std::vector<size_t> seen(shapes.size(), SIZE_MAX);
  for (size_t i : holed) {
    LayoutObject& pad = shapes[i].object;
    const double r = pad.size2;
    const Box hole{cInt(std::floor(pad.x - r)), cInt(std::floor(pad.y - r)), cInt(std::ceil(pad.x + r)),
                   cInt(std::ceil(pad.y + r))};
    const Paths holeArea{circlePath(pad.x, pad.y, r)};
    const double half = std::fabs(ClipperLib::Area(holeArea.front())) / 2;
    bool covered = false;
    grid.visit(hole, [&](std::vector<size_t>& cell) {
      for (size_t k : cell) {
        if (covered || k == i || seen[k] == i || !boxes[k].overlaps(hole)) continue;
        seen[k] = i;
        double shared = 0;
        for (const Path& p : combine(areaOf(shapes[k].object), holeArea, ClipperLib::ctIntersection, ClipperLib::pftNonZero))
          shared += ClipperLib::Area(p);
        covered = shared > half;
      }
    });
    if (covered) pad.size2 = 0;
  }
}

}  // namespace

bool hasClearShapes(const std::vector<ImageShape>& shapes) {
  return std::any_of(shapes.begin(), shapes.end(), [](const ImageShape& s) { return s.clear; });
}

std::vector<LayoutObject> layerImage(std::vector<ImageShape>&& shapes, std::uint8_t layer) {
  closeCoveredHoles(shapes);
  std::vector<LayoutObject> out;
  if (!hasClearShapes(shapes)) {
    out.reserve(shapes.size());
    for (ImageShape& s : shapes) out.push_back(std::move(s.object));
    return out;
  }
  const size_t n = shapes.size();
  std::vector<Paths> areas(n);
  std::vector<Box> boxes(n);
  Box extent;
  for (size_t i = 0; i < n; ++i) {
    areas[i] = areaOf(shapes[i].object);
    boxes[i] = boxOf(areas[i]);
    if (boxes[i].empty()) continue;
    if (extent.empty())
      extent = boxes[i];
    else
      extent = {std::min(extent.minX, boxes[i].minX), std::min(extent.minY, boxes[i].minY),
                std::max(extent.maxX, boxes[i].maxX), std::max(extent.maxY, boxes[i].maxY)};
  }
  // Which dark shapes a later clear shape cuts, and which clear shapes cut
  // anything at all.
  ShapeGrid grid(extent);
  std::vector<bool> cut(n, false), cutting(n, false);
  std::vector<size_t> seen(n, SIZE_MAX);
  for (size_t k = 0; k < n; ++k) {
    if (boxes[k].empty()) continue;
    if (!shapes[k].clear) {
      grid.insert(k, boxes[k]);
      continue;
    }
    grid.visit(boxes[k], [&](std::vector<size_t>& cell) {
      for (size_t i : cell) {
        if (seen[i] == k) continue;
        seen[i] = k;
        if (!boxes[i].overlaps(boxes[k])) continue;
        if (cut[i] && cutting[k]) continue;
        if (areasMeet(areas[i], areas[k])) cut[i] = cutting[k] = true;
      }
    });
  }
  // The cut area, built in file order: dark runs added, clear runs erased.
  Paths image, darkRun, clearRun;
  auto applyDark = [&]() {
    if (darkRun.empty()) return;
    image.insert(image.end(), darkRun.begin(), darkRun.end());
    image = combine(image, {}, ClipperLib::ctUnion, ClipperLib::pftNonZero);
    darkRun.clear();
  };
  auto applyClear = [&]() {
    if (clearRun.empty()) return;
    image = combine(image, clearRun, ClipperLib::ctDifference, ClipperLib::pftNonZero);
    clearRun.clear();
  };
  for (size_t i = 0; i < n; ++i) {
    if (shapes[i].clear) {
      if (!cutting[i]) continue;
      applyDark();
      clearRun.insert(clearRun.end(), areas[i].begin(), areas[i].end());
    } else if (cut[i]) {
      applyClear();
      darkRun.insert(darkRun.end(), areas[i].begin(), areas[i].end());
    } else {
      out.push_back(std::move(shapes[i].object));
    }
  }
  applyDark();
  applyClear();
  ClipperLib::Clipper c;
  c.AddPaths(image, ClipperLib::ptSubject, true);
  ClipperLib::PolyTree tree;
  c.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  zonesOf(tree, layer, out);
  return out;
}

std::vector<LayoutObject> negativeLayerImage(std::vector<ImageShape>&& shapes, std::uint8_t layer) {
  Box extent;
  for (const ImageShape& s : shapes) {
    const Box b = boxOf(areaOf(s.object));
    if (b.empty()) continue;
    extent = extent.empty() ? b
                            : Box{std::min(extent.minX, b.minX), std::min(extent.minY, b.minY),
                                  std::max(extent.maxX, b.maxX), std::max(extent.maxY, b.maxY)};
  }
  if (extent.empty()) return {};
  std::vector<ImageShape> inverted;
  inverted.reserve(shapes.size() + 1);
  LayoutObject background = LayoutObject::makeZone(0, layer);
  background.clearance = kDefaultClearance;
  background.points = {PointF{float(extent.minX), float(extent.minY)}, PointF{float(extent.maxX), float(extent.minY)},
                       PointF{float(extent.maxX), float(extent.maxY)}, PointF{float(extent.minX), float(extent.maxY)}};
  inverted.push_back({std::move(background), false});
  for (ImageShape& s : shapes) inverted.push_back({std::move(s.object), !s.clear});
  return layerImage(std::move(inverted), layer);
}

}  // namespace tracora
