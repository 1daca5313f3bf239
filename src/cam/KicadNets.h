// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nets of a board as KiCad keeps them: one name per connected group of
// copper (copper contact, the ground plane and the connections). A group
// takes the net name of its first named pad; a group with a pad but no
// name gets a generated one ("Net-1", ...). A pad keeps its own name.

#include <array>
#include <string>
#include <vector>

#include "model/Board.h"

namespace tracora {

struct KicadNets {
  std::vector<std::string> names{""};  // by net code; code 0 is "no net"
  std::vector<int> objectNet;          // net code per object of the board's list
  std::array<int, 4> planeNet{};       // net code of the plane of C1, C2, I1, I2 (0: none)
};

KicadNets kicadNets(const Board& board);

}  // namespace tracora
