// SPDX-License-Identifier: GPL-3.0-or-later
// Pads: each KiCad pad becomes a pad or SMD pad named after the pad number
// and, where that alone is not KiCad's shape, the copper objects that make
// the shape exact (grouped with it).

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "import/KicadPadShapes.h"
#include "model/PadShape.h"

namespace tracora::kicad {

namespace {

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

// Copper that completes a pad's shape carries no mask opening of its own
// (only pads may): the opening over the whole shape is a mask-only zone.
// It holds no SMD pad either, which would be paste, and a hole in it an
// error.
void completeShape(PadBuilder& b, const Shape& s, const Frame& f, std::uint8_t layer, bool mask, ReadState& state,
                   const std::string& name) {
  copperOf(b, s, f, layer, false, false);
  if (!mask || !isOuterCopperLayer(layer)) return;
  std::vector<PointD> outline;
  if (!maskOutline(s, 0, outline)) outline = shapePolygon(s);
  if (outline.size() < 3) return;
  LayoutObject z = LayoutObject::makeZone(0, layer);
  for (const PointD& q : outline) z.points.push_back(toF(f.place(q)));
  z.maskOnly = 1;
  z.name = name;
  state.add(std::move(z));
}


// Whether a paste window lies in a pad's shape placed by f.
bool windowInside(const PasteWindow& w, const Shape& s, const Frame& f) {
  const Frame at{w.centre, w.angle};
  for (const PointD& c : rectCorners(w.w, w.h)) {
    const PointD p = at.place(c);
    if (!insideShape(s, turned({p.x - f.centre.x, p.y - f.centre.y}, -f.angle))) return false;
  }
  return true;
}

// The paste opening of a pad with a paste margin (units) and ratio, as
// KiCad makes it: each side moved by margin + ratio x the pad's size along
// it. False when it does not lie within the copper (or vanishes), which an
// SMD pad cannot say; `shrunk` when it is smaller than the pad.
bool shrunkForPaste(const Shape& s, double margin, double ratio, Shape& out, bool& shrunk) {
  const double mx = std::max(margin + ratio * s.w, -s.w / 2), my = std::max(margin + ratio * s.h, -s.h / 2);
  out = s;
  shrunk = false;
  if (mx > 0.5 || my > 0.5) return false;
  if (mx > -0.5 && my > -0.5) return true;
  out.w = s.w + 2 * mx;
  out.h = s.h + 2 * my;
  if (out.w < 1 || out.h < 1) return false;
  if (s.form == Form::Circle && !same(out.w, out.h)) out.form = Form::Oval;
  out.radius = std::max(0.0, s.radius + std::min(mx, my));
  out.chamfer = std::max(0.0, s.chamfer + std::min(mx, my));
  shrunk = true;
  return true;
}


// The shape, place and turn of a pad; false with an error when they are missing or wrong.
bool padShape(const SNode& pad, Shape& s, PointD& position, double& angle, bool& anchorCircle, ReadState& state) {
  const std::string* number_ = pad.atomAt(1);
  const std::string* shapeName = pad.atomAt(3);
  const QString which = QStringLiteral("pad \"%1\"").arg(QString::fromUtf8(number_->c_str()));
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
  else
    return state.fail(QStringLiteral("%1 has the unknown shape \"%2\"").arg(which, QString::fromUtf8(sn.c_str())));
  const SNode* at = pad.child("at");
  const SNode* size = pad.child("size");
  if (!pointOf(at, position, state)) return false;
  double w = 0, h = 0;
  if (!size || !number(*size, 1, w, state) || !number(*size, 2, h, state))
    return state.fail(QStringLiteral("%1 has no size").arg(which));
  s.w = units(w);
  s.h = units(h);
  if (s.w < 0 || s.h < 0) return state.fail(QStringLiteral("%1 has a negative size").arg(which));
  if (s.form == Form::Circle) s.h = s.w;
  angle = angleOf(*at, state);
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
  anchorCircle = false;
  if (s.form == Form::Custom) {
    s.primitives = pad.child("primitives");
    const SNode* options = pad.child("options");
    const SNode* anchor = options ? options->child("anchor") : nullptr;
    anchorCircle = anchor && anchor->hasAtom("circle");
  }
  return state.error.isEmpty();
}

}  // namespace

void notePad(const SNode& pad, ReadState& state) {
  const std::string* number_ = pad.atomAt(1);
  const std::string* type = pad.atomAt(2);
  if (!number_ || !type || !pad.atomAt(3)) return;
  const PadLayers layers = padLayers(pad.child("layers"));
  const bool smd = *type == "smd" || *type == "connect";
  if (!number_->empty() && ((*type == "thru_hole" && !layers.copper().empty()) ||
                            (smd && ((layers.c1 && layers.pasteTop) || (layers.c2 && layers.pasteBottom)))))
    state.numbersWithPad.insert(ansiText(*number_));
  if (!smd || !layers.copper().empty() || (!layers.pasteTop && !layers.pasteBottom)) return;
  ReadState scratch;  // the pad itself is read later, with its errors
  Shape s;
  PointD position;
  double angle = 0;
  bool anchorCircle = false;
  if (!padShape(pad, s, position, angle, anchorCircle, scratch)) return;
  PasteWindow w;
  w.centre = position;
  w.angle = angle;
  w.top = layers.pasteTop;
  w.bottom = layers.pasteBottom;
  w.usable = s.form != Form::Custom && !pad.child("drill");
  coreSize(s, w.w, w.h);
  state.pasteWindows.push_back(w);
}

void loseUnusedPasteWindows(ReadState& state) {
  for (const PasteWindow& w : state.pasteWindows)
    if (!w.used) state.lose("paste: paste opening without copper");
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
  PointD position;
  double angle = 0;
  bool anchorCircle = false;
  if (!padShape(pad, s, position, angle, anchorCircle, state)) return;
  const double minSide = std::min(s.w, s.h);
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
  // An oval drill is a slot along the longer side, turned with the pad.
  PointF slot;
  if (ovalDrill && !same(drillX, drillY)) {
    const double half = std::fabs(drillX - drillY) / 2;
    slot = toF(turned(drillX > drillY ? PointD{half, 0} : PointD{0, half}, angle));
  }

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
  // A mask margin: the opening becomes a mask-only zone of the grown shape;
  // the pad keeps its own opening, which lies inside, unless the margin
  // shrinks the opening.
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
      if (maskMargin < 0) layersForObjects.maskTop = layersForObjects.maskBottom = false;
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
    p.slot = slot;
    b.add(std::move(p), false);
    const bool copperRing = !copper.empty() && (s.w > drillX + 0.5 || s.h > drillY + 0.5);
    for (std::uint8_t l : copperRing ? copper : std::vector<std::uint8_t>{}) {
      completeShape(b, s, shapeFrame, l, l == Layer::C2 ? objectLayers.maskBottom : objectLayers.maskTop, state, label);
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
    p.slot = slot;
    const bool mask = home == Layer::C2 ? objectLayers.maskBottom : objectLayers.maskTop;
    b.add(std::move(p), mask || (bothSides && objectLayers.maskTop));
    if (!exact)
      for (std::uint8_t l : copper) {
        // On inner layers the via's ring is the pad: more copper there would
        // be copper of no pad on a board without inner layers.
        if (bothSides && !isOuterCopperLayer(l)) continue;
        const bool m = l == Layer::C2 ? objectLayers.maskBottom : l == Layer::C1 ? objectLayers.maskTop : false;
        if (s.form == Form::Custom) {
          if (anchorCircle)
            b.disc(shapeFrame, {0, 0}, s.w / 2, l, m);
          else
            b.filledPolygon(shapeFrame, rectCorners(s.w, s.h), 0, l, m);
          if (s.primitives) readPrimitives(b, s, shapeFrame, l, m, state);
        } else {
          completeShape(b, s, shapeFrame, l, m, state, label);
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
    // Paste openings were noted before the pads (notePasteWindow).
    return;
  }
  for (std::uint8_t l : copper) {
    const bool outer = l == Layer::C1 || l == Layer::C2;
    const bool mask = l == Layer::C2 ? objectLayers.maskBottom : l == Layer::C1 ? objectLayers.maskTop : false;
    const bool paste = l == Layer::C2 ? layers.pasteBottom : l == Layer::C1 ? layers.pasteTop : false;
    if (s.form == Form::Custom) {
      if (!paste && outer) state.lose("paste: SMD pad without paste opening");
      if (paste && (pasteMargin != 0 || pasteRatio != 0)) state.lose("paste: paste margin");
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
    // Paste openings of their own that lie in this pad: the pad stays the
    // land, and its paste is not the openings.
    bool windows = false;
    for (PasteWindow& w : state.pasteWindows)
      if (outer && w.usable && (l == Layer::C1 ? w.top : w.bottom) && windowInside(w, s, shapeFrame)) {
        w.used = true;
        windows = true;
      }
    if (windows && !paste) state.lose("paste: paste openings of their own");
    Shape pasteShape = s;
    bool shrunk = false;
    if (paste && (pasteMargin != 0 || pasteRatio != 0) && !shrunkForPaste(s, units(pasteMargin), pasteRatio, pasteShape, shrunk))
      state.lose("paste: paste margin");
    if (shrunk) {
      // The copper without an SMD pad, and the paste opening as the SMD pad
      // on the land's centre.
      completeShape(b, s, shapeFrame, l, mask, state, label);
      double cw = 0, ch = 0;
      coreSize(pasteShape, cw, ch);
      b.smd(shapeFrame, {0, 0}, cw, ch, l, mask);
      continue;
    }
    if (!paste && !windows && outer && state.numbersWithPad.count(label)) {
      // Copper without paste whose number has a pad elsewhere (the copper
      // below a part on the other side, a ring about a hole): no SMD pad.
      completeShape(b, s, shapeFrame, l, mask, state, label);
      continue;
    }
    if (!paste && !windows && outer) state.lose("paste: SMD pad without paste opening");
    double cw = 0, ch = 0;
    coreSize(s, cw, ch);
    b.smd(shapeFrame, {0, 0}, cw, ch, l, mask);
    if (s.form != Form::Rect) completeShape(b, s, shapeFrame, l, mask, state, label);
  }
  b.finish();
}

}  // namespace tracora::kicad
