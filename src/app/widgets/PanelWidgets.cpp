// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/PanelWidgets.h"

namespace tracora {

// Starts from the label's own font, so only the weight differs from the other labels.
QLabel* boldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// setAutoRaise keeps the button flat until the pointer is over it.
QToolButton* flatButton(const char* objectName, const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(objectName));
  button->setText(text);
  button->setAutoRaise(true);
  return button;
}

}  // namespace tracora
