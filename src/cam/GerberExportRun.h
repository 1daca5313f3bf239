// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One Gerber export: the chosen kinds of the board, each built and written
// to folder/prefix+suffix. Shared by the dialog and the batch export.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "cam/CamSettings.h"
#include "model/Texts.h"

namespace tracora {

struct GerberExportJob {
  const Board* board = nullptr;
  std::vector<GerberKind> kinds;  // written in kind order
  QString folder;
  QString prefix;
  GerberSettings settings;  // suffixes and options
  bool camOrigin = true;
};

struct GerberExportReport {
  QStringList written;   // full paths, in order
  std::vector<GerberKind> writtenKinds;  // the kind of each written file
  QStringList warnings;  // e.g. apertures raised to the smallest size
  QString error;         // the failure that ended the run; empty on success
  bool ok() const { return error.isEmpty(); }
};

// Asked for every file that exists already; false skips that kind.
// Without it existing files are overwritten.
using OverwriteQuestion = std::function<bool(const QString& path)>;

GerberExportReport runGerberExport(const GerberExportJob& job, Language language,
                                   const OverwriteQuestion& askOverwrite = {});

// The path of a kind's file: folder, a separator when missing, prefix, suffix.
QString gerberFilePath(const QString& folder, const QString& prefix, const QString& suffix);

}  // namespace tracora
