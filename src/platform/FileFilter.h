// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File-name extensions taken from file-dialog filters in Qt syntax
// ("Drill files (*.drl *.DRL);;Drill files (*.xln)").

#include <QString>

namespace tracora {

// The extension of the first pattern of one filter, without the dot:
// "Drill files (*.drl *.DRL)" -> "drl"; empty for "All files (*)".
QString filterExtension(const QString& filter);

// `path` with the extension of filter `index` of `filters` appended when its
// file name has none, as a save dialog does for a name typed without one.
QString withFilterExtension(const QString& path, const QString& filters, int index);

}  // namespace tracora
