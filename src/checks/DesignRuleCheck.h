// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The design rule check: manufacturing rules tested over an area of a board.
// It reads the board and never changes it; findings come back as entries
// that name the objects involved by id.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "PlaneRaster.h"
#include "model/Board.h"
#include "model/GeometryPoints.h"
#include "model/Rect.h"
#include "model/Texts.h"

namespace tracora {

// Which checks run and their limits, in units (0.1 µm).
struct DrcSettings {
  bool copper = true;
  std::int32_t copperDistance = 1500;
  bool holes = true;
  std::int32_t holeDistance = 5000;
  bool drillMin = true;
  std::int32_t drillMinimum = 3000;
  bool drillMax = true;
  std::int32_t drillMaximum = 80000;
  bool trackMin = true;
  std::int32_t trackMinimum = 2000;
  bool ringMin = true;
  std::int32_t ringMinimum = 2000;
  bool silkMin = true;
  std::int32_t silkMinimum = 1500;
  bool silkOnPad = true;
  bool holeOnSmd = true;
  bool padWithoutMask = true;
  bool maskOnNonPad = true;
  // Copper closer than this to the board's outline (layer O, else the board
  // rectangle).
  bool boardEdge = true;
  std::int32_t boardEdgeDistance = 3000;
  // Connections whose two pads no copper joins, and copper that joins pads
  // of two different netlist nets (a short).
  bool unrouted = true;
  friend bool operator==(const DrcSettings&, const DrcSettings&) = default;
};

enum class DrcKind : std::uint8_t {
  Distance = 0,  // copper to copper, copper to ground plane
  HolesTooClose = 1,
  DrillTooSmall = 2,
  DrillTooBig = 3,
  TrackTooThin = 4,  // also a track too close to the ground plane
  AnnularRing = 5,
  SilkOnPad = 6,
  HoleInSmd = 7,
  SolderMask = 8,
  SilkTooThin = 10,
  BoardEdge = 11,
  Unrouted = 12,
  Short = 13,  // copper joins two nets of the netlist
  PlaneUnconnected = 14,  // a plane that joins no pad (of its net)
  PlaneIsland = 15,       // a piece of a plane that joins no pad of its net
  PlaneCannotReach = 16,  // a pad of the plane's net whose spokes find no plane
  ThermalMark = 17,       // a pad's thermal mark says otherwise than its net
};

struct DrcEntry {
  Rect marker;                                   // area drawn and zoomed to, units
  std::vector<std::vector<IntPoint>> segments;   // drawn instead of the marker when present
  DrcKind kind = DrcKind::Distance;
  std::uint8_t state = 0;
  std::int32_t layer = 0;
  TextId message = TextId::DrcDistance;
  std::vector<ObjectId> objects;  // the objects involved, first the one the check walked (unrouted, short: both pads)
  // What a measuring check found and the rule's limit, units (a drill too
  // big lies above it, everything else below); empty for the others.
  std::optional<double> measured;
  std::int32_t limit = 0;
};

// A finding without a measured value.
inline DrcEntry makeDrcEntry(DrcKind kind, TextId message, const Rect& marker, int layer,
                             std::vector<ObjectId> objects) {
  DrcEntry e;
  e.kind = kind;
  e.message = message;
  e.marker = marker;
  e.layer = layer;
  e.objects = std::move(objects);
  return e;
}

struct DrcResult {
  std::vector<DrcEntry> entries;
  bool cancelled = false;
  // Every pair of object indices whose grown outlines cross in the copper
  // check, before nearby findings are merged into one entry.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> distancePairs;
};

// Runs every check switched on, in the fixed order, over `area` (units).
// progress, when given, sees each check run from 0 to the object count and
// may cancel: the entries found so far are kept and `cancelled` is set.
// jobs: the threads the per-object checks share (0: one per core, 1: the
// caller's thread alone); the findings are the same for every number.
DrcResult runDrc(const Board& board, const DrcSettings& settings, const Rect& area, PlaneProgress* progress = nullptr,
                 unsigned jobs = 0);

// The area of the whole board with everything on it (jobs as for runDrc).
Rect wholeBoardArea(const Board& board, unsigned jobs = 0);

// r grown by 2000 units on each side, then widened symmetrically to at
// least 5000 units in x and in y.
Rect drcMarkerRect(const Rect& r);
// r widened symmetrically to at least `minimum` units in x and in y.
Rect widenedTo(const Rect& r, std::int32_t minimum);

// The highlight of a track: per segment a band of 18 points around it, the
// track taken 4000 units wider.
std::vector<std::vector<IntPoint>> trackHighlight(const LayoutObject& track);

}  // namespace tracora
