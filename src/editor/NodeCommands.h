// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The node menu: vertices of tracks and zones.

#include "editor/Editor.h"

namespace tracora {

struct NodeRef {
  ObjectId object;
  int node = -1;
};

bool canRemoveNode(const Board& board, NodeRef ref);
void removeNode(Editor& editor, NodeRef ref);
void insertNode(Editor& editor, NodeRef ref);
void nodeToGrid(Editor& editor, NodeRef ref);
void allNodesToGrid(Editor& editor, NodeRef ref);
// An inner vertex of a track. The second half keeps the track's values but
// not its autorouted mark: only the first half stays the routed track.
bool canSplitTrack(const Board& board, NodeRef ref);
void splitTrack(Editor& editor, NodeRef ref);
// The first or last vertex of a track.
bool canJoinTrack(const Board& board, NodeRef ref);
// False when no track was found to join (nothing changed). The joined
// track is tidied as a finished one (optimise: straight runs lose their
// inner vertices).
bool joinTrack(Editor& editor, NodeRef ref, bool optimise);

}  // namespace tracora
