// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A docked panel sits in a scroll area: panels stacked in one dock area
// then share the height of the window and scroll, instead of adding up
// their own minimum sizes until the window no longer fits the screen.

class QDockWidget;
class QWidget;

namespace tracora {

// Makes `panel` the dock's content, inside a scroll area that resizes it.
void setScrolledWidget(QDockWidget& dock, QWidget* panel);

}  // namespace tracora
