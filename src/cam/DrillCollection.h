// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The holes of a board grouped into drill tools: the one hole collection of
// the drill file, the drill list window and the milling jobs.

#include <cstdint>
#include <vector>

#include "model/Board.h"

namespace tracora {

enum class DrillRounding { Exact = 0, TenthMm = 1, FifthMm = 2 };

// Plated holes have copper around them; a bare hole (drill at least as big
// as the pad) and any hole on the outline layer are not plated.
enum class DrillPlating { Any, Plated, Unplated };

struct DrillQuery {
  bool simpleHoles = true;  // pads that are not vias
  bool vias = true;
  bool singleTool = false;  // one tool of diameter 0 holding every hole
  DrillRounding rounding = DrillRounding::Exact;
  bool selectedOnly = false;
  DrillPlating plating = DrillPlating::Any;
  // Bare oblong pads (the slots of a drill file) as slots from one end of
  // their centre line to the other instead of round holes at their centre.
  bool drilledSlots = false;
};

struct DrillHole {
  ObjectId pad;     // resolve through the board's list when the pad itself is needed
  PointF centre;    // the pad centre when collected
  std::int32_t diameter = 0;
};

struct DrillSlot {
  ObjectId pad;
  PointF start, end;
};

struct DrillTool {
  std::int32_t diameter = 0;  // units; 0 in the single-tool form
  std::vector<DrillHole> holes;
  std::vector<DrillSlot> drilledSlots;  // in the board's list order
};

// Tools in ascending order of diameter; holes inside a tool in drilling
// order (nearest neighbour from the bottom-left board corner).
using DrillList = std::vector<DrillTool>;

DrillList collectDrills(const Board& board, const DrillQuery& query);

// Number of pads with a drill on the silkscreen layers; they are never holes.
int countSilkscreenDrills(const Board& board);

size_t holeCount(const DrillList& drills);

bool isPlatedHole(const LayoutObject& pad);
// A bare oblong pad: milled as a slot along its centre line.
bool isSlot(const LayoutObject& pad);

}  // namespace tracora
