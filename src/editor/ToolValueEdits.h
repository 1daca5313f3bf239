// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool bar's values and the selection: which selected elements a value
// stands for, the value they have in common, writing a changed value into
// them (one undo step), the SMD size swap, and taking the sizes of the
// selection over as the values of new elements (the double click).

#include <cstdint>
#include <initializer_list>

#include "editor/ToolValues.h"
#include "model/Board.h"

namespace tracora {

class Editor;

enum class ToolValue { TrackWidth, PadOuter, PadDrill, PadForm, Via, SmdX, SmdY, Clearance };

// The element is of the kind the value applies to: tracks, zones and
// circles for the width; through-hole pads for their sizes, shape and the
// via option; SMD pads for their sizes; every element for the clearance.
bool appliesTo(ToolValue value, const LayoutObject& object);
// The value as the element holds it, in the tool value's terms (diameters
// for pads, the ring width for circles, the chosen shape for pads).
std::int64_t valueOf(ToolValue value, const LayoutObject& object);
// The tool value itself.
std::int64_t toolValueOf(ToolValue value, const ToolValues& tools);

// What the selected, visible elements of the value's kind hold.
struct SelectionValue {
  enum class State { None, Common, Different } state = State::None;
  std::int64_t value = 0;  // the common value (State::Common)
};
SelectionValue selectionValue(const Board& board, ToolValue value);

// Writes the tool value of editor.settings into every selected, visible
// element of its kind: the width of tracks and zones, the ring width of
// circles about their middle radius; pad diameters (the drill stays inside
// the pad, the pad around the drill); the pad shape (outline rebuilt in the
// pad's rotation); the via option (pads off copper lose it); SMD sizes
// (the edited side only, corners rebuilt in the pad's rotation); the
// clearance. One undo step, or
// none when nothing changed. Returns how many elements changed.
size_t applyToolValue(Editor& editor, ToolValue value);
// Several values at once (a favourite sets two), written in the given
// order, as one undo step.
size_t applyToolValues(Editor& editor, std::initializer_list<ToolValue> values);

// Swaps the SMD X and Y values as the controls show them (the selection's
// common value, else the tool value) into the tool values, and turns the
// sides of every selected SMD pad (each its own, in its rotation) as one
// undo step. Returns how many SMD pads changed.
size_t flipSmdSizes(Editor& editor);

// The double click: every size the selection holds in common becomes the
// tool value (width from tracks, zones and circles, diameters from pads,
// X and Y from SMD pads). The board is not changed. True when a tool value
// changed.
bool takeSizesFromSelection(const Board& board, ToolValues& tools);

}  // namespace tracora
