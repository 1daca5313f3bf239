// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rotating, mirroring, aligning and moving the selection between layers.
// Each command that changes the board is one undo step.

#include <cstdint>
#include <vector>

#include "editor/Editor.h"
#include "model/GeometryPoints.h"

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

// One element mirrored about the line through c (for lists off the board,
// such as a macro's); spokes, arcs and text flags follow.
void mirrorElement(LayoutObject& object, MirrorAxis axis, PointD c);
// A label that reads upside down is turned by a further half turn in place.
void keepLabelReadable(LayoutObject& label);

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

// A vertex of an unselected track that stays attached to a moved pad and
// follows it (positions in the board's list).
struct AttachedVertex {
  size_t track = 0;
  size_t vertex = 0;
  size_t pad = 0;
};
// The rubberband function (level in the settings): the vertices of
// unselected tracks attached to the pads and SMD pads at these positions,
// collected before they move; each vertex goes with the first pad on its
// layer (a via: any copper layer) whose centre disc (level 1, a tenth of the
// pad size) or outline (level 2) its half-width disc touches. Move, rotate,
// mirror and align to grid move the vertices with their pads.
std::vector<AttachedVertex> attachedTrackVertices(const Editor& editor, const std::vector<size_t>& movedPads);

}  // namespace tracora
