// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/ScrolledDock.h"

#include <QDockWidget>
#include <QScrollArea>

namespace tracora {

// The scroll area belongs to the dock and is named after it with "_Scroll". Because it is
// resizable, the panel is stretched to the visible size rather than kept at its own.
void setScrolledWidget(QDockWidget& dock, QWidget* panel) {
  auto* scroll = new QScrollArea(&dock);
  scroll->setObjectName(dock.objectName() + QStringLiteral("_Scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(panel);
  dock.setWidget(scroll);
}

}  // namespace tracora
