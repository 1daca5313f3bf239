// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Routing many connections at once on two copper layers: each connection
// on the first layer, else on the second, else on both with vias where it
// changes side; routes laid by the same run that block a connection may be
// ripped up and routed again. It reads the board and never changes it: the
// caller lays the planned tracks and vias (see editor/RouteAllCommand.h).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "AutoRouter.h"
#include "DesignRuleCheck.h"
#include "model/Board.h"
#include "model/ObjectId.h"

namespace tracora {

struct RouteAllSettings {
  RouteSettings route;            // the panel: track width, distance, grid
  std::int32_t viaDiameter = 18000;  // the pad tool values, units
  std::int32_t viaDrill = 6000;
  std::int32_t clearance = 4000;     // written into new tracks and vias
  std::uint8_t firstLayer = Layer::C1;   // tried first: the active layer
  std::uint8_t secondLayer = Layer::C2;
  // The board's rules: routes keep the larger of the panel's and these
  // distances and widths; vias keep the hole distance and the edge distance.
  DrcSettings rules;
  // How often one connection may go back into the queue after being ripped
  // up: the run always ends.
  int ripUps = 3;
  // Planes on a net: a pad whose net owns the plane of a layer counts as
  // reached where a route meets the plane region joined to it, when the
  // other pad is of that net too (padEndsInPlane). The plane joins the pad
  // as it does everywhere: on its own layer, or by the barrel of a
  // through-hole pad of the other side. Unset: never.
  std::function<bool(const LayoutObject& pad, int layer)> endsInPlane;
};

// The pad's net owns the switched-on plane of the copper layer.
bool padEndsInPlane(const BoardHeader& header, const LayoutObject& pad, int layer);

enum class RouteLeftReason : std::uint8_t {
  NoPath,          // searched both layers with vias, nothing fits
  BlockedByPart,   // a pad walled in by the copper around it
  OutsideOutline,  // a pad outside the board's outline
  NotTried,        // the run was stopped first
};

struct PlannedRoute {
  ObjectId a, b;
  // Tracks (autorouted, from b's centre to a's, one per layer run) and the
  // vias where the route changes side.
  std::vector<LayoutObject> objects;
};

struct LeftConnection {
  ObjectId a, b;
  RouteLeftReason reason = RouteLeftReason::NoPath;
  // The part's number (component) that walls the pad in, 0 when none.
  std::uint16_t blockingComponent = 0;
};

struct RouteAllResult {
  size_t total = 0;
  std::vector<PlannedRoute> routed;
  std::vector<LeftConnection> left;
  bool cancelled = false;
};

// The open connections (rubberbands) of the board, each pair once, in list
// order: all of them, or those with a selected pad.
std::vector<std::pair<ObjectId, ObjectId>> openConnections(const Board& board, bool selectedOnly);

// Plans the routes, shortest connection first (one whose pads the board's
// copper and planes join already is done without a track), among equals the one with
// the most pads of other nets in its way first. progress sees the count of
// routed connections of the total and may stop the run: what is routed is
// kept, the rest is NotTried.
RouteAllResult planAllRoutes(const Board& board, const std::vector<std::pair<ObjectId, ObjectId>>& connections,
                             const RouteAllSettings& settings, PlaneProgress* progress = nullptr);

}  // namespace tracora
