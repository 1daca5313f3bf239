#pragma once
// A double click on a text of the board (not a component's label, which
// opens the component dialog) opens the text dialog on it.

namespace tracora {

class DrawingArea;
class MainWindow;
class TextCommands;

void installTextDoubleClick(MainWindow& window, DrawingArea& area, TextCommands& texts);

}  // namespace tracora
