// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cursors of the mouse modes over the canvas: the arrow, and drawn
// cursors for the magnifier ("LUPE"), Test, the connection pen, Autoroute,
// the circle ("RING"), an editable node ("CHANGER") and cutting a
// connection ("TRENNEN").

#include <QCursor>

#include "editor/MouseMode.h"

namespace tracora {

enum class CursorShape { Magnifier, Test, Node, Connect, Autoroute, Ring, Cut };

// Built once on first use.
QCursor shapeCursor(CursorShape shape);
QCursor modeCursor(MouseMode mode);
inline QCursor nodeCursor() { return shapeCursor(CursorShape::Node); }

}  // namespace tracora
