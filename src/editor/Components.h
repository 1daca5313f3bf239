// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Components: elements of a board that share a component number, labelled
// by an ID text and a value text that also carries the pick-and-place data.
// The primitives here take a list and never change what they look at; the
// commands change a board through the editor's change path.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Editor.h"
#include "model/GeometryContext.h"
#include "model/GeometryPoints.h"
#include "model/ObjectList.h"
#include "model/Rect.h"
#include "model/Texts.h"

namespace tracora {

// Regenerates the strokes of a text from its string and look. Supplied by
// the text tool; without one the strokes stay as they are.
using StrokeGenerator = std::function<void(LayoutObject&)>;

// --- primitives ---

// Members of component n (n = 0: every element of the list).
std::vector<const LayoutObject*> componentMembers(const ObjectList& list, std::uint16_t n);
// The last member with form 1 (ID) or 2 (value), or nullptr.
const LayoutObject* idTextOf(const std::vector<const LayoutObject*>& members);
const LayoutObject* valueTextOf(const std::vector<const LayoutObject*>& members);

// The SMD pads on outer copper are at least as many as the through-hole pads
// there (a list without pads counts as SMD).
bool isSmdComponent(const std::vector<const LayoutObject*>& elements);

// Union of the exact extents of the members that are not labels.
Rect componentBody(const std::vector<const LayoutObject*>& members, const GeometryContext& context);

// The placement centre of component n (n = 0: the whole list, a macro).
// Computed on copies: the members themselves are never turned.
struct PlacementCentre {
  PointD point;
  bool hasData = false;  // the ID text uses pick-and-place data
};
PlacementCentre componentReferencePoint(const ObjectList& list, std::uint16_t n, const GeometryContext& context);
// The same for given members of component n.
PlacementCentre placementCentreOf(const std::vector<const LayoutObject*>& members, std::uint16_t n,
                                  const GeometryContext& context);
// The centres of every component that uses pick-and-place data, in one pass
// over the list (the placement crosses).
std::vector<PointF> placementCentres(const ObjectList& list, const GeometryContext& context);

// --- labels ---

struct LabelPlaces {
  PointF id;
  PointF value;
};
// Where the two labels stand by default beside the body rectangle.
LabelPlaces autoLabelPlaces(const Rect& body, const LayoutObject& idText, const LayoutObject& valueText);
// Both labels lie within 0.1 mm of their automatic places.
bool labelsAtAutoPositions(const Rect& body, const LayoutObject& idText, const LayoutObject& valueText);
// Moves both labels to their automatic places, upright, mirrored on the
// bottom layers, and regenerates their strokes.
void autoPlaceLabels(const Rect& body, LayoutObject& idText, LayoutObject& valueText, const StrokeGenerator& strokes);

// Label strings, values, packages, comments and list cells are at most 255
// bytes of Windows-1252. Returns the bytes, or nothing with a message for
// the user (text that cannot be encoded is refused, never cut).
std::optional<std::string> encodeComponentText(const QString& text, Language language, QString* message);

// --- the component list ---

// One entry per component, for the list panel and the export.
struct ComponentEntry {
  std::int16_t component = 0;
  std::string id;
  std::string value;
  std::string rotation;  // shortest decimal of the rotation at 0.1, or "---"
  std::string package;   // or "---"
  std::string comment;
  bool top = false;
  bool smd = false;
  bool usePickPlace = false;
  bool hasIdText = false;
  bool hasValueText = false;
};
// Orders two IDs: equal ignoring case -> by component number; else by the
// case-folded prefix, then the trailing digit run as a number of any length.
// A strict weak ordering.
bool componentEntryLess(const ComponentEntry& a, const ComponentEntry& b);
// The entries in order of first occurrence, then sorted. Linear in the list
// size plus the sort.
std::vector<ComponentEntry> componentEntries(const ObjectList& list);
// The rotation text of an entry: 90, 12.5, ...
std::string rotationText(double degrees);

// --- commands (each one undo step) ---

// Selects exactly the members of component n.
void selectComponent(Editor& editor, std::uint16_t n);
// The row of the component list that shows the selection: the component
// number when the selection is exactly one complete component, else 0.
std::uint16_t completelySelectedComponent(const ObjectList& list);

// Replaces the string of the ID (value = false) or value text of component
// n and regenerates it; one undo step. False when there is no such label.
bool setLabelText(Editor& editor, std::uint16_t n, bool value, const std::string& text,
                  const StrokeGenerator& strokes);

// Dissolves component n inside an open change: members get component 0 and
// a new outermost group, the labels go.
void breakUpComponent(BoardChange& change, std::uint16_t n);

// Highest component number, highest outermost group number of a list.
std::uint16_t highestComponent(const ObjectList& list);
std::int32_t highestOutermostGroup(const ObjectList& list);

}  // namespace tracora
