// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of recently used files: at most four, the newest first.

#include <QStringList>

namespace tracora {

inline constexpr int kMaxRecentFiles = 4;

void addRecentFile(QStringList& recent, const QString& path);
// Drops entries whose files no longer exist; true when something went.
bool pruneRecentFiles(QStringList& recent);

}  // namespace tracora
