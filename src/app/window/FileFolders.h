// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the file dialogs of each kind start, and what they remember.

#include "settings/Settings.h"

namespace tracora {

// The kind's fixed folder when set, else its last used one; with "one
// folder for all kinds" every kind uses the layout folder.
QString startFolder(const AppSettings& settings, FolderKind kind);
// The chosen file's folder becomes the last used folder of its kind (of the
// layout kind with "one folder for all kinds").
void rememberFolder(AppSettings& settings, FolderKind kind, const QString& chosenFile);

}  // namespace tracora
