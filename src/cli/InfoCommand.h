// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tracora {

// `tracora --info FILE`: prints the project's boards on standard output,
// or the reason it cannot be read on standard error (exit status 1).
int runInfoCommand(const QString& path);

}  // namespace tracora
