#pragma once
// The Connection mode between its two clicks: the first pad marked and a
// line from its centre to the pointer, in the rubberband colour.

#include <QImage>

#include "view/SceneInput.h"

namespace tracora {

class Board;
class ConnectionTool;

void paintPendingConnection(QImage& picture, const Scene& scene, const ScreenTransform& t, const Board& board,
                            const ConnectionTool& tool);

}  // namespace tracora
