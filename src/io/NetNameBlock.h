// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The net names of the pads, kept in a block after the project info, where
// readers that do not know the block stop:
//
//   u32  tag "NETS"
//   u32  block version (1)
//   u32  byte length of what follows
//   i32  board count (the boards of the file)
//   per board: i32 entry count, then per entry
//        i32 index of a pad or SMD pad in the board's object list as written
//            (ascending), and the net name as a counted string of 1 to 255
//            bytes (UTF-8, as the netlist gave it)
//
// Bytes after the block are left for later blocks. A project without nets
// is written without the block, byte for byte as before.

#include <cstdint>
#include <vector>

#include "ByteStream.h"
#include "model/Board.h"

namespace tracora {

inline constexpr std::uint32_t kNetBlockTag = 0x5354454Eu;  // "NETS" in file order
inline constexpr std::uint32_t kNetBlockVersion = 1;

// `always`: also without nets (a later block follows).
void writeNetBlock(ByteWriter& out, const std::vector<const Board*>& boards, bool always = false);

enum class NetBlockRead {
  Absent,   // the known data ends the file
  Taken,    // every pad named in the block has its net
  LeftOut,  // the block is damaged or of a later version; no pad changed
};

// Reads the block at the reader's position (the end of the known data).
// fileOrder[b] holds the ids of board b's objects in the order they were
// read, before any repair removed one: the block's indices refer to it.
// An entry whose object a repair removed is passed over.
NetBlockRead readNetBlock(ByteReader& in, const std::vector<Board*>& boards,
                          const std::vector<std::vector<ObjectId>>& fileOrder);

}  // namespace tracora
