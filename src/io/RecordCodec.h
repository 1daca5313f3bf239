// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed-size records of the current format: the 77-byte object image
// and the 499-byte board header.

#include "ByteStream.h"
#include "model/Board.h"
#include "model/LayoutObject.h"

namespace tracora {

inline constexpr size_t kObjectImageSize = 77;
inline constexpr size_t kBoardHeaderSize = 499;

// Fills the image fields of `o` from 77 bytes; memory fields are untouched.
void decodeObjectImage(const unsigned char* p, ObjectRecord& o);
// Writes the image of `o`. Reserved bytes, reference slots and the view
// state (selection, working marks) are written as zero.
void encodeObjectImage(const ObjectRecord& o, unsigned char* p);

BoardHeader decodeBoardHeader(const unsigned char* p);
void encodeBoardHeader(const BoardHeader& h, unsigned char* p);

}  // namespace tracora
