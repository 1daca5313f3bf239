// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copy, cut, paste, duplicate and delete of the selection.

#include "editor/Editor.h"

namespace tracora {

void copySelection(Editor& editor);
// Refused in Connection and Autoroute.
void deleteSelection(Editor& editor);
void cutSelection(Editor& editor);

// The point of a list that follows the pointer while it is placed. The
// fallback grid point lies on the grid lines through gridOrigin.
PointF placeAnchor(const std::vector<LayoutObject>& list, double grid, PointF gridOrigin = {});
// Paste: deselects everything and enters Place with the clipboard.
void startPaste(Editor& editor);
// The click of Place: copies the clipboard into the board moved by
// displacement, selected, renumbered apart from existing units, grouped
// when it holds several units; back to Standard.
void placeClipboard(Editor& editor, PointF displacement);
void duplicateSelection(Editor& editor);

}  // namespace tracora
