// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/ExpectedGerber.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "cam/OutputFrame.h"
#include "checks/HatchLines.h"
#include "checks/PlaneArea.h"
#include "checks/ThermalSpokes.h"
#include "fab/ExpectedPlane.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

// Degrees to radians.
constexpr double kDegree = std::numbers::pi / 180.0;
// 10 units is 1 µm.
constexpr double kSmallestAperture = 10;     // units: smaller ones are written this size
// 20 units is 2 µm.
constexpr double kFrameLine = 20;            // the drawn board frame of the outline file
// 3000 units is 0.3 mm.
constexpr double kCentrePunch = 3000;        // punched holes as marks
// 500 units is 0.05 mm.
constexpr double kSmallestPasteSide = 500;   // a shrunk paste opening keeps 0.05 mm
// 5000 units is 0.5 mm.
constexpr double kSmallestHatchPitch = 5000;

bool copperKind(GerberKind k) {
  return k == GerberKind::CopperTop || k == GerberKind::CopperBottom || k == GerberKind::CopperInner1 ||
         k == GerberKind::CopperInner2;
}

// Mask and paste files take the copper layer of their side. onLayer_ indexes by the result, and a
// kind not listed gives 0.
int layerOf(GerberKind k) {
  switch (k) {
    case GerberKind::CopperTop: case GerberKind::SolderMaskTop: case GerberKind::SmdMaskTop: return Layer::C1;
    case GerberKind::CopperBottom: case GerberKind::SolderMaskBottom: case GerberKind::SmdMaskBottom: return Layer::C2;
    case GerberKind::SilkTop: return Layer::S1;
    case GerberKind::SilkBottom: return Layer::S2;
    case GerberKind::CopperInner1: return Layer::I1;
    case GerberKind::CopperInner2: return Layer::I2;
    case GerberKind::Outline: return Layer::O;
  }
  return 0;
}

// Builds the primitives one Gerber file is expected to hold, passing each to sink_ in drawing
// order. It keeps references to the board, the options and the layer lists, so these must outlive
// it.
class Expectation {
 public:
  Expectation(const Board& board, GerberKind kind, const GerberOptions& options, bool useOrigin,
              const PrimitiveSink& sink, const ExpectedLayers& layers)
      : board_(board), kind_(kind), layer_(layerOf(kind)), options_(options),
        frame_(OutputFrame::forBoard(board.header, useOrigin, options.mirror)), sink_(&sink),
        onLayer_(layers.objects[size_t(layer_)]) {}

  void build() {
    if (copperKind(kind_)) {
      copper();
    } else if (kind_ == GerberKind::SolderMaskTop || kind_ == GerberKind::SolderMaskBottom) {
      solderMask();
    } else if (kind_ == GerberKind::SmdMaskTop || kind_ == GerberKind::SmdMaskBottom) {
      paste();
    } else {
      // On the outline file the frame comes before the objects.
      if (kind_ == GerberKind::Outline && options_.includeFrame) boardFrame();
      // Keep-outs are no material on any layer.
      for (const LayoutObject* o : onLayer_)
        if (expectedOverPlane(*o)) object(*o, 0, false);
    }
  }

 private:
  // Maps board coordinates through the output frame, which applies the origin choice and the
  // mirroring.
  PointD at(double x, double y) const { return {double(frame_.x(x)), double(frame_.y(y))}; }
  PointD at(PointF p) const { return at(p.x, p.y); }

  void copper() {
    // The plane goes first, then the layer's objects on top, then punched holes. The holes are
    // clear primitives, so they must come last to erase the dark copper under them.
    if (board_.header.groundPlaneOn(layer_)) plane();
    for (const LayoutObject* o : onLayer_)
      if (expectedOverPlane(*o)) object(*o, 0, false);
    if (options_.punchHoles) {
      for (const LayoutObject* o : onLayer_) {
        if (o->type != Kind::Pad || std::nearbyint(2.0 * o->size2) <= 0) continue;
        // With centre punching, every hole becomes a 0.3 mm mark; otherwise it has the hole's own
        // diameter. Pads whose hole rounds to zero get no punch.
        const double width = options_.centrePunch ? kCentrePunch : 2.0 * o->size2;
        if (o->hasSlot())
          draw(at(double(o->x) - o->slot.x, double(o->y) - o->slot.y), at(double(o->x) + o->slot.x, double(o->y) + o->slot.y),
               width, true);
        else
          flashCircle(at(o->x, o->y), width, true);
      }
    }
  }

  void plane() {
    // Plane contours come as regions, with holes in the contour drawn clear.
    const std::vector<ExpectedContour> area = expectedPlaneArea(board_, planeEdgeDistance());
    for (const ExpectedContour& c : area) {
      GerberPrimitive p;
      p.kind = PrimitiveKind::Region;
      p.area = true;
      p.clear = c.hole;
      for (PointD q : c.points) p.contour.push_back(at(q.x, q.y));
      (*sink_)(std::move(p));
    }
    // The callback points sink_ at a local collector while object() runs and then restores it. The
    // net's copper is thus gathered into a list instead of going to the file. The returned set
    // marks which objects that covered.
    const std::unordered_set<const LayoutObject*> ofNet = expectedPlaneNetCopper(board_, layer_, [&](const LayoutObject& o, std::vector<GerberPrimitive>& out) {
      const PrimitiveSink into = [&](GerberPrimitive&& p) { out.push_back(std::move(p)); };
      const PrimitiveSink* own = sink_;
      sink_ = &into;
      object(o, 0, false);
      sink_ = own;
    });
    std::vector<const LayoutObject*> inPlane;
    for (const LayoutObject& o : board_.objects)
      if (expectedInPlane(o, layer_, board_.header)) inPlane.push_back(&o);
    for (const LayoutObject* o : inPlane) {
      // Every other object in the plane cuts a clearance grown by its cut amount. solid=true makes
      // hatched zones cut as full areas.
      if (ofNet.count(o)) continue;  // plane copper of its net
      const ExpectedPlaneCut cut = expectedPlaneCut(*o);
      if (cut.cuts) object(*o, cut.grow, true, true);
    }
    for (const LayoutObject* spoked : inPlane) {
      const LayoutObject& o = *spoked;
      if (!expectedSpokes(o, layer_, board_.header)) continue;
      // An SMD pad's spoke mask is read for layer C1 whatever this file's layer is.
      const std::uint8_t mask = spokeMaskFor(o, o.type == Kind::Smd ? Layer::C1 : layer_);
      const double rotation = o.type == Kind::Smd ? smdRotation(o) : padRotation(o);
      for (int k = 1; k <= 8; ++k) {
        if (!spokeOn(mask, k)) continue;
        const std::array<PointD, 4> q = spokeQuad(o, k, rotation);
        // Each spoke quad is clipped to the plane area, so a spoke never reaches past the plane's
        // edge.
        for (const std::vector<PointD>& part : insideArea(area, {q.begin(), q.end()})) region(part, false, true);
      }
    }
  }

  void solderMask() {
    // Inverted: the whole board is drawn dark, and the openings are drawn clear on top of it.
    const bool inverted = options_.invertedSolderMask;
    if (inverted) boardRegion();
    for (const LayoutObject* masked : onLayer_) {
      const LayoutObject& o = *masked;
      // Objects without the mask flag, cutouts and mask-only zones are skipped here. Mask-only
      // zones on outer copper are drawn afterwards as their own outline region, with no offset.
      if (!o.solderMask || o.cutout || maskOnlyZone(o)) continue;
      if (o.type == Kind::Pad) {
        if (options_.maskPads) object(o, options_.maskOffsetPads, false, inverted);
      } else if (o.type == Kind::Smd) {
        if (options_.maskSmdPads) object(o, options_.maskOffsetSmdPads, false, inverted);
      } else if (options_.maskOthers) {
        object(o, options_.maskOffsetOthers, false, inverted);
      }
    }
    for (const LayoutObject* o : onLayer_)
      if (maskOnlyZone(*o)) region(o->points, inverted);
  }

  void paste() {
    const bool inverted = options_.invertedSmdMask;
    if (inverted) boardRegion();
    for (const LayoutObject* pasted : onLayer_) {
      const LayoutObject& o = *pasted;
      // Only SMD pads with four corners get paste.
      if (o.type != Kind::Smd || o.cutout || o.points.size() != 4) continue;
      // A shrinking offset never makes a side smaller than the smallest opening.
      const double sx = length(o.points[0], o.points[1]), sy = length(o.points[1], o.points[2]);
      double a = options_.smdMaskOffset;
      // For example, sx = 2000 and offset -800 give 2·(-800) + 2000 = 400 <= 500. a then becomes
      // -nearbyint(1500/2) = -750, which leaves the side at 500.
      if (a < 0 && 2 * a + sx <= kSmallestPasteSide) a = -std::nearbyint((sx - kSmallestPasteSide) / 2);
      if (2 * a + sy <= kSmallestPasteSide) a = -std::nearbyint((sy - kSmallestPasteSide) / 2);
      object(o, a, false, inverted);
    }
  }

  static bool maskOnlyZone(const LayoutObject& o) {
    return o.type == Kind::Zone && o.maskOnly && isOuterCopperLayer(o.layer);
  }
  static double length(PointF a, PointF b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

  void boardFrame() {
    // Board y runs from 0 down to -height, so the corners are listed going round the board.
    const PointD c[4] = {at(0, 0), at(board_.header.width, 0), at(board_.header.width, -board_.header.height),
                         at(0, -board_.header.height)};
    for (int k = 0; k < 4; ++k) draw(c[k], c[(k + 1) % 4], kFrameLine, false);
  }

  void boardRegion() {
    region({{0, 0}, {float(board_.header.width), 0}, {float(board_.header.width), -float(board_.header.height)},
            {0, -float(board_.header.height)}},
           false);
  }

  // One object grown by a on every side; solid: hatched zones as areas.
  void object(const LayoutObject& o, double a, bool solid, bool clear = false) {
    // Tracks and text strokes have their pen widened by 2a. Kinds not listed add nothing.
    switch (o.type) {
      case Kind::Pad: pad(o, a, solid, clear); return;
      case Kind::Smd: smd(o, a, clear); return;
      case Kind::Track: track(o, o.width + 2 * a, clear); return;
      case Kind::Zone: zone(o, a, solid, clear); return;
      case Kind::Circle: circle(o, a, clear); return;
      case Kind::Text:
        if (o.isComponentText() && o.option == 0) return;  // hidden ID or value
        for (const TextStroke& s : o.strokes) track(s, s.width + 2 * a, clear);  // strokes are tracks
        return;
      default: return;
    }
  }

  void pad(const LayoutObject& o, double a, bool solid, bool clear) {
    // A pad whose hole is at least its size is bare hole with no ring, and draws nothing unless
    // solid is asked for.
    const bool bare = std::nearbyint(o.size2) >= std::nearbyint(o.size1);
    if (!solid && bare) return;
    // size1 is the pad radius, so r is the grown radius and the flash diameter is 2r.
    const double r = double(o.size1) + a;
    switch (o.form) {
      case 1: flashCircle(at(o.x, o.y), 2 * r, clear); return;
      case 4:
      case 7:
        if (o.points.size() >= 2) draw(at(o.points[0]), at(o.points[1]), 2 * r, clear);
        return;
      case 2: case 3: case 5: case 6: case 8: case 9: {
        // For a <= 0 the stored outline points are used unchanged.
        if (a <= 0) {
          region(o.points, clear);
          return;
        }
        // The outline of the form grown, turned clockwise by the pad's rotation.
        const double turn = -padRotation(o) * kDegree;
        const double ca = std::cos(turn), sa = std::sin(turn);
        std::vector<PointF> grown;
        for (PointF p : padOutline(o.x, o.y, o.size1, o.form, a)) {
          const double dx = p.x - double(o.x), dy = p.y - double(o.y);
          grown.push_back({float(o.x + ca * dx - sa * dy), float(o.y + sa * dx + ca * dy)});
        }
        region(grown, clear);
        return;
      }
      default: return;
    }
  }

  void smd(const LayoutObject& o, double a, bool clear) {
    if (o.points.size() != 4) return;
    const PointF p0 = o.points[0], p1 = o.points[1], p2 = o.points[2];
    // The centre is the midpoint of the diagonal p0 to p2; sx and sy are the grown side lengths.
    const double cx = (double(p0.x) + p2.x) / 2, cy = (double(p0.y) + p2.y) / 2;
    const double sx = length(p0, p1) + 2 * a, sy = length(p1, p2) + 2 * a;
    const double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
    // Most pads lie along the axes: no angle to work out for them.
    const double quarters = dy == 0 ? 0 : dx == 0 ? 1 : std::atan2(dy, dx) / kDegree / 90;
    if (std::fabs(quarters - std::nearbyint(quarters)) * 90 <= 0.1) {
      const bool across = std::llabs(roundToInt64(quarters)) % 2 == 1;
      flashRect(at(cx, cy), across ? sy : sx, across ? sx : sy, clear);
      return;
    }
    if (a == 0) {
      region(o.points, clear);
      return;
    }
    // Turned by another angle: the rectangle grown with sharp corners.
    if (const std::optional<std::vector<PointD>> grown = grownRectangle(o.points, a)) {
      region(*grown, clear, false);
      return;
    }
    // When grownRectangle refuses the shape, Clipper offsets the corners rounded to whole units
    // with mitred joins. Each resulting path becomes a region.
    ClipperLib::Path quad;
    for (PointF p : o.points) quad.emplace_back(roundToInt64(p.x), roundToInt64(p.y));
    ClipperLib::ClipperOffset offset;
    offset.AddPath(quad, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths grown;
    offset.Execute(grown, a);
    for (const ClipperLib::Path& g : grown) {
      std::vector<PointF> pts;
      for (const ClipperLib::IntPoint& q : g) pts.push_back({float(q.X), float(q.Y)});
      region(pts, clear);
    }
  }

  // A rectangle grown by a on every side, its corners kept sharp: each
  // corner moves a along both of its sides, away from them. Nothing for a
  // four-cornered shape that is no rectangle or shrinks to nothing.
  static std::optional<std::vector<PointD>> grownRectangle(const std::vector<PointF>& q, double a) {
    std::vector<PointD> out;
    for (size_t k = 0; k < 4; ++k) {
      // u points from the next corner to p and w from the previous corner to p. Corner (0,0) with
      // next (10,0) and previous (0,10) gives unit vectors (-1,0) and (0,-1), so a = 2 moves it to
      // (-2,-2).
      const PointF p = q[k], next = q[(k + 1) % 4], before = q[(k + 3) % 4];
      const double ux = double(p.x) - next.x, uy = double(p.y) - next.y, lu = std::hypot(ux, uy);
      const double wx = double(p.x) - before.x, wy = double(p.y) - before.y, lw = std::hypot(wx, wy);
      // Right within a thousandth: the corners then lie within a unit of the true ones.
      if (lu <= 0 || lw <= 0 || lu + 2 * a <= 0 || lw + 2 * a <= 0 || std::fabs(ux * wx + uy * wy) > 1e-3 * lu * lw)
        return std::nullopt;
      out.push_back({p.x + a * (ux / lu + wx / lw), p.y + a * (uy / lu + wy / lw)});
    }
    return out;
  }

  void track(const ObjectRecord& t, double pen, bool clear) {
    const size_t n = t.points.size();
    // Each segment is drawn with a round pen. Bit 1 of form adds a flat end at the first point and
    // bit 2 at the last; a track with fewer than two points adds no ends.
    for (size_t k = 1; k < n; ++k) draw(at(t.points[k - 1]), at(t.points[k]), pen, clear);
    if (n < 2) return;
    if (t.form & 1) flatEnd(t.points[0], t.points[1], pen, clear);
    if (t.form & 2) flatEnd(t.points[n - 1], t.points[n - 2], pen, clear);
  }

  // A flat end: the square that reaches half the pen beyond the end point.
  void flatEnd(PointF end, PointF inner, double pen, bool clear) {
    // Zero-length end segments have no direction and get no square.
    const double dx = double(end.x) - inner.x, dy = double(end.y) - inner.y, len = std::hypot(dx, dy);
    if (len == 0) return;
    // h is half the rounded pen. The square spans ±h sideways from the end point and reaches h
    // outward along the track's direction.
    const double ux = dx / len, uy = dy / len, h = std::nearbyint(pen) / 2;
    std::vector<PointD> square;
    for (const auto& [s, f] : {std::pair{-1, 0}, {1, 0}, {1, 1}, {-1, 1}})
      square.push_back(at(end.x - s * uy * h + f * ux * h, end.y + s * ux * h + f * uy * h));
    (*sink_)(regionOf(std::move(square), clear, false));
  }

  void zone(const LayoutObject& z, double a, bool solid, bool clear) {
    const double outline = double(z.width) + 2 * a;
    // Plain zones, cutouts and any solid request are filled as one region.
    if (!z.thermal || z.cutout || solid) {
      region(z.points, clear);
    } else {
      // Hatch pitch is twice the outline width, or the zone's grid, and at least 0.5 mm; the lines
      // are drawn half a pitch wide. A 200-unit outline with auto hatching gives a pitch of 400,
      // raised to 5000, with 2500-unit lines.
      double pitch = z.hatchAuto ? std::nearbyint(2 * outline) : double(z.hatchGrid());
      pitch = std::max(pitch, kSmallestHatchPitch);
      for (const HatchSegment& s : hatchLines(z, std::int32_t(pitch)))
        draw(at(s.start.x, s.start.y), at(s.end.x, s.end.y), std::floor(pitch / 2), clear);
    }
    // The outline is traced with the grown width and closed back to the first point when the point
    // list does not already end there.
    if (std::nearbyint(outline) > 0 && z.points.size() > 1) {
      const size_t n = z.points.size();
      for (size_t k = 1; k < n; ++k) draw(at(z.points[k - 1]), at(z.points[k]), outline, clear);
      if (!(z.points.back() == z.points.front())) draw(at(z.points[n - 1]), at(z.points[0]), outline, clear);
    }
  }

  void circle(const LayoutObject& c, double a, bool clear) {
    // size1 and size2 are the outer and inner radii, grown and shrunk by a. The ring is drawn as
    // an arc along the mean radius. size1 1000, size2 800 and a 50 give a width of 300 at radius
    // 900.
    const double outer = double(c.size1) + a, inner = double(c.size2) - a;
    const double width = outer - inner, rc = (outer + inner) / 2;
    const int span = std::abs(c.startAngle() - c.stopAngle());
    // Angles are in thousandths of a degree. A span under 0.1° or over 359.9° is a full circle,
    // drawn from angle 0 back to angle 0.
    const bool full = span < 100 || span > 359900;
    const double as = full ? 0 : c.startAngle() / 1000.0 * kDegree;
    const double ae = full ? 0 : c.stopAngle() / 1000.0 * kDegree;
    const PointD centre = at(c.x, c.y);
    PointD s = at(c.x + rc * std::cos(as), c.y + rc * std::sin(as));
    PointD e = at(c.x + rc * std::cos(ae), c.y + rc * std::sin(ae));
    if (options_.mirror) std::swap(s, e);  // mirrored, counter-clockwise runs the other way
    GerberPrimitive arc;
    arc.kind = PrimitiveKind::Arc;
    arc.clear = clear;
    arc.sizeX = arc.sizeY = std::max(std::nearbyint(width), kSmallestAperture);
    arc.a = s;
    arc.b = e;
    arc.c = centre;
    (*sink_)(std::move(arc));
    if (!c.filled()) return;
    (*sink_)(regionOf(arcChordPoints(s, e, centre), clear, false));
    if (!full) draw(e, s, width, clear);
  }

  void flashCircle(PointD p, double diameter, bool clear) {
    GerberPrimitive f;
    f.clear = clear;
    f.shape = ApertureShape::Circle;
    // Sizes are rounded to whole units and never below the smallest aperture.
    f.sizeX = f.sizeY = std::max(std::nearbyint(diameter), kSmallestAperture);
    f.a = p;
    (*sink_)(std::move(f));
  }

  void flashRect(PointD p, double sx, double sy, bool clear) {
    GerberPrimitive f;
    f.clear = clear;
    f.shape = ApertureShape::Rectangle;
    f.sizeX = std::max(std::nearbyint(sx), kSmallestAperture);
    f.sizeY = std::max(std::nearbyint(sy), kSmallestAperture);
    f.a = p;
    (*sink_)(std::move(f));
  }

  void draw(PointD a, PointD b, double width, bool clear) {
    GerberPrimitive d;
    d.kind = PrimitiveKind::Draw;
    d.clear = clear;
    d.sizeX = d.sizeY = std::max(std::nearbyint(width), kSmallestAperture);
    d.a = a;
    d.b = b;
    (*sink_)(std::move(d));
  }

  static GerberPrimitive regionOf(std::vector<PointD> contour, bool clear, bool area) {
    GerberPrimitive r;
    r.kind = PrimitiveKind::Region;
    r.clear = clear;
    r.area = area;
    r.contour = std::move(contour);
    return r;
  }

  // Fewer than three points enclose nothing, so nothing is emitted.
  void region(const std::vector<PointF>& points, bool clear) {
    if (points.size() < 3) return;
    std::vector<PointD> c;
    for (PointF p : points) c.push_back(at(p));
    (*sink_)(regionOf(std::move(c), clear, false));
  }

  // Already in board units as doubles; `loose`: compared by area.
  void region(const std::vector<PointD>& points, bool clear, bool) {
    // Fewer than three points enclose nothing, so nothing is emitted.
    if (points.size() < 3) return;
    std::vector<PointD> c;
    for (PointD p : points) c.push_back(at(p.x, p.y));
    (*sink_)(regionOf(std::move(c), clear, false));
  }

  const Board& board_;
  GerberKind kind_;
  int layer_;
  const GerberOptions& options_;
  OutputFrame frame_;
  const PrimitiveSink* sink_;
  // Points into the caller's ExpectedLayers at this file's layer index; it is not copied.
  const std::vector<const LayoutObject*>& onLayer_;
};

}  // namespace

// Each object is listed under every layer 1..Layer::Count it is expected on, so objects needs
// Count + 1 entries.
ExpectedLayers expectedLayers(const Board& board) {
  ExpectedLayers layers;
  for (const LayoutObject& o : board.objects)
    for (int layer = 1; layer <= Layer::Count; ++layer)
      if (expectedOnLayer(o, layer, board.header)) layers.objects[size_t(layer)].push_back(&o);
  return layers;
}

void expectGerberPrimitives(const Board& board, GerberKind kind, const GerberOptions& options, bool useOrigin,
                            const PrimitiveSink& sink, const ExpectedLayers* layers) {
  // Lists built beforehand are shared between files. Without them, only this file's layer is
  // gathered.
  if (layers) return Expectation(board, kind, options, useOrigin, sink, *layers).build();
  // This file's layer only.
  ExpectedLayers own;
  const int layer = layerOf(kind);
  for (const LayoutObject& o : board.objects)
    if (expectedOnLayer(o, layer, board.header)) own.objects[size_t(layer)].push_back(&o);
  Expectation(board, kind, options, useOrigin, sink, own).build();
}

std::vector<GerberPrimitive> expectedGerberPrimitives(const Board& board, GerberKind kind,
                                                      const GerberOptions& options, bool useOrigin) {
  std::vector<GerberPrimitive> out;
  // Collects the primitives into a vector in the order they are emitted.
  expectGerberPrimitives(board, kind, options, useOrigin, [&](GerberPrimitive&& p) { out.push_back(std::move(p)); });
  return out;
}

}  // namespace tracora
