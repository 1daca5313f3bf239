// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a ground plane reaches what it should: the findings of one plane
// layer for the design rule check.
//
//   - "Plane connected to nothing": the plane joins no pad (of its net);
//   - "Plane island ...": a piece of the plane, cut off from the rest by
//     objects or the outline, joins no pad (of its net);
//   - "Plane cannot reach the pad": a pad the plane should join (of its
//     net, or marked thermal on a plane without net) whose every spoke ends
//     where there is no plane (no room for a spoke);
//   - a pad whose thermal mark says otherwise than its net (planes with a
//     net only).
// Pieces of plane smaller than kMinPlaneIslandArea are slivers between
// objects, not islands, and are not reported.
// Copper of the plane's net (PlaneNetCopper.h) is plane copper: a piece of
// plane it runs into is joined to its pads.
// A short between the plane and a pad of another net is the check's
// "Short between two nets" (the plane joins that pad to its net's pads).

#include <vector>

#include "DesignRuleCheck.h"
#include "RasterRegions.h"

namespace tracora {

inline constexpr double kMinPlaneIslandArea = 1.0e8;  // units², 1 mm²

// The bare plane of a layer (PlaneRasterContent::Bare) as regions; the
// raster keeps only its size and conversions. `netCopper`: the board's
// copper of plane nets (built here when null).
using BarePlane = LabelledRaster;
// Nothing when cancelled.
std::optional<BarePlane> barePlane(const Board& board, int layer, PlaneProgress* progress = nullptr,
                                   const class PlaneNetCopper* netCopper = nullptr);

// Nothing when cancelled.
std::optional<std::vector<DrcEntry>> planeJoinEntries(const Board& board, int layer, PlaneProgress* progress = nullptr,
                                                      const class PlaneNetCopper* netCopper = nullptr);
// The same from the layer's bare plane built before.
std::vector<DrcEntry> planeJoinEntries(const Board& board, int layer, const BarePlane& bare,
                                       const class PlaneNetCopper* netCopper = nullptr);

}  // namespace tracora
