#pragma once
// Rotating, mirroring, aligning and moving the selection between layers.

#include <cstdint>

#include "editor/Editor.h"

namespace tracora {

// The selection turns clockwise by the rotation angle (opposite: SHIFT).
void rotateSelection(Editor& editor, bool opposite = false);
// The angle menu: the item that gets the check mark for an angle, compared
// at 0.1 degree (0..3: 90, 45, 15, 5; 4: the user value).
int rotationMenuItem(double angle);

// Mirroring or changing the side of a completely selected component asks first.
bool selectionHasCompleteComponent(const Board& board);

enum class MirrorAxis { Horizontal, Vertical };
void mirrorSelection(Editor& editor, MirrorAxis axis);

void alignToGrid(Editor& editor);
enum class AlignKind { Top = 1, Bottom = 2, Left = 3, Right = 4, HorizontalCentre = 5, VerticalCentre = 6 };
void alignSelection(Editor& editor, AlignKind kind);

void flipSide(Editor& editor);
void setLayer(Editor& editor, std::uint8_t layer);
// F12: toggles the via tool value and applies it to selected pads.
bool viaOptionAvailable(const Board& board);
void toggleViaOption(Editor& editor);

// Moves the selection by d (the end of a drag, the arrow keys).
void commitMove(Editor& editor, PointF d);

}  // namespace tracora
