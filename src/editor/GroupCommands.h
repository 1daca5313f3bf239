// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Groups, and keeping group and component numbers dense.

#include "editor/Editor.h"

namespace tracora {

void groupSelection(Editor& editor);
void ungroupSelection(Editor& editor);

// Group numbers made dense from 1; component numbers renumbered 1, 2, 3 ...
// when asked or when the highest exceeds 100000. Changed objects are
// recorded in the change.
void compactNumbers(BoardChange& change, bool renumberComponents);

}  // namespace tracora
