// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `tracora --autoroute=OUT.trc6 FILE [--board=N]`: Route all on one board
// of a project without a window.

#include <QString>
#include <ostream>

#include "checks/DesignRuleCheck.h"
#include "editor/ToolValues.h"
#include "settings/RouteSettingsIni.h"

namespace tracora {

struct AutorouteCommandOptions {
  QString file;
  QString output;
  int board = 0;  // 1-based; 0 = the active board
  // The rules the routes keep (the stored check settings, else the built-in).
  DrcSettings rules;
  // The autorouter's width, distance and grid option and the tool values
  // (the via), as the window has them: stored, else the defaults.
  AutoRouterSettings router;
  ToolValues tools;
};

// The options' stored parts from the settings file, when there is one.
void readStoredRouteOptions(AutorouteCommandOptions& options, QSettings* ini);

// Routes every open connection of the board with the options' width,
// distance and grid (on the board's grid) and via, writes the project to
// output and prints "routed N of M" on out. Each connection left is named
// on err. Returns 0 when all are routed, 1 when some are left (or the
// output cannot be written), 2 when FILE cannot be read or has no such board.
int runAutorouteCommand(const AutorouteCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tracora
