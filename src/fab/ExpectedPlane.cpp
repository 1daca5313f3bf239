// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/ExpectedPlane.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "checks/ClipperPaths.h"
#include "fab/GerberPrimitives.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

// The plane keeps its distance from the outline plus a few units, so that
// no chord of a curved outline brings it closer.
constexpr double kDistanceMargin = 3;
// Largest gap allowed between an arc and the chords that stand in for it, in board units. It is
// also the round-off tolerance when strokes are grown: halved for the outline strokes, as it
// stands for cover strokes.
constexpr double kChordError = 1;

}  // namespace

// Gives the centre lines of every object on the outline layer. Tracks keep their points as they
// are. Zones are closed by repeating their first point. Circles and arcs become chord points. Any
// line left with fewer than two points is dropped, so a circle of zero radius adds nothing.
std::vector<std::vector<PointD>> expectedOutlineLines(const Board& board) {
  std::vector<std::vector<PointD>> lines;
  for (const LayoutObject& o : board.objects) {
    if (o.layer != Layer::O) continue;
    std::vector<PointD> line;
    if (o.type == Kind::Track || o.type == Kind::Zone) {
      for (PointF p : o.points) line.push_back({p.x, p.y});
      if (o.type == Kind::Zone && !line.empty()) line.push_back(line.front());
    } else if (o.type == Kind::Circle) {
      // The radius is the mean of the two sizes: size1 1000 and size2 1200 give r = 1100.
      const double r = (double(o.size1) + o.size2) / 2;
      if (r <= 0) continue;
      // Angles are held in thousandths of a degree: 90000 becomes 90°, which is π/2.
      const double a0 = o.startAngle() / 1000.0 * std::numbers::pi / 180;
      const double a1 = o.stopAngle() / 1000.0 * std::numbers::pi / 180;
      const PointD c{o.x, o.y};
      const PointD s{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
      // Equal start and stop angles mean a full circle, so the end point is set to the start
      // point.
      const bool full = o.startAngle() == o.stopAngle();
      const PointD e = full ? s : PointD{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
      line = arcChordPoints(s, e, c, kChordError);
    }
    if (line.size() >= 2) lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

// The board spans x from 0 to width and y from 0 down to -height. Every side is pushed out by
// margin.
Path rectangle(const BoardHeader& h, cInt margin) {
  return {{-margin, margin},
          {cInt(h.width) + margin, margin},
          {cInt(h.width) + margin, -cInt(h.height) - margin},
          {-margin, -cInt(h.height) - margin}};
}

// Outer contours at odd depth (inside an odd number of closed outlines)
// with the holes right inside them.
void insideOutlines(const ClipperLib::PolyNode& node, int depth, Paths& out) {
  // Holes add no depth, so a contour's depth counts the outer contours above it. The big outside
  // piece sits at depth 0 and is skipped. A piece inside one closed outline, reached through that
  // piece's hole, sits at depth 1 and is kept.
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
    // Contours of fewer than three points are dropped. Nested contours follow their parent in the
    // output, each flagged as a hole or not.
    if (child->Contour.size() >= 3) out.push_back({fromClipperPath(child->Contour), child->IsHole()});
    collect(*child, out);
  }
}

}  // namespace

// The plane's area is the board rectangle limited to the pieces enclosed by closed outlines, kept
// edgeDistance away from every outline line. With no usable outline, the whole rectangle is the
// area.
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
      // A line counts as closed when it has three or more points and its ends lie within one unit
      // of each other. A closed line becomes a ring. An open line becomes a stroke with round
      // ends.
      const bool closed = l.size() >= 3 && std::hypot(l.front().x - l.back().x, l.front().y - l.back().y) < 1;
      grow.AddPath(toClipperPath(l), ClipperLib::jtRound, closed ? ClipperLib::etClosedLine : ClipperLib::etOpenRound);
    }
    Paths strokes;
    // Negative distances count as zero: edgeDistance 500 grows each centre line by 503 on both
    // sides.
    grow.Execute(strokes, std::max<double>(edgeDistance, 0) + kDistanceMargin);
    ClipperLib::Clipper cut;
    // The rectangle is grown by edgeDistance plus 20000 so that the outside piece wraps every
    // stroke. Pieces enclosed by outlines then nest inside its holes.
    cut.AddPath(rectangle(board.header, cInt(edgeDistance) + 20000), ClipperLib::ptSubject, true);
    cut.AddPaths(strokes, ClipperLib::ptClip, true);
    ClipperLib::PolyTree pieces;
    cut.Execute(ClipperLib::ctDifference, pieces, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    Paths inside;
    insideOutlines(pieces, 0, inside);
    if (!inside.empty()) {
      ClipperLib::Clipper clip;
      clip.AddPaths(inside, ClipperLib::ptSubject, true);
      // Clipping to the bare board rectangle keeps the plane inside the board's edges.
      clip.AddPath(board0, ClipperLib::ptClip, true);
      ClipperLib::PolyTree tree;
      clip.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      collect(tree, area);
      return area;
    }
  }
  // Reached when there are no outline lines or when no piece lies inside a closed one.
  area.push_back({fromClipperPath(board0), false});
  return area;
}

// The order of the checks matters. Mask-only zones on outer copper, and component text with option
// 0, never cut, even when cutout or a clearance is set. A cutout cuts at distance 0 before any
// clearance is looked at.
ExpectedPlaneCut expectedPlaneCut(const LayoutObject& o) {
  if (o.type == Kind::Zone && o.maskOnly && isOuterCopperLayer(o.layer)) return {};
  if (o.type == Kind::Text && o.isComponentText() && o.option == 0) return {};
  if (o.cutout) return {true, 0};
  if (o.clearance > 0) return {true, o.clearance};
  if (o.type == Kind::Zone && o.thermal != 0) return {true, 0};  // no plane between hatch lines
  return {};
}

// Cutouts and mask-only outer-copper zones lie outside the plane's copper. Every other object
// counts as drawn over it.
bool expectedOverPlane(const LayoutObject& o) {
  return !o.cutout && !(o.type == Kind::Zone && o.maskOnly && isOuterCopperLayer(o.layer));
}

namespace {

// Layers 1 to 7 read planeNet[layer-1]. Any other layer gets the static empty string, so the
// returned reference stays valid.
const std::string& planeNetField(const BoardHeader& header, int layer) {
  static const std::string none;
  return layer >= 1 && layer <= 7 ? header.planeNet[size_t(layer - 1)] : none;
}

// The inner copper layers count only when the header enables them.
bool copperLayerOfBoard(int layer, const BoardHeader& header) {
  return layer == Layer::C1 || layer == Layer::C2 || (header.innerLayers && (layer == Layer::I1 || layer == Layer::I2));
}

}  // namespace

// Only pads and SMDs get spokes. On a layer with a plane net, a pad gets spokes when its net is
// that net. With no plane net, its thermal flag decides.
bool expectedSpokes(const LayoutObject& o, int layer, const BoardHeader& header) {
  if (o.type != Kind::Pad && o.type != Kind::Smd) return false;
  const std::string& net = planeNetField(header, layer);
  return net.empty() ? o.thermal != 0 : o.net == net;
}

// A via on any copper layer is expected on every copper layer of the board.
bool expectedOnLayer(const LayoutObject& o, int layer, const BoardHeader& header) {
  if (o.layer == layer) return true;
  const bool via = o.type == Kind::Pad && o.via && isCopperLayer(o.layer);
  return via && copperLayerOfBoard(layer, header);
}

// Beyond what expectedOnLayer gives, non-via pads on copper appear in another copper layer's plane
// when that layer has a plane net. Example: size1 1500 with size2 800 counts. A size2 that rounds
// to size1 does not, and neither does a size2 of 0.
bool expectedInPlane(const LayoutObject& o, int layer, const BoardHeader& header) {
  if (expectedOnLayer(o, layer, header)) return true;
  if (planeNetField(header, layer).empty() || !copperLayerOfBoard(layer, header)) return false;
  if (o.type != Kind::Pad || o.via || !isCopperLayer(o.layer)) return false;
  // Copper about the hole: the drill is smaller than the pad, both rounded.
  return o.size2 > 0 && roundHalfEven(o.size2) < roundHalfEven(o.size1);
}

namespace {

// Circular flashes are approximated by a polygon with this many corners.
constexpr int kFlashCorners = 32;

// The area a primitive covers, as Clipper polygons (output units, rounded).
void addCover(const GerberPrimitive& p, Paths& out) {
  auto point = [](PointD q) { return ClipperLib::IntPoint(cInt(roundToInt64(q.x)), cInt(roundToInt64(q.y))); };
  auto stroke = [&](const std::vector<PointD>& line, double width) {
    Path path;
    for (PointD q : line) path.push_back(point(q));
    // A stroke is its centre line grown by half the width, with round ends and joins.
    ClipperLib::ClipperOffset offset(2.0, kChordError);
    offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
    Paths grown;
    offset.Execute(grown, width / 2);
    out.insert(out.end(), grown.begin(), grown.end());
  };
  switch (p.kind) {
    case PrimitiveKind::Flash:
      if (p.shape == ApertureShape::Circle) {
        Path circle;
        for (int k = 0; k < kFlashCorners; ++k) {
          const double a = 2 * std::numbers::pi * k / kFlashCorners;
          circle.push_back(point({p.a.x + p.sizeX / 2 * std::cos(a), p.a.y + p.sizeX / 2 * std::sin(a)}));
        }
        out.push_back(std::move(circle));
      } else {
        // Any flash that is not a circle is covered as an axis-aligned rectangle of sizeX by
        // sizeY.
        const double hx = p.sizeX / 2, hy = p.sizeY / 2;
        out.push_back({point({p.a.x - hx, p.a.y - hy}), point({p.a.x + hx, p.a.y - hy}), point({p.a.x + hx, p.a.y + hy}),
                       point({p.a.x - hx, p.a.y + hy})});
      }
      return;
    case PrimitiveKind::Draw: stroke({p.a, p.b}, p.sizeX); return;
    case PrimitiveKind::Arc: stroke(arcChordPoints(p.a, p.b, p.c, 50), p.sizeX); return;
    case PrimitiveKind::Region: {
      Path r;
      for (PointD q : p.contour) r.push_back(point(q));
      out.push_back(std::move(r));
      return;
    }
  }
}

// One object's copper cover, with its bounding box for cheap rejection in touch.
struct CopperPiece {
  const LayoutObject* object;
  Paths cover;
  cInt minX, minY, maxX, maxY;
};

// Boxes that are apart cannot touch, so no clipping is done. Otherwise a non-empty intersection of
// the two covers decides.
bool touch(const CopperPiece& a, const CopperPiece& b) {
  if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) return false;
  ClipperLib::Clipper c;
  c.AddPaths(a.cover, ClipperLib::ptSubject, true);
  c.AddPaths(b.cover, ClipperLib::ptClip, true);
  Paths common;
  c.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return !common.empty();
}

bool isCopperLayerOf(const LayoutObject& o) {
  return o.layer == Layer::C1 || o.layer == Layer::C2 || o.layer == Layer::I1 || o.layer == Layer::I2;
}
bool isViaOf(const LayoutObject& o) { return o.type == Kind::Pad && o.via && isCopperLayerOf(o); }
bool namesNet(const LayoutObject& o) { return (o.type == Kind::Pad || o.type == Kind::Smd) && !o.net.empty(); }

}  // namespace

// Finds the copper, other than pads and SMDs, joined only to pads of this layer's plane net and
// lying on this layer; non-via pads and SMDs are skipped even when they carry no net name. The set
// is empty when the layer has no plane net or no ground plane.
std::unordered_set<const LayoutObject*> expectedPlaneNetCopper(const Board& board, int layer,
                                                               const ExpectedShapes& shapes) {
  std::unordered_set<const LayoutObject*> merged;
  const std::string& net = board.header.planeNetOf(layer);
  if (net.empty() || !board.header.groundPlaneOn(layer)) return merged;
  std::vector<CopperPiece> pieces;
  std::vector<GerberPrimitive> drawn;
  for (const LayoutObject& o : board.objects) {
    if (!isCopperLayerOf(o) || !expectedOverPlane(o)) continue;
    drawn.clear();
    shapes(o, drawn);
    // Clear primitives remove copper, so only drawn ones add to the cover.
    CopperPiece piece{&o, {}, 0, 0, 0, 0};
    for (const GerberPrimitive& p : drawn)
      if (!p.clear) addCover(p, piece.cover);
    bool first = true;
    for (const Path& path : piece.cover)
      for (const ClipperLib::IntPoint& q : path) {
        piece.minX = first ? q.X : std::min(piece.minX, q.X), piece.maxX = first ? q.X : std::max(piece.maxX, q.X);
        piece.minY = first ? q.Y : std::min(piece.minY, q.Y), piece.maxY = first ? q.Y : std::max(piece.maxY, q.Y);
        first = false;
      }
    // Objects whose primitives cover nothing are left out of the grouping.
    if (!first) pieces.push_back(std::move(piece));
  }
  // Groups of touching copper by union-find, pairs found by a sweep along x.
  std::vector<size_t> parent(pieces.size());
  for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  auto find = [&](size_t a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
  };
  std::vector<size_t> order(pieces.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // With pieces sorted by minX, the inner loop can stop at the first piece that starts right of
  // a.maxX. Every later piece starts further right.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pieces[a].minX < pieces[b].minX; });
  for (size_t k = 0; k < order.size(); ++k) {
    const CopperPiece& a = pieces[order[k]];
    for (size_t m = k + 1; m < order.size() && pieces[order[m]].minX <= a.maxX; ++m) {
      const CopperPiece& b = pieces[order[m]];
      // Copper joins only on the same layer, or when either piece is a via, since a via spans the
      // copper layers.
      const bool shared = isViaOf(*a.object) || isViaOf(*b.object) || a.object->layer == b.object->layer;
      if (!shared || find(order[k]) == find(order[m]) || !touch(a, b)) continue;
      parent[find(order[k])] = find(order[m]);
    }
  }
  // A group is the net's when its pads name that net and no other.
  enum : std::uint8_t { None = 0, Ours = 1, Other = 2 };
  std::vector<std::uint8_t> nets(pieces.size(), None);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const LayoutObject& o = *pieces[i].object;
    // The marks are OR-ed together. A group with pads of this net and of another ends up as 3,
    // which is not Ours.
    if (namesNet(o)) nets[find(i)] |= o.net == net ? Ours : Other;
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    const LayoutObject& o = *pieces[i].object;
    // Only unnamed copper in a group marked purely Ours is kept. Unnamed vias are kept too, while
    // plain pads and SMDs are not.
    if (nets[find(i)] != Ours || namesNet(o)) continue;
    if ((o.type == Kind::Pad || o.type == Kind::Smd) && !isViaOf(o)) continue;
    if (expectedOnLayer(o, layer, board.header)) merged.insert(&o);
  }
  return merged;
}

namespace {

// A convex polygon with area, which clipping would give back as it is when
// it lies wholly inside.
bool convexWithArea(const Path& p) {
  // The cross product of every turn must be non-zero and of one sign. A straight or repeated
  // corner rejects the polygon, as does a zero area or fewer than three points.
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
  // The polygon has at least three points here, since convexWithArea passed. Any area edge whose
  // bounding box meets the polygon's box gives -1.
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
    // XOR over the contours: a probe inside an outer contour and inside its hole counts as
    // outside.
    inside = inside != crossings;
  }
  return inside ? 1 : 0;
}

}  // namespace

// Clips a polygon to the area, skipping the clip for convex polygons whose box meets no edge of
// the area.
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
  // The area's contours use even-odd, so its holes are cut out of the subject.
  c.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftNonZero, ClipperLib::pftEvenOdd);
  std::vector<std::vector<PointD>> out;
  for (const Path& p : result) out.push_back(fromClipperPath(p));
  return out;
}

}  // namespace tracora
