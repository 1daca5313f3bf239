// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edits of the board itself: what lies outside it, its origin, its size,
// its name and its inner layers.

#include <string>

#include "editor/Editor.h"

namespace tracora {

// Deletes every unit that lies wholly outside the board; returns how many
// elements went.
size_t deleteOutsideBoard(Editor& editor);

// Makes the point the origin (no step when it does not change).
void setOrigin(Editor& editor, std::int32_t x, std::int32_t y);
// The origin for a click: rounded to absolute multiples of the grid unless exact.
std::pair<std::int32_t, std::int32_t> originAt(PointF boardPoint, double grid, bool exact);

void resizeBoard(Editor& editor, std::int32_t width, std::int32_t height);
// Switching inner layers off deletes their objects through the change path.
void setInnerLayers(Editor& editor, bool on);
void renameBoard(Editor& editor, const std::string& name);

}  // namespace tracora
