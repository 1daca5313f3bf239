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
// An inner vertex of a track.
bool canSplitTrack(const Board& board, NodeRef ref);
void splitTrack(Editor& editor, NodeRef ref);
// The first or last vertex of a track.
bool canJoinTrack(const Board& board, NodeRef ref);
// False when no track was found to join (nothing changed).
bool joinTrack(Editor& editor, NodeRef ref);

}  // namespace tracora
