// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Components.h"

#include <algorithm>
#include <cmath>

#include "checks/ObjectBounds.h"
#include "editor/Selection.h"
#include "model/Ansi.h"
#include "model/ComponentSide.h"
#include "model/GeometryTransform.h"
#include "model/Rounding.h"

namespace tracora {

// Returns pointers into the list, so they stay valid only while the list itself is not changed; n
// = 0 takes every element, which is how a macro's whole list counts as one component.
std::vector<const LayoutObject*> componentMembers(const ObjectList& list, std::uint16_t n) {
  std::vector<const LayoutObject*> members;
  for (const LayoutObject& o : list)
    if (n == 0 || o.component == n) members.push_back(&o);
  return members;
}

const LayoutObject* idTextOf(const std::vector<const LayoutObject*>& members) {
  // Scans from the back, so when a component holds several ID texts the last one in the list wins.
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if ((*it)->isIdText()) return *it;
  return nullptr;
}

const LayoutObject* valueTextOf(const std::vector<const LayoutObject*>& members) {
  // An object that is both an ID and a value text is skipped here, so it is only ever taken as the
  // ID.
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if ((*it)->isValueText() && !(*it)->isIdText()) return *it;
  return nullptr;
}

// Only outer copper counts, and a tie counts as SMD: two SMD pads against two through-hole pads
// gives true, and so does a list with neither.
bool isSmdComponent(const std::vector<const LayoutObject*>& elements) {
  int smd = 0, through = 0;
  for (const LayoutObject* o : elements) {
    if (!isOuterCopperLayer(o->layer)) continue;
    if (o->type == Kind::Smd) ++smd;
    if (o->type == Kind::Pad) ++through;
  }
  return smd >= through;
}

// Labels are left out so moving or resizing them never changes the body; with no other members the
// result stays Rect::noOutline().
Rect componentBody(const std::vector<const LayoutObject*>& members, const GeometryContext& context) {
  Rect body = Rect::noOutline();
  for (const LayoutObject* o : members)
    if (!o->isComponentText()) body = body.united(bounds(*o, context));
  return body;
}

namespace {

// Any mode other than 1 or 2 falls back to copper only.
bool fitsCentreMode(int layer, int mode) {
  switch (mode) {
    case 1: return isSilkscreenLayer(layer);
    case 2: return isCopperLayer(layer) || isSilkscreenLayer(layer);
    default: return isCopperLayer(layer);
  }
}

// The members of every component, in order of first occurrence.
struct ComponentGroups {
  std::vector<std::uint16_t> numbers;
  std::vector<std::vector<const LayoutObject*>> members;
};
ComponentGroups membersByComponent(const ObjectList& list) {
  ComponentGroups g;
  // The table is indexed by the 16-bit component number and holds the group index, or -1 before
  // the number is first seen; this keeps the grouping to one pass over the list.
  std::vector<std::int32_t> slot(65536, -1);
  for (const LayoutObject& o : list) {
    // Component 0 means no component, so those elements belong to no group.
    if (!o.component) continue;
    std::int32_t& s = slot[o.component];
    if (s < 0) {
      s = static_cast<std::int32_t>(g.members.size());
      g.members.emplace_back();
      g.numbers.push_back(o.component);
    }
    g.members[size_t(s)].push_back(&o);
  }
  return g;
}

}  // namespace

PlacementCentre componentReferencePoint(const ObjectList& list, std::uint16_t n, const GeometryContext& context) {
  // With n = 0 every element of the list is a member.
  return placementCentreOf(componentMembers(list, n), n, context);
}

std::vector<PointF> placementCentres(const ObjectList& list, const GeometryContext& context) {
  // Grouping once avoids a rescan of the list for each component; components without
  // pick-and-place data add no cross.
  const auto [numbers, members] = membersByComponent(list);
  std::vector<PointF> centres;
  for (size_t i = 0; i < members.size(); ++i) {
    const PlacementCentre c = placementCentreOf(members[i], numbers[i], context);
    if (c.hasData) centres.push_back(toPointF(c.point));
  }
  return centres;
}

PlacementCentre placementCentreOf(const std::vector<const LayoutObject*>& members, std::uint16_t n,
                                  const GeometryContext& context) {
  const LayoutObject* idText = idTextOf(members);
  // A real component without an ID text has no placement data and gets the default result.
  if (n != 0 && !idText) return {};
  PlacementCentre result;
  std::vector<const LayoutObject*> candidates;
  if (idText) {
    result.hasData = idText->componentData().usePickPlace != 0;
    const int mode = idText->componentData().pnpCenterMode;
    for (const LayoutObject* o : members)
      if (o->type != Kind::Text && fitsCentreMode(o->layer, mode)) candidates.push_back(o);
  }
  if (candidates.empty()) candidates = members;

  GeometryContext noSpokes = context;
  noSpokes.spokesEnabled = false;
  const double rotation = idText ? idText->componentData().pnpRotation : 0.0;
  // Only the part of the rotation beyond whole quarter turns matters, reduced to 0..89 even for
  // negative angles: -30 becomes 60, 450 becomes 0.
  const std::int64_t a = ((roundToInt64(rotation) % 90) + 90) % 90;
  Rect box = Rect::noOutline();
  for (const LayoutObject* o : candidates) {
    if (a == 0) {
      box = box.united(bounds(*o, noSpokes));
    } else {
      // The box is taken in the frame turned back by a, so a part turned by 30 degrees gets a
      // tight box instead of a loose axis-aligned one.
      LayoutObject turned = *o;  // a copy: the member itself stays untouched
      rotate(turned, {0, 0}, -double(a));
      box = box.united(bounds(turned, noSpokes));
    }
  }
  double x = box.minX + (double(box.maxX) - box.minX) / 2;
  // This is the vertical midpoint, written from the top edge.
  double y = box.maxY - std::fabs(double(box.maxY) - box.minY) / 2;
  // With no extents at all the centre is the origin.
  if (box == Rect::noOutline()) x = y = 0;
  // The centre found in the turned frame is rotated back by a about the same origin.
  if (a != 0) {
    // Clockwise by a about (0, 0).
    const double r = -double(a) * M_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    const double tx = x * c - y * s, ty = x * s + y * c;
    x = tx;
    y = ty;
  }
  const ComponentData data = idText ? idText->componentData() : ComponentData{};
  // Offsets are applied after the turn, in board axes; X is added and Y subtracted.
  result.point = {x + data.pnpOffsetX, y - data.pnpOffsetY};
  return result;
}

// --- labels ---

namespace {

bool onBottomLayer(const LayoutObject& o) { return o.layer == Layer::C2 || o.layer == Layer::S2; }

}  // namespace

// c and d are the label heights and g is a quarter of their sum. Example: a body of 0..10000 by
// 0..30000 with c = d = 4000 gives g = 2000; it is narrow, so both labels go right at x 12000, the
// ID at y 26000 and the value at y 20000.
LabelPlaces autoLabelPlaces(const Rect& body, const LayoutObject& idText, const LayoutObject& valueText) {
  const std::int64_t c = roundToInt64(idText.size1);
  const std::int64_t d = roundToInt64(valueText.size1);
  const std::int64_t g = (c + d) / 4;
  const std::int64_t left = body.minX, right = body.maxX, bottom = body.minY, top = body.maxY;
  const bool narrow = std::llabs(right - left) < std::llabs(top - bottom);
  std::int64_t idX, idY, valueX, valueY;
  if (narrow) {
    idX = valueX = right + g;
    idY = top - c;
    valueY = top - g - (c + d);
  } else {
    idX = valueX = left;
    // In the wide case the value sits g above the body and the ID stands above the value.
    idY = top + d + 2 * g;
    valueY = top + g;
  }
  // Bottom labels move to the other side. In the narrow example above the shift is -14000, so an
  // ID on the bottom moves from x 12000 to -2000, g left of the body; in the wide case the shift
  // is the body width.
  const std::int64_t mirrorShift = narrow ? left - right - 2 * g : right - left;
  if (onBottomLayer(idText)) idX += mirrorShift;
  if (onBottomLayer(valueText)) valueX += mirrorShift;
  return {{float(idX), float(idY)}, {float(valueX), float(valueY)}};
}

bool labelsAtAutoPositions(const Rect& body, const LayoutObject& idText, const LayoutObject& valueText) {
  const LabelPlaces places = autoLabelPlaces(body, idText, valueText);
  auto near = [](const LayoutObject& o, PointF p) {
    // Each axis is compared after rounding, with a tolerance of 1000 units.
    return std::llabs(roundToInt64(o.x) - roundToInt64(p.x)) <= 1000 &&
           std::llabs(roundToInt64(o.y) - roundToInt64(p.y)) <= 1000;
  };
  return near(idText, places.id) && near(valueText, places.value);
}

void autoPlaceLabels(const Rect& body, LayoutObject& idText, LayoutObject& valueText, const StrokeGenerator& strokes) {
  const LabelPlaces places = autoLabelPlaces(body, idText, valueText);
  for (auto [label, at] : {std::pair{&idText, places.id}, std::pair{&valueText, places.value}}) {
    // The shift is taken from the old position before x and y are overwritten; assigning them
    // afterwards sets the label exactly on its place.
    translate(*label, double(at.x) - label->x, double(at.y) - label->y);
    label->x = at.x;
    label->y = at.y;
    label->spokePercent = 0;
    label->hatchAuto = 0;
    label->thermal = onBottomLayer(*label) ? 1 : 0;
    // The fields reset above feed the new strokes; without a generator the old strokes only move.
    if (strokes) strokes(*label);
  }
}

std::optional<std::string> encodeComponentText(const QString& text, Language language, QString* message) {
  std::string bytes = toAnsi(text);
  // A round trip that changes the text means some character has no Windows-1252 byte; the text is
  // refused instead of being stored with characters lost.
  if (fromAnsi(bytes) != text) {
    if (message) *message = tracora::text(TextId::TextNotEncodable, language).arg(text);
    return std::nullopt;
  }
  if (bytes.size() > kMaxStringBytes) {
    // The message shows only the first 40 characters of the text.
    if (message) *message = tracora::text(TextId::TextTooLong, language).arg(text.left(40) + QStringLiteral("..."));
    return std::nullopt;
  }
  return bytes;
}

// --- the component list ---

namespace {

// The parts of an ID the list sorts by.
struct SortKey {
  std::u16string prefix;  // case-folded
  std::string digits;     // the trailing digit run without leading zeros
  std::u16string folded;  // the whole ID case-folded, to separate "R01" from "R1"
  std::string raw;        // the bytes, to separate IDs that fold alike
  std::int16_t component = 0;
};

SortKey sortKey(const std::string& id, std::int16_t component) {
  SortKey k;
  // Splits off the trailing digits and drops their leading zeros: "R010" gives prefix "r" and
  // digits "10", "R0" gives empty digits.
  size_t start = id.size();
  while (start > 0 && id[start - 1] >= '0' && id[start - 1] <= '9') --start;
  size_t firstNonZero = start;
  while (firstNonZero < id.size() && id[firstNonZero] == '0') ++firstNonZero;
  k.digits = id.substr(firstNonZero);
  k.prefix = fromAnsi(id.substr(0, start)).toCaseFolded().toStdU16String();
  k.folded = fromAnsi(id).toCaseFolded().toStdU16String();
  k.component = component;
  return k;
}

int compareNumbers(const std::string& a, const std::string& b) {
  // With leading zeros gone, a longer digit run is the larger number, so "9" sorts before "10" at
  // any length and with no overflow.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

bool keyLess(const SortKey& a, const SortKey& b) {
  // Equal IDs fall back to the component number; "R1" and "R01" have the same prefix and number
  // and are split by the folded ID, "r01" first.
  if (a.folded == b.folded) return a.component < b.component;
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  if (int c = compareNumbers(a.digits, b.digits)) return c < 0;
  return a.folded < b.folded;
}

}  // namespace

bool componentEntryLess(const ComponentEntry& a, const ComponentEntry& b) {
  // Keys are rebuilt on every call; componentEntries builds them once per entry.
  return keyLess(sortKey(a.id, a.component), sortKey(b.id, b.component));
}

std::string rotationText(double degrees) {
  // Rounds to tenths: 12.46 gives "12.5" and 90 gives "90". A small negative such as -0.3 would
  // lose its sign in integer division, so "-0" is forced before ".3" is added.
  const std::int64_t tenths = roundToInt64(degrees * 10);
  std::string s = std::to_string(tenths / 10);
  if (tenths < 0 && tenths / 10 == 0) s = "-0";
  if (tenths % 10 != 0) s += "." + std::to_string(std::llabs(tenths % 10));
  return s;
}

std::vector<ComponentEntry> componentEntries(const ObjectList& list) {
  const auto [numbers, members] = membersByComponent(list);
  std::vector<ComponentEntry> entries(members.size());
  std::vector<SortKey> keys(members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    ComponentEntry& e = entries[i];
    e.component = static_cast<std::int16_t>(numbers[i]);
    const LayoutObject* id = idTextOf(members[i]);
    const LayoutObject* value = valueTextOf(members[i]);
    e.hasIdText = id != nullptr;
    e.hasValueText = value != nullptr;
    if (id) {
      e.id = id->text;
      const ComponentData& data = id->componentData();
      e.usePickPlace = data.usePickPlace != 0;
      // Without pick-and-place data, rotation and package show "---"; the comment is kept anyway.
      e.rotation = e.usePickPlace ? rotationText(data.pnpRotation) : "---";
      e.package = e.usePickPlace ? data.package : "---";
      e.comment = data.comment;
    } else {
      e.rotation = e.package = "---";
    }
    if (value) e.value = value->text;
    e.top = isTopSide(members[i]);
    e.smd = isSmdComponent(members[i]);
    keys[i] = sortKey(e.id, e.component);
  }
  // An index array is sorted instead of the entries, so strings are not moved during the sort; the
  // stable sort keeps the order of first occurrence for keys that compare equal.
  std::vector<size_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keyLess(keys[a], keys[b]); });
  std::vector<ComponentEntry> sorted;
  sorted.reserve(entries.size());
  for (size_t i : order) sorted.push_back(std::move(entries[i]));
  return sorted;
}

// --- commands ---

void selectComponent(Editor& editor, std::uint16_t n) {
  // n = 0 deselects everything; listeners are told only when some flag really changed.
  Board* board = editor.board();
  if (!board) return;
  bool changed = false;
  for (LayoutObject& o : board->objects) {
    const bool on = n != 0 && o.component == n;
    if (setSelected(o, on)) changed = true;
  }
  if (changed) editor.selectionChanged();
}

std::uint16_t completelySelectedComponent(const ObjectList& list) {
  std::uint16_t n = 0;
  for (const LayoutObject& o : list) {
    if (!o.selected) continue;
    // Any selected element outside a component, or in a second component, rules out a single
    // component.
    if (!o.component || (n && o.component != n)) return 0;
    n = o.component;
  }
  if (!n) return 0;
  for (const LayoutObject& o : list)
    if (o.component == n && !o.selected && !o.isHiddenComponentText()) return 0;
  return n;
}

bool setLabelText(Editor& editor, std::uint16_t n, bool value, const std::string& text,
                  const StrokeGenerator& strokes) {
  Board* board = editor.board();
  if (!board || n == 0) return false;
  ObjectList& list = board->objects;
  long at = -1;
  // The last matching label wins, as in idTextOf.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].component == n && (value ? list[i].isValueText() && !list[i].isIdText() : list[i].isIdText()))
      at = long(i);
  if (at < 0) return false;
  // Text that is already the same returns true without opening a change, so no empty undo step is
  // made.
  if (list[size_t(at)].text == text) return true;
  BoardChange change = editor.change();
  LayoutObject& label = change.modify(size_t(at));
  label.text = text;
  if (strokes) strokes(label);
  return true;
}

std::uint16_t highestComponent(const ObjectList& list) {
  std::uint16_t n = 0;
  for (const LayoutObject& o : list) n = std::max(n, o.component);
  return n;
}

std::int32_t highestOutermostGroup(const ObjectList& list) {
  std::int32_t g = 0;
  for (const LayoutObject& o : list)
    if (!o.groups.empty()) g = std::max(g, o.groups.back());
  return g;
}

void breakUpComponent(BoardChange& change, std::uint16_t n) {
  if (n == 0) return;
  const ObjectList& list = change.objects();
  // Every former member gets the same new group, one above the highest outermost group, so the
  // pieces still move together.
  const std::int32_t g = highestOutermostGroup(list) + 1;
  std::vector<size_t> labels;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].component != n) continue;
    if (list[i].isComponentText()) {
      labels.push_back(i);
      continue;
    }
    LayoutObject& o = change.modify(i);
    o.component = 0;
    o.groups.push_back(g);
  }
  // Labels are only collected in the loop and removed together afterwards, so the indices given to
  // modify stay valid while the loop runs.
  change.removeAt(labels);
}

}  // namespace tracora
