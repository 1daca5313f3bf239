// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The export of the command line: the Gerber files and the drill file of a
// project, without a display and without touching the settings file.

#include <QString>
#include <functional>
#include <ostream>

#include "cam/CamSettings.h"
#include "cam/GerberExportRun.h"

namespace tracora {

struct BatchExportRequest {
  QString projectFile;
  QString folder;
  bool camOrigin = true;  // "use origin in CAM export"
  GerberSettings gerber = GerberSettings::defaults();
  ExcellonOptions excellon;
  // Called once the files are written, to check them; false fails the run
  // (the findings are on err).
  std::function<bool(const Board& board, const GerberExportJob& job, const GerberExportReport& written,
                     const QString& drillPath, std::ostream& err)>
      checkWritten;
};

// Reads the project and writes, for its active board, every Gerber file of
// the kinds copper, silkscreen, inner copper, outline and solder mask that
// has content, then the drill file (project name with ".xln"). Existing
// files are overwritten. Every problem goes to err; the result is 0 only
// when everything was written.
int runCamBatchExport(const BatchExportRequest& request, std::ostream& err);

// The request with the stored Gerber and Excellon settings of an ini file
// (read only) and its "CAM_Nullpunkt" switch.
BatchExportRequest batchExportRequest(const QString& projectFile, const QString& folder, QSettings* ini);

}  // namespace tracora
