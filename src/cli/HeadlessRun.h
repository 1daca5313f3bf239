// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a headless command of the command line: each one starts the smallest
// Qt application it needs (QCoreApplication, or QGuiApplication on the
// offscreen platform where it paints), never a window.

#include "cli/CommandLine.h"

namespace tracora {

// The application's name and version, which name the data folder.
void nameApplication();

// Every mode but the window; returns the process's exit code.
int runHeadless(const CommandLine& commandLine, int argc, char** argv);

}  // namespace tracora
