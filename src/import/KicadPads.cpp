// Pads: each KiCad pad becomes a pad or SMD pad named after the pad number
// and, where that alone is not KiCad's shape, the copper objects that make
// the shape exact (grouped with it).

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "import/KicadReading.h"
#include "import/PolygonInset.h"
#include "model/PadShape.h"

namespace tracora::kicad {

namespace {

constexpr double kSqrtHalf = 0.70710678118654752440;
// A zone's stroke is at least this wide (units), so polygons are inset by half of it.
constexpr double kThinnestZoneStroke = 100;
// Two lengths in units that are equal for the file's precision.
bool same(double a, double b) { return std::fabs(a - b) < 0.01; }

enum class Form { Circle, Rect, Oval, RoundRect, Trapezoid, Custom };

// The copper shape of a pad in its own frame (units, y up, centre at 0).
struct Shape {
  Form form = Form::Rect;
  double w = 0, h = 0;
  double radius = 0;        // corner radius of rounded rectangles
  double chamfer = 0;       // leg of chamfered corners
  unsigned chamfered = 0;   // corners: 1 top left, 2 top right, 4 bottom left, 8 bottom right
  double deltaX = 0, deltaY = 0;  // trapezoid
  const SNode* primitives = nullptr;  // custom pads
};

// Where a shape sits on the board: its centre and its turn (math. degrees).
struct Frame {
  PointD centre;
  double angle = 0;
  PointD place(PointD local) const {
    const PointD t = turned(local, angle);
    return {centre.x + t.x, centre.y + t.y};
  }
};

// The copper layers of a layer list: bit per C1, C2, I1, I2; and masks.
struct PadLayers {
  bool c1 = false, c2 = false, i1 = false, i2 = false, deeper = false;
  bool maskTop = false, maskBottom = false, pasteTop = false, pasteBottom = false;
  std::vector<std::uint8_t> copper() const {
    std::vector<std::uint8_t> l;
    if (c1) l.push_back(Layer::C1);
    if (c2) l.push_back(Layer::C2);
    if (i1) l.push_back(Layer::I1);
    if (i2) l.push_back(Layer::I2);
    return l;
  }
};

PadLayers padLayers(const SNode* layers) {
  PadLayers p;
  if (!layers) return p;
  for (size_t i = 1; i < layers->children.size(); ++i) {
    const SNode& c = layers->children[i];
    if (c.list) continue;
    const std::string& n = c.atom;
    if (n == "*.Cu") {
      p.c1 = p.c2 = p.i1 = p.i2 = true;
    } else if (n == "F&B.Cu") {
      p.c1 = p.c2 = true;
    } else if (n == "F.Cu") {
      p.c1 = true;
    } else if (n == "B.Cu") {
      p.c2 = true;
    } else if (n == "In1.Cu") {
      p.i1 = true;
    } else if (n == "In2.Cu") {
      p.i2 = true;
    } else if (n.size() > 5 && n.compare(0, 2, "In") == 0 && n.compare(n.size() - 3, 3, ".Cu") == 0) {
      p.deeper = true;
    } else if (n == "*.Mask") {
      p.maskTop = p.maskBottom = true;
    } else if (n == "F.Mask") {
      p.maskTop = true;
    } else if (n == "B.Mask") {
      p.maskBottom = true;
    } else if (n == "*.Paste") {
      p.pasteTop = p.pasteBottom = true;
    } else if (n == "F.Paste") {
      p.pasteTop = true;
    } else if (n == "B.Paste") {
      p.pasteBottom = true;
    }
  }
  return p;
}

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

// Collects the objects of one pad on one layer and gives them one group.
class PadBuilder {
 public:
  PadBuilder(ReadState& state, std::int32_t clearance, std::string name)
      : state_(state), clearance_(clearance), name_(std::move(name)) {}

  LayoutObject& add(LayoutObject o, bool mask) {
    o.clearance = clearance_;
    o.name = name_;
    o.solderMask = mask ? 1 : 0;
    parts_.push_back(&state_.add(std::move(o)));
    return *parts_.back();
  }
  // A group only when the pad is more than one object.
  void finish() {
    if (parts_.size() < 2) return;
    const std::int32_t g = ++state_.groups;
    for (LayoutObject* o : parts_) o->groups.push_back(g);
  }

  void smd(const Frame& f, PointD centre, double w, double h, std::uint8_t layer, bool mask) {
    LayoutObject o = LayoutObject::makeSmd(toF(f.place(centre)), w, layer, h);
    o.points.clear();
    for (const PointD& c : rectCorners(w, h)) o.points.push_back(toF(f.place({centre.x + c.x, centre.y + c.y})));
    add(std::move(o), mask);
  }
  void disc(const Frame& f, PointD centre, double radius, std::uint8_t layer, bool mask) {
    LayoutObject o = LayoutObject::makeCircle(toF(f.place(centre)), float(radius), layer, 0);
    o.option = 1;
    add(std::move(o), mask);
  }
  void track(const Frame& f, const std::vector<PointD>& points, double width, std::uint8_t layer, bool mask) {
    LayoutObject o = LayoutObject::makeTrack(std::int32_t(std::lround(width)), layer);
    for (const PointD& p : points) o.points.push_back(toF(f.place(p)));
    add(std::move(o), mask);
  }
  // A zone whose stroke of `width` rounds the polygon's outer corners.
  void zone(const Frame& f, const std::vector<PointD>& polygon, double width, std::uint8_t layer, bool mask) {
    LayoutObject o = LayoutObject::makeZone(std::int32_t(std::lround(width)), layer);
    for (const PointD& p : polygon) o.points.push_back(toF(f.place(p)));
    add(std::move(o), mask);
  }
  // A polygon filled exactly up to its edges (outer corners rounded by the
  // thinnest stroke), grown by the stroke `width` when it has one.
  void filledPolygon(const Frame& f, const std::vector<PointD>& polygon, double width, std::uint8_t layer,
                     bool mask) {
    if (width >= kThinnestZoneStroke) {
      zone(f, polygon, width, layer, mask);
      return;
    }
    const double inset = (kThinnestZoneStroke - width) / 2;
    for (const std::vector<PointD>& p : insetPolygon(polygon, inset)) zone(f, p, kThinnestZoneStroke, layer, mask);
  }

  void arc(const Frame& f, PointD centre, double radius, double startDeg, double stopDeg, double width,
           std::uint8_t layer, bool mask);

 private:
  ReadState& state_;
  std::int32_t clearance_;
  std::string name_;
  std::vector<LayoutObject*> parts_;
};

std::int32_t thousandths(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360;
  std::int32_t t = std::int32_t(std::lround(d * 1000));
  return t >= 360000 ? t - 360000 : t;
}

void PadBuilder::arc(const Frame& f, PointD centre, double radius, double startDeg, double stopDeg, double width,
                     std::uint8_t layer, bool mask) {
  LayoutObject o = LayoutObject::makeCircle(toF(f.place(centre)), float(radius + width / 2), layer,
                                            float(std::max(radius - width / 2, 0.0)));
  o.spokes = thousandths(startDeg + f.angle);
  o.width = thousandths(stopDeg + f.angle);
  if (o.spokes == o.width) o.width = o.spokes == 0 ? 0 : o.spokes;  // a full turn
  add(std::move(o), mask);
}

// The exact copper of a shape without its custom primitives.
void exactShape(PadBuilder& b, const Shape& s, const Frame& f, std::uint8_t layer, bool mask) {
  const double minSide = std::min(s.w, s.h);
  switch (s.form) {
    case Form::Rect:
      b.smd(f, {0, 0}, s.w, s.h, layer, mask);
      return;
    case Form::Circle:
      b.disc(f, {0, 0}, s.w / 2, layer, mask);
      return;
    case Form::Oval:
    case Form::RoundRect: {
      const double r = s.form == Form::Oval ? minSide / 2 : s.radius;
      if (r <= 0) {
        b.smd(f, {0, 0}, s.w, s.h, layer, mask);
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

void copperOf(PadBuilder& b, const Shape& s, const Frame& f, std::uint8_t layer, bool mask) {
  if (isChamfered(s))
    roundedChamfered(b, s, f, layer, mask);
  else
    exactShape(b, s, f, layer, mask);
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

}  // namespace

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

void readPad(const SNode& pad, ReadState& state) {
  const std::string* number_ = pad.atomAt(1);
  const std::string* type = pad.atomAt(2);
  const std::string* shapeName = pad.atomAt(3);
  if (!number_ || !type || !shapeName) {
    state.fail(QStringLiteral("a pad lacks its number, type or shape"));
    return;
  }
  const std::string label = ansiText(*number_);
  const QString which = QStringLiteral("pad \"%1\"").arg(QString::fromUtf8(number_->c_str()));
  Shape s;
  const std::string& sn = *shapeName;
  if (sn == "circle")
    s.form = Form::Circle;
  else if (sn == "rect")
    s.form = Form::Rect;
  else if (sn == "oval")
    s.form = Form::Oval;
  else if (sn == "roundrect")
    s.form = Form::RoundRect;
  else if (sn == "trapezoid")
    s.form = Form::Trapezoid;
  else if (sn == "custom")
    s.form = Form::Custom;
  else {
    state.fail(QStringLiteral("%1 has the unknown shape \"%2\"").arg(which, QString::fromUtf8(sn.c_str())));
    return;
  }
  const SNode* at = pad.child("at");
  const SNode* size = pad.child("size");
  PointD position;
  if (!pointOf(at, position, state)) return;
  double w = 0, h = 0;
  if (!size || !number(*size, 1, w, state) || !number(*size, 2, h, state)) {
    state.fail(QStringLiteral("%1 has no size").arg(which));
    return;
  }
  s.w = units(w);
  s.h = units(h);
  if (s.w < 0 || s.h < 0) {
    state.fail(QStringLiteral("%1 has a negative size").arg(which));
    return;
  }
  if (s.form == Form::Circle) s.h = s.w;
  const double angle = angleOf(*at, state);
  const double minSide = std::min(s.w, s.h);
  if (s.form == Form::RoundRect) {
    const SNode* ratio = pad.child("roundrect_rratio");
    const double rr = ratio ? std::clamp(optionalNumber(*ratio, 1, 0.25, state), 0.0, 0.5) : 0.25;
    s.radius = rr * minSide;
    if (const SNode* cr = pad.child("chamfer_ratio")) {
      s.chamfer = std::clamp(optionalNumber(*cr, 1, 0, state), 0.0, 0.5) * minSide;
      if (const SNode* corners = pad.child("chamfer")) {
        if (corners->hasAtom("top_left")) s.chamfered |= 1;
        if (corners->hasAtom("top_right")) s.chamfered |= 2;
        if (corners->hasAtom("bottom_left")) s.chamfered |= 4;
        if (corners->hasAtom("bottom_right")) s.chamfered |= 8;
      }
    }
  }
  if (s.form == Form::Trapezoid) {
    if (const SNode* delta = pad.child("rect_delta")) {
      s.deltaX = units(optionalNumber(*delta, 1, 0, state));
      s.deltaY = units(optionalNumber(*delta, 2, 0, state));
    }
  }
  bool anchorCircle = false;
  if (s.form == Form::Custom) {
    s.primitives = pad.child("primitives");
    const SNode* options = pad.child("options");
    const SNode* anchor = options ? options->child("anchor") : nullptr;
    anchorCircle = anchor && anchor->hasAtom("circle");
  }
  if (!state.error.isEmpty()) return;

  // Drill, and the offset of the copper from the hole (pad frame, KiCad y down).
  double drillX = 0, drillY = 0;
  bool ovalDrill = false;
  PointD offset;
  if (const SNode* drill = pad.child("drill")) {
    size_t i = 1;
    if (const std::string* word = drill->atomAt(1); word && *word == "oval") {
      ovalDrill = true;
      i = 2;
    }
    if (drill->atomAt(i)) {
      if (!number(*drill, i, drillX, state)) return;
      drillY = drillX;
      if (ovalDrill && drill->atomAt(i + 1) && !number(*drill, i + 1, drillY, state)) return;
    }
    if (const SNode* off = drill->child("offset"))
      if (!pointOf(off, offset, state)) return;
  }
  drillX = units(drillX);
  drillY = units(drillY);
  if (ovalDrill && !same(drillX, drillY)) state.lose("oval drill (made round)");

  const PadLayers layers = padLayers(pad.child("layers"));
  if (layers.deeper) state.lose("copper on inner layers beyond In2");

  // Clearance, margins: the pad's own, else the footprint's.
  std::int32_t clearance = state.clearance;
  if (const SNode* c = pad.child("clearance")) {
    double mm = 0;
    if (!number(*c, 1, mm, state)) return;
    clearance = std::int32_t(std::lround(units(mm)));
  }
  auto own = [&](const char* key, double fallback) {
    const SNode* n = pad.child(key);
    return n ? optionalNumber(*n, 1, fallback, state) : fallback;
  };
  const double maskMargin = own("solder_mask_margin", state.maskMargin);
  const double pasteMargin = own("solder_paste_margin", state.pasteMargin);
  const double pasteRatio = own("solder_paste_margin_ratio", state.pasteRatio);
  PadLayers layersForObjects = layers;

  const Frame padFrame{position, angle};
  const PointD shift = turned(offset, angle);
  const Frame shapeFrame{{position.x + shift.x, position.y + shift.y}, angle};
  // A mask margin: the opening becomes a mask-only zone of the grown shape,
  // and the copper objects get none of their own.
  std::vector<PointD> opening;
  if (maskMargin != 0 && (layers.maskTop || layers.maskBottom) && (!layers.copper().empty())) {
    if (!maskOutline(s, units(maskMargin), opening)) {
      state.lose("solder-mask margin of a pad that is no rectangle, circle, oval or rounded rectangle");
    } else {
      for (std::uint8_t l : {Layer::C1, Layer::C2}) {
        if (opening.empty() || !(l == Layer::C1 ? layers.maskTop : layers.maskBottom)) continue;
        LayoutObject z = LayoutObject::makeZone(0, l);
        for (const PointD& q : opening) z.points.push_back(toF(shapeFrame.place(q)));
        z.maskOnly = 1;
        z.name = ansiText(*number_);
        state.add(std::move(z));
      }
      layersForObjects.maskTop = layersForObjects.maskBottom = false;
    }
  }
  const PadLayers& objectLayers = layersForObjects;
  PadBuilder b(state, clearance, label);
  const std::vector<std::uint8_t> copper = layers.copper();
  const bool hole = drillX > 0 && (*type == "thru_hole" || *type == "np_thru_hole");

  if (*type == "np_thru_hole" || (hole && copper.empty())) {
    LayoutObject p = LayoutObject::makePad(toF(position), Layer::C2, 1, float(std::min(drillX, drillY) / 2),
                                           float(std::min(drillX, drillY) / 2));
    p.solderMask = 0;
    b.add(std::move(p), false);
    const bool copperRing = !copper.empty() && std::max(s.w, s.h) > std::min(drillX, drillY) + 0.5;
    for (std::uint8_t l : copperRing ? copper : std::vector<std::uint8_t>{}) {
      copperOf(b, s, shapeFrame, l, l == Layer::C2 ? objectLayers.maskBottom : objectLayers.maskTop);
      if (s.primitives) readPrimitives(b, s, shapeFrame, l, false, state);
    }
    b.finish();
    return;
  }
  if (*type == "thru_hole") {
    if (!hole) {
      state.fail(QStringLiteral("%1 is a through-hole pad without a drill").arg(which));
      return;
    }
    const double drillRadius = std::min(drillX, drillY) / 2;
    bool turn = false;
    int form = (offset.x == 0 && offset.y == 0 && !s.primitives) ? exactPadForm(s, turn) : 0;
    const bool exact = form != 0;
    double outer = form == 1 || form == 3 ? s.w / 2 : minSide / 2;
    if (form == 0) {
      outer = discInside(s, offset);
      if (s.form == Form::Custom) outer = std::min(s.w, s.h) / 2 - std::hypot(offset.x, offset.y);
      form = 1;
      if (outer <= drillRadius) outer = drillRadius + 1;
    }
    const bool bothSides = layers.c1 && layers.c2;
    const std::uint8_t home = layers.c2 ? Layer::C2 : layers.c1 ? Layer::C1 : copper.front();
    LayoutObject p = LayoutObject::makePad(toF(position), home, std::uint8_t(form), float(drillRadius), float(outer));
    p.points.clear();
    for (PointF q : padOutline(0, 0, outer, form, 0))
      p.points.push_back(toF(padFrame.place(turned({q.x, q.y}, turn ? 90 : 0))));
    p.via = bothSides ? 1 : 0;
    const bool mask = home == Layer::C2 ? objectLayers.maskBottom : objectLayers.maskTop;
    b.add(std::move(p), mask || (bothSides && objectLayers.maskTop));
    if (!exact)
      for (std::uint8_t l : copper) {
        const bool m = l == Layer::C2 ? objectLayers.maskBottom : l == Layer::C1 ? objectLayers.maskTop : false;
        if (s.form == Form::Custom) {
          if (anchorCircle)
            b.disc(shapeFrame, {0, 0}, s.w / 2, l, m);
          else
            b.smd(shapeFrame, {0, 0}, s.w, s.h, l, m);
          if (s.primitives) readPrimitives(b, s, shapeFrame, l, m, state);
        } else {
          copperOf(b, s, shapeFrame, l, m);
        }
      }
    b.finish();
    return;
  }
  if (*type != "smd" && *type != "connect") {
    state.fail(QStringLiteral("%1 has the unknown type \"%2\"").arg(which, QString::fromUtf8(type->c_str())));
    return;
  }
  if (copper.empty()) {
    // Openings without copper: in the mask they are mask-only zones.
    if (layers.maskTop || layers.maskBottom) {
      std::vector<PointD> poly;
      if (!maskOutline(s, 0, poly) || poly.empty()) {
        state.lose("solder-mask opening without copper of a custom, chamfered or trapezoid shape");
      } else {
        for (std::uint8_t l : {Layer::C1, Layer::C2}) {
          if ((l == Layer::C1 && !layers.maskTop) || (l == Layer::C2 && !layers.maskBottom)) continue;
          LayoutObject z = LayoutObject::makeZone(0, l);
          for (const PointD& q : poly) z.points.push_back(toF(shapeFrame.place(q)));
          z.maskOnly = 1;
          z.clearance = 0;
          z.name = label;
          state.add(std::move(z));
        }
      }
    }
    if (layers.pasteTop || layers.pasteBottom) state.lose("paste: paste opening without copper");
    return;
  }
  for (std::uint8_t l : copper) {
    const bool mask = l == Layer::C2 ? objectLayers.maskBottom : l == Layer::C1 ? objectLayers.maskTop : false;
    const bool paste = l == Layer::C2 ? layers.pasteBottom : l == Layer::C1 ? layers.pasteTop : false;
    if (!paste && (l == Layer::C1 || l == Layer::C2)) state.lose("paste: SMD pad without paste opening");
    if (paste && (pasteMargin != 0 || pasteRatio != 0)) state.lose("paste: paste margin");
    if (s.form == Form::Custom) {
      if (anchorCircle) {
        const double side = s.w * kSqrtHalf;
        b.smd(shapeFrame, {0, 0}, side, side, l, mask);
        b.disc(shapeFrame, {0, 0}, s.w / 2, l, mask);
      } else {
        b.smd(shapeFrame, {0, 0}, s.w, s.h, l, mask);
      }
      if (s.primitives) readPrimitives(b, s, shapeFrame, l, mask, state);
      continue;
    }
    double cw = 0, ch = 0;
    coreSize(s, cw, ch);
    b.smd(shapeFrame, {0, 0}, cw, ch, l, mask);
    if (s.form != Form::Rect) copperOf(b, s, shapeFrame, l, mask);
  }
  b.finish();
}

}  // namespace tracora::kicad
