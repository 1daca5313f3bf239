// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Layer commands of the keys and the tool panel: the active layer, the
// ground-plane switch, the arrow-key step, and the via the layer-switch key
// leaves where a track changes layer.

#include <functional>
#include <string>
#include <vector>

#include "editor/InputEvents.h"
#include "model/Board.h"

namespace tracora {

class Editor;

// F9: C1 <-> C2, any other layer -> C1.
int otherOuterCopper(int active);
// F11: S1 -> S2 -> O -> S1, any other layer -> S1.
int nextSilkscreenOrOutline(int active);

// Makes a layer active (shown first when hidden) and refreshes; no undo
// step: the active layer is part of the view.
void activateLayer(Editor& editor, int layer);
// Shows or hides a layer; hidden objects leave the selection. The active
// layer cannot be hidden (false).
bool showLayer(Editor& editor, int layer, bool visible);

// The ground-plane switch of the active layer, for copper layers only;
// marks the project modified, no undo step. False when the active layer
// is not copper.
bool toggleGroundPlane(Editor& editor);

// Names the net of a copper layer's ground plane on the active board (an
// undo step; empty: the plane has no net and the thermal marks decide).
// False when nothing changed.
bool setPlaneNet(Editor& editor, int layer, const std::string& net);

// The net names of the active board's pads, sorted, each once.
std::vector<std::string> boardNetNames(const Board& board);

// The displacement of an arrow key: one grid step (CTRL: a tenth, SHIFT:
// half) in the key's direction (Up is +y). Zero for other keys.
PointF arrowStep(const BoardHeader& header, const KeyEvent& key);

// The via of the layer-switch key at point p on the active layer: an
// existing through-hole pad on copper whose outer radius covers p becomes a
// via (after `confirm`), unless it is one already; otherwise a new via pad
// with the tool values is placed. Remembers what it did by id in the
// editor's via memory. False when nothing was placed or changed.
bool placeLayerVia(Editor& editor, PointF p, const std::function<bool()>& confirm);
// Takes back what the last placeLayerVia did (the via pad goes, or the
// converted pad is a plain pad again); false when there was nothing.
bool undoLayerVia(Editor& editor);
// Some copper track on the layer ends within 100 units of p.
bool trackEndsAt(const Board& board, int layer, PointF p);

}  // namespace tracora
