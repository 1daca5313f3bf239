// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MacroLibrary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <unordered_map>

#include "checks/ObjectBounds.h"
#include "editor/ComponentIds.h"
#include "editor/ComponentSession.h"
#include "editor/Selection.h"
#include "editor/TransformCommands.h"
#include "model/ComponentSide.h"
#include "model/GeometryTransform.h"
#include "model/GridSnap.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// The top-left of a sequence of points: a point replaces the candidate
// when its rounded x is not greater and its rounded y not smaller.
struct TopLeft {
  // Stays empty until the first offer, so the first point offered always becomes the candidate.
  std::optional<PointD> best;
  void offer(PointD p) {
    // Rounding to whole units makes points within half a unit compare equal. A point must be no
    // further right and no lower (y grows upward), so the result depends on the order of offers:
    // with best (10,-5), the point (5,-8) has x 5 <= 10 but y -8 < -5, so it does not replace the
    // candidate.
    if (!best || (roundToInt64(p.x) <= roundToInt64(best->x) && roundToInt64(p.y) >= roundToInt64(best->y)))
      best = p;
  }
};

// The fallback extent in macroReferencePoint is measured with this context, that is with the
// board's settings but spokes switched off.
GeometryContext plainContext(const BoardHeader& header) {
  GeometryContext c = GeometryContext::forBoard(header);
  c.spokesEnabled = false;
  return c;
}

// A zero offset returns at once instead of passing over every object.
void moveAll(ObjectList& list, double dx, double dy) {
  if (dx == 0 && dy == 0) return;
  for (LayoutObject& o : list) translate(o, dx, dy);
}

// Counts every object, not just selected ones, so after a flip or turn the macro's own reference
// point lands on (0, 0) again.
void toReferencePoint(ObjectList& list, const BoardHeader& header) {
  const PointF r = macroReferencePoint(list, false, header);
  moveAll(list, -double(r.x), -double(r.y));
}

}  // namespace

// The three collectors rank the candidates: through-hole pads by position and SMD pads by centre
// first, then track and zone vertices, then circle centres.
PointF macroReferencePoint(const ObjectList& list, bool selectedOnly, const BoardHeader& header) {
  auto counts = [&](const LayoutObject& o) { return !selectedOnly || o.selected; };
  TopLeft pads, vertices, circles;
  for (const LayoutObject& o : list) {
    if (!counts(o)) continue;
    if (o.type == Kind::Pad) pads.offer({o.x, o.y});
    else if (o.type == Kind::Smd) pads.offer(smdCentre(o));
    else if (o.type == Kind::Track || o.type == Kind::Zone)
      for (PointF p : o.points) vertices.offer(toPointD(p));
    else if (o.type == Kind::Circle)
      circles.offer({o.x, o.y});
  }
  // The first collector that found any point wins, so a single pad outranks every vertex and
  // circle.
  for (const TopLeft* t : {&pads, &vertices, &circles})
    if (t->best) return toPointF(*t->best);
  // Reached only when no pad, vertex or circle counts: the united bounds of the counted objects.
  const GeometryContext context = plainContext(header);
  Rect box = Rect::noOutline();
  for (const LayoutObject& o : list)
    if (counts(o)) box = box.united(bounds(o, context));
  // A box still at its noOutline value means no object counted, and the origin is returned.
  if (box == Rect::noOutline()) return {0, 0};
  // minX with maxY is the top-left corner because y grows upward; it is then snapped to the board
  // grid.
  return gridSnap(PointF{float(box.minX), float(box.maxY)}, header);
}

ObjectList macroFromBoard(const ObjectList& objects, bool selectedOnly, const BoardHeader& header) {
  const PointF r = macroReferencePoint(objects, selectedOnly, header);
  ObjectList macro;
  std::unordered_map<ObjectId, ObjectId> oldToNew;
  std::vector<LayoutObject*> copies;
  for (const LayoutObject& o : objects) {
    if (selectedOnly && !o.selected) continue;
    LayoutObject source = o;  // copyAsNew marks its source; the board stays as it is
    // The copy gets a new id; resetting copied and the selection flag keeps these marks out of the
    // macro.
    LayoutObject& copy = macro.append(source.copyAsNew());
    copy.copied = 0;
    setSelected(copy, false);
    // rewireCopies uses this map so that references between copied objects point at the copies
    // instead of the board's objects.
    oldToNew[o.id()] = copy.id();
    copies.push_back(&copy);
  }
  rewireCopies(copies, oldToNew);
  // The reference point was taken with the same selectedOnly filter, so it ends up exactly at (0,
  // 0).
  moveAll(macro, -double(r.x), -double(r.y));
  return macro;
}

bool macroOnTopSide(const ObjectList& macro) {
  std::vector<const LayoutObject*> all;
  for (const LayoutObject& o : macro) all.push_back(&o);
  return isTopSide(all);
}

void flipMacro(ObjectList& macro, const BoardHeader& header) {
  for (LayoutObject& o : macro) {
    // Each object is mirrored with (0, 0) as the centre; layer and stroke changes follow, and the
    // move back comes after the loop.
    mirrorElement(o, MirrorAxis::Horizontal, {0, 0});
    // Only the outer copper and silkscreen layers swap; any other layer keeps its code.
    std::uint8_t to = o.layer;
    switch (o.layer) {
      case Layer::C1: to = Layer::C2; break;
      case Layer::C2: to = Layer::C1; break;
      case Layer::S1: to = Layer::S2; break;
      case Layer::S2: to = Layer::S1; break;
      default: break;
    }
    o.layer = to;
    // The text strokes take the object's new layer so they are drawn on the same side.
    for (TextStroke& s : o.strokes) s.layer = to;
    // The placement x offset changes sign because the component is now seen mirrored.
    if (o.isIdText() && o.hasComponentData()) o.componentData().pnpOffsetX = -o.componentData().pnpOffsetX;
  }
  // Mirroring can make another pad the top-left one, so the macro is moved so that point is back
  // at (0, 0).
  toReferencePoint(macro, header);
}

void rotateMacro(ObjectList& macro, bool topSide, bool keepLabelsReadable, const BoardHeader& header,
                 const StrokeGenerator& strokes) {
  // Whether the ID and value texts sat at their automatic places has to be read before the turn,
  // because afterwards the positions differ.
  bool wasAuto = false;
  {
    // The braces end this session before any object is turned.
    const ComponentSession before(macro, strokes);
    const std::vector<const LayoutObject*> members = componentMembers(macro, 0);
    const LayoutObject* id = idTextOf(members);
    const LayoutObject* value = valueTextOf(members);
    wasAuto = id && value && labelsAtAutoPositions(before.body(), *id, *value);
  }
  for (LayoutObject& o : macro) {
    rotate(o, {0, 0}, 90);
    if (keepLabelsReadable && o.isComponentText()) {
      // Only component texts are turned back to a readable direction; their strokes are
      // regenerated because the text changed.
      keepLabelReadable(o);
      if (strokes) strokes(o);
    }
  }
  toReferencePoint(macro, header);
  for (LayoutObject& o : macro) {
    if (!o.isIdText()) continue;
    ComponentData& d = o.componentData();
    // The top side subtracts 90 and the bottom side adds 90. Example: top side 0 gives -90, then
    // 270 after the wrap below; bottom side 270 gives 360, then 0.
    double r = topSide ? d.pnpRotation - 90 : d.pnpRotation + 90;
    // fmod keeps the sign of its argument, so a negative result needs the added 360 to land in [0,
    // 360).
    r = std::fmod(r, 360.0);
    if (r < 0) r += 360;
    d.pnpRotation = r;
  }
  // Labels that were at their automatic places are placed anew around the turned body; labels
  // moved by hand stay where the turn put them.
  if (wasAuto) {
    const ComponentSession after(macro, strokes);
    LayoutObject* id = nullptr;
    LayoutObject* value = nullptr;
    // When several ID or value texts exist, the last one in the list is used.
    for (LayoutObject& o : macro) {
      if (o.isIdText()) id = &o;
      else if (o.isValueText()) value = &o;
    }
    if (id && value) autoPlaceLabels(after.body(), *id, *value, strokes);
  }
}

// option 1 marks a shown label, 0 a hidden one; placeMacro then drops hidden labels.
void showMacroLabels(ObjectList& macro, bool shown) {
  for (LayoutObject& o : macro)
    if (o.isComponentText()) o.option = shown ? 1 : 0;
}

// Component number 0 means no component and is skipped; the first different non-zero number
// returns true.
bool macroHasSeveralComponents(const ObjectList& macro) {
  std::uint16_t first = 0;
  for (const LayoutObject& o : macro) {
    if (!o.component) continue;
    if (!first) first = o.component;
    else if (o.component != first) return true;
  }
  return false;
}

std::uint16_t placeMacro(Editor& editor, const ObjectList& macro, PointF at, const MacroPlacement& options) {
  Board* board = editor.board();
  if (!board) return 0;
  // The highest group number on the board; adding it lifts the macro's groups above every existing
  // group, for example board maximum 7 and macro group 1 gives 8.
  std::int32_t groupShift = 0;
  for (const LayoutObject& o : board->objects)
    for (std::int32_t g : o.groups) groupShift = std::max(groupShift, g);
  // Component numbers are lifted the same way so they cannot clash with the board's.
  const std::uint16_t componentShift = highestComponent(board->objects);

  std::vector<LayoutObject> copies;
  std::unordered_map<ObjectId, ObjectId> oldToNew;
  UnitCounter units;
  for (const LayoutObject& o : macro) {
    // ID and value texts come along only when placing as a component and only when shown.
    if (o.isComponentText() && (!options.asComponent || !o.shown())) continue;
    // The counter decides below whether the copies come from more than one unit and need a common
    // group.
    units.add(o);
    LayoutObject source = o;
    LayoutObject copy = source.copyAsNew();
    copy.copied = 0;
    // The macro sits with its reference point at (0, 0), so moving by `at` puts that point at
    // `at`.
    translate(copy, at.x, at.y);
    copy.visible = 1;
    setSelected(copy, true);
    for (std::int32_t& g : copy.groups) g += groupShift;
    // Without asComponent every copy loses its component number (0).
    copy.component = options.asComponent && copy.component ? std::uint16_t(copy.component + componentShift) : 0;
    // An ID text placed as a plain object also loses its component data.
    if (!options.asComponent && copy.isIdText()) copy.clearComponentData();
    if (options.vias && copy.type == Kind::Pad && isCopperLayer(copy.layer)) copy.via = 1;
    oldToNew[o.id()] = copy.id();
    copies.push_back(std::move(copy));
  }
  // Nothing was copied: no undo step is opened and 0 is returned.
  if (copies.empty()) return 0;
  if (options.asComponent) {
    std::unordered_set<std::string> taken = takenComponentIds(board->objects);
    for (LayoutObject& c : copies) {
      if (!c.component || !c.isIdText()) continue;
      const std::string prefix = componentIdPrefix(c.text);
      // An ID without a prefix keeps its text.
      if (prefix.empty()) continue;
      c.text = nextFreeComponentId(prefix, taken);
      // The text changed, so its strokes are regenerated.
      if (options.strokes) options.strokes(c);
    }
  }
  std::vector<LayoutObject*> pointers;
  for (LayoutObject& c : copies) pointers.push_back(&c);
  // Runs after all copies exist, so every reference found in the map has its target.
  rewireCopies(pointers, oldToNew);
  // One group number above the highest last group on the board and among the copies is appended to
  // every copy, so they move as one.
  if (units.several()) {
    std::int32_t g = 0;
    for (const LayoutObject& o : board->objects)
      if (!o.groups.empty()) g = std::max(g, o.groups.back());
    for (const LayoutObject& c : copies)
      if (!c.groups.empty()) g = std::max(g, c.groups.back());
    for (LayoutObject& c : copies) c.groups.push_back(g + 1);
  }
  // component stays 0 when no copy has a number; several turns true at the second different
  // number.
  std::uint16_t component = 0;
  bool several = false;
  for (const LayoutObject& c : copies) {
    if (!c.component) continue;
    if (!component) component = c.component;
    else if (c.component != component) several = true;
  }

  BoardChange change = editor.change();
  // The board's selection is cleared so that only the placed copies end up selected.
  clearSelectionFlags(*board);
  for (LayoutObject& c : copies) change.append(std::move(c));
  return several ? 0 : component;
}

// --- the library folder ---

bool naturalLess(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      // Both sides are at a digit, so each digit run is compared as a whole number.
      qsizetype ei = i, ej = j;
      while (ei < a.size() && a[ei].isDigit()) ++ei;
      while (ej < b.size() && b[ej].isDigit()) ++ej;
      // Compare by value without converting: skip leading zeros, then the
      // longer run is larger, then digit by digit.
      qsizetype si = i, sj = j;
      while (si < ei - 1 && a[si] == QLatin1Char('0')) ++si;
      while (sj < ej - 1 && b[sj] == QLatin1Char('0')) ++sj;
      // After leading zeros the longer run is the larger number: "10" against "9" gives lengths 2
      // and 1, so 9 comes first. "007" and "7" keep one digit each and compare equal.
      if (ei - si != ej - sj) return ei - si < ej - sj;
      for (qsizetype k = 0; k < ei - si; ++k)
        if (a[si + k] != b[sj + k]) return a[si + k].digitValue() < b[sj + k].digitValue();
      i = ei;
      j = ej;
      continue;
    }
    // Any other characters are compared case-folded by code, so a digit against a letter compares
    // by character code.
    const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  // When one name runs out, the one with less left over comes first: "R1" and "R1a" leave 0 and 1,
  // so "R1" comes first; names that compare equal give false.
  return (a.size() - i) < (b.size() - j);
}

bool isValidLibraryName(const QString& name) {
  if (name.isEmpty() || name.trimmed() != name) return false;
  if (name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
  if (name.endsWith(QLatin1Char('.'))) return false;  // refused by Windows
  for (QChar c : name) {
    // Control characters below 32 are refused.
    if (c.unicode() < 32) return false;
    if (QStringLiteral("/\\<>:\"|?*").contains(c)) return false;
  }
  // The limit is on UTF-8 bytes, not characters.
  return name.toUtf8().size() <= 240;
}

namespace {

void scanInto(const QDir& dir, std::vector<MacroNode>& out, int depth, bool recursive) {
  // The depth limit stops the descent after 64 levels of folders.
  if (depth > 64) return;
  const QFileInfoList entries =
      dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
  for (const QFileInfo& info : entries) {
    const QString name = info.fileName();
    // Hidden and system entries are listed by the flags; only this name test leaves out names
    // starting with ".".
    if (name.startsWith(QLatin1Char('.'))) continue;
    if (info.isSymLink()) continue;  // never leads out of the macro folder, never loops
    if (info.isDir()) {
      MacroNode node{name, true, {}};
      if (recursive) scanInto(QDir(info.filePath()), node.children, depth + 1, true);
      out.push_back(std::move(node));
    } else if (info.isFile() && name.size() > 4 && name.endsWith(QStringLiteral(".lmk"), Qt::CaseInsensitive)) {
      out.push_back({name.left(name.size() - 4), false, {}});
    } else if (info.isFile() && info.suffix().compare(QStringLiteral("kicad_mod"), Qt::CaseInsensitive) == 0) {
      // completeBaseName drops only the last suffix; the node is marked as a footprint.
      out.push_back({info.completeBaseName(), false, {}, true});
    }
  }
  // Each level is sorted on its own, folders and files mixed.
  std::sort(out.begin(), out.end(), [](const MacroNode& x, const MacroNode& y) { return naturalLess(x.name, y.name); });
}

}  // namespace

// A root that does not exist gives an empty tree.
std::vector<MacroNode> scanMacroFolder(const QString& root, bool recursive) {
  std::vector<MacroNode> nodes;
  const QDir dir(root);
  if (dir.exists()) scanInto(dir, nodes, 0, recursive);
  return nodes;
}

int installStarterMacros(const QString& source, const QString& target) {
  // -1 only when target cannot be made; otherwise the count of copied files, possibly 0.
  if (!QDir().mkpath(target)) return -1;
  const QDir from(source), to(target);
  int copied = 0;
  QDirIterator it(source, {QStringLiteral("*.lmk"), QStringLiteral("*.LMK")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // The relative path keeps the subfolder layout of source below target.
    const QString relative = from.relativeFilePath(path);
    const QString destination = to.filePath(relative);
    if (QFileInfo::exists(destination)) continue;  // a user's own file stays as it is
    QDir().mkpath(QFileInfo(destination).path());
    // A failed copy is not counted.
    if (QFile::copy(path, destination)) ++copied;
  }
  return copied;
}

}  // namespace tracora
