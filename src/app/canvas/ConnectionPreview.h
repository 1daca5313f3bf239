// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Connection mode marks over the board: between its two clicks
// the first pad and a line from its centre to the pointer (rubberband
// colour); the connection under the pointer, which a press removes, in
// magenta with its two pads.

#include <QImage>
#include <vector>

#include "model/ObjectId.h"

#include "view/SceneInput.h"

namespace tracora {

class Board;
class ConnectionTool;

// The pads of `group` marked like a selection (not selected).
void paintMarkedPads(QImage& picture, const Scene& scene, const ScreenTransform& t, const Board& board,
                     const std::vector<ObjectId>& group);

void paintConnectionMarks(QImage& picture, const Scene& scene, const ScreenTransform& t, const Board& board,
                            const ConnectionTool& tool);

}  // namespace tracora
