// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fabrication package of the command line (--fab=OUT.zip FILE
// [--board=N]): runs without a display and never writes the settings file.

#include "cli/CommandLine.h"

namespace tracora {

// 0 written and checked, 1 not written or a check failed (the zip is still
// written then), 2 FILE unreadable; reasons on standard error.
int runFabricationCommand(const CommandLine& commandLine);

}  // namespace tracora
