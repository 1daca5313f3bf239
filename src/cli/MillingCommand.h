// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The milling export of the command line (--mill=FOLDER): runs without a
// display and never writes the settings file.

#include "cli/CommandLine.h"

namespace tracora {

// Writes the milling files with the stored settings and the overrides of
// the command line; reasons for failure go to standard error. Returns the
// exit code.
int runMillingCommand(const CommandLine& commandLine);

}  // namespace tracora
