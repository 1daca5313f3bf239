// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copper of a plane's net. Tracks carry no net of their own; a piece of
// copper that is not a pad (track, arc, zone, text, free via) belongs to the
// net of the pads it is joined to through copper, the plane left out. When
// those pads are of one net only and a plane of that net lies on the
// copper's layer, the copper merges into the plane there: the plane does not
// clear it, it is plane copper (no spokes needed). Copper joined to pads of
// two nets (a short) keeps its clearance; pads without a net neither add a
// net nor merge. Pads keep their own rule (model/PlaneJoint.h).
//
// Built once per list of objects; every painter, writer and check of the
// plane asks it (with planeCutout and hasPlaneSpokes, GroundPlane.h). Boards
// without a plane of a net cost nothing.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "model/Board.h"

namespace tracora {

class PlaneNetCopper {
 public:
  PlaneNetCopper() = default;  // nothing merges
  PlaneNetCopper(const ObjectList& objects, const BoardHeader& header);
  static PlaneNetCopper of(const Board& board) { return PlaneNetCopper(board.objects, board.header); }

  // Whether the object (of the list this was built from, by address)
  // merges into the plane of copper layer `layer`.
  bool merges(const LayoutObject& o, int layer) const;
  bool empty() const;
  // The piece of copper (pads included) whose copper merges into a plane,
  // numbered from 0; -1 for any other object.
  long groupOf(const LayoutObject& o) const {
    const auto it = groupOf_.find(&o);
    return it == groupOf_.end() ? -1 : long(it->second);
  }

 private:
  std::array<std::unordered_set<const LayoutObject*>, 4> byLayer_;  // C1, C2, I1, I2
  std::unordered_map<const LayoutObject*, std::uint32_t> groupOf_;
};

}  // namespace tracora
