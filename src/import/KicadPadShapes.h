// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shapes of KiCad pads and the Tracora objects that make them exactly.
// Internal to the footprint reader.

#include <string>
#include <vector>

#include "import/KicadReading.h"
#include "import/PolygonInset.h"

namespace tracora::kicad {

inline constexpr double kSqrtHalf = 0.70710678118654752440;
// A zone's stroke is at least this wide (units), so polygons are inset by half of it.
inline constexpr double kThinnestZoneStroke = 100;
// Two lengths in units that are equal for the file's precision.
inline bool same(double a, double b) { return std::fabs(a - b) < 0.01; }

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

std::vector<PointD> rectCorners(double w, double h);
// The outline polygon of a chamfered or trapezoid shape, without rounding.
std::vector<PointD> shapePolygon(const Shape& s);
// A rectangle with rounded corners as a polygon whose chords stay within
// half a unit of the arcs (corner radius 0: the plain rectangle).
std::vector<PointD> roundedRectPolygon(double w, double h, double r);
// The solder-mask opening of a pad with a margin: its shape grown by the
// margin as KiCad plots it (empty: no opening); false for shapes whose
// growth is not made here.
bool maskOutline(const Shape& s, double margin, std::vector<PointD>& out);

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

// The exact copper of a shape (custom pads: without their primitives).
// Without `smd` no SMD pad is among the objects (an SMD pad is also a
// paste opening).
void copperOf(PadBuilder& b, const Shape& s, const Frame& f, std::uint8_t layer, bool mask, bool smd = true);
// Whether a point of a shape's frame lies in the shape (chamfered,
// trapezoid and custom shapes: in their largest rectangle).
bool insideShape(const Shape& s, PointD local);
// The primitives of a custom pad as copper objects.
void readPrimitives(PadBuilder& b, const Shape& s, const Frame& f, std::uint8_t layer, bool mask, ReadState& state);
// The largest rectangle about the centre that lies in the shape: what an
// SMD pad can carry of a rounded one.
void coreSize(const Shape& s, double& w, double& h);
// The radius of the largest disc about the hole that lies in the shape.
double discInside(const Shape& s, PointD offset);
// The through-hole form (1 round, 3 square, 4 oblong, 6 rectangle) that is
// the shape itself, or 0; `turn` when its long side is upright.
int exactPadForm(const Shape& s, bool& turn);

}  // namespace tracora::kicad
