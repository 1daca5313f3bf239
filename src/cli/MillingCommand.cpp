// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MillingCommand.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <memory>

#include "settings/Settings.h"
#include "cam/MillingBatch.h"
#include "platform/Folders.h"

namespace tracora {

// Builds the milling request from the project, the mill folder and the stored settings, which may
// be absent. The command line's G-code choice always replaces the stored one. Sides apply only
// when given, and width only when not negative. Messages go to standard error.
int runMillingCommand(const CommandLine& cl) {
  const Folders folders = Folders::locate();
  const std::unique_ptr<QSettings> ini = openExistingSettingsFile(folders.data);
  MillingBatchRequest request = millingBatchRequest(cl.file, cl.millFolder, ini.get());
  request.gcode = cl.millGcode;
  if (cl.millSidesGiven) request.sides = std::array<bool, 2>{cl.millSides[0], cl.millSides[1]};
  if (cl.millWidth >= 0) request.width = cl.millWidth;
  return runMillingBatch(request, std::cerr);
}

}  // namespace tracora
