// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ToolValueEdits.h"

#include <algorithm>
#include <cmath>

#include "editor/Editor.h"
#include "editor/Selection.h"
#include "model/GeometryTransform.h"
#include "model/PadShape.h"

namespace tracora {

namespace {

// Rounds half away from zero.
std::int64_t rounded(double v) { return std::llround(v); }

// The outline of a pad follows its outer radius and shape.
void rebuildPad(LayoutObject& pad, int form = -1) { rebuildPadPoints(pad, form); }

// Writes the tool value into one element of its kind; true when it changed.
void write(ToolValue value, const ToolValues& t, LayoutObject& o) {
  switch (value) {
    case ToolValue::TrackWidth:
      if (o.type == Kind::Circle) {
        // The ring keeps its middle radius; it never gets a negative inner radius.
        const double mid = (double(o.size1) + o.size2) / 2;
        o.size1 = float(mid + t.trackWidth / 2.0);
        o.size2 = float(std::max(0.0, mid - t.trackWidth / 2.0));
      } else {
        o.width = t.trackWidth;
      }
      break;
    case ToolValue::PadOuter:
      o.size1 = float(t.padOuterDiameter / 2.0);
      // The drill radius is lowered if needed so it never exceeds the outer radius. The drill case
      // below raises the outer radius the same way.
      o.size2 = std::min(o.size2, o.size1);
      rebuildPad(o);
      break;
    case ToolValue::PadDrill:
      o.size2 = float(t.padDrillDiameter / 2.0);
      o.size1 = std::max(o.size1, o.size2);
      rebuildPad(o);
      break;
    case ToolValue::PadForm: rebuildPad(o, t.padForm); break;
    // Off copper layers a pad's via flag is always cleared, whatever the tool value.
    case ToolValue::Via: o.via = t.via && isCopperLayer(o.layer) ? 1 : 0; break;
    // The other side of each pad stays as it is.
    case ToolValue::SmdX: smdResize(o, t.smdSizeX, -1); break;
    case ToolValue::SmdY: smdResize(o, -1, t.smdSizeY); break;
    case ToolValue::Clearance: o.clearance = t.clearance; break;
  }
}

// What the element would hold after the write, compared with what it holds.
bool wouldChange(ToolValue value, const ToolValues& t, const LayoutObject& o) {
  switch (value) {
    // Uses the layer-dependent value, because a non-copper pad is always written 0. A via tool
    // value therefore never makes it a target.
    case ToolValue::Via: return o.via != (t.via && isCopperLayer(o.layer) ? 1 : 0);
    default: return valueOf(value, o) != toolValueOf(value, t);
  }
}

// Two passes: targets are collected first, so nothing opens an undo step when no element would
// change. Each target then gets every applicable value written, even values already equal. Returns
// the number of elements, not the number of values.
size_t applyAll(Editor& editor, std::initializer_list<ToolValue> values) {
  Board* board = editor.board();
  if (!board) return 0;
  const ToolValues& t = editor.settings;
  std::vector<size_t> targets;
  for (size_t i = 0; i < board->objects.size(); ++i) {
    const LayoutObject& o = board->objects[i];
    if (!o.selected || !onVisibleLayer(board->header, o)) continue;
    if (std::any_of(values.begin(), values.end(), [&](ToolValue v) { return appliesTo(v, o) && wouldChange(v, t, o); }))
      targets.push_back(i);
  }
  if (targets.empty()) return 0;
  BoardChange change = editor.change();
  for (size_t i : targets) {
    LayoutObject& o = change.modify(i);
    for (ToolValue v : values)
      if (appliesTo(v, o)) write(v, t, o);
  }
  return targets.size();
}

}  // namespace

// Clearance applies to every kind.
bool appliesTo(ToolValue value, const LayoutObject& o) {
  switch (value) {
    case ToolValue::TrackWidth: return o.type == Kind::Track || o.type == Kind::Zone || o.type == Kind::Circle;
    case ToolValue::PadOuter:
    case ToolValue::PadDrill:
    case ToolValue::PadForm:
    case ToolValue::Via: return o.type == Kind::Pad;
    case ToolValue::SmdX:
    case ToolValue::SmdY: return o.type == Kind::Smd;
    case ToolValue::Clearance: return true;
  }
  return false;
}

std::int64_t valueOf(ToolValue value, const LayoutObject& o) {
  switch (value) {
    // A ring's width is its outer radius minus its inner radius. Pad diameters are twice the
    // stored radii.
    case ToolValue::TrackWidth: return o.type == Kind::Circle ? rounded(double(o.size1) - o.size2) : o.width;
    case ToolValue::PadOuter: return rounded(o.size1 * 2.0);
    case ToolValue::PadDrill: return rounded(o.size2 * 2.0);
    case ToolValue::PadForm: return orientedForm(o.form, padRotation(o));
    case ToolValue::Via: return o.via ? 1 : 0;
    case ToolValue::SmdX: return rounded(o.size1);
    case ToolValue::SmdY: return rounded(o.size2);
    case ToolValue::Clearance: return o.clearance;
  }
  return 0;
}

std::int64_t toolValueOf(ToolValue value, const ToolValues& t) {
  switch (value) {
    case ToolValue::TrackWidth: return t.trackWidth;
    case ToolValue::PadOuter: return t.padOuterDiameter;
    case ToolValue::PadDrill: return t.padDrillDiameter;
    case ToolValue::PadForm: return t.padForm;
    case ToolValue::Via: return t.via ? 1 : 0;
    case ToolValue::SmdX: return t.smdSizeX;
    case ToolValue::SmdY: return t.smdSizeY;
    case ToolValue::Clearance: return t.clearance;
  }
  return 0;
}

SelectionValue selectionValue(const Board& board, ToolValue value) {
  SelectionValue r;
  for (const LayoutObject& o : board.objects) {
    if (!o.selected || !appliesTo(value, o) || !onVisibleLayer(board.header, o)) continue;
    const std::int64_t v = valueOf(value, o);
    // None while nothing counted; the first value makes it Common, and the first value that
    // differs returns Different with 0.
    if (r.state == SelectionValue::State::None) {
      r = {SelectionValue::State::Common, v};
    } else if (v != r.value) {
      return {SelectionValue::State::Different, 0};
    }
  }
  return r;
}

size_t applyToolValue(Editor& editor, ToolValue value) { return applyAll(editor, {value}); }

size_t applyToolValues(Editor& editor, std::initializer_list<ToolValue> values) { return applyAll(editor, values); }

size_t flipSmdSizes(Editor& editor) {
  Board* board = editor.board();
  if (!board) return 0;
  // The sizes as the controls show them: the selection's common value, or
  // the tool value.
  const auto shown = [&](ToolValue v) {
    const SelectionValue s = selectionValue(*board, v);
    return std::int32_t(s.state == SelectionValue::State::Common ? s.value : toolValueOf(v, editor.settings));
  };
  // The tool sizes are swapped even when no pad changes. With no SMD selected and tool sizes
  // 1000×2000, the tool becomes 2000×1000 and 0 is returned.
  const std::int32_t x = shown(ToolValue::SmdX), y = shown(ToolValue::SmdY);
  editor.settings.smdSizeX = y;
  editor.settings.smdSizeY = x;
  // Each selected SMD pad turns its own sides, so that pads of different
  // sizes keep their sizes.
  std::vector<size_t> targets;
  for (size_t i = 0; i < board->objects.size(); ++i) {
    const LayoutObject& o = board->objects[i];
    // Pads with equal sides would not change, so they open no step.
    if (o.selected && o.type == Kind::Smd && onVisibleLayer(board->header, o) && o.size1 != o.size2)
      targets.push_back(i);
  }
  if (targets.empty()) return 0;
  BoardChange change = editor.change();
  for (size_t i : targets) {
    LayoutObject& o = change.modify(i);
    smdResize(o, o.size2, o.size1);
  }
  return targets.size();
}

// Takes only values common to the selection that differ from the tool's. Pad form, via and
// clearance are never taken.
bool takeSizesFromSelection(const Board& board, ToolValues& tools) {
  const auto take = [&](ToolValue value, std::int32_t& into) {
    const SelectionValue s = selectionValue(board, value);
    if (s.state != SelectionValue::State::Common || s.value == into) return false;
    into = std::int32_t(s.value);
    return true;
  };
  bool changed = take(ToolValue::TrackWidth, tools.trackWidth);
  // `|=` does not short-circuit, so every take runs even after the first change.
  changed |= take(ToolValue::PadOuter, tools.padOuterDiameter);
  changed |= take(ToolValue::PadDrill, tools.padDrillDiameter);
  changed |= take(ToolValue::SmdX, tools.smdSizeX);
  changed |= take(ToolValue::SmdY, tools.smdSizeY);
  return changed;
}

}  // namespace tracora
