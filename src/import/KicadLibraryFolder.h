// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the system keeps KiCad's footprint library.

#include <QString>

namespace tracora {

// $KICAD6_FOOTPRINT_DIR or $KICAD_FOOTPRINT_DIR when set to a folder, else
// "kicad/footprints" in the system's shared data folders; empty when there
// is none.
QString systemKicadFootprintFolder();

}  // namespace tracora
