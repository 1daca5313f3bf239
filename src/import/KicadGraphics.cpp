// SPDX-License-Identifier: GPL-3.0-or-later
// Drawings, keep-out zones and texts of a footprint: silkscreen on S1/S2,
// the outline on O, copper drawings on their copper layer; fabrication,
// courtyard and documentation layers are left out.

#include <algorithm>
#include <cmath>

#include "import/KicadDesignators.h"
#include "import/KicadReading.h"
#include "import/PolygonInset.h"
#include "checks/DesignRuleCheck.h"
#include "model/TextStrokes.h"

namespace tracora::kicad {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Where a drawing goes: its Tracora layer, or 0 with a loss noted for
// layers that carry manufacturing meaning Tracora cannot hold.
std::uint8_t drawingLayer(const SNode& item, ReadState& state, bool filledShape) {
  const SNode* layer = item.child("layer");
  const std::string* name = layer ? layer->atomAt(1) : nullptr;
  if (!name) return 0;
  // A layer Tracora has is taken first. A drawing with no layer name gives 0 and no loss.
  if (const std::uint8_t l = tracoraLayer(*name)) return l;
  // Filled mask shapes give 0 with no loss, because readDrawing makes mask-only zones of filled
  // polygons and rectangles. Only a mask outline is noted as lost.
  if (*name == "F.Mask" || *name == "B.Mask") {
    if (!filledShape) state.lose("drawing on the solder mask");
    return 0;
  }
  if (*name == "F.Paste" || *name == "B.Paste") state.lose("paste: drawing on the paste layer");
  // Names such as "In3.Cu" reach this test only when tracoraLayer gave 0 for them. Fabrication,
  // courtyard and any other layer fall through to 0 with no loss.
  if (startsWith(*name, "In") && name->size() > 3 && name->compare(name->size() - 3, 3, ".Cu") == 0)
    state.lose("copper on inner layers beyond In2");
  return 0;
}

// This picks the outer copper side for a mask drawing: C1 for F.Mask, C2 for B.Mask, and 0 for any
// other or missing layer.
std::uint8_t maskSide(const SNode& item) {
  const SNode* layer = item.child("layer");
  const std::string* name = layer ? layer->atomAt(1) : nullptr;
  if (name && *name == "F.Mask") return Layer::C1;
  if (name && *name == "B.Mask") return Layer::C2;
  return 0;
}

std::int32_t roundUnits(double u) { return std::int32_t(std::lround(u)); }

LayoutObject& finishDrawing(LayoutObject o, ReadState& state) {
  // Copper drawings take the footprint's clearance and others none. The returned reference lets a
  // caller adjust the object after it is added.
  o.clearance = isCopperLayer(o.layer) ? state.clearance : 0;
  return state.add(std::move(o));
}

void addTrack(const std::vector<PointD>& points, double width, std::uint8_t layer, ReadState& state) {
  LayoutObject t = LayoutObject::makeTrack(roundUnits(width), layer);
  for (const PointD& p : points) t.points.push_back(toF(p));
  finishDrawing(std::move(t), state);
}

// A filled polygon: a zone whose stroke is the drawing's width; a polygon
// without width keeps its edges where they are.
void addFilledPolygon(const std::vector<PointD>& polygon, double width, std::uint8_t layer, bool maskOnly,
                      ReadState& state) {
  auto zone = [&](const std::vector<PointD>& points, double w) {
    LayoutObject z = LayoutObject::makeZone(roundUnits(w), layer);
    for (const PointD& p : points) z.points.push_back(toF(p));
    if (maskOnly) {
      z.maskOnly = 1;
      z.width = 0;
    }
    LayoutObject& added = finishDrawing(std::move(z), state);
    // finishDrawing gave this zone the copper clearance, since C1 and C2 are copper layers. A
    // mask-only opening must have none.
    if (maskOnly) added.clearance = 0;
  };
  // An outline thinner than 100 is inset by (100 - width) / 2 and then stroked 100 wide, so its
  // outer edge lands where the drawing's own stroke would. Width 20 gives an inset of 40, and the
  // stroke reaches 50 outward, 10 past the drawn edge. Width 0 keeps the edge exactly. Each
  // polygon the inset returns becomes its own zone.
  if (maskOnly) {
    if (width > 0) state.lose("outline width of a solder-mask drawing");
    zone(polygon, 0);
  } else if (width >= 100) {
    zone(polygon, width);
  } else {
    for (const std::vector<PointD>& p : insetPolygon(polygon, (100 - width) / 2)) zone(p, 100);
  }
}

void addCircle(PointD centre, double radius, double width, bool filled, double from, double to, std::uint8_t layer,
               ReadState& state) {
  // size1 is the outer radius and size2 the inner one, each the radius plus or minus half the
  // width. The inner radius is clamped at 0, and is 0 for a filled disc. For example, radius 500
  // with width 120 gives 560 and 440.
  LayoutObject c = LayoutObject::makeCircle(toF(centre), float(radius + width / 2), layer,
                                            float(filled ? 0.0 : std::max(radius - width / 2, 0.0)));
  c.option = filled ? 1 : 0;
  // A silkscreen dot smaller than the check's line limit grows to it.
  if (isSilkscreenLayer(layer) && c.size2 == 0 && c.size1 < DrcSettings{}.silkMinimum)
    c.size1 = float(DrcSettings{}.silkMinimum);
  // An arc keeps its start and end angles in spokes and width as thousandths. Ends that are equal
  // after conversion mean a whole turn and are stored as 0 and 0, like a plain circle.
  if (from != to) {
    c.spokes = thousandths(from);
    c.width = thousandths(to);
    if (c.spokes == c.width) c.spokes = c.width = 0;  // a full turn
  }
  finishDrawing(std::move(c), state);
}

bool isFilled(const SNode& item) {
  const SNode* fill = item.child("fill");
  return fill && (fill->hasAtom("solid") || fill->hasAtom("yes"));
}

}  // namespace

void readDrawing(const SNode& item, ReadState& state) {
  const std::string_view head = item.head();
  const bool filled = isFilled(item);
  // A polygon with no fill key counts as filled area. Rectangles and circles count only when
  // solidly filled, and lines and arcs never count.
  const bool area = (head == "fp_poly" && (filled || !item.child("fill"))) || (head == "fp_rect" && filled) ||
                    (head == "fp_circle" && filled);
  std::uint8_t layer = drawingLayer(item, state, area);
  bool maskOnly = false;
  // A filled polygon or rectangle on a mask layer becomes a mask-only zone on that side's copper
  // layer. A filled circle on the mask has no such form, so it is only noted as lost.
  if (layer == 0 && area && (head == "fp_poly" || head == "fp_rect")) {
    layer = maskSide(item);
    maskOnly = layer != 0;
  } else if (layer == 0 && head == "fp_circle" && filled && maskSide(item)) {
    state.lose("round solder-mask drawing");
  }
  if (layer == 0) return;
  double w = units(strokeWidth(item, state));
  // KiCad draws silkscreen 0.12 mm wide; below the check's limit it widens to it.
  if (isSilkscreenLayer(layer) && w > 0 && w < DrcSettings{}.silkMinimum) w = DrcSettings{}.silkMinimum;
  if (head == "fp_line") {
    PointD a, b;
    if (!pointOf(item.child("start"), a, state) || !pointOf(item.child("end"), b, state)) return;
    addTrack({a, b}, w, layer, state);
  } else if (head == "fp_rect") {
    PointD a, b;
    if (!pointOf(item.child("start"), a, state) || !pointOf(item.child("end"), b, state)) return;
    // The two opposite corners give all four. An unfilled rectangle becomes a track closed by
    // repeating the first corner.
    const std::vector<PointD> corners{{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    if (filled) {
      addFilledPolygon(corners, w, layer, maskOnly, state);
    } else {
      std::vector<PointD> closed = corners;
      closed.push_back(corners.front());
      addTrack(closed, w, layer, state);
    }
  } else if (head == "fp_poly") {
    std::vector<PointD> points;
    if (const SNode* pts = item.child("pts"))
      for (const SNode& xy : pts->children) {
        if (!xy.list) continue;
        // Arcs in the point list are dropped with a loss and the other corners are kept. A point
        // that fails to read ends the whole drawing.
        if (xy.head() == "arc") {
          state.lose("arc in a polygon");
          continue;
        }
        if (xy.head() != "xy") continue;
        PointD p;
        if (!pointOf(&xy, p, state)) return;
        points.push_back(p);
      }
    // Fewer than two points draw nothing. Two points, or an unfilled outline, become a closed
    // track, so a two-point polygon is a line drawn there and back.
    if (points.size() < 2) return;
    if (area && points.size() >= 3) {
      addFilledPolygon(points, w, layer, maskOnly, state);
    } else {
      points.push_back(points.front());
      addTrack(points, w, layer, state);
    }
  } else if (head == "fp_circle") {
    PointD c, e;
    if (!pointOf(item.child("center"), c, state) || !pointOf(item.child("end"), e, state)) return;
    addCircle(c, std::hypot(e.x - c.x, e.y - c.y), w, filled, 0, 0, layer, state);
  } else if (head == "fp_arc") {
    PointD start, end;
    if (!pointOf(item.child("start"), start, state) || !pointOf(item.child("end"), end, state)) return;
    if (const SNode* angle = item.child("angle")) {
      // The older form: start is the centre, end the first point; a positive
      // angle runs clockwise as seen, which stays clockwise with y up.
      double a = 0;
      if (!number(*angle, 1, a, state)) return;
      const double r = std::hypot(end.x - start.x, end.y - start.y);
      const double first = std::atan2(end.y - start.y, end.x - start.x) * 180 / kPi;
      // If the first point lies at 0 degrees from the centre, angle 90 gives an arc from -90 to 0
      // and angle -90 gives one from 0 to 90. A sweep of 360 or more is a whole circle.
      if (std::fabs(a) >= 360)
        addCircle(start, r, w, false, 0, 0, layer, state);
      else
        addCircle(start, r, w, false, a >= 0 ? first - a : first, a >= 0 ? first : first - a, layer, state);
      return;
    }
    PointD mid, centre;
    if (!pointOf(item.child("mid"), mid, state)) return;
    double r = 0, from = 0, to = 0;
    // When arcThrough finds no circle through the three points, the arc falls back to a straight
    // track from start to end.
    if (!arcThrough(start, mid, end, centre, r, from, to))
      addTrack({start, end}, w, layer, state);
    else
      addCircle(centre, r, w, false, from, to, layer, state);
  } else if (head == "fp_curve") {
    state.lose("curve");
  }
}

void readFootprintZone(const SNode& zone, ReadState& state) {
  std::vector<std::uint8_t> layers;
  auto take = [&](const std::string& name) {
    if (name == "*.Cu" || name == "F&B.Cu") {
      layers = {Layer::C1, Layer::C2};
      // "*.Cu" replaces the list with all four copper layers and "F&B.Cu" with the outer two. Any
      // other copper name adds its layer, and non-copper names add nothing.
      if (name == "*.Cu") layers.insert(layers.end(), {Layer::I1, Layer::I2});
    } else if (const std::uint8_t l = tracoraLayer(name); isCopperLayer(l)) {
      layers.push_back(l);
    }
  };
  if (const SNode* l = zone.child("layer"))
    if (const std::string* n = l->atomAt(1)) take(*n);
  if (const SNode* ls = zone.child("layers"))
    for (size_t i = 1; i < ls->children.size(); ++i)
      if (!ls->children[i].list) take(ls->children[i].atom);
  const SNode* keepout = zone.child("keepout");
  // Only keep-out zones are read. A zone without keepout is copper and is noted as lost, with
  // nothing added.
  if (!keepout) {
    state.lose("copper zone");
    return;
  }
  // Rules other than copper pour cannot be kept. Their loss is noted once, however many of them
  // forbid.
  for (const char* rule : {"tracks", "vias", "pads", "footprints"})
    if (const SNode* r = keepout->child(rule); r && r->hasAtom("not_allowed")) {
      state.lose("keep-out area for tracks, vias, pads or parts");
      break;
    }
  const SNode* copperpour = keepout->child("copperpour");
  // Without a forbidden copper pour nothing is added, even when other rules were noted as lost.
  if (!copperpour || !copperpour->hasAtom("not_allowed")) return;
  const SNode* polygon = zone.child("polygon");
  const SNode* pts = polygon ? polygon->child("pts") : nullptr;
  std::vector<PointD> points;
  if (pts)
    for (const SNode& xy : pts->children)
      if (xy.list && xy.head() == "xy") {
        PointD p;
        if (!pointOf(&xy, p, state)) return;
        points.push_back(p);
      }
  // Fewer than three read points make no area, and a point that fails to read drops the zone.
  if (points.size() < 3) return;
  // The ground plane keeps out of a cut-out zone's own area.
  for (std::uint8_t l : layers) {
    LayoutObject z = LayoutObject::makeZone(0, l);
    for (const PointD& p : points) z.points.push_back(toF(p));
    z.cutout = 1;
    // Each chosen layer gets its own cut-out zone, with no stroke and no clearance.
    state.add(std::move(z)).clearance = 0;
  }
}

namespace {

// The ID of a part not yet placed: its kind and a placeholder ("R?").
std::string idPlaceholder(const std::string& reference, const std::string& footprintName, const ReadState& state) {
  // The kind comes from the reference, the library named in the options and the footprint name, in
  // that order, and the question mark is appended after ansiText.
  return ansiText(kicadReferencePrefix(reference, state.options.library, footprintName)) + "?";
}

// Places a text so that its strokes are centred on KiCad's position.
void centreOn(LayoutObject& text, PointD at) {
  // Strokes are made at the origin first, so the centre of their box is the offset to move by. If
  // strokes fail or the box is empty, the text stays at the origin.
  text.x = 0;
  text.y = 0;
  if (generateStrokes(text) != StrokeResult::Done) return;
  const StrokeBox box = strokeBox(text);
  if (box.empty) return;
  moveText(text, at.x - (box.minX + box.maxX) / 2, at.y - (box.minY + box.maxY) / 2);
}

}  // namespace

void readText(const SNode& item, const std::string& footprintName, ReadState& state) {
  const std::string* role = item.atomAt(1);
  const std::string* content = item.atomAt(2);
  if (!role || !content) return;
  const bool isRef = *role == "reference", isValue = *role == "value";
  const SNode* layerNode = item.child("layer");
  const std::string* layerName = layerNode ? layerNode->atomAt(1) : nullptr;
  std::uint8_t layer = layerName ? tracoraLayer(*layerName) : 0;
  // The outline layer, and any layer that is neither copper nor silkscreen, become 0.
  if (layer == Layer::O || (!isCopperLayer(layer) && !isSilkscreenLayer(layer))) layer = 0;
  // Only plain texts are dropped here. An ID or value off copper and silkscreen goes onto its
  // side's silkscreen, hidden.
  if (!isRef && !isValue && layer == 0) return;  // fabrication notes
  if ((isRef && state.hasIdText) || (isValue && state.hasValueText)) return;  // the first one counts
  const bool back = layerName && startsWith(*layerName, "B.");
  // A text is shown only when it had its own layer and neither a bare hide atom nor a hide entry
  // other than (hide no) hides it.
  bool shown = layer != 0 && !item.hasAtom("hide");
  if (const SNode* hide = item.child("hide"); hide && !hide->hasAtom("no")) shown = false;
  if (layer == 0) layer = back ? Layer::S2 : Layer::S1;

  PointD at;
  const SNode* atNode = item.child("at");
  if (!pointOf(atNode, at, state)) return;
  const double angle = angleOf(*atNode, state);
  double height = 1, width = 1, thickness = 0.15;
  bool bold = false;
  const SNode* effects = item.child("effects");
  if (const SNode* font = effects ? effects->child("font") : nullptr) {
    if (const SNode* size = font->child("size")) {
      // A missing width follows the height.
      height = optionalNumber(*size, 1, 1, state);
      width = optionalNumber(*size, 2, height, state);
    }
    if (const SNode* t = font->child("thickness")) thickness = optionalNumber(*t, 1, thickness, state);
    bold = font->hasAtom("bold");
  }
  // An unreadable number elsewhere in the text leaves state.error set, and the text is not added.
  if (!state.error.isEmpty()) return;
  height = std::clamp(height, 0.1, 9.9);
  // The stroke font's weights draw about 6 %, 11 % and 16 % of the height.
  const double ratio = thickness / height;
  // The thickness against the height picks the weight. The defaults 0.15 on 1 give 0.15, which is
  // above 0.135, so weight 2. A ratio of 0.1 gives weight 1. Bold always gives 2.
  const float weight = bold || ratio > 0.135 ? 2 : ratio > 0.085 ? 1 : 0;
  // The width against the height picks the style: below 0.9 of the height gives 0, above 1.3 gives
  // 2, and anything between gives 1.
  const std::int32_t style = width < 0.9 * height ? 0 : width > 1.3 * height ? 2 : 1;
  const bool mirrored = layer == Layer::C2 || layer == Layer::S2;
  // The angle is reversed into 0 to 359: 90 gives 270, -90 gives 90, and both 0 and 360 give 0.
  const std::int32_t rotation = std::int32_t(std::lround(std::fmod(360.0 - std::fmod(angle, 360.0), 360.0))) % 360;
  // The ID names the kind of part, the value is left to the user or the
  // netlist: never the footprint's name.
  std::string text = isRef ? idPlaceholder(*content, footprintName, state) : isValue ? std::string() : ansiText(*content);
  // Only an empty plain text becomes "?". The ID always ends in "?" from idPlaceholder, and the
  // value stays empty.
  if (text.empty() && !isValue) text = "?";
  LayoutObject t = LayoutObject::makeText({0, 0}, text, false, mirrored, layer, style, weight, float(units(height)),
                                          rotation);
  // form 1 marks the ID, 2 the value and 0 a plain text. option holds whether an ID or value is
  // shown, and plain texts always get 1.
  t.form = isRef ? 1 : isValue ? 2 : 0;
  t.option = (isRef || isValue) ? (shown ? 1 : 0) : 1;
  if (isRef) {
    t.componentData().package = ansiText(footprintName);
    t.componentData().pnpCenterMode = 0;
  }
  centreOn(t, at);
  // An empty value starts at KiCad's place, where a value typed in later shows.
  if (text.empty()) {
    t.x = float(at.x);
    t.y = float(at.y);
  }
  // A non-empty text that gave no strokes is dropped before the flags are set, so completeLabels
  // still adds an ID or value in its place.
  if (t.strokes.empty() && !text.empty()) return;
  state.hasIdText = state.hasIdText || isRef;
  state.hasValueText = state.hasValueText || isValue;
  state.add(std::move(t));
}

void completeLabels(const std::string& footprintName, ReadState& state) {
  for (int form : {1, 2}) {
    // Only a label no text supplied is added: hidden, on S1 and centred on the origin. The ID is a
    // placeholder built from "REF**", and the value is empty.
    if ((form == 1 && state.hasIdText) || (form == 2 && state.hasValueText)) continue;
    const std::string text = form == 1 ? idPlaceholder("REF**", footprintName, state) : std::string();
    // With no KiCad text to copy from, the label gets fixed style 1, weight 1, height 10000 units
    // and no rotation.
    LayoutObject t = LayoutObject::makeText({0, 0}, text, false, false, Layer::S1, 1, 1, 10000, 0);
    t.form = std::uint8_t(form);
    t.option = 0;
    if (form == 1) t.componentData().package = ansiText(footprintName);
    centreOn(t, {0, 0});
    state.add(std::move(t));
  }
}

}  // namespace tracora::kicad
