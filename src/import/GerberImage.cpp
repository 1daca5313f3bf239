// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/GerberImage.h"

#include <algorithm>
#include <cmath>

#include "checks/ObjectBounds.h"
#include "import/ObjectArea.h"
#include "model/GeometryContext.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

// Cells of the grid that finds which dark shapes a clear one may touch.
constexpr int kGridCells = 256;

// Axis-aligned bounds in clipper units, edges inclusive. The default box has maxX below minX, so
// it is empty until assigned, and overlaps() also counts boxes that only share an edge or a
// corner.
struct Box {
  cInt minX = 0, minY = 0, maxX = -1, maxY = -1;
  bool empty() const { return minX > maxX; }
  bool overlaps(const Box& b) const { return minX <= b.maxX && b.minX <= maxX && minY <= b.maxY && b.minY <= maxY; }
};

// The first point replaces the empty default box, then every point widens it; with no points at
// all the empty default is returned, which callers use to leave a shape out.
Box boxOf(const Paths& paths) {
  Box b;
  bool first = true;
  for (const Path& p : paths)
    for (const ClipperLib::IntPoint& q : p) {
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

// Two areas meet only when their intersection has a piece of more than one square unit, so
// outlines that merely touch along an edge or at a point do not count.
bool areasMeet(const Paths& a, const Paths& b) {
  for (const Path& p : combinePaths(a, b, ClipperLib::ctIntersection, ClipperLib::pftNonZero))
    if (std::fabs(ClipperLib::Area(p)) > 1) return true;
  return false;
}

// Buckets of shape indices over the layer's extent.
class ShapeGrid {
 public:
  // Cells are square and sized so that 256 of them span the longer side. Example: an extent 1000
  // wide gives side 1001 and cell 1001/256 + 1 = 4, and 256 × 4 = 1024 covers it.
  explicit ShapeGrid(const Box& extent) : extent_(extent) {
    const cInt side = std::max(extent.maxX - extent.minX, extent.maxY - extent.minY) + 1;
    cell_ = std::max<cInt>(1, side / kGridCells + 1);
    cells_.resize(size_t(kGridCells) * kGridCells);
  }
  // A shape is listed in every cell its box touches, so one index can come up several times in a
  // visit; callers keep a seen stamp to test each shape once.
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
  // Integer division maps a coordinate to its column or row; values before the origin clamp to 0
  // and values past the end to 255, so any box is visited inside the table.
  int at(cInt v, cInt origin) const { return int(std::clamp<cInt>((v - origin) / cell_, 0, kGridCells - 1)); }
  Box extent_;
  cInt cell_ = 1;
  std::vector<std::vector<size_t>> cells_;
};

// The hole of a flash is only what the flash leaves out: another dark shape
// over it, drawn before or after, covers it in the image. A pad whose hole is
// mostly covered keeps no hole; a track merely ending in it leaves it open.
void closeCoveredHoles(std::vector<ImageShape>& shapes) {
  // Only dark pads with a positive size2 are considered; size2 serves below as the radius of the
  // hole circle.
  std::vector<size_t> holed;
  for (size_t i = 0; i < shapes.size(); ++i)
    if (!shapes[i].clear && shapes[i].object.type == Kind::Pad && shapes[i].object.size2 > 0) holed.push_back(i);
  if (holed.empty()) return;
  const GeometryContext context;
  std::vector<Box> boxes(shapes.size());
  Box extent;
  for (size_t k = 0; k < shapes.size(); ++k) {
    const Rect r = bounds(shapes[k].object, context);
    // A shape with inverted bounds keeps the empty default box and is neither indexed nor tested.
    if (r.minX > r.maxX || r.minY > r.maxY) continue;
    boxes[k] = {r.minX, r.minY, r.maxX, r.maxY};
    extent = extent.empty() ? boxes[k]
                            : Box{std::min(extent.minX, boxes[k].minX), std::min(extent.minY, boxes[k].minY),
                                  std::max(extent.maxX, boxes[k].maxX), std::max(extent.maxY, boxes[k].maxY)};
  }
  if (extent.empty()) return;
  // Only dark shapes enter the grid, so a clear shape never counts as covering a hole.
  ShapeGrid grid(extent);
  for (size_t k = 0; k < shapes.size(); ++k)
    if (!shapes[k].clear && !boxes[k].empty()) grid.insert(k, boxes[k]);
  // seen[k] holds the last hole that tested shape k, SIZE_MAX meaning none, so a shape listed in
  // several cells is intersected once per hole.
  std::vector<size_t> seen(shapes.size(), SIZE_MAX);
  for (size_t i : holed) {
    LayoutObject& pad = shapes[i].object;
    const double r = pad.size2;
    const Box hole{cInt(std::floor(pad.x - r)), cInt(std::floor(pad.y - r)), cInt(std::ceil(pad.x + r)),
                   cInt(std::ceil(pad.y + r))};
    const Paths holeArea{circlePath(pad.x, pad.y, r)};
    // A hole closes only when one single shape shares more than half the circle's area; shares of
    // several shapes are not added. Example: a hole of area 100 closes for one shape sharing 51,
    // not for two sharing 40 each.
    const double half = std::fabs(ClipperLib::Area(holeArea.front())) / 2;
    bool covered = false;
    grid.visit(hole, [&](std::vector<size_t>& cell) {
      for (size_t k : cell) {
        // Once covered is set the remaining candidates are passed over; the pad itself is skipped.
        if (covered || k == i || seen[k] == i || !boxes[k].overlaps(hole)) continue;
        seen[k] = i;
        double shared = 0;
        for (const Path& p : combinePaths(objectArea(shapes[k].object), holeArea, ClipperLib::ctIntersection, ClipperLib::pftNonZero))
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
  // Covered holes are closed first, whether or not any clear shapes follow; without clear shapes
  // the objects leave unchanged and in file order.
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
    areas[i] = objectArea(shapes[i].object);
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
  // cut[i]: dark shape i is met by a later clear shape; cutting[k]: clear shape k meets an earlier
  // dark shape. Dark shapes enter the grid as the loop reaches them, so a clear shape finds only
  // the dark shapes before it.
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
        // With both flags already set the intersection could change nothing, so it is not
        // computed.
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
    // The union also merges overlaps, so the image stays a flat set of outlines.
    image = combinePaths(image, {}, ClipperLib::ctUnion, ClipperLib::pftNonZero);
    darkRun.clear();
  };
  auto applyClear = [&]() {
    if (clearRun.empty()) return;
    image = combinePaths(image, clearRun, ClipperLib::ctDifference, ClipperLib::pftNonZero);
    clearRun.clear();
  };
  // Runs are flushed whenever polarity changes, so at most one run is ever filled and file order
  // is kept. Example: cut dark A, dark B, clear C, dark D, clear E give (((A ∪ B) − C) ∪ D) − E.
  // Uncut dark shapes pass on as they are; clear shapes that cut nothing are dropped.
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
  // A union into a PolyTree nests holes under their outlines for zonesOfTree; the zones follow the
  // uncut objects in the result.
  ClipperLib::Clipper c;
  c.AddPaths(image, ClipperLib::ptSubject, true);
  ClipperLib::PolyTree tree;
  c.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  zonesOfTree(tree, layer, out);
  return out;
}

std::vector<LayoutObject> negativeLayerImage(std::vector<ImageShape>&& shapes, std::uint8_t layer) {
  // The extent bounds every shape's area, clear ones included; with no area at all the image is
  // empty.
  Box extent;
  for (const ImageShape& s : shapes) {
    const Box b = boxOf(objectArea(s.object));
    if (b.empty()) continue;
    extent = extent.empty() ? b
                            : Box{std::min(extent.minX, b.minX), std::min(extent.minY, b.minY),
                                  std::max(extent.maxX, b.maxX), std::max(extent.maxY, b.maxY)};
  }
  if (extent.empty()) return {};
  std::vector<ImageShape> inverted;
  inverted.reserve(shapes.size() + 1);
  // A dark rectangle over the extent, placed first so every later shape acts on it.
  LayoutObject background = LayoutObject::makeZone(0, layer);
  background.clearance = kDefaultClearance;
  background.points = {PointF{float(extent.minX), float(extent.minY)}, PointF{float(extent.maxX), float(extent.minY)},
                       PointF{float(extent.maxX), float(extent.maxY)}, PointF{float(extent.minX), float(extent.maxY)}};
  inverted.push_back({std::move(background), false});
  // Polarity is inverted: shapes that were dark erase the background, shapes that were clear draw
  // dark again.
  for (ImageShape& s : shapes) inverted.push_back({std::move(s.object), !s.clear});
  return layerImage(std::move(inverted), layer);
}

}  // namespace tracora
