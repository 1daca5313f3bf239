// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The milling jobs as files: HPGL plot files (one file, or one per job),
// the job list, and the same paths as G-code in millimetres.

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "cam/MillingJobs.h"

namespace tracora {

// The HPGL lines of one job (CR LF line ends); withPenSelect adds "SP<pen>;".
QByteArray hpglJob(const MillingJobPaths& job, int scale, bool minimalFeed, bool withPenSelect);
// "IN;", "PT0;", "PU;" and every job in order, each with its pen select.
QByteArray hpglSingleFile(const MillingRun& run, int scale, bool minimalFeed);
// The file of one job in separate-file mode (optionally after the
// reference holes of referenceJob, written without pen select).
QByteArray hpglSeparateFile(const MillingJobPaths& job, const MillingJobPaths* referenceJob, int scale,
                            bool minimalFeed);

// G-code of the jobs in order: absolute mm, one pause for a tool change per
// job, paths cut at the cutting depth, plunges drilled to the drill depth.
QByteArray gcodeFile(const std::vector<const MillingJobPaths*>& jobs, const GcodeSettings& settings,
                     Language language, bool showMil);

// The job list text: "Pen N", TAB, side word, TAB, job text (and the cutter
// width of isolation and circle-cut jobs), CR LF line ends.
QByteArray millingJobList(const std::vector<MillingJob>& jobs, const MillingSettings& settings,
                          Language language, bool showMil);

// The files of an export for the chosen file name (".plt"): in order, each
// with its path and bytes. Separate files get "_Pen<pen>.plt"; the job list
// "_joblist.txt"; G-code ".nc" (or "_Pen<pen>.nc").
struct MillingFile {
  QString path;
  QByteArray bytes;
};
std::vector<MillingFile> millingFiles(const MillingRun& run, const MillingSettings& settings,
                                      const QString& chosenPath, bool gcode, Language language, bool showMil);

// Writes the files one by one through atomic replacement. askOverwrite is
// asked for every file that exists (false skips it). On a failure the
// files written so far are listed in *error.
struct MillingWriteReport {
  QStringList written;
  QStringList skipped;
  QString error;  // empty when every file was written or skipped
  bool ok() const { return error.isEmpty(); }
};
MillingWriteReport writeMillingFiles(const std::vector<MillingFile>& files,
                                     const std::function<bool(const QString&)>& askOverwrite, Language language);

// The "Fraesen" section of the settings file. Missing keys keep the values
// of settings.
void readMillingSettings(QSettings& ini, MillingSettings& settings);
void writeMillingSettings(QSettings& ini, const MillingSettings& settings);

}  // namespace tracora
