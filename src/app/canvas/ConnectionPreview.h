#pragma once
// What the Connection mode marks over the board: between its two clicks
// the first pad and a line from its centre to the pointer (rubberband
// colour); the connection under the pointer, which a press removes, in
// magenta with its two pads.

#include <QImage>

#include "view/SceneInput.h"

namespace tracora {

class Board;
class ConnectionTool;

void paintConnectionMarks(QImage& picture, const Scene& scene, const ScreenTransform& t, const Board& board,
                            const ConnectionTool& tool);

}  // namespace tracora
