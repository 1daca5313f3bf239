// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Route all: every open connection of the active board (or of the
// selection) planned by planAllRoutes and laid in one undo step, and the
// report of what is left.

#include <QString>
#include <QStringList>

#include "checks/RouteAll.h"
#include "editor/Editor.h"
#include "model/Texts.h"

namespace tracora {

// The run's settings from the panel's route settings, the tool values (via
// size and drill, clearance), the active layer and the board's rules.
RouteAllSettings routeAllSettings(const Editor& editor, const RouteSettings& route, const DrcSettings& rules);

struct RouteAllReport {
  size_t total = 0;
  size_t routed = 0;
  std::vector<LeftConnection> left;
  bool cancelled = false;
};

// Lays every planned route (tracks and vias) and removes the routed
// connections, in one undo step; nothing changes when nothing was routed.
// The selection is cleared.
RouteAllReport routeAll(Editor& editor, const RouteAllSettings& settings, bool selectionOnly,
                        PlaneProgress* progress = nullptr);

// "R1.2": the part's ID and the pad's name; a pad without them by its
// position in mm from the origin.
QString padLabel(const Board& board, ObjectId pad);
// One line per connection left: "R1.2 - C3.1: no path".
QStringList routeAllReportLines(const Board& board, const RouteAllReport& report, Language language);
// "routed 37 of 52"
QString routedCountText(size_t routed, size_t total, Language language);

}  // namespace tracora
