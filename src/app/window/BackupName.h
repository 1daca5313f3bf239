// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name of the automatic backup of a project file.

#include <QString>

namespace tracora {

// "amp.trc" and "amp.trc6" give "amp.trc6.bak". Empty when there is nothing
// to back up: no file name yet, or the project itself was opened from a
// ".bak" file (backing it up would write "amp.trc6.bak.trc6.bak" chains).
QString backupFileName(const QString& projectFile);

// `path` with its extension replaced by ".trc6".
QString withTrc6Extension(const QString& path);
bool hasTrc6Extension(const QString& path);

}  // namespace tracora
