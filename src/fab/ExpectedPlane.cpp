// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/ExpectedPlane.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "checks/ClipperPaths.h"
#include "model/Rounding.h"
#include "fab/GerberPrimitives.h"

namespace tracora {
namespace {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

// The plane keeps its distance from the outline plus a few units, so that
// no chord of a curved outline brings it closer.
constexpr double kDistanceMargin = 3;
constexpr double kChordError = 1;

}  // namespace

std::vector<std::vector<PointD>> expectedOutlineLines(const Board& board) {
  std::vector<std::vector<PointD>> lines;
  for (const LayoutObject& o : board.objects) {
    if (o.layer != Layer::O) continue;
    std::vector<PointD> line;
    if (o.type == Kind::Track || o.type == Kind::Zone) {
      for (PointF p : o.points) line.push_back({p.x, p.y});
      if (o.type == Kind::Zone && !line.empty()) line.push_back(line.front());
    } else if (o.type == Kind::Circle) {
      const double r = (double(o.size1) + o.size2) / 2;
      if (r <= 0) continue;
      const double a0 = o.startAngle() / 1000.0 * std::numbers::pi / 180;
      const double a1 = o.stopAngle() / 1000.0 * std::numbers::pi / 180;
      const PointD c{o.x, o.y};
      const PointD s{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
      const bool full = o.startAngle() == o.stopAngle();
      const PointD e = full ? s : PointD{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
      line = arcChordPoints(s, e, c, kChordError);
    }
    if (line.size() >= 2) lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

Path rectangle(const BoardHeader& h, cInt margin) {
  return {{-margin, margin},
          {cInt(h.width) + margin, margin},
          {cInt(h.width) + margin, -cInt(h.height) - margin},
          {-margin, -cInt(h.height) - margin}};
}

// Outer contours at odd depth (inside an odd number of closed outlines)
// with the holes right inside them.
void insideOutlines(const ClipperLib::PolyNode& node, int depth, Paths& out) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    if (child->IsHole()) {
      insideOutlines(*child, depth, out);
      continue;
    }
    if (depth % 2 == 1) {
      out.push_back(child->Contour);
      for (const ClipperLib::PolyNode* hole : child->Childs) out.push_back(hole->Contour);
    }
    insideOutlines(*child, depth + 1, out);
  }
}

void collect(const ClipperLib::PolyNode& node, std::vector<ExpectedContour>& out) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    if (child->Contour.size() >= 3) out.push_back({fromClipperPath(child->Contour), child->IsHole()});
    collect(*child, out);
  }
}

}  // namespace

std::vector<ExpectedContour> expectedPlaneArea(const Board& board, std::int32_t edgeDistance) {
  const std::vector<std::vector<PointD>> lines = expectedOutlineLines(board);
  const Path board0 = rectangle(board.header, 0);
  std::vector<ExpectedContour> area;
  if (!lines.empty()) {
    // The outline's centre lines grown by the distance split the board
    // (and a margin around it) into pieces; those enclosed by a closed
    // outline are the plane's.
    ClipperLib::ClipperOffset grow(2.0, kChordError / 2);
    for (const std::vector<PointD>& l : lines) {
      const bool closed = l.size() >= 3 && std::hypot(l.front().x - l.back().x, l.front().y - l.back().y) < 1;
      grow.AddPath(toClipperPath(l), ClipperLib::jtRound, closed ? ClipperLib::etClosedLine : ClipperLib::etOpenRound);
    }
    Paths strokes;
    grow.Execute(strokes, std::max<double>(edgeDistance, 0) + kDistanceMargin);
    ClipperLib::Clipper cut;
    cut.AddPath(rectangle(board.header, cInt(edgeDistance) + 20000), ClipperLib::ptSubject, true);
    cut.AddPaths(strokes, ClipperLib::ptClip, true);
    ClipperLib::PolyTree pieces;
    cut.Execute(ClipperLib::ctDifference, pieces, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    Paths inside;
    insideOutlines(pieces, 0, inside);
    if (!inside.empty()) {
      ClipperLib::Clipper clip;
      clip.AddPaths(inside, ClipperLib::ptSubject, true);
      clip.AddPath(board0, ClipperLib::ptClip, true);
      ClipperLib::PolyTree tree;
      clip.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      collect(tree, area);
      return area;
    }
  }
  area.push_back({fromClipperPath(board0), false});
  return area;
}

ExpectedPlaneCut expectedPlaneCut(const LayoutObject& o) {
  if (o.type == Kind::Zone && o.maskOnly && isOuterCopperLayer(o.layer)) return {};
  if (o.type == Kind::Text && o.isComponentText() && o.option == 0) return {};
  if (o.cutout) return {true, 0};
  if (o.clearance > 0) return {true, o.clearance};
  if (o.type == Kind::Zone && o.thermal != 0) return {true, 0};  // no plane between hatch lines
  return {};
}

bool expectedOverPlane(const LayoutObject& o) {
  return !o.cutout && !(o.type == Kind::Zone && o.maskOnly && isOuterCopperLayer(o.layer));
}

namespace {

const std::string& planeNetField(const BoardHeader& header, int layer) {
  static const std::string none;
  return layer >= 1 && layer <= 7 ? header.planeNet[size_t(layer - 1)] : none;
}

bool copperLayerOfBoard(int layer, const BoardHeader& header) {
  return layer == Layer::C1 || layer == Layer::C2 || (header.innerLayers && (layer == Layer::I1 || layer == Layer::I2));
}

}  // namespace

bool expectedSpokes(const LayoutObject& o, int layer, const BoardHeader& header) {
  if (o.type != Kind::Pad && o.type != Kind::Smd) return false;
  const std::string& net = planeNetField(header, layer);
  return net.empty() ? o.thermal != 0 : o.net == net;
}

bool expectedOnLayer(const LayoutObject& o, int layer, const BoardHeader& header) {
  if (o.layer == layer) return true;
  const bool via = o.type == Kind::Pad && o.via && isCopperLayer(o.layer);
  return via && copperLayerOfBoard(layer, header);
}

bool expectedInPlane(const LayoutObject& o, int layer, const BoardHeader& header) {
  if (expectedOnLayer(o, layer, header)) return true;
  if (planeNetField(header, layer).empty() || !copperLayerOfBoard(layer, header)) return false;
  if (o.type != Kind::Pad || o.via || !isCopperLayer(o.layer)) return false;
  // Copper about the hole: the drill is smaller than the pad, both rounded.
  return o.size2 > 0 && roundHalfEven(o.size2) < roundHalfEven(o.size1);
}

namespace {

// A convex polygon with area, which clipping would give back as it is when
// it lies wholly inside.
bool convexWithArea(const Path& p) {
  if (p.size() < 3 || ClipperLib::Area(p) == 0) return false;
  int sign = 0;
  for (size_t k = 0; k < p.size(); ++k) {
    const ClipperLib::IntPoint &a = p[k], &b = p[(k + 1) % p.size()], &c = p[(k + 2) % p.size()];
    const double cross = double(b.X - a.X) * double(c.Y - b.Y) - double(b.Y - a.Y) * double(c.X - b.X);
    if (cross == 0) return false;
    if (sign == 0) sign = cross > 0 ? 1 : -1;
    if ((cross > 0 ? 1 : -1) != sign) return false;
  }
  return true;
}

// Whether the polygon lies wholly inside (1) or outside (0) the area, or
// an edge of the area comes near it (-1) and clipping must decide.
int sideOfArea(const std::vector<ExpectedContour>& area, const Path& polygon) {
  ClipperLib::cInt minX = polygon[0].X, maxX = minX, minY = polygon[0].Y, maxY = minY;
  for (const ClipperLib::IntPoint& q : polygon) {
    minX = std::min(minX, q.X), maxX = std::max(maxX, q.X);
    minY = std::min(minY, q.Y), maxY = std::max(maxY, q.Y);
  }
  bool inside = false;
  const PointD probe{double(polygon[0].X), double(polygon[0].Y)};
  for (const ExpectedContour& k : area) {
    const size_t n = k.points.size();
    bool crossings = false;
    for (size_t i = 0; i < n; ++i) {
      const PointD a = k.points[i], b = k.points[(i + 1) % n];
      if (std::max(a.x, b.x) >= double(minX) && std::min(a.x, b.x) <= double(maxX) &&
          std::max(a.y, b.y) >= double(minY) && std::min(a.y, b.y) <= double(maxY))
        return -1;
      // Even-odd: edges crossing the ray from the probe to the right.
      if ((a.y > probe.y) != (b.y > probe.y) && probe.x < a.x + (probe.y - a.y) * (b.x - a.x) / (b.y - a.y))
        crossings = !crossings;
    }
    inside = inside != crossings;
  }
  return inside ? 1 : 0;
}

}  // namespace

std::vector<std::vector<PointD>> insideArea(const std::vector<ExpectedContour>& area,
                                            const std::vector<PointD>& polygon) {
  const Path subject = toClipperPath(polygon);
  // Far from every edge of the area, no clipping is needed.
  if (convexWithArea(subject)) {
    const int side = sideOfArea(area, subject);
    if (side == 0) return {};
    if (side == 1) return {fromClipperPath(subject)};
  }
  ClipperLib::Clipper c;
  c.AddPath(subject, ClipperLib::ptSubject, true);
  for (const ExpectedContour& k : area) c.AddPath(toClipperPath(k.points), ClipperLib::ptClip, true);
  Paths result;
  c.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftNonZero, ClipperLib::pftEvenOdd);
  std::vector<std::vector<PointD>> out;
  for (const Path& p : result) out.push_back(fromClipperPath(p));
  return out;
}

}  // namespace tracora
