// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes of KiCad pads as Tracora objects: exact copper for every
// KiCad pad shape, the SMD pad or through-hole pad that can stand inside a
// shape, mask openings grown by a margin, and the primitives of custom pads.

#include "import/KicadPadShapes.h"

#include <algorithm>
#include <cmath>

#include "import/PolygonInset.h"

namespace tracora::kicad {

std::vector<PointD> rectCorners(double w, double h) {
  return {{-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}};
}

// The outline polygon of a chamfered or trapezoid shape, without rounding.
std::vector<PointD> shapePolygon(const Shape& s) {
  const double x = s.w / 2, y = s.h / 2;
  if (s.form == Form::Trapezoid) {
    // KiCad's corner order, y flipped: the delta widens one side and narrows the other.
    const double dx = s.deltaX / 2, dy = s.deltaY / 2;
    return {{-x - dy, -(y + dx)}, {x + dy, -(y - dx)}, {x - dy, -(-y + dx)}, {-x + dy, -(-y - dx)}};
  }
  const double c = s.chamfer;
  std::vector<PointD> p;
  auto corner = [&](bool cut, PointD at, PointD first, PointD second) {
    if (cut && c > 0) {
      p.push_back(first);
      p.push_back(second);
    } else {
      p.push_back(at);
    }
  };
  corner(s.chamfered & 1, {-x, y}, {-x, y - c}, {-x + c, y});
  corner(s.chamfered & 2, {x, y}, {x - c, y}, {x, y - c});
  corner(s.chamfered & 8, {x, -y}, {x, -y + c}, {x - c, -y});
  corner(s.chamfered & 4, {-x, -y}, {-x + c, -y}, {-x, -y + c});
  return p;
}

// A rectangle with rounded corners as a polygon whose chords stay within
// half a unit of the arcs (corner radius 0: the plain rectangle).
std::vector<PointD> roundedRectPolygon(double w, double h, double r) {
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  if (r <= 0) return rectCorners(w, h);
  const double step = 2 * std::acos(std::max(0.0, 1 - 0.5 / r));
  const int n = std::clamp(int(std::ceil((3.14159265358979323846 / 2) / std::max(step, 1e-3))), 1, 64);
  const double cx = w / 2 - r, cy = h / 2 - r;
  const PointD centres[4] = {{cx, cy}, {-cx, cy}, {-cx, -cy}, {cx, -cy}};
  std::vector<PointD> p;
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= n; ++i) {
      const double a = (q * 90.0 + 90.0 * i / n) * 3.14159265358979323846 / 180;
      p.push_back({centres[q].x + r * std::cos(a), centres[q].y + r * std::sin(a)});
    }
  return p;
}

// The solder-mask opening of a pad with a margin: its shape grown by the
// margin as KiCad plots it; empty when the shape has no such growth here.
bool maskOutline(const Shape& s, double margin, std::vector<PointD>& out) {
  const double w = s.w + 2 * margin, h = s.h + 2 * margin;
  out.clear();
  if (w <= 0 || h <= 0) return true;  // no opening at all
  switch (s.form) {
    case Form::Rect:
      out = rectCorners(w, h);
      return true;
    case Form::Circle:
    case Form::Oval:
      out = roundedRectPolygon(w, h, std::min(w, h) / 2);
      return true;
    case Form::RoundRect:
      if (s.chamfer > 0 && s.chamfered) return false;
      out = roundedRectPolygon(w, h, s.radius > 0 ? s.radius + margin : 0);
      return true;
    default:
      return false;
  }
}



void PadBuilder::arc(const Frame& f, PointD centre, double radius, double startDeg, double stopDeg, double width,
                     std::uint8_t layer, bool mask) {
  LayoutObject o = LayoutObject::makeCircle(toF(f.place(centre)), float(radius + width / 2), layer,
                                            float(std::max(radius - width / 2, 0.0)));
  o.spokes = thousandths(startDeg + f.angle);
  o.width = thousandths(stopDeg + f.angle);
  if (o.spokes == o.width) o.spokes = o.width = 0;  // a full turn
  add(std::move(o), mask);
}

namespace {

// The exact copper of a shape without its custom primitives.
void exactShape(PadBuilder& b, const Shape& s, const Frame& f, std::uint8_t layer, bool mask, bool smd) {
  const double minSide = std::min(s.w, s.h);
  auto rect = [&] {
    if (smd)
      b.smd(f, {0, 0}, s.w, s.h, layer, mask);
    else
      b.filledPolygon(f, rectCorners(s.w, s.h), 0, layer, mask);
  };
  switch (s.form) {
    case Form::Rect:
      rect();
      return;
    case Form::Circle:
      b.disc(f, {0, 0}, s.w / 2, layer, mask);
      return;
    case Form::Oval:
    case Form::RoundRect: {
      const double r = s.form == Form::Oval ? minSide / 2 : s.radius;
      if (r <= 0) {
        rect();
      } else if (same(s.w, s.h) && same(r, minSide / 2)) {
        b.disc(f, {0, 0}, r, layer, mask);
      } else if (same(r, minSide / 2)) {
        const double l = (std::max(s.w, s.h) - minSide) / 2;
        b.track(f, s.w >= s.h ? std::vector<PointD>{{-l, 0}, {l, 0}} : std::vector<PointD>{{0, -l}, {0, l}},
                minSide, layer, mask);
      } else if (2 * r >= kThinnestZoneStroke) {
        b.zone(f, rectCorners(s.w - 2 * r, s.h - 2 * r), 2 * r, layer, mask);
      } else {
        b.filledPolygon(f, rectCorners(s.w, s.h), 0, layer, mask);
      }
      return;
    }
    case Form::Trapezoid:
    case Form::Custom:
      b.filledPolygon(f, shapePolygon(s), 0, layer, mask);
      return;
  }
}

// Chamfered corners that are also rounded: KiCad rounds every corner of the
// chamfered polygon, which is the polygon moved in by the radius and stroked.
void roundedChamfered(PadBuilder& b, const Shape& s, const Frame& f, std::uint8_t layer, bool mask) {
  const double r = std::max(s.radius, kThinnestZoneStroke / 2);
  for (const std::vector<PointD>& p : insetPolygon(shapePolygon(s), r)) b.zone(f, p, 2 * r, layer, mask);
}

bool isChamfered(const Shape& s) { return s.form == Form::RoundRect && s.chamfer > 0 && s.chamfered; }

}  // namespace

void copperOf(PadBuilder& b, const Shape& s, const Frame& f, std::uint8_t layer, bool mask, bool smd) {
  if (isChamfered(s))
    roundedChamfered(b, s, f, layer, mask);
  else
    exactShape(b, s, f, layer, mask, smd);
}

bool insideShape(const Shape& s, PointD local) {
  constexpr double slack = 1;  // units
  double w = s.w, h = s.h, r = 0;
  if (s.form == Form::Circle || s.form == Form::Oval)
    r = std::min(w, h) / 2;
  else if (s.form == Form::RoundRect && !isChamfered(s))
    r = s.radius;
  else if (s.form != Form::Rect)
    coreSize(s, w, h);
  const double x = std::fabs(local.x), y = std::fabs(local.y);
  if (x > w / 2 + slack || y > h / 2 + slack) return false;
  const double cx = w / 2 - r, cy = h / 2 - r;
  return x <= cx || y <= cy || std::hypot(x - cx, y - cy) <= r + slack;
}

// The largest rectangle about the centre that lies in the shape: what an
// SMD pad can carry of a rounded one.
void coreSize(const Shape& s, double& w, double& h) {
  double cut = 0;
  if (s.form == Form::Circle || s.form == Form::Oval)
    cut = std::min(s.w, s.h) * (1 - kSqrtHalf);
  else if (s.form == Form::RoundRect)
    cut = 2 * s.radius * (1 - kSqrtHalf) + (isChamfered(s) ? s.chamfer : 0);
  else if (s.form == Form::Trapezoid)
    cut = std::max(std::fabs(s.deltaX), std::fabs(s.deltaY));
  w = std::max(s.w - cut, 1.0);
  h = std::max(s.h - cut, 1.0);
  if (s.form == Form::Trapezoid) {
    w = std::max(s.w - std::fabs(s.deltaY), 1.0);
    h = std::max(s.h - std::fabs(s.deltaX), 1.0);
  }
}

// The radius of the largest disc about the hole that lies in the shape.
double discInside(const Shape& s, PointD offset) {
  double r = std::min(s.w, s.h) / 2;
  if (isChamfered(s)) r = std::min(r, (s.w / 2 + s.h / 2 - s.chamfer) * kSqrtHalf);
  if (s.form == Form::Trapezoid) r -= std::max(std::fabs(s.deltaX), std::fabs(s.deltaY)) / 2;
  return r - std::hypot(offset.x, offset.y);
}

// The through-hole form that is the shape itself, or 0.
int exactPadForm(const Shape& s, bool& turn) {
  turn = false;
  const bool round = s.form == Form::Circle || (s.form == Form::Oval && same(s.w, s.h)) ||
                     (s.form == Form::RoundRect && !isChamfered(s) && same(s.w, s.h) && same(s.radius, s.w / 2));
  if (round) return 1;
  const bool rect = s.form == Form::Rect || (s.form == Form::RoundRect && !isChamfered(s) && s.radius <= 0);
  const bool oval = s.form == Form::Oval ||
                    (s.form == Form::RoundRect && !isChamfered(s) && same(s.radius, std::min(s.w, s.h) / 2));
  if (rect && same(s.w, s.h)) return 3;
  if ((rect || oval) && (same(s.w, 2 * s.h) || same(s.h, 2 * s.w))) {
    turn = s.h > s.w;
    return rect ? 6 : 4;
  }
  return 0;
}

void readPrimitives(PadBuilder& b, const Shape& s, const Frame& f, std::uint8_t layer, bool mask,
                    ReadState& state) {
  for (size_t i = 1; i < s.primitives->children.size(); ++i) {
    const SNode& g = s.primitives->children[i];
    if (!g.list) continue;
    const std::string_view head = g.head();
    const double w = units(strokeWidth(g, state));
    const SNode* fill = g.child("fill");
    const bool filled = fill && (fill->hasAtom("yes") || fill->hasAtom("solid"));
    if (head == "gr_poly") {
      const SNode* pts = g.child("pts");
      std::vector<PointD> poly;
      if (pts)
        for (const SNode& xy : pts->children)
          if (xy.list && xy.head() == "xy") {
            PointD p;
            if (!pointOf(&xy, p, state)) return;
            poly.push_back(p);
          }
      if (poly.size() < 3) continue;
      if (fill && !filled) {
        poly.push_back(poly.front());
        b.track(f, poly, w, layer, mask);
      } else {
        b.filledPolygon(f, poly, w, layer, mask);
      }
    } else if (head == "gr_line") {
      PointD a, c;
      if (!pointOf(g.child("start"), a, state) || !pointOf(g.child("end"), c, state)) return;
      if (w < kThinnestZoneStroke) state.lose("pad line thinner than 0.01 mm");
      b.track(f, {a, c}, w, layer, mask);
    } else if (head == "gr_rect") {
      PointD a, c;
      if (!pointOf(g.child("start"), a, state) || !pointOf(g.child("end"), c, state)) return;
      const std::vector<PointD> poly{{a.x, a.y}, {c.x, a.y}, {c.x, c.y}, {a.x, c.y}};
      if (filled || !fill) {
        b.filledPolygon(f, poly, w, layer, mask);
      } else {
        std::vector<PointD> closed = poly;
        closed.push_back(poly.front());
        b.track(f, closed, w, layer, mask);
      }
    } else if (head == "gr_circle") {
      PointD c, e;
      if (!pointOf(g.child("center"), c, state) || !pointOf(g.child("end"), e, state)) return;
      const double r = std::hypot(e.x - c.x, e.y - c.y);
      if (filled || w <= 0)
        b.disc(f, c, r + w / 2, layer, mask);
      else
        b.arc(f, c, r, 0, 0, w, layer, mask);
    } else if (head == "gr_arc") {
      PointD start, mid, end;
      const SNode* angle = g.child("angle");
      if (!pointOf(g.child("start"), start, state) || !pointOf(g.child("end"), end, state)) return;
      PointD centre;
      double from = 0, to = 0, r = 0;
      if (angle) {
        // The older form: start is the centre, end the first point, angle clockwise on screen.
        double a = 0;
        if (!number(*angle, 1, a, state)) return;
        centre = start;
        r = std::hypot(end.x - centre.x, end.y - centre.y);
        const double first = std::atan2(end.y - centre.y, end.x - centre.x) * 180 / 3.14159265358979323846;
        // A positive angle runs clockwise as seen, which stays clockwise with y up.
        from = a >= 0 ? first - a : first;
        to = a >= 0 ? first : first - a;
      } else {
        if (!pointOf(g.child("mid"), mid, state)) return;
        if (!arcThrough(start, mid, end, centre, r, from, to)) {
          b.track(f, {start, end}, w, layer, mask);
          continue;
        }
      }
      b.arc(f, centre, r, from, to, w, layer, mask);
    } else if (head == "gr_curve" || head == "gr_bbox") {
      state.lose("pad curve");
    }
  }
}


// The circle through three points, the arc from a through b to c as
// counter-clockwise start and stop angles; false when they lie on a line.
bool arcThrough(PointD a, PointD b, PointD c, PointD& centre, double& radius, double& from, double& to) {
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  if (std::fabs(d) < 1e-9) return false;
  const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  centre = {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
            (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
  radius = std::hypot(a.x - centre.x, a.y - centre.y);
  const double toDeg = 180 / 3.14159265358979323846;
  const double sa = std::atan2(a.y - centre.y, a.x - centre.x) * toDeg;
  const double sc = std::atan2(c.y - centre.y, c.x - centre.x) * toDeg;
  // a -> b -> c runs counter-clockwise when the triangle turns left.
  const bool ccw = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0;
  from = ccw ? sa : sc;
  to = ccw ? sc : sa;
  return true;
}

}  // namespace tracora::kicad
