// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two switches of the tool panel that decide where drawing and moving
// lands: the capture toggle SB_Fang (pad centres and vertices capture the
// click point) and the rubberband button SB_Gummiband, which cycles the
// rubberband function off, small range, big range; its glyph shows the level.

#include <QImage>

class QToolBar;

namespace tracora {

class CanvasEditing;
class MainWindow;

// The glyph of the rubberband button for level 0, 1 or 2.
QImage rubberbandGlyph(int level);

// Adds both buttons to the bar; they follow the settings and keep them.
void addSnapButtons(QToolBar& bar, MainWindow& window, CanvasEditing& editing);

}  // namespace tracora
