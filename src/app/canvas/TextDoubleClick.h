// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A double click on a text of the board opens the text dialog on it; on a
// component's label only with ALT held (without, the component dialog opens).

namespace tracora {

class DrawingArea;
class MainWindow;
class TextCommands;

void installTextDoubleClick(MainWindow& window, DrawingArea& area, TextCommands& texts);

}  // namespace tracora
