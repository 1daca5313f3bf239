// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/SceneOverlays.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/Rounding.h"
#include "view/GridLines.h"
#include "view/ObjectShapes.h"
#include "view/ShapeBatch.h"
#include "view/ShapePath.h"

namespace tracora {

namespace {
// Pixel centre of the pixel a point falls in, so 1-pixel lines stay crisp.
double pixelCentre(double v) { return std::floor(v) + 0.5; }

// A holeColour of 1 gives white and 2 gives black; 0 and any other value fall back to the
// clearance colour.
QColor holeFill(const OverlayContext& c) {
  switch (c.scene.options.holeColour) {
    case 1: return Qt::white;
    case 2: return Qt::black;
    default: return c.colours.clearance();
  }
}
}  // namespace

void paintGrid(QPainter& p, const ScreenTransform& t, QSize size, const Scene& scene, const PaintColours& colours) {
  const BoardHeader& h = *scene.header;
  GridFrame frame{t.zoom, t.offsetX, t.offsetY, size.width(), size.height(), double(h.originX), double(h.originY),
                  scene.grid.grid};
  const GridLayout layout = gridLayout(frame, scene.grid.markInterval);
  // An empty list on either axis leaves the whole grid undrawn, lines included.
  if (layout.rows.empty() || layout.columns.empty()) return;
  p.save();
  if (!scene.grid.dots) {
    const QColor colour = colours.monochrome ? QColor(Qt::white) : scene.scheme.colour(SchemeEntry::LineGrid);
    // Multiplying by zoom turns the width into pixels; the bold pen is never thinner than 1 pixel.
    const double wide = emphasisedLineWidth(t.zoom) * t.zoom;
    QPen thin(colour, 1), bold(colour, std::max(wide, 1.0));
    thin.setCapStyle(Qt::FlatCap);
    bold.setCapStyle(Qt::FlatCap);
    std::vector<QLineF> thinLines, boldLines;
    for (const GridLine& r : layout.rows) {
      // Thin lines are snapped to pixel centres so that a 1-pixel pen stays crisp without
      // antialiasing; bold lines keep their exact position and are drawn antialiased.
      const double y = r.emphasised ? t.map(0, r.position).y() : pixelCentre(t.map(0, r.position).y());
      (r.emphasised ? boldLines : thinLines).emplace_back(0, y, size.width(), y);
    }
    for (const GridLine& col : layout.columns) {
      const double x = col.emphasised ? t.map(col.position, 0).x() : pixelCentre(t.map(col.position, 0).x());
      (col.emphasised ? boldLines : thinLines).emplace_back(x, 0, x, size.height());
    }
    // Each weight is sent as one batch, so the whole grid costs two drawLines calls.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(thin);
    p.drawLines(thinLines.data(), int(thinLines.size()));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(bold);
    p.drawLines(boldLines.data(), int(boldLines.size()));
  } else {
    const QColor colour = colours.monochrome ? QColor(Qt::white) : scene.scheme.colour(SchemeEntry::DotGrid);
    std::vector<QPoint> dots;
    std::vector<QLine> crosses;
    dots.reserve(layout.rows.size() * layout.columns.size());
    for (const GridLine& r : layout.rows) {
      // floor(v + 0.5) rounds to the nearest pixel, with halves going up.
      const int y = int(std::floor(t.map(0, r.position).y() + 0.5));
      for (const GridLine& col : layout.columns) {
        const int x = int(std::floor(t.map(col.position, 0).x() + 0.5));
        // A crossing of two emphasised lines gets a small cross spanning x−2..x+3 and y−2..y+3 in
        // place of a dot.
        if (r.emphasised && col.emphasised) {
          crosses.emplace_back(x - 2, y, x + 3, y);
          crosses.emplace_back(x, y - 2, x, y + 3);
        } else {
          dots.emplace_back(x, y);
        }
      }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 1));
    p.drawPoints(dots.data(), int(dots.size()));
    p.drawLines(crosses.data(), int(crosses.size()));
  }
  p.restore();
}

void paintMaskOnlyZone(QPainter& p, const LayoutObject& zone, const ScreenTransform& t, const PaintColours& colours,
                       const std::function<QColor(const QColor&)>& adjust) {
  // A zone with fewer than two points gets neither hatch nor outline.
  if (zone.points.size() < 2) return;
  const QColor display = colours.display(zone);
  // Later rules win: monochrome beats solder-mask mode, which beats selection, which beats the
  // fixed grey.
  QColor hatch(127, 127, 127);
  if (zone.selected) hatch = colours.selection();
  if (colours.mode == PaintMode::SolderMask) hatch = display;
  if (colours.monochrome) hatch = Qt::white;
  std::vector<QLineF> lines;
  for (const BoardSegment& s : maskZoneHatch(zone, t.zoom)) lines.emplace_back(t.map(s.x0, s.y0), t.map(s.x1, s.y1));
  p.save();
  p.setBrush(Qt::NoBrush);
  // adjust is applied to both the hatch colour and the outline colour, so the caller can tint the
  // whole zone.
  p.setPen(QPen(adjust(hatch), 1));
  p.drawLines(lines.data(), int(lines.size()));
  QPolygonF outline;
  for (const PointF& pt : zone.points) outline << t.map(pt);
  p.setPen(QPen(adjust(display), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolygon(outline);
  p.restore();
}

HoleDiscs holeDiscs(const LayoutObject& pad, double zoom) {
  HoleDiscs h;
  // Only pads with a positive hole size (size2) get a disc; every other case returns radius 0,
  // which callers skip.
  if (pad.type != Kind::Pad || !(pad.size2 > 0)) return h;
  if (pad.isBareHole()) {
    h.bare = true;
    h.radius = zoom * pad.size2;
    // A bare hole's rim is 1.5 pixels wide when the hole is over 3 pixels across the radius and 1
    // pixel otherwise: radius 2 gives inner 1, and radius 1 gives inner 0, so there is no inner
    // disc.
    h.innerRadius = h.radius > 3 ? h.radius - 1.5 : h.radius - 1;
    return h;
  }
  // A plated hole is at least half a pixel but shrinks to leave a ring. With zoom 0.01, size2 200
  // and size1 250, rho = 2 and outer = 2.5, so rho becomes 1.5; at 0.3 pixels or less no hole is
  // drawn.
  double rho = std::max(zoom * pad.size2, 0.5);
  const double outer = zoom * pad.size1;
  if (outer - rho < 1) rho = outer - 1;  // keep a pixel of ring
  if (rho <= 0.3) return h;
  h.radius = rho;
  return h;
}

void paintDrillHoles(QPainter& p, const OverlayContext& c) {
  const QColor fill = holeFill(c);
  ShapeBatch fills(c.bitmap.size());
  std::vector<const LayoutObject*> bare, slotted;
  for (const LayoutObject* o : c.candidates) {
    if (o->type != Kind::Pad || !(o->size2 > 0) || !o->visible) continue;
    // Macro previews skip the scene's visibility test; every other target draws holes only for
    // objects the scene shows.
    if (c.scene.target != RenderTarget::MacroPreview && !objectVisible(c.scene, *o)) continue;
    const HoleDiscs h = holeDiscs(*o, c.t.zoom);
    if (h.radius <= 0) continue;
    if (o->hasSlot()) {
      slotted.push_back(o);
    } else if (h.bare) {
      bare.push_back(o);
    } else {
      const QPointF centre = c.t.map(o->x, o->y);
      // Plain round holes are batched by screen tile and filled together in one colour before the
      // slots and bare holes are drawn over them one by one.
      fills.tileAt(centre).addCircle(centre, h.radius);
    }
  }
  fills.fill(p, fill);
  // A slot: its centre line drawn as wide as the hole, with round ends; a
  // bare one with its rim.
  for (const LayoutObject* o : slotted) {
    const HoleDiscs h = holeDiscs(*o, c.t.zoom);
    // The slot runs from centre − slot to centre + slot, so slot is the offset from the centre to
    // either end.
    const QPointF from = c.t.map(o->x - o->slot.x, o->y - o->slot.y), to = c.t.map(o->x + o->slot.x, o->y + o->slot.y);
    if (h.bare) {
      p.setPen(QPen(o->selected ? c.colours.selection() : c.colours.derived.contrast, 2 * h.radius, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(from, to);
      // The rim line is drawn at full width and the fill line narrower over it; with no inner
      // radius, only the rim shows.
      if (h.innerRadius <= 0) continue;
    }
    p.setPen(QPen(fill, 2 * (h.bare ? h.innerRadius : h.radius), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
  }
  for (const LayoutObject* o : bare) {
    const HoleDiscs h = holeDiscs(*o, c.t.zoom);
    const QPointF centre = c.t.map(o->x, o->y);
    const QColor rim = o->selected ? c.colours.selection() : c.colours.derived.contrast;
    ShapePath outer, inner;
    outer.addCircle(centre, h.radius);
    p.fillPath(outer.path(), rim);
    if (h.innerRadius > 0) {
      inner.addCircle(centre, h.innerRadius);
      p.fillPath(inner.path(), fill);
    }
    QColor cross = o->selected ? c.colours.selection() : c.scene.scheme.layerColour(o->layer);
    if (c.colours.monochrome) cross = Qt::white;
    // The cross fits the inner disc: a half-arm of innerRadius/√2 puts its ends on the circle, but
    // an arm is never shorter than 1 pixel.
    const double a = std::max(h.innerRadius / std::numbers::sqrt2, 1.0);
    p.setPen(QPen(cross, 1));
    p.drawLine(QPointF(centre.x() - a, centre.y() - a), QPointF(centre.x() + a, centre.y() + a));
    p.drawLine(QPointF(centre.x() - a, centre.y() + a), QPointF(centre.x() + a, centre.y() - a));
  }
}

std::vector<NodeHandle> nodeHandles(const LayoutObject& o, const ScreenTransform& t, QRect bitmap) {
  std::vector<NodeHandle> out;
  const QRectF area = QRectF(bitmap);
  bool havePrevious = false;
  QPointF previous;
  auto add = [&](QPointF centre, double radius, bool midpoint) {
    // Only centres inside the bitmap count. The crowding test compares only with the last handle
    // kept, so order matters: midpoints come first, then points.
    if (!area.contains(centre)) return;
    // Handles crowding on top of each other would hide the shape.
    if (havePrevious && std::hypot(centre.x() - previous.x(), centre.y() - previous.y()) <= 2) return;
    out.push_back({centre, radius, midpoint});
    previous = centre;
    havePrevious = true;
  };
  if (o.type == Kind::Track || o.type == Kind::Zone) {
    const size_t n = o.points.size();
    if (n < 2) return out;
    // A zone's outline is closed, so it also gets a midpoint on the edge from its last point back
    // to the first; a track has one midpoint fewer.
    const size_t segments = o.type == Kind::Zone ? n : n - 1;
    // Midpoint rings use 0.7 of the point disc's board size, rounded, and are at least 1 pixel;
    // point discs are at least 3.
    const double ring = std::max(t.length(roundHalfEven(0.7 * o.width / 2.1)), 1.0);
    for (size_t i = 0; i < segments; ++i) {
      const PointF a = o.points[i], b = o.points[(i + 1) % n];
      add(t.map((double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2), ring, true);
    }
    const double disc = std::max(t.length(o.width / 2.1), 3.0);
    for (const PointF& pt : o.points) add(t.map(pt), disc, false);
  } else if (o.type == Kind::Circle) {
    // Arc handles sit on the middle radius at the two end angles, which are in thousandths of a
    // degree; their size is half the ring width, at least 3 pixels.
    const double mid = (o.size1 + o.size2) / 2;
    const double disc = std::max(t.length((o.size1 - o.size2) / 2), 3.0);
    for (double angle : {o.startAngle() / 1000.0, o.stopAngle() / 1000.0}) {
      const double a = angle * std::numbers::pi / 180;
      add(t.map(o.x + mid * std::cos(a), o.y + mid * std::sin(a)), disc, false);
    }
  }
  return out;
}

void paintNodeHandles(QPainter& p, const OverlayContext& c) {
  const PaintMode mode = c.scene.mode;
  if (mode == PaintMode::Autoroute || mode == PaintMode::Test || mode == PaintMode::SolderMask ||
      c.colours.monochrome)
    return;
  const LayoutObject* only = nullptr;
  for (const LayoutObject& o : *c.scene.objects) {
    if (!o.selected) continue;
    // A second selected object ends the pass: handles show only while exactly one object is
    // selected.
    if (only) return;  // more than one selected
    only = &o;
  }
  if (!only || !(only->type == Kind::Track || only->type == Kind::Zone || only->type == Kind::Circle)) return;
  const QColor blue(0, 0, 255);
  p.save();
  for (const NodeHandle& h : nodeHandles(*only, c.t, c.bitmap)) {
    if (h.midpoint) {
      p.setPen(QPen(blue, 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(h.centre, h.radius, h.radius);
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(h.centre, h.radius, h.radius);
      // The blue core leaves a white rim of 1.4 pixels on handles under 3 pixels wide and 1.5
      // pixels otherwise.
      const double inner = h.radius - (h.radius < 3 ? 1.4 : 1.5);
      p.setBrush(blue);
      p.drawEllipse(h.centre, inner, inner);
    }
  }
  p.restore();
}

void paintCircleCentres(QPainter& p, const OverlayContext& c) {
  const PaintMode mode = c.scene.mode;
  if (mode == PaintMode::Test || mode == PaintMode::SolderMask || c.colours.monochrome) return;
  p.save();
  p.setPen(QPen(c.colours.derived.contrast, 1.5, Qt::SolidLine, Qt::FlatCap));
  for (const LayoutObject* o : c.candidates) {
    // Only free circles are marked: those belonging to no component and to no group.
    if (o->type != Kind::Circle || !o->selected || !o->visible || o->component != 0 || !o->groups.empty()) continue;
    if (!layerShown(c.scene, o->layer)) continue;  // as the selection pass draws it
    // The centre cross reaches size2/5 each way, and each end angle gets a spoke from the middle
    // radius back to the centre.
    const double cross = o->size2 / 5.0;
    p.drawLine(c.t.map(o->x - cross, o->y), c.t.map(o->x + cross, o->y));
    p.drawLine(c.t.map(o->x, o->y - cross), c.t.map(o->x, o->y + cross));
    const double mid = (double(o->size1) + o->size2) / 2;
    const QPointF centre = c.t.map(o->x, o->y);
    for (double angle : {o->startAngle() / 1000.0, o->stopAngle() / 1000.0}) {
      const double a = angle * std::numbers::pi / 180;
      p.drawLine(c.t.map(o->x + mid * std::cos(a), o->y + mid * std::sin(a)), centre);
    }
  }
  p.restore();
}

void paintPlacementCrosses(QPainter& p, const OverlayContext& c) {
  if (c.scene.placementCentres.empty()) return;
  const QRectF area(c.bitmap);
  p.save();
  p.setPen(QPen(c.colours.derived.contrast, 1));
  for (const PointF& centre : c.scene.placementCentres) {
    // Arms reach 5000 board units each way. The cross is drawn only when its screen box, grown by
    // a pixel, meets the bitmap; the box assumes that u maps above d.
    const QPointF a = c.t.map(centre.x - 5000.0, centre.y), b = c.t.map(centre.x + 5000.0, centre.y);
    const QPointF u = c.t.map(centre.x, centre.y + 5000.0), d = c.t.map(centre.x, centre.y - 5000.0);
    if (!area.intersects(QRectF(a.x(), u.y(), b.x() - a.x(), d.y() - u.y()).adjusted(-1, -1, 1, 1))) continue;
    p.drawLine(a, b);
    p.drawLine(u, d);
  }
  p.restore();
}

void paintRubberbands(QPainter& p, const OverlayContext& c) {
  const ObjectList& list = *c.scene.objects;
  const QRectF area = QRectF(c.bitmap).adjusted(-2, -2, 2, 2);
  const QColor normal = c.colours.monochrome ? QColor(Qt::white) : c.scene.scheme.colour(SchemeEntry::Rubberband);
  // Bands between two selected pads turn magenta only in connection and autoroute modes.
  const bool highlightSelected = c.scene.mode == PaintMode::Connection || c.scene.mode == PaintMode::Autoroute;
  std::vector<QLineF> normalLines, selectedLines;
  for (const LayoutObject& a : list) {
    if (a.connections.empty() || !a.isPadLike() || !a.visible) continue;
    for (ObjectId id : a.connections) {
      const LayoutObject* b = list.find(id);
      if (!b || !b->visible || !b->isPadLike()) continue;
      // A connection is stored on both ends; draw it once.
      const bool mutual = std::find(b->connections.begin(), b->connections.end(), a.id()) != b->connections.end();
      // Of a mutual pair, the end with the smaller id draws the band; a one-sided connection is
      // always drawn from the object that holds it.
      if (mutual && b->id() < a.id()) continue;
      // An empty hideConnection hides nothing; otherwise it is asked once for each band that would
      // be drawn.
      if (c.scene.hideConnection && c.scene.hideConnection(a.id(), b->id())) continue;
      const QLineF line(c.t.map(padCentre(a)), c.t.map(padCentre(*b)));
      // A band is drawn only when its bounding box, grown a pixel, meets the bitmap grown 2
      // pixels.
      if (!area.intersects(QRectF(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1))) continue;
      (highlightSelected && a.selected && b->selected ? selectedLines : normalLines).push_back(line);
    }
  }
  p.save();
  // 1.5 pixels wide, drawn like every band under 1.5 pixels: as an
  // antialiased 1-pixel line, which the line drawer does far faster.
  p.setPen(QPen(normal, 1, Qt::SolidLine, Qt::SquareCap));
  p.drawLines(normalLines.data(), int(normalLines.size()));
  p.setPen(QPen(QColor(255, 0, 255), 1, Qt::SolidLine, Qt::SquareCap));
  p.drawLines(selectedLines.data(), int(selectedLines.size()));
  p.restore();
}

void paintOriginMarker(QPainter& p, const OverlayContext& c) {
  const BoardHeader& h = *c.scene.header;
  const QPointF at = c.t.map(h.originX, h.originY);
  const QPointF o(pixelCentre(at.x()), pixelCentre(at.y()));
  // The arms reach 16 pixels from the centre, plus the 3-pixel band under them, so the marker is
  // drawn while its centre lies within 17 pixels of the bitmap.
  if (!QRectF(c.bitmap).adjusted(-17, -17, 17, 17).contains(o)) return;
  const QColor background = c.colours.clearance();
  const QColor contrast = c.colours.derived.contrast;
  p.save();
  p.setBrush(Qt::NoBrush);
  // A 3-pixel band in the clearance colour goes under the 1-pixel contrast lines and reaches one
  // pixel past their ends, so the cross stays visible over copper.
  p.setPen(QPen(background, 3, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(o.x() - 16, o.y()), QPointF(o.x() + 16, o.y()));
  p.drawLine(QPointF(o.x(), o.y() - 16), QPointF(o.x(), o.y() + 16));
  p.setPen(QPen(contrast, 1, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(o.x() - 15, o.y()), QPointF(o.x() + 15, o.y()));
  p.drawLine(QPointF(o.x(), o.y() - 15), QPointF(o.x(), o.y() + 15));
  // The centre ring has a 3-pixel contrast outline and is filled with the clearance colour.
  p.setPen(QPen(contrast, 3));
  p.setBrush(background);
  p.drawEllipse(o, 2.0, 2.0);
  p.restore();
}

}  // namespace tracora
