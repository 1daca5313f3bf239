// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The milling export of the command line: the milling jobs of a project's
// active board as HPGL (and G-code) files, without a display and without
// touching the settings file.

#include <QSettings>
#include <QString>
#include <array>
#include <optional>
#include <ostream>

#include "cam/MillingJobs.h"

namespace tracora {

struct MillingBatchRequest {
  QString projectFile;
  QString folder;
  bool camOrigin = true;
  MillingSettings settings;               // the stored choices
  bool storedSides = false;               // the settings file named the sides
  bool storedWidth = false;               // ... and the milling width
  std::optional<std::array<bool, 2>> sides;  // --mill-sides
  std::optional<std::int32_t> width;         // --mill-width, units
  bool gcode = false;
};

// The request with the "Fraesen" section and "CAM_Nullpunkt" of an ini file
// (read only; null for none).
MillingBatchRequest millingBatchRequest(const QString& projectFile, const QString& folder, QSettings* ini);

// Writes <folder>/<project name>.plt (and .nc) for the active board. Without
// chosen or stored sides, every copper side that holds copper is isolated;
// without a chosen or stored width, with 0.2 mm. Returns 0 when every file
// was written, 2 when the project cannot be read, else 1; reasons go to err.
int runMillingBatch(const MillingBatchRequest& request, std::ostream& err);

}  // namespace tracora
