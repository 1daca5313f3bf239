// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PropertyPages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <numbers>
#include <sstream>

#include "io/RecordCodec.h"
#include "io/SlotBlock.h"
#include "model/GeometryPoints.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// The first element's value, or empty when another element differs.
template <class T, class Get>
std::optional<T> common(const std::vector<const LayoutObject*>& objects, Get get) {
  // An empty list yields nothing. Each element, the first included, is compared with ==, so a
  // single differing value empties the result.
  if (objects.empty()) return std::nullopt;
  const T first = get(*objects.front());
  for (const LayoutObject* o : objects)
    if (!(get(*o) == first)) return std::nullopt;
  return first;
}

// Ids no longer on the board are dropped silently; the others keep their order.
std::vector<const LayoutObject*> resolve(const Board& board, const std::vector<ObjectId>& ids) {
  std::vector<const LayoutObject*> out;
  out.reserve(ids.size());
  for (ObjectId id : ids)
    if (const LayoutObject* o = board.objects.find(id)) out.push_back(o);
  return out;
}

// Compares the fixed-size encoded images byte by byte and the point lists separately.
bool sameRecord(const ObjectRecord& a, const ObjectRecord& b) {
  unsigned char ia[kObjectImageSize], ib[kObjectImageSize];
  encodeObjectImage(a, ia);
  encodeObjectImage(b, ib);
  return std::memcmp(ia, ib, sizeof ia) == 0 && a.points == b.points;
}

// Texts, slots, stroke counts and each stroke's record must all match for two elements to count as
// unchanged.
bool sameState(const LayoutObject& a, const LayoutObject& b) {
  if (!sameRecord(a, b) || a.text != b.text || !(a.slot == b.slot) || a.strokes.size() != b.strokes.size())
    return false;
  for (size_t i = 0; i < a.strokes.size(); ++i)
    if (!sameRecord(a.strokes[i], b.strokes[i])) return false;
  return true;
}

// Applies `edit` to a copy of every element and records only those that
// differ, in one change opened on the first difference.
template <class Edit>
void applyEach(Editor& editor, const std::vector<ObjectId>& ids, Edit edit) {
  // Each edit works on a copy, so an element the edit leaves equal is not recorded. The change is
  // opened only at the first real difference, and all later modifications join it.
  Board* board = editor.board();
  if (!board) return;
  std::optional<BoardChange> change;
  for (ObjectId id : ids) {
    LayoutObject* o = board->objects.find(id);
    if (!o) continue;
    LayoutObject next = *o;
    edit(next);
    if (sameState(next, *o)) continue;
    if (!change) change.emplace(editor.change());
    change->modify(*o) = std::move(next);
  }
}

// Panel coordinates are millimetres from the board origin. The absolute forms round to whole units
// before adding the origin back.
double relativeX(const Board& b, double x) { return (x - b.header.originX) / kUnitsPerMm; }
double relativeY(const Board& b, double y) { return (y - b.header.originY) / kUnitsPerMm; }
float absoluteX(const Board& b, double mm) { return static_cast<float>(roundHalfEven(mm * kUnitsPerMm) + b.header.originX); }
float absoluteY(const Board& b, double mm) { return static_cast<float>(roundHalfEven(mm * kUnitsPerMm) + b.header.originY); }

// Maps the four copper layers to spoke-byte indices 0 to 3; any other layer gives -1.
int copperIndex(int layer) {
  switch (layer) {
    case Layer::C1: return 0;
    case Layer::C2: return 1;
    case Layer::I1: return 2;
    case Layer::I2: return 3;
    default: return -1;
  }
}

// A layer-individual via (option set) shows the spokes of the active layer when that is copper.
// Other pads show their own layer's byte. The byte is turned by the rotation so it matches the
// screen, and a non-copper layer gives nothing.
std::optional<std::uint8_t> shownSpokes(const LayoutObject& o, int activeLayer, double rotation) {
  int k = copperIndex(o.layer);
  if (o.type == Kind::Pad && o.isVia() && o.option && copperIndex(activeLayer) >= 0) k = copperIndex(activeLayer);
  if (k < 0) return std::nullopt;
  return turnSpokes(o.spokeByte(k), spokeSteps(rotation));
}

}  // namespace

int propertyPage(PropertyKind kind) {
  // Indexed by the PropertyKind value, so the kind must be below 6.
  static constexpr int pages[] = {0, 4, 3, 5, 1, 2};
  return pages[static_cast<int>(kind)];
}

// Rows come in kind order, one for each kind with at least one id.
std::vector<PropertyKind> KindLists::rows() const {
  std::vector<PropertyKind> out;
  for (int k = 0; k < kPropertyKindCount; ++k)
    if (!ids[k].empty()) out.push_back(static_cast<PropertyKind>(k));
  return out;
}

// Only selected elements are listed. Hidden component texts and other element types are left out.
KindLists collectKindLists(const ObjectList& list) {
  KindLists lists;
  for (const LayoutObject& o : list) {
    if (!o.selected) continue;
    int k = -1;
    switch (o.type) {
      case Kind::Pad: k = 0; break;
      case Kind::Smd: k = 1; break;
      case Kind::Text: k = o.isHiddenComponentText() ? -1 : 2; break;
      case Kind::Circle: k = 3; break;
      case Kind::Track: k = 4; break;
      case Kind::Zone: k = 5; break;
      default: break;
    }
    if (k >= 0) lists.ids[k].push_back(o.id());
  }
  return lists;
}

QString kindTitle(PropertyKind kind, size_t count, Language language) {
  static constexpr TextId singular[] = {TextId::PropertiesPad,    TextId::PropertiesSmd,   TextId::PropertiesText,
                                        TextId::PropertiesCircle, TextId::PropertiesTrack, TextId::PropertiesZone};
  static constexpr TextId plural[] = {TextId::PropertiesPads,    TextId::PropertiesSmds,   TextId::PropertiesTexts,
                                      TextId::PropertiesCircles, TextId::PropertiesTracks, TextId::PropertiesZones};
  const int k = static_cast<int>(kind);
  // Only a count of exactly 1 takes the singular; 0 takes the plural.
  return text(count == 1 ? singular[k] : plural[k], language);
}

QString kindRow(PropertyKind kind, size_t count, Language language) {
  // Three tracks give "3; " followed by the plural track title.
  return QString::number(count) + QStringLiteral("; ") + kindTitle(kind, count, language);
}

// The rotation is rounded to 45° steps and wrapped into 0..7 even when negative: -90 gives -2,
// then 6; 100 gives 2.22, rounded to 2.
int spokeSteps(double rotationDegrees) {
  const int steps = static_cast<int>(roundHalfEven(rotationDegrees / 45));
  return ((steps % 8) + 8) % 8;
}

// Rotates the 8-bit mask left, with bits wrapping around; negative steps are normalised first, so
// -n undoes n. Mask 0x03 turned 7 steps gives 0x80 | 0x01 = 0x81.
std::uint8_t turnSpokes(std::uint8_t mask, int steps) {
  steps = ((steps % 8) + 8) % 8;
  return static_cast<std::uint8_t>(((mask << steps) | (mask >> (8 - steps))) & 0xFF);
}

// --- pads ---

namespace {

// A pad's slot as the panel shows it: the length end to end (mm) and the
// direction in [0, 180) degrees.
double slotLengthMm(const LayoutObject& pad) {
  // The slot vector reaches from the centre to one end centre, and size2 is the drill radius. The
  // full length is therefore twice the vector plus the drill diameter.
  return (2 * std::hypot(double(pad.slot.x), double(pad.slot.y)) + 2 * double(pad.size2)) / kUnitsPerMm;
}
double slotAngleDegrees(const LayoutObject& pad) {
  double a = std::atan2(double(pad.slot.y), double(pad.slot.x)) * 180 / std::numbers::pi;
  // Adding 360 before fmod maps atan2's (-180, 180] into [0, 180).
  a = std::fmod(a + 360, 180);
  // Shown to 1/100°, so that 180 - ε is not taken for a direction apart from 0.
  a = roundHalfEven(a * 100) / 100;
  // 179.999 rounds to 180.00, which folds to 0.
  return a >= 180 ? 0 : a;
}

// The slot the values give the pad, or nothing when they are refused.
std::optional<PointF> slotFor(const LayoutObject& pad, const PadValues& v) {
  // A pad without a positive drill takes no slot; the negated test also refuses NaN. A missing
  // length keeps the slot's own, or twice the drill for a new slot.
  const double drill = 2 * double(pad.size2);
  if (!(drill > 0)) return std::nullopt;
  const bool has = pad.hasSlot();
  const double lengthMm = v.slotLength ? *v.slotLength : has ? slotLengthMm(pad) : 2 * drill / kUnitsPerMm;
  // A kept direction is the slot's own, not the rounded one shown.
  const double angle = v.slotAngle ? *v.slotAngle
                       : has       ? std::atan2(double(pad.slot.y), double(pad.slot.x)) * 180 / std::numbers::pi
                                   : 0;
  if (!std::isfinite(lengthMm) || !std::isfinite(angle)) return std::nullopt;
  // The vector length is half of (length - drill). A length equal to the drill gives 0 and is
  // refused, as is anything above kMaxHalfSlot.
  const double half = (lengthMm * kUnitsPerMm - drill) / 2;
  if (!(half >= 1) || half > kMaxHalfSlot) return std::nullopt;
  // A slot is symmetric, so only the angle modulo 180 matters; a negative remainder still gives
  // the right direction through cos and sin.
  const double radians = std::fmod(angle, 180) * std::numbers::pi / 180;
  return PointF{static_cast<float>(roundHalfEven(half * std::cos(radians))),
                static_cast<float>(roundHalfEven(half * std::sin(radians)))};
}

}  // namespace

// Position is shown only for a single pad, and a mixed value stays empty. Slot length and angle
// are read only when every pad has a slot. The thermal panel needs exactly one thermal pad on
// copper.
PadValues padValues(const Board& board, const std::vector<ObjectId>& ids) {
  const auto pads = resolve(board, ids);
  PadValues v;
  if (pads.empty()) return v;
  if (pads.size() == 1) {
    v.x = relativeX(board, pads[0]->x);
    v.y = relativeY(board, pads[0]->y);
  }
  v.form = common<int>(pads, [](const LayoutObject& o) { return int(o.form); });
  v.outer = common<double>(pads, [](const LayoutObject& o) { return o.size1 * 2 / kUnitsPerMm; });
  v.drill = common<double>(pads, [](const LayoutObject& o) { return o.size2 * 2 / kUnitsPerMm; });
  v.via = common<bool>(pads, [](const LayoutObject& o) { return o.via != 0; });
  v.thermal = common<bool>(pads, [](const LayoutObject& o) { return o.thermal != 0; });
  v.net = common<std::string>(pads, [](const LayoutObject& o) { return o.net; });
  // Copper-only flags are enabled when any pad is on copper, and the slot controls when any pad
  // has a drill.
  v.copperFlagsEnabled =
      std::any_of(pads.begin(), pads.end(), [](const LayoutObject* o) { return isCopperLayer(o->layer); });
  v.slot = common<bool>(pads, [](const LayoutObject& o) { return o.hasSlot(); });
  if (v.slot && *v.slot) {
    v.slotLength = common<double>(pads, slotLengthMm);
    v.slotAngle = common<double>(pads, slotAngleDegrees);
  }
  v.slotEnabled = std::any_of(pads.begin(), pads.end(), [](const LayoutObject* o) { return o->size2 > 0; });
  const LayoutObject& first = *pads.front();
  v.thermalPanel = pads.size() == 1 && first.thermal && isCopperLayer(first.layer);
  if (v.thermalPanel) {
    v.spokePercent = first.spokePercent;
    v.spokeButtons = shownSpokes(first, board.header.activeLayerCode(), padRotation(first));
    // Layer-individual spokes are offered only for vias.
    if (first.isVia()) v.layerIndividual = first.option != 0;
  }
  return v;
}

// Takes percent of two thirds of the outer radius in units, divides by 10000 and rounds to two
// decimals. An outer radius of 15000 units at 50 % gives 10000 × 50 / 10000 = 50, so 0.5.
double padSpokeWidthMm(double outerDiameterMm, int percent) {
  const double outerRadiusUnits = outerDiameterMm * kUnitsPerMm / 2;
  return roundHalfEven(outerRadiusUnits / 1.5 * percent / 10000) / 100;
}

// Position is applied only with a single id. Each pad's outer diameter is raised to at least its
// drill. A non-copper pad loses via and thermal, and a thermal pad's clearance is raised to at
// least 1000.
void applyPadValues(Editor& editor, const std::vector<ObjectId>& ids, const PadValues& v) {
  const Board* board = editor.board();
  if (!board) return;
  const int active = board->header.activeLayerCode();
  const bool single = ids.size() == 1;
  applyEach(editor, ids, [&](LayoutObject& pad) {
    const bool copper = isCopperLayer(pad.layer);
    std::optional<double> outer = v.outer;
    const double drill = v.drill ? *v.drill : pad.size2 * 2 / kUnitsPerMm;
    // A drill larger than the pad raises the pad, for this pad alone.
    const double outerNow = outer ? *outer : pad.size1 * 2 / kUnitsPerMm;
    if (outerNow < drill) outer = drill;
    if (single && v.x) pad.x = absoluteX(*board, *v.x);
    if (single && v.y) pad.y = absoluteY(*board, *v.y);
    if (outer) pad.size1 = static_cast<float>(*outer * kUnitsPerMm / 2);
    if (v.drill) pad.size2 = static_cast<float>(*v.drill * kUnitsPerMm / 2);
    if (v.via) pad.via = *v.via ? 1 : 0;
    if (v.thermal) pad.thermal = *v.thermal ? 1 : 0;
    if (!copper) pad.via = pad.thermal = 0;
    if (pad.thermal) pad.clearance = std::max(pad.clearance, 1000);
    if (v.thermalPanel && single) {
      if (v.layerIndividual) pad.option = *v.layerIndividual ? 1 : 0;
      if (v.spokePercent) pad.spokePercent = *v.spokePercent;
      if (v.spokeButtons) {
        // The buttons are in screen orientation, so they are turned back by the pad's rotation
        // before storing. A layer-individual via writes only the active copper layer's byte;
        // otherwise all four bytes are written.
        const std::uint8_t mask = turnSpokes(*v.spokeButtons, -spokeSteps(padRotation(pad)));
        if (pad.isVia() && pad.option) {
          if (copperIndex(active) >= 0) pad.setSpokeByte(copperIndex(active), mask);
        } else {
          for (int k = 0; k < 4; ++k) pad.setSpokeByte(k, mask);
        }
      }
    }
    // An explicit "no slot" clears it; otherwise any given slot value recomputes it. Refused
    // values leave the slot as it was.
    if (v.slot == false) {
      pad.slot = {};
    } else if (v.slot || v.slotLength || v.slotAngle) {
      if (const std::optional<PointF> slot = slotFor(pad, v)) pad.slot = *slot;
    }
    // A mixed form passes -1.
    rebuildPadPoints(pad, v.form ? *v.form : -1);
  });
}

// --- SMD pads ---

SmdValues smdValues(const Board& board, const std::vector<ObjectId>& ids) {
  // The centre is the midpoint of corners 0 and 2 when there are four points, else x and y. The
  // spoke buttons come from byte 0 only.
  const auto smds = resolve(board, ids);
  SmdValues v;
  if (smds.empty()) return v;
  v.net = common<std::string>(smds, [](const LayoutObject& o) { return o.net; });
  auto centre = [](const LayoutObject& o) {
    if (o.points.size() != 4) return PointD{o.x, o.y};
    return PointD{(double(o.points[0].x) + o.points[2].x) / 2, (double(o.points[0].y) + o.points[2].y) / 2};
  };
  if (smds.size() == 1) {
    const PointD c = centre(*smds[0]);
    v.x = relativeX(board, c.x);
    v.y = relativeY(board, c.y);
  }
  v.sizeX = common<double>(smds, [](const LayoutObject& o) { return o.size1 / kUnitsPerMm; });
  v.sizeY = common<double>(smds, [](const LayoutObject& o) { return o.size2 / kUnitsPerMm; });
  v.thermal = common<bool>(smds, [](const LayoutObject& o) { return o.thermal != 0; });
  v.copperFlagsEnabled =
      std::any_of(smds.begin(), smds.end(), [](const LayoutObject* o) { return isCopperLayer(o->layer); });
  const LayoutObject& first = *smds.front();
  v.thermalPanel = smds.size() == 1 && first.thermal && isCopperLayer(first.layer);
  if (v.thermalPanel) {
    v.spokePercent = first.spokePercent;
    v.spokeButtons = turnSpokes(first.spokeByte(0), spokeSteps(smdRotation(first)));
  }
  return v;
}

// Takes percent of a third of the shorter side in units, scaled and rounded to two decimals as for
// pads.
double smdSpokeWidthMm(double sizeXMm, double sizeYMm, int percent) {
  const double shorter = std::min(sizeXMm, sizeYMm) * kUnitsPerMm;
  return roundHalfEven(shorter / 3 * percent / 10000) / 100;
}

void applySmdValues(Editor& editor, const std::vector<ObjectId>& ids, const SmdValues& v) {
  const Board* board = editor.board();
  if (!board) return;
  const bool single = ids.size() == 1;
  applyEach(editor, ids, [&](LayoutObject& smd) {
    // Moves by the gap between the requested and current centre, so changing one axis keeps the
    // other. This happens only for a single four-point SMD.
    if (single && (v.x || v.y) && smd.points.size() == 4) {
      const double cx = (double(smd.points[0].x) + smd.points[2].x) / 2;
      const double cy = (double(smd.points[0].y) + smd.points[2].y) / 2;
      const double dx = v.x ? absoluteX(*board, *v.x) - cx : 0;
      const double dy = v.y ? absoluteY(*board, *v.y) - cy : 0;
      translate(smd, dx, dy);
    }
    if (v.sizeX || v.sizeY)
      smdResize(smd, v.sizeX ? *v.sizeX * kUnitsPerMm : -1, v.sizeY ? *v.sizeY * kUnitsPerMm : -1);
    if (v.thermal) smd.thermal = *v.thermal ? 1 : 0;
    if (!isCopperLayer(smd.layer)) smd.thermal = 0;
    if (smd.thermal) smd.clearance = std::max(smd.clearance, 1000);
    if (v.thermalPanel && single) {
      if (v.spokePercent) smd.spokePercent = *v.spokePercent;
      if (v.spokeButtons) {
        const std::uint8_t mask = turnSpokes(*v.spokeButtons, -spokeSteps(smdRotation(smd)));
        // Only the low byte of spokes is replaced; the higher bits are kept.
        smd.spokes = static_cast<std::int32_t>((static_cast<std::uint32_t>(smd.spokes) & ~0xFFu) | mask);
      }
    }
  });
}

// --- texts ---

TextValues textValues(const Board& board, const std::vector<ObjectId>& ids) {
  const auto texts = resolve(board, ids);
  TextValues v;
  v.text = common<std::string>(texts, [](const LayoutObject& o) { return o.text; });
  v.height = common<double>(texts, [](const LayoutObject& o) { return o.size1 / kUnitsPerMm; });
  v.angle = common<int>(texts, [](const LayoutObject& o) { return int(o.textRotation()); });
  v.mirrorHorizontal = common<bool>(texts, [](const LayoutObject& o) { return o.mirrorHorizontal(); });
  v.mirrorVertical = common<bool>(texts, [](const LayoutObject& o) { return o.mirrorVertical(); });
  v.style = common<int>(texts, [](const LayoutObject& o) { return int(o.width); });
  v.weight = common<int>(texts, [](const LayoutObject& o) { return int(o.size2); });
  v.cutout = common<bool>(texts, [](const LayoutObject& o) { return o.cutout != 0; });
  return v;
}

// Takes the first stroke width of each text and skips texts without strokes; with none, the result
// is empty.
std::optional<std::int32_t> thinnestStroke(const Board& board, const std::vector<ObjectId>& ids) {
  std::optional<std::int32_t> thinnest;
  for (const LayoutObject* t : resolve(board, ids)) {
    if (t->strokes.empty()) continue;
    const std::int32_t w = t->strokes.front().width;
    if (!thinnest || w < *thinnest) thinnest = w;
  }
  return thinnest;
}

double minimumTextHeight(int weight) {
  switch (weight) {
    case 0: return 2.5;
    case 1: return 1.5;
    default: return 1.0;
  }
}

void applyTextValues(Editor& editor, const std::vector<ObjectId>& ids, const TextValues& v,
                     const PropertyContext& context) {
  const Board* board = editor.board();
  if (!board) return;
  std::optional<double> height = v.height;
  // The minimum height is worked out once for all texts. A mixed weight uses the smallest weight
  // present, which has the largest minimum: weights 1 and 2 give weight 1, so 1.5 mm.
  if (context.limitTextHeight && height) {
    int weight = 2;
    if (v.weight) {
      weight = *v.weight;
    } else {
      for (const LayoutObject* t : resolve(*board, ids)) weight = std::min(weight, int(t->size2));
    }
    height = std::max(*height, minimumTextHeight(weight));
  }
  applyEach(editor, ids, [&](LayoutObject& t) {
    const std::string before = t.text;
    if (v.text) {
      t.text = *v.text;
      // Text beyond kMaxStringBytes bytes is cut to that length.
      if (t.text.size() > kMaxStringBytes) t.text.resize(kMaxStringBytes);
    }
    if (height) t.size1 = static_cast<float>(roundHalfEven(*height * kUnitsPerMm));
    // The angle is wrapped into [0, 360), so -90 becomes 270; it is kept in spokePercent, with the
    // mirrors kept in thermal and hatchAuto.
    if (v.angle) t.spokePercent = ((*v.angle % 360) + 360) % 360;
    if (v.mirrorHorizontal) t.thermal = *v.mirrorHorizontal ? 1 : 0;
    if (v.mirrorVertical) t.hatchAuto = *v.mirrorVertical ? 1 : 0;
    if (v.style) t.width = *v.style;
    if (v.weight) t.size2 = static_cast<float>(*v.weight);
    if (v.cutout) t.cutout = *v.cutout ? 1 : 0;
    if (!isCopperLayer(t.layer)) t.cutout = 0;
    // Runs after every other field is set, and is told whether the string itself changed.
    if (context.regenerateText) context.regenerateText(t, t.text != before);
  });
}

// --- circles ---

CircleValues circleValues(const Board& board, const std::vector<ObjectId>& ids) {
  const auto circles = resolve(board, ids);
  CircleValues v;
  v.x = common<double>(circles, [&](const LayoutObject& o) { return relativeX(board, o.x); });
  v.y = common<double>(circles, [&](const LayoutObject& o) { return relativeY(board, o.y); });
  // size1 and size2 are the outer and inner radii. The shown diameter is the mid-ring one, size1 +
  // size2, and the width is the ring, size1 - size2.
  v.diameter = common<double>(circles, [](const LayoutObject& o) {
    return (2 * (double(o.size1) - (double(o.size1) - o.size2) / 2)) / kUnitsPerMm;
  });
  v.width = common<double>(circles, [](const LayoutObject& o) { return (double(o.size1) - o.size2) / kUnitsPerMm; });
  v.startAngle = common<double>(circles, [](const LayoutObject& o) { return o.startAngle() / 1000.0; });
  v.stopAngle = common<double>(circles, [](const LayoutObject& o) { return o.stopAngle() / 1000.0; });
  v.filled = common<bool>(circles, [](const LayoutObject& o) { return o.filled(); });
  v.cutout = common<bool>(circles, [](const LayoutObject& o) { return o.cutout != 0; });
  return v;
}

namespace {
// Wraps only once: -30 becomes 330, stored as 330000, and exactly 360 becomes 0.
std::int32_t storedAngle(double degrees) {
  if (degrees < 0) degrees += 360;
  if (degrees >= 360) degrees = 0;
  return static_cast<std::int32_t>(roundHalfEven(degrees * 1000));
}
}  // namespace

void applyCircleValues(Editor& editor, const std::vector<ObjectId>& ids, const CircleValues& v) {
  const Board* board = editor.board();
  if (!board) return;
  applyEach(editor, ids, [&](LayoutObject& c) {
    if (v.x) c.x = absoluteX(*board, *v.x);
    if (v.y) c.y = absoluteY(*board, *v.y);
    if (v.diameter || v.width) {
      const double d = v.diameter ? *v.diameter : (double(c.size1) + c.size2) / kUnitsPerMm;
      const double w = v.width ? *v.width : (double(c.size1) - c.size2) / kUnitsPerMm;
      // The outer radius is (d + w) / 2 and the inner (d - w) / 2; d 10 and w 2 give 6 and 4,
      // times kUnitsPerMm. Unlike pads, position applies to every circle.
      c.size1 = static_cast<float>(roundHalfEven((d + w) / 2 * kUnitsPerMm));
      // A width beyond the diameter leaves a full disc, never a negative radius.
      c.size2 = static_cast<float>(std::max(0.0, roundHalfEven((d - w) / 2 * kUnitsPerMm)));
    }
    // The start angle is kept in spokes and the stop angle in width.
    if (v.startAngle) c.spokes = storedAngle(*v.startAngle);
    if (v.stopAngle) c.width = storedAngle(*v.stopAngle);
    if (v.filled) c.option = *v.filled ? 1 : 0;
    if (v.cutout) c.cutout = *v.cutout ? 1 : 0;
    if (!isCopperLayer(c.layer)) c.cutout = 0;
  });
}

// --- tracks ---

TrackValues trackValues(const Board& board, const std::vector<ObjectId>& ids) {
  const auto tracks = resolve(board, ids);
  TrackValues v;
  v.width = common<double>(tracks, [](const LayoutObject& o) { return o.width / kUnitsPerMm; });
  v.flatStart = common<bool>(tracks, [](const LayoutObject& o) { return o.hasFlatStart(); });
  v.flatEnd = common<bool>(tracks, [](const LayoutObject& o) { return o.hasFlatEnd(); });
  v.cutout = common<bool>(tracks, [](const LayoutObject& o) { return o.cutout != 0; });
  // Length and node count are given only for a single track, summed over its segments.
  if (tracks.size() == 1) {
    const auto& p = tracks[0]->points;
    double length = 0;
    for (size_t i = 1; i < p.size(); ++i) length += std::hypot(double(p[i].x) - p[i - 1].x, double(p[i].y) - p[i - 1].y);
    v.lengthMm = length / kUnitsPerMm;
    v.nodes = p.size();
  }
  return v;
}

double currentCapacity(double widthMm, double copperMicrons, double riseKelvin) {
  // Converts the copper thickness from microns to millimetres before applying the formula.
  const double t = copperMicrons / 1000;
  return 0.7 * 5.25 * std::sqrt(t * widthMm * (widthMm + t) * riseKelvin);
}

std::string formatCurrent(double ampere) {
  std::ostringstream out;
  // The classic locale keeps a dot as the decimal separator; three significant digits turn 1.23456
  // into "1.23 A".
  out.imbue(std::locale::classic());
  out.precision(3);
  out << ampere << " A";
  return out.str();
}

void applyTrackValues(Editor& editor, const std::vector<ObjectId>& ids, const TrackValues& v) {
  applyEach(editor, ids, [&](LayoutObject& t) {
    if (v.width) t.width = static_cast<std::int32_t>(roundHalfEven(*v.width * kUnitsPerMm));
    // Bit 1 is the flat start and bit 2 the flat end; the other form bits are kept.
    if (v.flatStart) t.form = static_cast<std::uint8_t>(*v.flatStart ? (t.form | 1) : (t.form & ~1));
    if (v.flatEnd) t.form = static_cast<std::uint8_t>(*v.flatEnd ? (t.form | 2) : (t.form & ~2));
    if (v.cutout) t.cutout = *v.cutout ? 1 : 0;
    if (!isCopperLayer(t.layer)) t.cutout = 0;
  });
}

// --- zones ---

ZoneValues zoneValues(const Board& board, const std::vector<ObjectId>& ids) {
  const auto zones = resolve(board, ids);
  ZoneValues v;
  v.width = common<double>(zones, [](const LayoutObject& o) { return o.width / kUnitsPerMm; });
  v.cutout = common<bool>(zones, [](const LayoutObject& o) { return o.cutout != 0; });
  v.maskOnly = common<bool>(zones, [](const LayoutObject& o) { return o.maskOnly != 0; });
  v.hatched = common<bool>(zones, [](const LayoutObject& o) { return o.hatched(); });
  v.hatchAuto = common<bool>(zones, [](const LayoutObject& o) { return o.hatchAuto != 0; });
  v.hatchGrid = common<double>(zones, [](const LayoutObject& o) { return o.hatchGrid() / kUnitsPerMm; });
  if (zones.size() == 1) v.nodes = zones[0]->points.size();
  return v;
}

void applyZoneValues(Editor& editor, const std::vector<ObjectId>& ids, const ZoneValues& v) {
  const Board* board = editor.board();
  if (!board) return;
  // The limit uses the new values where given, else each zone's own. Only hatched, non-automatic
  // zones count: a grid of 1.0 with the thinnest at 0.3 becomes 0.6.
  std::optional<double> grid = v.hatchGrid;
  if (grid) {
    // A self-defined grid stays within twice the thinnest outline of the
    // hatched zones that use one.
    std::optional<double> thinnest;
    for (const LayoutObject* z : resolve(*board, ids)) {
      const bool hatched = v.hatched ? *v.hatched : z->hatched();
      const bool automatic = v.hatchAuto ? *v.hatchAuto : z->hatchAuto != 0;
      const double width = v.width ? *v.width : z->width / kUnitsPerMm;
      if (hatched && !automatic && (!thinnest || width < *thinnest)) thinnest = width;
    }
    if (thinnest) grid = std::min(*grid, 2 * *thinnest);
  }
  applyEach(editor, ids, [&](LayoutObject& z) {
    if (v.width) z.width = static_cast<std::int32_t>(roundHalfEven(*v.width * kUnitsPerMm));
    if (v.cutout) z.cutout = *v.cutout ? 1 : 0;
    if (v.maskOnly) z.maskOnly = *v.maskOnly ? 1 : 0;
    if (!isCopperLayer(z.layer)) z.cutout = 0;
    // Mask-only is kept only on outer copper, cut-out only on copper. The hatch flag goes into
    // thermal and the grid into spokePercent.
    if (!isOuterCopperLayer(z.layer)) z.maskOnly = 0;
    if (v.hatched) z.thermal = *v.hatched ? 1 : 0;
    if (v.hatchAuto) z.hatchAuto = *v.hatchAuto ? 1 : 0;
    if (grid) z.spokePercent = static_cast<std::int32_t>(roundHalfEven(*grid * kUnitsPerMm));
  });
}

// --- the board ---

BoardValues boardValues(const Board& board) {
  BoardValues v;
  v.width = board.header.width / kUnitsPerMm;
  v.height = board.header.height / kUnitsPerMm;
  // Spaces are trimmed at both ends of the name; the board counts as multilayer when it has any
  // inner layers.
  std::string name = board.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  v.name = name;
  v.multilayer = board.header.innerLayers != 0;
  return v;
}

std::string boardArea(double widthMm, double heightMm, bool mil) {
  // mm² / 100 gives cm²; for inches it is divided by 6.4516 more. 100 × 80 mm gives 80 cm², or
  // 12.40002 in², which rounds to 3 decimals and prints with 4 significant digits as "12.4 in²".
  double area = widthMm * heightMm / 100;  // cm²
  if (mil) area /= 2.54 * 2.54;
  area = roundHalfEven(area * 1000) / 1000;
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(4);
  out << area << (mil ? " in²" : " cm²");
  return out.str();
}

}  // namespace tracora
