// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rubberbands whose two pads copper (or the ground plane) already joins are
// left out of the picture while the setting asks for it, so that the screen
// shows what is left to route; "Remove connections" still removes them for
// good. The Connection mode, which edits them, shows them all.

namespace tracora {

class DrawingArea;
class MainWindow;

void installJoinedConnections(MainWindow& window, DrawingArea& area);

}  // namespace tracora
