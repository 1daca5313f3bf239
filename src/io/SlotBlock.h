// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slots (oblong holes) of the pads, kept in a block after the net
// names, where readers that do not know it stop (a file with slots always
// carries the net block before it, empty if need be, so that those readers
// take the file without a word):
//
//   u32  tag "SLOT"
//   u32  block version (1)
//   u32  byte length of what follows
//   i32  board count (the boards of the file; 1 in a macro file)
//   per board: i32 entry count, then per entry
//        i32 index of a pad in the board's object list as written
//            (ascending), f32 x, f32 y: half the slot's centre line
//
// A file without slots is written without the block, byte for byte as
// before. Macro files carry the same block after their description lines.

#include <cstdint>
#include <vector>

#include "ByteStream.h"
#include "model/Board.h"

namespace tracora {

inline constexpr std::uint32_t kSlotBlockTag = 0x544F4C53u;  // "SLOT" in file order
inline constexpr std::uint32_t kSlotBlockVersion = 1;
// A slot longer than a metre belongs to no board.
inline constexpr float kMaxHalfSlot = 1e7f;

bool anySlot(const std::vector<const ObjectList*>& lists);
void writeSlotBlock(ByteWriter& out, const std::vector<const ObjectList*>& lists);

// Reads the block at the reader's position when it is there (anything
// else is left alone); false when the block is damaged or of a later
// version (no pad changed then).
// fileOrder[b] holds the ids of list b's objects in the order they were
// read: the block's indices refer to it.
bool readSlotBlock(ByteReader& in, const std::vector<ObjectList*>& lists,
                   const std::vector<std::vector<ObjectId>>& fileOrder);

}  // namespace tracora
