// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts imported artwork onto the active board through the editor's change
// path, so that the whole import is one undo step.

#include "BoardImport.h"

namespace tracora {

class Editor;

// Deletes every object of the active board, sizes the board to the artwork
// and appends its objects: one undo step. False without an active board.
bool replaceActiveBoardObjects(Editor& editor, ImportedArtwork&& artwork);

}  // namespace tracora
