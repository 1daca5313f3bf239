// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `tracora --kicad-pcb=OUT.kicad_pcb FILE [--board=N]`: one board of a
// project in KiCad's board format, without a window.

#include <QString>
#include <ostream>

namespace tracora {

struct KicadBoardCommandOptions {
  QString file;
  QString output;
  int board = 0;  // 1-based; 0 = the active board
};

// Writes the board; each kind of object KiCad has no counterpart for is
// named on err. Returns 0 when everything has its counterpart, 1 when
// something has none (the file is written all the same) or the output
// cannot be written, 2 when FILE cannot be read or has no such board.
int runKicadBoardCommand(const KicadBoardCommandOptions& options, std::ostream& err);

}  // namespace tracora
