// SPDX-License-Identifier: GPL-3.0-or-later
#include "Footprints.h"

#include <QDir>
#include <algorithm>
#include <cmath>

#include "checks/ObjectBounds.h"
#include "editor/MacroLibrary.h"
#include "io/MacroFile.h"
#include "model/GeometryTransform.h"

namespace tracora::footprints {

namespace {

// Converts millimetres to whole layout units, rounding to the nearest unit.
float u(double mm) { return float(std::round(mm * kUnitsPerMm)); }

constexpr double kPi = 3.14159265358979323846;
// The silkscreen line width in mm.
constexpr double kLine = kSilkWidth / kUnitsPerMm;
// Centre of a silkscreen line to the land edge: the gap, half the line and
// a little for the rounding of coordinates to units.
constexpr double kMargin = kSilkToLand / kUnitsPerMm + kLine / 2 + 0.025;
// Pieces of a broken outline shorter than this are left out.
constexpr double kShortestPiece = 0.2;
// Where marks and outlines are placed: just outside the keep-out.
constexpr double kPlace = kMargin + 0.01;
// The radius of the pin-1 dot in mm.
constexpr double kDotRadius = 0.2;

struct Pt {
  double x, y;
};

// The area a silkscreen line keeps out of around one land (mm).
struct Keepout {
  // Round keepouts use cx, cy and r; rectangles use cx, cy, hx and hy. Lands reuse the same struct
  // without the margin.
  bool round;
  double cx, cy;
  double hx, hy;  // half sizes of a rectangle
  double r;       // radius of a round land's area
};

// The parameter range [t0, t1] of p + t * d (0 <= t <= 1) inside the keepout.
bool insideRange(const Keepout& k, Pt p, Pt d, double& t0, double& t1) {
  // Starts from the whole segment. For a circle it solves |p + t·d − c|² = r² as a quadratic in t;
  // a zero-length segment counts as inside only when its point lies strictly within, and a tangent
  // or a miss gives false. The roots are clamped to [0, 1].
  t0 = 0;
  t1 = 1;
  if (k.round) {
    const double fx = p.x - k.cx, fy = p.y - k.cy;
    const double a = d.x * d.x + d.y * d.y, b = 2 * (fx * d.x + fy * d.y), c = fx * fx + fy * fy - k.r * k.r;
    if (a == 0) return c < 0;
    const double disc = b * b - 4 * a * c;
    if (disc <= 0) return false;
    const double s = std::sqrt(disc);
    t0 = std::max(0.0, (-b - s) / (2 * a));
    t1 = std::min(1.0, (-b + s) / (2 * a));
    return t0 < t1;
  }
  // The rectangle case cuts the range by each axis in turn: with centre 0, half sizes 1, p = (−2,
  // 0) and d = (4, 0), x gives [0.25, 0.75], and y, having no direction, only checks that 0 lies
  // strictly inside (−1, 1); the result is [0.25, 0.75].
  const double lo[2] = {k.cx - k.hx, k.cy - k.hy}, hi[2] = {k.cx + k.hx, k.cy + k.hy};
  const double start[2] = {p.x, p.y}, dir[2] = {d.x, d.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (dir[axis] == 0) {
      if (start[axis] <= lo[axis] || start[axis] >= hi[axis]) return false;
      continue;
    }
    double a = (lo[axis] - start[axis]) / dir[axis], b = (hi[axis] - start[axis]) / dir[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  return t0 < t1;
}

// A signed distance: positive outside, negative inside. For a rectangle centred at 0 with half
// sizes 1 x 0.5, the point (0, 0.2) lies inside and gives −min(1, 0.3) = −0.3; outside it is the
// distance to the nearest point of the rectangle.
double distanceToKeepout(const Keepout& k, Pt p) {
  if (k.round) return std::hypot(p.x - k.cx, p.y - k.cy) - k.r;
  const double dx = std::max(std::fabs(p.x - k.cx) - k.hx, 0.0), dy = std::max(std::fabs(p.y - k.cy) - k.hy, 0.0);
  if (dx == 0 && dy == 0) return -std::min(k.hx - std::fabs(p.x - k.cx), k.hy - std::fabs(p.y - k.cy));
  return std::hypot(dx, dy);
}

// Pads go into the object list at once, each with a keepout (land plus kMargin) and a land; lines,
// rings and dots wait until finish(), so clipping sees every pad. finish() moves the list out and
// runs once per builder, and the row must outlive the builder because it is held by reference.
class Builder {
 public:
  Builder(const FootprintRow& row, bool bottomOnly) : row_(row), bottomOnly_(bottomOnly) {}

  void smd(double x, double y, double sx, double sy, const std::string& name) {
    // An SMD land is a rectangle on C1, sx by sy, its size converted to units like the position.
    LayoutObject& o = list_.append(LayoutObject::makeSmd({u(x), u(y)}, u(sx), Layer::C1, u(sy)));
    copper(o, name);
    keepouts_.push_back({false, x, y, sx / 2 + kMargin, sy / 2 + kMargin, 0});
    lands_.push_back({false, x, y, sx / 2, sy / 2, 0});
  }
  // A plated through-hole pad: copper on both sides. `oblong` pads are
  // twice as tall as wide; pin 1 is square or rectangular. A slotted pin
  // gets a slot as wide as the drill, `slotX` by `slotY` mm from end to end
  // of its centre line.
  void pad(double x, double y, double width, double drill, bool first, bool oblong, const std::string& name,
           double slotX = 0, double slotY = 0) {
    // Pin 1 gets its own form in both the oblong and the plain case; only form 1, the plain pad of
    // other pins, is kept out as a circle below.
    const std::uint8_t form = oblong ? (first ? 9 : 7) : (first ? 3 : 1);
    // Through-hole pads are made on C2 with drill and outer size given as radii.
    LayoutObject& o = list_.append(LayoutObject::makePad({u(x), u(y)}, Layer::C2, form, u(drill / 2), u(width / 2)));
    // Both halves stay 0 when the pad has no slot.
    o.slot = {u(slotX / 2), u(slotY / 2)};
    // With bottomOnly_ the via flag is 0; writeStarterLibrary then describes the pads as on C2
    // only.
    o.via = bottomOnly_ ? 0 : 1;
    copper(o, name);
    const double height = oblong ? 2 * width : width;
    // A plain pad is round; pin 1 and oblong pads are kept out as rectangles, oblong ones twice as
    // tall as wide.
    if (form == 1) {
      keepouts_.push_back({true, x, y, 0, 0, width / 2 + kMargin});
      lands_.push_back({true, x, y, 0, 0, width / 2});
    } else {
      keepouts_.push_back({false, x, y, width / 2 + kMargin, height / 2 + kMargin, 0});
      lands_.push_back({false, x, y, width / 2, height / 2, 0});
    }
  }
  // A hole without copper; the plane keeps `clearance` from its edge.
  void hole(double x, double y, double drill, double clearance) {
    // The outer radius equals the drill radius, so no copper ring is left.
    LayoutObject& o = list_.append(LayoutObject::makePad({u(x), u(y)}, Layer::C2, 1, u(drill / 2), u(drill / 2)));
    // The hole belongs to the part, and its own clearance stays because finish() skips bare holes.
    o.component = 1;
    o.clearance = std::int32_t(u(clearance));
    // A hole adds a keepout for the silkscreen but no land, so planeClearance() ignores it.
    keepouts_.push_back({true, x, y, 0, 0, drill / 2 + kMargin});
  }

  void line(std::vector<Pt> points) { lines_.push_back(std::move(points)); }
  // A closed rectangle, drawn from the top left clockwise back to its start.
  void rect(double cx, double cy, double w, double h) {
    line({{cx - w / 2, cy + h / 2}, {cx + w / 2, cy + h / 2}, {cx + w / 2, cy - h / 2}, {cx - w / 2, cy - h / 2},
          {cx - w / 2, cy + h / 2}});
  }
  // An arc from a0 to a1 (degrees, counter-clockwise), as a polyline.
  void arc(double cx, double cy, double radius, double a0, double a1) {
    // About one segment per 5 degrees, at least 4: the DIP notch from −90 to 90 degrees gets 36
    // segments and 37 points.
    const int n = std::max(4, int(std::ceil((a1 - a0) / 5)));
    std::vector<Pt> points;
    for (int i = 0; i <= n; ++i) {
      const double a = (a0 + (a1 - a0) * i / n) * kPi / 180;
      points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    line(std::move(points));
  }
  // Rings are kept as centre and radius and decided on in finish().
  void ring(double cx, double cy, double diameter) { rings_.push_back({cx, cy, diameter / 2}); }
  void dot(double cx, double cy) { dots_.push_back({cx, cy}); }
  // A cross of two 0.8 mm lines.
  void plus(double cx, double cy) {
    line({{cx - 0.4, cy}, {cx + 0.4, cy}});
    line({{cx, cy - 0.4}, {cx, cy + 0.4}});
  }

  ObjectList finish(const StrokeGenerator& strokes) {
    // One plane clearance, found by planeClearance(), serves every copper pad of the part.
    const std::int32_t clearance = std::int32_t(u(planeClearance()));
    for (LayoutObject& o : list_)
      if (o.isPadLike() && !o.isBareHole()) o.clearance = clearance;
    for (const std::vector<Pt>& l : lines_) emitClipped(l);
    // A ring that crosses a keepout becomes a 96-segment polyline so it can be clipped; one that
    // misses every land becomes a circle object. A rectangle counts as crossed when its nearest
    // point lies inside the ring and its farthest corner outside.
    for (const Ring& r : rings_) {
      const bool crossed = std::any_of(keepouts_.begin(), keepouts_.end(), [&](const Keepout& k) {
        if (k.round) return std::fabs(std::hypot(k.cx - r.cx, k.cy - r.cy) - r.radius) < k.r;
        const double far = std::hypot(std::fabs(k.cx - r.cx) + k.hx, std::fabs(k.cy - r.cy) + k.hy);
        return distanceToKeepout(k, {r.cx, r.cy}) < r.radius && far > r.radius;
      });
      if (crossed) {
        std::vector<Pt> points;
        for (int i = 0; i <= 96; ++i)
          points.push_back({r.cx + r.radius * std::cos(2 * kPi * i / 96), r.cy + r.radius * std::sin(2 * kPi * i / 96)});
        emitClipped(points);
      } else {
        // The outer and inner radii lie half a silkscreen width either side of the ring radius,
        // giving a ring one line wide.
        LayoutObject c = LayoutObject::makeCircle({u(r.cx), u(r.cy)}, u(r.radius) + kSilkWidth / 2.0f, Layer::S1,
                                                  u(r.radius) - kSilkWidth / 2.0f);
        c.component = 1;
        list_.append(std::move(c));
      }
    }
    for (Pt d : dots_) {
      // An inner radius of 0 with option 1 gives a filled dot.
      LayoutObject c = LayoutObject::makeCircle({u(d.x), u(d.y)}, u(kDotRadius), Layer::S1, 0);
      c.option = 1;  // filled
      c.component = 1;
      list_.append(std::move(c));
    }

    // The body rectangle is taken before the labels are appended, so the labels do not widen the
    // box they are placed around.
    const std::vector<const LayoutObject*> body = componentMembers(list_, 0);
    GeometryContext context;
    context.spokesEnabled = false;
    const Rect rect = componentBody(body, context);
    // Two labels, the ID first (form 1) and the value second (form 2).
    for (bool isId : {true, false}) {
      LayoutObject t = LayoutObject::makeText({0, 0}, isId ? row_.idPrefix : row_.value, false, false, Layer::S1, 1,
                                              2, kLabelHeight, 0);
      t.form = isId ? 1 : 2;
      t.component = 1;
      t.option = 1;
      // Only the ID label carries the package name and the pick-and-place settings.
      if (isId) {
        ComponentData& data = t.componentData();
        data.package = row_.name;
        data.pnpCenterMode = 0;
        data.usePickPlace = 1;  // SMD and through-hole parts alike have a placement
      }
      list_.append(std::move(t));
    }
    // The last two objects are the ID and value labels just appended, in that order.
    autoPlaceLabels(rect, list_[list_.size() - 2], list_[list_.size() - 1], strokes);
    const PointF r = macroReferencePoint(list_, false, BoardHeader{});
    // Moving every object by minus the reference point puts that point at the origin of the
    // footprint.
    for (LayoutObject& o : list_) translate(o, -double(r.x), -double(r.y));
    return std::move(list_);
  }

 private:
  struct Ring {
    double cx, cy, radius;
  };

  // The row's clearance, lowered in steps of 0.05 mm where the plane would
  // leave a strip narrower than 0.2 mm between two lands: the clearances of
  // neighbouring lands either meet or leave room for a strip that can be
  // made.
  double planeClearance() const {
    // Example: two pads 0.9 mm apart with nothing between. At 0.40 the clearances reach 0.8 mm,
    // leaving a 0.1 mm strip, so it fails; at 0.35 they reach 0.7 mm, leaving 0.2 mm, which fits
    // and is returned.
    constexpr double kNarrowestStrip = 0.2;
    // The epsilon lets 0.2 itself be tried despite the rounding of repeated subtraction; if no
    // step fits, 0.2 is returned anyway.
    for (double c = row_.clearance; c > 0.2 - 1e-9; c -= 0.05) {
      bool fits = true;
      for (size_t i = 0; i < lands_.size() && fits; ++i)
        for (size_t j = i + 1; j < lands_.size() && fits; ++j) {
          if (landBetween(i, j, c)) continue;  // no strip can run between these two
          const double gap = landGap(lands_[i], lands_[j]);
          // The pair fits when the two clearances meet or overlap, or when the strip left between
          // them is at least 0.2 mm.
          fits = gap <= 2 * c + 1e-9 || gap >= 2 * c + kNarrowestStrip - 1e-9;
        }
      if (fits) return c;
    }
    return 0.2;
  }
  // A third land, with clearance c, lies across the line between the
  // centres of lands i and j.
  bool landBetween(size_t i, size_t j, double c) const {
    // The segment runs from the centre of land i to that of j; each other land, grown by c, is
    // tested against it with insideRange.
    const Pt a{lands_[i].cx, lands_[i].cy}, d{lands_[j].cx - a.x, lands_[j].cy - a.y};
    for (size_t k = 0; k < lands_.size(); ++k) {
      if (k == i || k == j) continue;
      Keepout grown = lands_[k];
      grown.hx += c;
      grown.hy += c;
      grown.r += c;
      double t0, t1;
      if (insideRange(grown, a, d, t0, t1)) return true;
    }
    return false;
  }
  // The distance between two lands (oblong lands taken as their rectangle).
  static double landGap(const Keepout& a, const Keepout& b) {
    // Two rectangles side by side in one row give only the x gap: pads 0.6 mm wide at 1.27 mm
    // pitch give 1.27 − 0.3 − 0.3 = 0.67 mm.
    if (a.round && b.round) return std::hypot(a.cx - b.cx, a.cy - b.cy) - a.r - b.r;
    if (a.round) return distanceToKeepout(b, {a.cx, a.cy}) - a.r;
    if (b.round) return distanceToKeepout(a, {b.cx, b.cy}) - b.r;
    const double dx = std::max(std::fabs(a.cx - b.cx) - a.hx - b.hx, 0.0);
    const double dy = std::max(std::fabs(a.cy - b.cy) - a.hy - b.hy, 0.0);
    return std::hypot(dx, dy);
  }

  void copper(LayoutObject& o, const std::string& name) {
    o.component = 1;
    // The row clearance and no thermal; finish() replaces the clearance with the tuned value.
    o.clearance = std::int32_t(u(row_.clearance));
    o.thermal = 0;
    o.name = name;
  }

  // The polyline without the parts that pass over a land, as tracks.
  void emitClipped(const std::vector<Pt>& points) {
    std::vector<Pt> current;
    auto flush = [&] {
      if (current.size() >= 2) {
        LayoutObject t = LayoutObject::makeTrack(kSilkWidth, Layer::S1);
        for (Pt p : current) t.points.push_back({u(p.x), u(p.y)});
        t.component = 1;
        list_.append(std::move(t));
      }
      current.clear();
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Pt a = points[i], b = points[i + 1], d{b.x - a.x, b.y - a.y};
      const double length = std::hypot(d.x, d.y);
      if (length == 0) continue;
      // Example: a 4 mm segment through a keepout over t 0.25 to 0.75 keeps [0, 0.25] and [0.75,
      // 1], 1 mm each; the first ends the current track, the second starts a new one.
      std::vector<std::pair<double, double>> kept{{0.0, 1.0}};
      for (const Keepout& k : keepouts_) {
        double t0, t1;
        if (!insideRange(k, a, d, t0, t1)) continue;
        std::vector<std::pair<double, double>> next;
        for (auto [s0, s1] : kept) {
          if (t1 <= s0 || t0 >= s1) {
            next.push_back({s0, s1});
            continue;
          }
          if (t0 > s0) next.push_back({s0, t0});
          if (t1 < s1) next.push_back({t1, s1});
        }
        kept = std::move(next);
      }
      // Pieces under 0.2 mm are dropped unless the segment was not cut at all, so the short
      // segments of arcs and rings survive.
      std::erase_if(kept, [&](std::pair<double, double> k) {
        return (k.second - k.first) * length < kShortestPiece && !(k.first == 0 && k.second == 1);
      });
      for (auto [s0, s1] : kept) {
        // A piece starting inside the segment, or the first one, begins a new track.
        if (s0 != 0 || current.empty()) {
          flush();
          current.push_back({a.x + d.x * s0, a.y + d.y * s0});
        }
        current.push_back({a.x + d.x * s1, a.y + d.y * s1});
      }
      // A segment ending inside a keepout ends the track, so the next segment starts afresh.
      if (kept.empty() || kept.back().second != 1) flush();
    }
    flush();
  }

  // Held by reference, so the row must live as long as the builder.
  const FootprintRow& row_;
  bool bottomOnly_;
  ObjectList list_;
  std::vector<Keepout> keepouts_;
  std::vector<Keepout> lands_;  // the copper of the pads, mm
  std::vector<std::vector<Pt>> lines_;
  std::vector<Ring> rings_;
  std::vector<Pt> dots_;
};

// x of pin i (0-based) of a row of m pins centred on 0.
double along(int i, int m, double pitch) { return (i - (m - 1) / 2.0) * pitch; }
std::string pin(int n) { return std::to_string(n); }

// The outline of a two-pad SMD part, with the cathode bar or the + left of pin 1.
void chipOutline(Builder& b, const FootprintRow& row) {
  // The lines run at half the body height or just outside the pads, whichever is further out, so
  // they clear the lands.
  const double y = std::max(row.bodyY / 2, row.padY / 2 + kPlace);
  const double right = row.bodyX / 2;
  if (row.polarity == Polarity::None) {
    b.line({{-right, y}, {right, y}});
    b.line({{-right, -y}, {right, -y}});
    return;
  }
  // The polar outline is closed left of pin 1: SOD-123 with pitch 3.3 and pads 1.0 wide puts it at
  // −(1.65 + 0.5 + kPlace).
  const double mark = -(row.pitch / 2 + row.padX / 2 + kPlace);
  b.line({{right, y}, {mark, y}, {mark, -y}, {right, -y}});
  // The + sits above and left of the closed corner.
  if (row.polarity == Polarity::Plus) b.plus(mark - 0.6, y + 0.6);
}

// The pin-1 dot left of a pad of width w at (x, y).
void dotLeftOf(Builder& b, double x, double y, double w) { b.dot(x - w / 2 - kPlace - kDotRadius, y); }

// Adds the row's pads first and its silkscreen after; clipping against the pads happens later in
// finish().
void build(Builder& b, const FootprintRow& row) {
  const double p = row.pitch, s = row.span;
  // Through-hole rows mark oblong pads with padY > 0.
  const bool oblong = row.padY > 0;
  switch (row.family) {
    case Family::Chip:
      b.smd(-p / 2, 0, row.padX, row.padY, "1");
      b.smd(p / 2, 0, row.padX, row.padY, "2");
      chipOutline(b, row);
      break;
    case Family::SmdElectrolytic: {
      b.smd(-p / 2, 0, row.padX, row.padY, "1");
      b.smd(p / 2, 0, row.padX, row.padY, "2");
      // A square body chamfered on the pin-1 side, the chamfer a third of the half size: the 6.3
      // mm can with a 6.6 mm body gives h = 3.3 and c = 1.1.
      const double h = row.bodyX / 2, c = h / 3;
      b.line({{-h + c, h}, {h, h}, {h, -h}, {-h + c, -h}, {-h, -h + c}, {-h, h - c}, {-h + c, h}});
      // The + sits over pin 1's outer edge, above the pad or the body, whichever is higher.
      b.plus(-p / 2 - row.padX / 2 + 0.2, std::max(row.padY / 2 + kPlace + 0.55, h + 0.6));
      break;
    }
    case Family::DualSmd: {
      // Pins run counter-clockwise: SOIC-8 has 1 to 4 along the bottom from left to right, then 5
      // at the top right to 8 at the top left. An exposed pad becomes pin pins + 1, "9" on DFN-8.
      const int m = row.pins / 2;
      for (int i = 0; i < m; ++i) b.smd(along(i, m, p), -s / 2, row.padX, row.padY, pin(i + 1));
      for (int i = m - 1; i >= 0; --i) b.smd(along(i, m, p), s / 2, row.padX, row.padY, pin(2 * m - i));
      if (row.extra > 0) b.smd(0, 0, row.extra, row.extraY, pin(row.pins + 1));
      b.rect(0, 0, row.bodyX, row.bodyY);
      dotLeftOf(b, along(0, m, p), -s / 2, row.padX);
      break;
    }
    case Family::QuadSmd: {
      // m pads per side, numbered counter-clockwise from the bottom left; side pads swap padX and
      // padY so their long side points outwards. QFN-16 numbers its exposed pad "17".
      const int m = row.pins / 4;
      int n = 1;
      for (int i = 0; i < m; ++i) b.smd(along(i, m, p), -s / 2, row.padX, row.padY, pin(n++));
      for (int i = 0; i < m; ++i) b.smd(s / 2, along(i, m, p), row.padY, row.padX, pin(n++));
      for (int i = m - 1; i >= 0; --i) b.smd(along(i, m, p), s / 2, row.padX, row.padY, pin(n++));
      for (int i = m - 1; i >= 0; --i) b.smd(-s / 2, along(i, m, p), row.padY, row.padX, pin(n++));
      if (row.extra > 0) b.smd(0, 0, row.extra, row.extraY, pin(n));
      // The outline is drawn 0.1 mm outside the body on every side.
      const double c = row.bodyX / 2 + 0.1;
      b.rect(0, 0, 2 * c, 2 * c);
      const double corner = s / 2 + row.padY / 2 + kPlace + kDotRadius;
      b.dot(-corner, -corner);
      break;
    }
    case Family::Sot23:
      b.smd(-p, -s / 2, row.padX, row.padY, "1");
      b.smd(p, -s / 2, row.padX, row.padY, "2");
      b.smd(0, s / 2, row.padX, row.padY, "3");
      b.rect(0, 0, row.bodyX, row.bodyY);
      dotLeftOf(b, -p, -s / 2, row.padX);
      break;
    case Family::Sot23_5:
      for (int i = 0; i < 3; ++i) b.smd(along(i, 3, p), -s / 2, row.padX, row.padY, pin(i + 1));
      b.smd(p, s / 2, row.padX, row.padY, "4");
      b.smd(-p, s / 2, row.padX, row.padY, "5");
      b.rect(0, 0, row.bodyX, row.bodyY);
      dotLeftOf(b, -p, -s / 2, row.padX);
      break;
    case Family::Sot89: {
      // Pin 2 runs up into the tab; pins 1 and 3 stay clear of it.
      const double pinTop = -s / 2 + row.padY / 2, tabBottom = pinTop + 0.25;
      b.smd(-p, -s / 2, row.padX, row.padY, "1");
      b.smd(0, (-s / 2 - row.padY / 2 + tabBottom + 0.1) / 2, row.padX, tabBottom + 0.1 + s / 2 + row.padY / 2, "2");
      b.smd(p, -s / 2, row.padX, row.padY, "3");
      // The tab has the same name as pin 2, so both pads belong to pin 2.
      b.smd(0, tabBottom + row.extraY / 2, row.extra, row.extraY, "2");
      b.rect(0, 0, row.bodyX, row.bodyY);
      dotLeftOf(b, -p, -s / 2, row.padX);
      break;
    }
    case Family::PowerTab:
      for (int i = 0; i < row.pins; ++i) {
        // Two-pin parts sit at ±pitch/2 and are numbered 1 and 3; three-pin parts use the usual
        // row.
        const double x = row.pins == 2 ? (i == 0 ? -p / 2 : p / 2) : along(i, row.pins, p);
        b.smd(x, -s / 2, row.padX, row.padY, pin(row.pins == 2 && i == 1 ? 3 : i + 1));
      }
      // The tab is also pin 2, at +span/2.
      b.smd(0, s / 2, row.extra, row.extraY, "2");
      b.rect(0, 0, row.bodyX, row.bodyY);
      dotLeftOf(b, row.pins == 2 ? -p / 2 : along(0, row.pins, p), -s / 2, row.padX);
      break;
    case Family::Crystal4:
      b.smd(-p / 2, -s / 2, row.padX, row.padY, "1");
      b.smd(p / 2, -s / 2, row.padX, row.padY, "2");
      b.smd(p / 2, s / 2, row.padX, row.padY, "3");
      b.smd(-p / 2, s / 2, row.padX, row.padY, "4");
      b.rect(0, 0, row.bodyX + 0.2, row.bodyY + 0.2);
      dotLeftOf(b, -p / 2, -s / 2, row.padX);
      break;
    case Family::AxialTh: {
      b.pad(-p / 2, 0, row.padX, row.drill, true, false, "1");
      b.pad(p / 2, 0, row.padX, row.drill, false, false, "2");
      b.rect(0, 0, row.bodyX, row.bodyY);
      // Lead lines are drawn only when the space between a pad's keepout and the body is longer
      // than the shortest piece kept; clipping then removes the part over the pad.
      if (p / 2 - row.padX / 2 - kPlace > row.bodyX / 2 + kShortestPiece) {
        b.line({{-p / 2, 0}, {-row.bodyX / 2, 0}});
        b.line({{row.bodyX / 2, 0}, {p / 2, 0}});
      }
      if (row.polarity == Polarity::Cathode) {
        // The cathode bar lies 15 % of the body length, at least 0.5 mm, inside the pin-1 end; a
        // second line one line width further on makes it thick.
        const double x = -row.bodyX / 2 + std::max(0.5, row.bodyX * 0.15);
        b.line({{x, row.bodyY / 2}, {x, -row.bodyY / 2}});
        b.line({{x + kLine, row.bodyY / 2}, {x + kLine, -row.bodyY / 2}});
      }
      break;
    }
    case Family::RadialTh: {
      b.pad(-p / 2, 0, row.padX, row.drill, true, false, "1");
      b.pad(p / 2, 0, row.padX, row.drill, false, false, "2");
      // The ring is at least large enough to clear both pads: LED-3mm with 2.54 pitch and 1.8 pads
      // needs 4.34 mm plus two kPlace, more than its 3.8 mm body.
      const double d = std::max(row.bodyX, p + row.padX + 2 * kPlace);
      b.ring(0, 0, d);
      if (row.polarity == Polarity::Plus) b.plus(-p / 2, row.padX / 2 + kPlace + 0.6);
      if (row.polarity == Polarity::Cathode) {
        const double x = -d / 2 - 0.4;
        b.line({{x, 1.0}, {x, -1.0}});
      }
      break;
    }
    case Family::InlineTh: {
      for (int i = 0; i < row.pins; ++i) b.pad(along(i, row.pins, p), 0, row.padX, row.drill, i == 0, oblong, pin(i + 1));
      const double height = oblong ? 2 * row.padX : row.padX;
      // The outline grows to enclose all pads when the body is smaller; `extra` draws a line that
      // far below its top edge.
      const double w = std::max(row.bodyX, (row.pins - 1) * p + row.padX + 2 * kPlace + kLine);
      const double h = std::max(row.bodyY, height + 2 * kPlace + kLine);
      b.rect(0, row.bodyDY, w, h);
      if (row.extra > 0) b.line({{-w / 2, row.bodyDY + h / 2 - row.extra}, {w / 2, row.bodyDY + h / 2 - row.extra}});
      // The dot goes left of both the first pad and the outline, 0.15 mm further out.
      b.dot(std::min(along(0, row.pins, p) - row.padX / 2 - kPlace, -w / 2) - kDotRadius - 0.15, 0);
      break;
    }
    case Family::To92: {
      for (int i = 0; i < 3; ++i) b.pad(along(i, 3, p), 0, row.padX, row.drill, i == 0, oblong, pin(i + 1));
      // The flat face below, the round back above.
      const double flat = -1.6, r = 2.5, cy = -0.2;
      const double a = std::asin((flat - cy) / r) * 180 / kPi;
      const double x = r * std::cos(a * kPi / 180);
      b.line({{-x, flat}, {x, flat}});
      b.arc(0, cy, r, a, 180 - a);
      break;
    }
    case Family::LyingTo: {
      for (int i = 0; i < 3; ++i) b.pad(along(i, 3, p), 0, row.padX, row.drill, i == 0, false, pin(i + 1));
      b.rect(0, row.bodyDY, row.bodyX, row.bodyY);
      // The screw hole: the plane keeps clear of an M3 / M3.5 head.
      b.hole(0, row.extraY, row.extra, 1.0 + 0.4);
      b.dot(along(0, 3, p) - row.padX / 2 - kPlace - kDotRadius, 0);
      break;
    }
    case Family::DualTh: {
      const int m = row.pins / 2;
      // Pins are numbered counter-clockwise as for the SMD duals; only pin 1 gets the first-pin
      // form.
      for (int i = 0; i < m; ++i) b.pad(along(i, m, p), -s / 2, row.padX, row.drill, i == 0, false, pin(i + 1));
      for (int i = m - 1; i >= 0; --i) b.pad(along(i, m, p), s / 2, row.padX, row.drill, false, false, pin(2 * m - i));
      const double w = row.bodyX / 2, h = row.bodyY / 2;
      // The left edge stays open between y = ±1 for the notch, whose arc, centred on that edge,
      // bulges inwards.
      b.line({{-w, 1.0}, {-w, h}, {w, h}, {w, -h}, {-w, -h}, {-w, -1.0}});
      b.arc(-w, 0, 1.0, -90, 90);  // the notch at the pin-1 end
      break;
    }
    case Family::Header2: {
      const int m = row.pins / 2;
      for (int i = 0; i < m; ++i) {
        // Pins are numbered across: odd along the bottom, even along the top, so a 2 x 5 header
        // has 1, 3, 5, 7, 9 below.
        b.pad(along(i, m, p), -s / 2, row.padX, row.drill, i == 0, false, pin(2 * i + 1));
        b.pad(along(i, m, p), s / 2, row.padX, row.drill, false, false, pin(2 * i + 2));
      }
      const double w = std::max(row.bodyX, (m - 1) * p + row.padX + 2 * kPlace + kLine);
      const double h = std::max(row.bodyY, s + row.padX + 2 * kPlace + kLine);
      b.rect(0, 0, w, h);
      b.dot(std::min(along(0, m, p) - row.padX / 2 - kPlace, -w / 2) - kDotRadius - 0.15, -s / 2);
      break;
    }
    case Family::Grid4Th:
      // Numbered counter-clockwise from the bottom left.
      b.pad(-p / 2, -s / 2, row.padX, row.drill, true, false, "1");
      b.pad(p / 2, -s / 2, row.padX, row.drill, false, false, "2");
      b.pad(p / 2, s / 2, row.padX, row.drill, false, false, "3");
      b.pad(-p / 2, s / 2, row.padX, row.drill, false, false, "4");
      b.rect(0, 0, row.bodyX, row.bodyY);
      if (row.extra > 0) b.ring(0, 0, row.extra);
      break;
    case Family::Trimmer:
      b.pad(-p, 0, row.padX, row.drill, true, false, "1");
      b.pad(0, s, row.padX, row.drill, false, false, "2");
      b.pad(p, 0, row.padX, row.drill, false, false, "3");
      b.rect(0, row.bodyDY, row.bodyX, row.bodyY);
      b.ring(0, row.bodyDY, row.extra);
      break;
    case Family::BarrelJack: {
      // The flat pins sit in slots: across the jack for tip and sleeve,
      // along it for the switch.
      const double slot = row.padX - row.drill - 0.6;
      b.pad(0, 0, row.padX, row.drill, true, false, "1", slot, 0);        // tip
      b.pad(0, -p, row.padX, row.drill, false, false, "2", slot, 0);      // sleeve
      b.pad(s, -p / 2, row.padX, row.drill, false, false, "3", 0, slot);  // switch
      b.rect(0, row.bodyDY, row.bodyX, row.bodyY);
      break;
    }
    case Family::UsbB:
      b.pad(-p / 2, -s / 2, row.padX, row.drill, true, false, "1");
      b.pad(p / 2, -s / 2, row.padX, row.drill, false, false, "2");
      b.pad(p / 2, s / 2, row.padX, row.drill, false, false, "3");
      b.pad(-p / 2, s / 2, row.padX, row.drill, false, false, "4");
      // Shield legs 1 mm wider than their 2.3 mm drill, leaving a 0.5 mm ring.
      b.pad(-6.02, 4.7, row.extra + 1.0, row.extra, false, false, "S");
      b.pad(6.02, 4.7, row.extra + 1.0, row.extra, false, false, "S");
      b.rect(0, row.bodyDY, row.bodyX, row.bodyY);
      break;
    case Family::MicroUsb: {
      for (int i = 0; i < row.pins; ++i) b.smd(along(i, row.pins, p), 0, row.padX, row.padY, pin(i + 1));
      b.smd(-3.1, -1.1, 2.1, 1.6, "S");
      b.smd(3.1, -1.1, 2.1, 1.6, "S");
      // The outline runs from y 0.9 down to the front edge at −bodyY + 0.7 and stays open at the
      // back.
      const double w = row.bodyX / 2, front = -row.bodyY + 0.7;
      b.line({{-w, 0.9}, {-w, front}, {w, front}, {w, 0.9}});
      dotLeftOf(b, along(0, row.pins, p), 0.9, row.padX);
      break;
    }
    case Family::UsbC: {
      struct Contact { double x, w; const char* name; };
      // The four outer pads are 0.6 mm wide and named after both contacts they carry; the eight
      // inner ones are 0.3 mm.
      const Contact contacts[] = {{-3.20, 0.6, "A1B12"}, {-2.40, 0.6, "A4B9"}, {-1.75, 0.3, "B8"}, {-1.25, 0.3, "A5"},
                                  {-0.75, 0.3, "B7"},    {-0.25, 0.3, "A6"},   {0.25, 0.3, "A7"},  {0.75, 0.3, "B6"},
                                  {1.25, 0.3, "A8"},     {1.75, 0.3, "B5"},    {2.40, 0.6, "B4A9"}, {3.20, 0.6, "B1A12"}};
      for (const Contact& c : contacts) b.smd(c.x, 0, c.w, row.padY, c.name);
      // The shield's tabs sit in slots of 0.6 x 1.6 mm.
      for (double x : {-4.32, 4.32}) {
        // Oblong shield pads 1.2 mm wide (2.4 tall) on a 0.6 mm drill, with a vertical slot 1.0 mm
        // end to end.
        b.pad(x, -1.0, 1.2, 0.6, false, true, "S", 0, 1.0);
        b.pad(x, -5.2, 1.2, 0.6, false, true, "S", 0, 1.0);
      }
      // The locating pegs get bare holes with the row clearance.
      b.hole(-2.89, -1.6, 0.65, row.clearance);
      b.hole(2.89, -1.6, 0.65, row.clearance);
      b.rect(0, -4.0, row.bodyX, row.bodyY);
      dotLeftOf(b, -3.2, 0.9, 0.6);
      break;
    }
    case Family::MountingHole:
      // padX > 0 marks the plated hole; the bare one has no copper and keeps its own clearance.
      if (row.padX > 0) {
        b.pad(0, 0, row.padX, row.drill, false, false, "1");
      } else {
        b.hole(0, 0, row.drill, row.clearance);
      }
      b.ring(0, 0, row.bodyX);
      break;
  }
}

}  // namespace

// One builder per row: build() adds pads and silkscreen, finish() clips, labels and centres them.
ObjectList buildFootprint(const FootprintRow& row, const StrokeGenerator& strokes, bool bottomOnly) {
  Builder b(row, bottomOnly);
  build(b, row);
  return b.finish(strokes);
}

// E.g. root/Resistors SMD/R0603.lmk.
QString footprintPath(const QString& root, const FootprintRow& row) {
  return QDir(root).filePath(QString::fromStdString(row.folder) + QLatin1Char('/') + QString::fromStdString(row.name) +
                             QStringLiteral(".lmk"));
}

// The pad-source note saved with each macro: the maker's-drawing families name that, mounting
// holes say plated or bare, and the rest are plated through-hole when drilled, IPC land patterns
// otherwise.
std::string padSource(const FootprintRow& row) {
  switch (row.family) {
    case Family::InlineTh:
    case Family::Header2:
    case Family::Grid4Th:
    case Family::Trimmer:
    case Family::BarrelJack:
    case Family::UsbB:
    case Family::MicroUsb:
    case Family::UsbC: return "Pads after the makers' drawings";
    case Family::MountingHole: return row.padX > 0 ? "Plated through" : "Bare hole";
    default: return row.drill > 0 ? "Plated through, pin 1 square" : "IPC-7351 nominal land pattern";
  }
}

// Writes one macro file per table row, making its folder first. It stops at the first failure with
// the message in *error when error is not null; files already written stay.
bool writeStarterLibrary(const QString& root, const StrokeGenerator& strokes, QString* error, bool bottomOnly) {
  for (const FootprintRow& row : footprintTable()) {
    const QString path = footprintPath(root, row);
    if (!QDir().mkpath(QFileInfo(path).path())) {
      if (error) *error = QStringLiteral("cannot make the folder of %1").arg(path);
      return false;
    }
    const ObjectList macro = buildFootprint(row, strokes, bottomOnly);
    // Every drilled row counts as plated except the bare mounting holes; for plated rows,
    // bottomOnly replaces the pad-source note.
    const bool plated = row.drill > 0 && !(row.family == Family::MountingHole && row.padX == 0);
    const std::string source = bottomOnly && plated ? "Pads on C2 only, for single-sided boards" : padSource(row);
    if (!saveMacroFile(path, macro, row.description, source, Language::English, error)) return false;
  }
  return true;
}

}  // namespace tracora::footprints
