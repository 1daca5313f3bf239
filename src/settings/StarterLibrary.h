// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program finds its starter macro library.

#include <QString>

namespace tracora {

// "macros" beside the program's own files when installed, else the copy in
// the source tree (a build tree).
QString starterMacroFolder(const QString& programFolder);

}  // namespace tracora
