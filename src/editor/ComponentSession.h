// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working state behind the component dialog: one opening of the dialog
// on a component of the board (or on a macro's list), live edits of its
// labels, automatic label placement, the pick-and-place data, OK, Cancel,
// breaking up, and copying the changed fields to the other selected
// components.
//
// On the board the session edits through one open change, so the whole
// opening is one undo step and Cancel takes back everything (labels made,
// numbers given, members changed) with every reference intact. On another
// list it keeps a copy of the list that Cancel puts back.

#include <optional>
#include <set>
#include <string>

#include "editor/Components.h"

namespace tracora {

// The controls' values.
struct LabelLook {
  std::string idText;     // ANSI bytes
  std::string valueText;  // ANSI bytes
  std::uint8_t idLayer = Layer::S1;
  std::uint8_t valueLayer = Layer::S1;
  std::optional<float> height = 13000;  // units; empty: the labels differ
  std::optional<std::int32_t> style = 1;   // 0 narrow, 1 normal, 2 wide
  std::optional<float> weight = 1;         // 0 thin, 1 normal, 2 bold
  bool idVisible = false;
  bool valueVisible = false;
  friend bool operator==(const LabelLook&, const LabelLook&) = default;
};

struct PlacementFields {
  bool use = false;
  double rotation = 0;  // degrees
  std::string package;
  std::string comment;
  std::uint8_t centreMode = 0;  // 0 copper, 1 silkscreen, 2 both
  float offsetX = 0;            // units
  float offsetY = 0;
  friend bool operator==(const PlacementFields&, const PlacementFields&) = default;
};

// The fields the user changed, copied to the other components on request.
enum class ComponentField {
  Height, IdText, ValueText, IdLayer, ValueLayer, Style, Weight, IdVisible, ValueVisible,
  UsePlacement, Rotation, Offsets, CentreMode, Package, Comment, Align
};

class ComponentSession {
 public:
  // Open on the board inside an open change (the caller's undo step): n is
  // the component, or 0 for the first component among the selected elements.
  ComponentSession(BoardChange& change, std::uint16_t n, StrokeGenerator strokes);
  // Open on another list (a macro's).
  ComponentSession(ObjectList& list, StrokeGenerator strokes);

  std::uint16_t component() const { return n_; }
  bool multi() const { return multi_; }
  bool onBoard() const { return change_ != nullptr; }
  bool hasIdText() const { return idIndex() >= 0; }
  bool hasValueText() const { return valueIndex() >= 0; }
  const LabelLook& look() const { return look_; }
  const PlacementFields& placement() const { return placement_; }
  const Rect& body() const { return body_; }
  const std::set<ComponentField>& changedFields() const { return changed_; }

  // A control changed: applied at once when there is an ID text. Labels at
  // their automatic places follow; a missing label is made and placed.
  void setLook(const LabelLook& look);
  // "Align text automatically".
  void alignLabels();
  // The pick-and-place controls that take effect at once.
  void setPlacementLive(bool use, std::uint8_t centreMode, float offsetX, float offsetY);

  // OK: writes the pick-and-place fields into the ID text; with applyToOthers
  // the changed fields go to every other component that has both labels and
  // a selected member.
  void accept(const PlacementFields& fields, bool applyToOthers);
  // Cancel: everything the session changed is taken back.
  void reject();
  // Breaks the component up (and the others, with applyToOthers), then
  // compacts group and component numbers.
  void breakUp(bool applyToOthers);

 private:
  ObjectList& list() const;
  LayoutObject& edit(size_t index);
  long idIndex() const;
  long valueIndex() const;
  void open();
  void readControls();
  void applyLook(LayoutObject& label, bool isId, const LabelLook& look) const;
  LayoutObject makeLabel(bool isId) const;
  void placeLabels();
  void applyToOthers(const PlacementFields& fields, bool breakUpToo);
  void writePlacement(LayoutObject& idText, const PlacementFields& fields, bool all) const;

  BoardChange* change_ = nullptr;
  ObjectList* list_ = nullptr;
  StrokeGenerator strokes_;
  std::uint16_t n_ = 0;
  std::uint16_t labelNumber_ = 0;  // the number new labels get
  bool top_ = true;
  bool multi_ = false;
  Rect body_ = Rect::noOutline();
  LabelLook look_;
  PlacementFields placement_;
  std::set<ComponentField> changed_;
  std::optional<ObjectList> backup_;  // other lists only
};

// The Component command on a selection without a component: inside an open
// change, makes both labels from the look and gives every selected element
// (the labels included) the next component number and no groups. The
// labels start at their automatic places beside the body, so that showing
// them later puts them next to the part. Returns the new number, 0 when
// nothing is selected.
std::uint16_t createComponent(BoardChange& change, const LabelLook& look, const StrokeGenerator& strokes);

}  // namespace tracora
