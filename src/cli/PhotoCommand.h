// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tracora {

// `tracora --photo PNG FILE` (and --photo-bottom): writes the photo view of
// the project's active board, as the manufactured board will look from
// above (or below), as a PNG picture. Exit status 0 written, 1 not written,
// 2 the project cannot be read; the reason goes to standard error.
int runPhotoCommand(const QString& project, const QString& picture, bool bottom);

}  // namespace tracora
