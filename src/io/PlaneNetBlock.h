// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nets of the ground planes, kept in a block after the block of pad net
// names (NetNameBlock.h), where readers that do not know it stop:
//
//   u32  tag "PNET"
//   u32  block version (1)
//   u32  byte length of what follows
//   i32  board count (the boards of the file)
//   per board: i32 entry count, then per entry
//        i32 copper layer code (1, 3, 5 or 6, ascending), and the net name
//            as a counted string of 1 to 255 bytes (UTF-8)
//
// A project with plane nets always writes the block of pad net names first
// (empty when no pad has a net), so that a reader that knows only that block
// finds it where it expects it. A project without plane nets is written
// without the block, byte for byte as before.

#include <cstdint>
#include <vector>

#include "ByteStream.h"
#include "model/Board.h"

namespace tracora {

inline constexpr std::uint32_t kPlaneNetBlockTag = 0x54454E50u;  // "PNET" in file order
inline constexpr std::uint32_t kPlaneNetBlockVersion = 1;

bool hasPlaneNets(const std::vector<const Board*>& boards);

void writePlaneNetBlock(ByteWriter& out, const std::vector<const Board*>& boards);

enum class PlaneNetBlockRead {
  Absent,   // the file ends before it, or another block follows
  Taken,    // every plane named in the block has its net
  LeftOut,  // damaged or of a later version; no board changed
};

PlaneNetBlockRead readPlaneNetBlock(ByteReader& in, const std::vector<Board*>& boards);

}  // namespace tracora
