// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/NetlistPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "checks/ObjectBounds.h"
#include "editor/Components.h"
#include "editor/Editor.h"
#include "editor/LabelStrokes.h"
#include "editor/MacroLibrary.h"
#include "editor/Selection.h"
#include "model/Ansi.h"
#include "model/GeometryTransform.h"

namespace tracora {

namespace {

// A footprint macro ready to be placed, with the netlist ID it was made for.
struct Part {
  std::string id;
  ObjectList macro;
  Rect extent;  // of the labelled macro, labels included
};

// The netlist's ID and value on the macro's labels, both shown and at their
// automatic places beside the body.
void label(ObjectList& macro, const NetlistComponent& c, const GeometryContext& context) {
  const StrokeGenerator strokes = labelStrokeGenerator();
  // The last ID text and the last value text of the macro's component are the ones that get
  // labelled.
  showMacroLabels(macro, true);
  LayoutObject* id = nullptr;
  LayoutObject* value = nullptr;
  std::vector<const LayoutObject*> members;
  for (LayoutObject& o : macro) {
    members.push_back(&o);
    if (o.component && o.isIdText()) id = &o;
    else if (o.component && o.isValueText()) value = &o;
  }
  // The netlist's value replaces the footprint's value only when the netlist gives one.
  id->text = toAnsi(QString::fromStdString(c.id));
  if (value && !c.value.empty()) value->text = toAnsi(QString::fromStdString(c.value));
  if (value) {
    // With a value text, both labels are placed beside the body; otherwise only the ID's strokes
    // are made.
    autoPlaceLabels(componentBody(members, context), *id, *value, strokes);
  } else {
    strokes(*id);
  }
}

// True when the text survives a round trip through ANSI. An ID that lost characters would never
// match its netlist ID through boardText later.
bool storable(const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  return fromAnsi(toAnsi(text)) == text;
}

// Uses the extent of the objects on layer O. Without any, it uses the extent of all objects, which
// is empty on an empty board.
Rect outlineOf(const ObjectList& objects, const GeometryContext& context) {
  Rect outline = Rect::noOutline(), all = Rect::noOutline();
  for (const LayoutObject& o : objects) {
    const Rect b = bounds(o, context);
    all = all.united(b);
    if (o.layer == Layer::O) outline = outline.united(b);
  }
  return outline.isEmpty() ? all : outline;
}

// Keeps the work area's size at least 1 and within the range of int32.
std::int32_t clampedUnits(double v) {
  return std::int32_t(std::clamp(v, 1.0, double(std::numeric_limits<std::int32_t>::max())));
}

// Moves each part to its place in the row; returns the row's extent.
Rect layOutRow(std::vector<Part>& parts, const Board& board, const GeometryContext& context) {
  const Rect outline = outlineOf(board.objects, context);
  // An empty board has no side: the row starts at the work area's corner.
  const bool empty = outline.isEmpty();
  double x = (empty ? 0.0 : outline.maxX) + kRowGapToBoard;
  const double top = empty ? -kRowGapToBoard : outline.maxY;
  const double grid = board.header.grid > 0 ? board.header.grid : 1.0;
  Rect row = Rect::noOutline();
  for (Part& p : parts) {
    // The reference point (a pad) on the grid; rounding away from the
    // neighbours keeps the gaps.
    const double dx = std::ceil((x - p.extent.minX) / grid) * grid;
    const double dy = std::floor((top - p.extent.maxY) / grid) * grid;
    for (LayoutObject& o : p.macro) translate(o, dx, dy);
    const Rect placed{std::int32_t(p.extent.minX + dx), std::int32_t(p.extent.minY + dy),
                      std::int32_t(p.extent.maxX + dx), std::int32_t(p.extent.maxY + dy)};
    p.extent = placed;
    row = row.united(placed);
    // The next part starts one gap after this part's placed right edge.
    x = placed.maxX + kRowGapBetweenParts;
  }
  return row;
}

std::int32_t highestGroup(const ObjectList& list) {
  std::int32_t g = 0;
  for (const LayoutObject& o : list)
    for (std::int32_t n : o.groups) g = std::max(g, n);
  return g;
}

}  // namespace

// Counts missing netlist components whose footprint field is not blank; a repeated netlist ID
// counts each time.
size_t missingWithFootprint(const Netlist& netlist, const NetlistReport& planned) {
  const std::unordered_set<std::string> missing(planned.missingComponents.begin(), planned.missingComponents.end());
  return size_t(std::count_if(netlist.components.begin(), netlist.components.end(), [&](const NetlistComponent& c) {
    return missing.count(c.id) && !QString::fromStdString(c.footprint).trimmed().isEmpty();
  }));
}

NetlistPlan placeMissingAndImport(Editor& editor, const Netlist& netlist, const NetlistReport& planned,
                                  const FootprintLibraries& libraries) {
  Board& board = *editor.board();
  const GeometryContext context = GeometryContext::forBoard(board.header);
  const std::unordered_set<std::string> missing(planned.missingComponents.begin(), planned.missingComponents.end());

  // Everything is read first: a footprint that cannot be had changes nothing.
  FootprintLookup lookup(libraries);
  std::vector<Part> parts;
  std::vector<UnplacedComponent> unplaced;
  // Component numbers are 16-bit and 0 means no component, so 0xFFFF minus the highest number in
  // use are still free.
  std::uint32_t freeNumbers = 0xFFFFu - highestComponent(board.objects);
  for (const NetlistComponent& c : netlist.components) {
    if (!missing.count(c.id)) continue;
    FootprintFound found = lookup.find(c.footprint);
    // Each check runs only while the footprint is still usable, so the first problem found is the
    // one reported.
    if (found.ok() && !storable(c.id)) found.problem = PlacementProblem::IdNotStorable;
    if (found.ok() && freeNumbers == 0) found.problem = PlacementProblem::NoComponentNumber;
    if (!found.ok()) {
      unplaced.push_back({c.id, c.footprint, found.problem, found.detail});
      continue;
    }
    // One number is reserved per part, matching the one number each part takes when appended.
    --freeNumbers;
    label(found.macro, c, context);
    // The extent is taken after labelling, so the labels count in the row's spacing.
    const Rect extent = allBounds(found.macro, context);
    parts.push_back({c.id, std::move(found.macro), extent});
  }

  NetlistPlan plan;
  {
    BoardChange change = editor.change();
    if (!parts.empty()) {
      // The board size grows, the parts are appended and the import is applied while this change
      // is open; the block ends it before the report is completed.
      const Rect row = layOutRow(parts, board, context);
      // The work area is x 0 .. width, y -height .. 0; it grows to hold the row.
      const double width = std::max<double>(board.header.width, row.maxX + kRowGapToBoard);
      const double height = std::max<double>(board.header.height, -double(row.minY) + kRowGapToBoard);
      change.setSize(clampedUnits(width), clampedUnits(height));
      // Only the new copies end up selected, because each copy is marked selected below.
      clearSelectionFlags(board);
      std::uint16_t number = highestComponent(board.objects);
      std::int32_t groupShift = highestGroup(board.objects);
      for (Part& p : parts) {
        ++number;
        std::vector<LayoutObject> copies;
        std::unordered_map<ObjectId, ObjectId> oldToNew;
        for (LayoutObject& o : p.macro) {
          // Each copy gets a new ID. Its groups are shifted above every group used so far, and
          // only objects that belonged to a component take the new number.
          LayoutObject copy = o.copyAsNew();
          copy.copied = 0;
          copy.visible = 1;
          setSelected(copy, true);
          for (std::int32_t& g : copy.groups) g += groupShift;
          copy.component = o.component ? number : 0;
          oldToNew[o.id()] = copy.id();
          copies.push_back(std::move(copy));
        }
        std::vector<LayoutObject*> pointers;
        for (LayoutObject& c : copies) pointers.push_back(&c);
        // oldToNew maps each macro object's ID to its copy's ID.
        rewireCopies(pointers, oldToNew);
        // The shift grows by this macro's highest group, so the next part's groups do not overlap
        // this one's.
        groupShift += highestGroup(p.macro);
        for (LayoutObject& c : copies) change.append(std::move(c));
      }
    }
    // The plan is made after the parts are appended, so the placed components match like any other
    // component.
    plan = planNetlistImport(board, netlist);
    applyNetlistImport(editor, plan);
  }
  // The placement lists are filled in after planning, because planNetlistImport only reports what
  // it finds on the board.
  for (const Part& p : parts) plan.report.placedComponents.push_back(p.id);
  plan.report.unplacedComponents = std::move(unplaced);
  return plan;
}

}  // namespace tracora
