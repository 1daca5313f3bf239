// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maze router: one track on the active copper layer between two pads,
// found by a wave expansion on a square grid and traced back with eight
// directions. It reads the board and never changes it; the caller lays the
// track (see editor/RouteCommands.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "PlaneRaster.h"
#include "model/Board.h"
#include "model/ObjectId.h"

namespace tracora {

struct RouteSettings {
  std::int32_t width = 4000;     // track width w, units
  std::int32_t distance = 2000;  // minimum distance d to every obstacle, units
  double pitch = 8000;           // routing grid g, units (see routerGridPitch)
  // The grid passes through the board's origin, like the editor grid.
  bool onEditorGrid = true;
};

enum class RouteStatus : std::uint8_t {
  Ready,
  Analyzing,
  GridTooFine,  // start or target outside the usable window
  NotFound,     // no path, cancelled, or the track would come too close
  Successful,
  Resolved,
};

struct RoutePlan {
  RouteStatus status = RouteStatus::NotFound;
  // From B's centre over the grid points where the path turns to A's centre.
  std::vector<PointF> points;
};

// The part of the board searched so far, in board units (y up): the
// squares of the search rectangle's cells, within the board.
struct RouteSearchArea {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// A progress that also follows the search rectangle: told the rectangle
// before each pass (after it grew) and nullopt once the search has ended,
// whatever the outcome. Lets a window show where the router looks.
class RouteProgress : public PlaneProgress {
 public:
  virtual void searchArea(const std::optional<RouteSearchArea>& area) = 0;
};

// The largest cell array side: the routing window never exceeds it.
inline constexpr int kRouterCells = 801;

// Plans the track from pad b to pad a on the active layer. progress, when
// given, sees the searched share of the window (0..100 of 100) before each
// pass and is asked for cancellation while cells are classified and rings
// labelled; a cancelled search is NotFound. A RouteProgress is also told
// the search rectangle. A pad or SMD pad (not a via) on another layer than
// the active one cannot be reached: NotFound without a search.
RoutePlan planRoute(const Board& board, ObjectId a, ObjectId b, const RouteSettings& settings,
                    PlaneProgress* progress = nullptr);

}  // namespace tracora
