// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copper of layout objects as GEOS builds it from each object's own data
// with its own primitives: buffered points for round pads, buffered lines
// (round caps, square ones where the track's form says so) for tracks, text
// strokes and oblong pads, rings of corner points for octagonal and square
// pads and SMD pads computed from size and rotation, true arcs (densified
// far below 0.1 µm) for circles and arcs, closed by their chord where
// filled. A text's strokes are drawn here from its string, height, weight,
// style, mirroring and rotation with the stroke font's glyph table (data),
// not read from the text. None of the program's outline, shape or stroke
// helpers is used, so the oracle sees their faults.

#include <geos_c.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <string>

#include "model/LayoutObject.h"
#include "model/Rounding.h"
#include "model/StrokeFont.h"

namespace tracora::test {

class Geos {
 public:
  // quadSegs: chords per quarter circle of buffered points and lines;
  // arcError: the largest gap between a true arc and its chords, units.
  explicit Geos(int quadSegs = 64, double arcError = 0.25) : quadSegs_(quadSegs), arcError_(arcError), h_(GEOS_init_r()) {
    if (!h_) throw std::runtime_error("GEOS did not start");
    GEOSContext_setErrorHandler_r(h_, message);
  }
  ~Geos() { GEOS_finish_r(h_); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  struct Deleter {
    GEOSContextHandle_t h;
    void operator()(GEOSGeometry* g) const {
      if (g) GEOSGeom_destroy_r(h, g);
    }
  };
  using Geometry = std::unique_ptr<GEOSGeometry, Deleter>;
  struct P {
    double x = 0, y = 0;
  };

  GEOSContextHandle_t h() const { return h_; }
  Geometry own(GEOSGeometry* g) const { return Geometry(g, Deleter{h_}); }

  // Points of a pad form about the origin, unrotated, for outer radius r
  // grown by d: g = r + d, t = 2r + d, corners cut by k = round(0.585 g);
  // forms 2, 5, 8 octagons, 3, 6, 9 squares and rectangles, t instead of g
  // in x for 5, 6 and in y for 8, 9.
  static std::vector<P> padCorners(int form, double r, double d = 0) {
    const double g = r + d, t = 2 * r + d;
    const double ex = (form == 5 || form == 6) ? t : g, ey = (form == 8 || form == 9) ? t : g;
    if (form == 3 || form == 6 || form == 9) return {{-ex, ey}, {ex, ey}, {ex, -ey}, {-ex, -ey}};
    const double k = std::nearbyint(0.585 * g);
    return {{-ex, ey - k}, {-ex + k, ey}, {ex - k, ey}, {ex, ey - k},
            {ex, -ey + k}, {ex - k, -ey}, {-ex + k, -ey}, {-ex, -ey + k}};
  }

  // The bounding box of g, as minX, minY, maxX, maxY.
  std::array<double, 4> box(const GEOSGeometry* g) const {
    std::array<double, 4> b{};
    if (GEOSisEmpty_r(h_, g)) return {1e300, 1e300, -1e300, -1e300};
    GEOSGeom_getXMin_r(h_, g, &b[0]);
    GEOSGeom_getYMin_r(h_, g, &b[1]);
    GEOSGeom_getXMax_r(h_, g, &b[2]);
    GEOSGeom_getYMax_r(h_, g, &b[3]);
    return b;
  }
  static double boxGap(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    const double dx = std::max({0.0, b[0] - a[2], a[0] - b[2]}), dy = std::max({0.0, b[1] - a[3], a[1] - b[3]});
    return std::hypot(dx, dy);
  }

  // The copper of one object. rotation: the clockwise turn in degrees that
  // its pad or SMD pad was given when it was made (their points are not read).
  // grow: the object enlarged by that much on each side the way a clearance
  // area is made: pads and SMD pads grown with their corners (a square stays
  // square), tracks, zone rims, circles and text strokes made wider.
  Geometry copper(const LayoutObject& o, double rotation = 0, double grow = 0) const {
    const double turn = -rotation * std::numbers::pi / 180;
    auto place = [&](P p) {
      return P{o.x + p.x * std::cos(turn) - p.y * std::sin(turn), o.y + p.x * std::sin(turn) + p.y * std::cos(turn)};
    };
    switch (o.type) {
      case Kind::Pad: {
        if (o.size2 >= o.size1) return empty();
        const double r = o.size1, g = r + grow;
        if (o.form == 1) return disc({o.x, o.y}, g);
        if (o.form == 4) return stroke({place({-r, 0}), place({r, 0})}, g);
        if (o.form == 7) return stroke({place({0, r}), place({0, -r})}, g);
        std::vector<P> ring;
        for (P p : padCorners(o.form, r, grow)) ring.push_back(place(p));
        return area(ring, 0);
      }
      case Kind::Smd: {
        // An SMD pad is centred between its first and third corner.
        if (o.points.size() < 3) return empty();
        const P c{(double(o.points[0].x) + o.points[2].x) / 2, (double(o.points[0].y) + o.points[2].y) / 2};
        const double ex = o.size1 / 2.0 + grow, ey = o.size2 / 2.0 + grow;
        auto at = [&](P p) {
          return P{c.x + p.x * std::cos(turn) - p.y * std::sin(turn), c.y + p.x * std::sin(turn) + p.y * std::cos(turn)};
        };
        return area({at({-ex, ey}), at({ex, ey}), at({ex, -ey}), at({-ex, -ey})}, 0);
      }
      case Kind::Track: {
        std::vector<P> line;
        for (PointF p : o.points) line.push_back({p.x, p.y});
        return stroke(line, std::max(o.width, 100) / 2.0 + grow, o.hasFlatStart(), o.hasFlatEnd());
      }
      case Kind::Zone: {
        if (o.maskOnly && (o.layer == Layer::C1 || o.layer == Layer::C2)) return empty();
        std::vector<P> ring;
        for (PointF p : o.points) ring.push_back({p.x, p.y});
        return area(ring, std::max(o.width, 100) / 2.0 + grow);
      }
      case Kind::Circle: {
        const double r1 = o.size1 + grow, r0 = std::min<double>(o.size2 - grow, r1 - 100);
        const double mid = (r0 + r1) / 2, half = (r1 - r0) / 2;
        double sweep = (o.width - o.spokes) / 1000.0;
        if (sweep == 0) sweep = 360;
        if (sweep < 0) sweep += 360;
        if (o.option && sweep == 360) return disc({o.x, o.y}, r1);
        const std::vector<P> arc = arcPoints({o.x, o.y}, mid, o.spokes / 1000.0, sweep);
        if (o.option) return area(arc, half);
        return stroke(arc, half);
      }
      case Kind::Text: {
        if ((o.form & 3) && o.option == 0) return empty();
        double width = 0;
        std::vector<GEOSGeometry*> parts;
        for (const std::vector<P>& line : drawnText(o, width)) parts.push_back(stroke(line, width / 2.0 + grow).release());
        return unite(parts);
      }
      default: return empty();
    }
  }

  // The copper layers an object is on, one bit per layer number: a via on
  // every copper layer of the board, anything else on its own layer if
  // that is a copper layer.
  static unsigned copperLayers(const LayoutObject& o, bool innerLayers) {
    const unsigned outer = (1u << Layer::C1) | (1u << Layer::C2), inner = (1u << Layer::I1) | (1u << Layer::I2);
    const unsigned all = outer | (innerLayers ? inner : 0u);
    const unsigned own = (1u << o.layer) & (outer | inner);
    if (o.type == Kind::Pad && o.via && own) return all;
    return own;
  }

  // A glyph of the font table: strokes of points in glyph units, and its
  // advance width (the largest x, 0 if none is positive, 1 for the blank).
  struct Glyph {
    std::vector<std::vector<P>> strokes;
    int width = 0;
  };
  static Glyph glyph(unsigned char c) {
    const char* source = nullptr;
    for (const StrokeGlyphSource& g : kStrokeGlyphSources)
      if (g.code == c) source = g.strokes;
    if (!source) return glyph('.');
    Glyph out;
    const std::string s = source;
    for (size_t i = 0; i + 6 <= s.size(); i += 6) {
      const std::string group = s.substr(i, 6);
      if (group == "ZZZZZZ") break;
      if (group == "XXXXXX") {
        out.strokes.emplace_back();
        continue;
      }
      const int x = std::stoi(group.substr(0, 3)), y = std::stoi(group.substr(3, 3));
      out.strokes.back().push_back({double(x), double(y)});
      out.width = std::max(out.width, x);
    }
    if (c == ' ') out.width = 1;
    return out;
  }

  // A text's strokes laid out from its fields: scale k = height / 90, x
  // stretched by 0.8, 1.2 or 1.6 (narrow, normal, wide), stroke width and
  // gap by weight, each character advancing by its rounded width plus the
  // gap, mirrored about the position, then turned clockwise about it.
  static std::vector<std::vector<P>> drawnText(const LayoutObject& t, double& strokeWidth) {
    const double k = double(t.size1) / 90, f = t.width == 2 ? 1.6 : t.width == 1 ? 1.2 : 0.8;
    const int weight = t.size2 == 2 ? 2 : t.size2 == 1 ? 1 : 0;
    const double gap = roundHalfEven((weight == 2 ? 28 : weight == 1 ? 22 : 16) * k);
    strokeWidth = roundHalfEven(weight == 2 ? k / 0.7 * 10 : weight == 1 ? k * 10 : k / 1.8 * 10);
    std::string drawn = t.text;
    if (drawn.find_first_not_of(' ') == std::string::npos) drawn = ".";
    const double a = t.spokePercent * std::numbers::pi / 180;  // clockwise
    std::vector<std::vector<P>> out;
    double pen = 0;
    for (unsigned char c : drawn) {
      const Glyph g = glyph(c);
      for (const std::vector<P>& s : g.strokes) {
        std::vector<P> line;
        for (P q : s) {
          double dx = pen + q.x * k * f, dy = q.y * k;
          if (t.hatchAuto) dy = -dy;  // mirrored vertically
          if (t.thermal) dx = -dx;    // mirrored horizontally
          line.push_back({t.x + dx * std::cos(a) + dy * std::sin(a), t.y - dx * std::sin(a) + dy * std::cos(a)});
        }
        out.push_back(std::move(line));
      }
      pen += roundHalfEven(f * k * g.width) + gap;
    }
    return out;
  }

  Geometry empty() const { return own(GEOSGeom_createEmptyPolygon_r(h_)); }

  Geometry disc(P c, double r) const {
    return own(GEOSBufferWithStyle_r(h_, point(c).get(), r, quadSegs_, GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_ROUND, 5));
  }

  // A line of half width r, round ends unless flat ones are asked for.
  Geometry stroke(const std::vector<P>& line, double r, bool flatStart = false, bool flatEnd = false) const {
    if (line.empty()) return empty();
    bool single = true;
    for (P p : line) single = single && p.x == line[0].x && p.y == line[0].y;
    if (single) return disc(line[0], r);
    std::vector<GEOSGeometry*> parts{buffer(lineString(line).get(), r, GEOSBUF_CAP_ROUND).release()};
    // A flat end: the square-capped band of the end's half segment.
    auto square = [&](P from, P end) {
      const P m{(from.x + end.x) / 2, (from.y + end.y) / 2};
      parts.push_back(buffer(lineString({m, end}).get(), r, GEOSBUF_CAP_SQUARE).release());
    };
    if (flatStart) square(line[1], line[0]);
    if (flatEnd) square(line[line.size() - 2], line.back());
    // The square reaches as far as the round cap and covers it.
    return unite(parts);
  }

  // The ring filled by the even-odd rule, grown by r.
  Geometry area(const std::vector<P>& ring, double r) const {
    if (ring.size() < 3) return ring.empty() ? empty() : stroke(ring, r);
    std::vector<P> closed = ring;
    closed.push_back(ring.front());
    GEOSGeometry* poly = GEOSGeom_createPolygon_r(h_, GEOSGeom_createLinearRing_r(h_, sequence(closed)), nullptr, 0);
    Geometry valid = own(GEOSMakeValid_r(h_, poly));
    GEOSGeom_destroy_r(h_, poly);
    if (r <= 0) return valid;
    Geometry band = stroke(closed, r);
    return own(GEOSUnion_r(h_, valid.get(), band.get()));
  }

  // Points on a true arc, no chord farther than arcError from it.
  std::vector<P> arcPoints(P c, double radius, double startDegrees, double sweepDegrees) const {
    const double step = radius > arcError_ ? 2 * std::acos(1 - arcError_ / radius) : 1;
    const double sweep = sweepDegrees * std::numbers::pi / 180, a0 = startDegrees * std::numbers::pi / 180;
    const int n = std::max(2, int(std::ceil(sweep / step)));
    std::vector<P> out;
    for (int i = 0; i <= n; ++i) {
      const double a = a0 + sweep * i / n;
      out.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return out;
  }

  Geometry unite(std::vector<GEOSGeometry*>& parts) const {
    if (parts.empty()) return empty();
    Geometry all = own(GEOSGeom_createCollection_r(h_, GEOS_GEOMETRYCOLLECTION, parts.data(), unsigned(parts.size())));
    parts.clear();
    return own(GEOSUnaryUnion_r(h_, all.get()));
  }

  double distance(const GEOSGeometry* a, const GEOSGeometry* b) const {
    double d = -1;
    GEOSDistanceIndexed_r(h_, a, b, &d);
    return d;
  }
  bool intersects(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSIntersects_r(h_, a, b) == 1; }

  Geometry point(P p) const { return own(GEOSGeom_createPointFromXY_r(h_, p.x, p.y)); }
  Geometry lineString(const std::vector<P>& line) const {
    return own(GEOSGeom_createLineString_r(h_, sequence(line)));
  }
  Geometry buffer(const GEOSGeometry* g, double r, int cap) const {
    return own(GEOSBufferWithStyle_r(h_, g, r, quadSegs_, cap, GEOSBUF_JOIN_ROUND, 5));
  }

 private:
  int quadSegs_;
  double arcError_;
  static void message(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
  }

  GEOSCoordSequence* sequence(const std::vector<P>& pts) const {
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(h_, unsigned(pts.size()), 2);
    for (unsigned i = 0; i < pts.size(); ++i) GEOSCoordSeq_setXY_r(h_, s, i, pts[i].x, pts[i].y);
    return s;
  }

  GEOSContextHandle_t h_;
};

}  // namespace tracora::test
