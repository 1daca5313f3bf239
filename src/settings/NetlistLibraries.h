// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the netlist import looks up the footprints of missing components:
// KiCad's library folders of the settings, then the user's macro folder and
// the starter library for plain names. The same in the window and on the
// command line.

#include "settings/Settings.h"
#include "import/FootprintLookup.h"
#include "platform/Folders.h"

namespace tracora {

FootprintLibraries netlistFootprintLibraries(const AppSettings& settings, const QString& programFolder);

// For the command line: the settings file of the data folder when there is
// one (only read), else the defaults.
FootprintLibraries storedNetlistFootprintLibraries(const Folders& folders);

}  // namespace tracora
