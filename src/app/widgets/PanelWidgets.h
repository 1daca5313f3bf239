// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small pieces every docked panel's title row is made of, so the panels
// look alike.

#include <QLabel>
#include <QToolButton>

namespace tracora {

// A caption in the bold variant of the label font.
QLabel* boldLabel(const QString& text, QWidget* parent = nullptr);

// A flat tool button showing `text` (a "?" or "×"), named for tests.
QToolButton* flatButton(const char* objectName, const QString& text, QWidget* parent = nullptr);

}  // namespace tracora
