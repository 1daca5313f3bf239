// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces shared by the readers of the current and the older file versions.

#include <vector>

#include "ByteStream.h"
#include "ProjectFile.h"
#include "model/Board.h"

namespace tracora {

// A board as decoded from one board block, before the conversions that
// need the whole list.
struct BoardBlock {
  std::unique_ptr<Board> board;
  // Vias of versions 3 and 4 were two pads naming each other; -1 = none.
  std::vector<std::int32_t> partnerIndex;
  // The ids of the objects in file order, before repairs remove any.
  std::vector<ObjectId> fileOrder;
};

// Object lists of the older versions. Each appends to block.board->objects.
void readObjectsV0to2(ByteReader& in, int version, BoardBlock& block);
void readObjectsV3(ByteReader& in, BoardBlock& block);
void readObjectsV4(ByteReader& in, BoardBlock& block);
void readObjectsV5(ByteReader& in, BoardBlock& block);
void readObjectsV6(ByteReader& in, BoardBlock& block);

// Old headers (482 and 490 bytes) and the current one with old units.
BoardHeader readHeaderV3(ByteReader& in);
BoardHeader readHeaderV4(ByteReader& in);
BoardHeader readHeaderV5(ByteReader& in);

// Connection lists (for pads only, or pads and SMD pads) and autorouter
// links, stored as indices into the list as read.
void readConnections(ByteReader& in, ObjectList& list, bool smdPadsToo);
void readRouteLinks(ByteReader& in, ObjectList& list);

// Conversions and repairs after a board's objects have been read.
void mergeLegacyVias(BoardBlock& block);
void convertLegacyLines(ObjectList& list);
void exchangeCopperLayers(ObjectList& list);
void validateObjects(ObjectList& list);
void postProcessPads(ObjectList& list);
// heightScale: the factor that brings the lengths of the file's version to
// current units (100 before version 6).
void convertLegacyTexts(ObjectList& list, const LegacyTextConverter& converter, double heightScale);
void settleOrphanedComponentTexts(ObjectList& list);

// The object list of one board block of a file version: the objects, then
// the connection lists and autorouter links where the version has them,
// converted and validated. Macro files hold exactly this list too.
void readObjectList(ByteReader& in, int version, BoardBlock& block);
// The repairs that follow once a list is complete: legacy texts, orphaned
// labels, one-sided connections, dangling routes, dense numbers.
// lengthScale as for convertLegacyTexts.
void finishObjectList(ObjectList& list, const LegacyTextConverter& converter, double lengthScale);
// The version-6 object list with its connection lists and autorouter links.
void writeObjectList(ByteWriter& out, const ObjectList& list);

}  // namespace tracora
