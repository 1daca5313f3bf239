// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `tracora --drc FILE`: the design rule check of every board of a project,
// without a window.

#include <QString>
#include <cstdio>

#include "model/Board.h"

namespace tracora {

// How the JSON "objects" field names an object: its name, else its position
// in mm from the board's origin ("(x; y)").
QString drcObjectLabel(const LayoutObject& object, const BoardHeader& header);

struct DrcCommandOptions {
  QString file;
  bool defaults = false;  // ignore the settings file
  bool json = false;      // JSON instead of one line per finding
  unsigned jobs = 0;      // threads of the check; 0: one per core
};

// Prints the findings on `out` (the reason a file cannot be read on `err`).
// Returns 0 when every board is clean, 1 with findings, 2 when the file
// cannot be read.
int runDrcCommand(const DrcCommandOptions& options, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace tracora
