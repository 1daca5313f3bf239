// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/BatchExport.h"

#include <QDir>
#include <QFileInfo>

#include "cam/GerberExportRun.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

// The report of the batch export is English in every language.
constexpr Language kLanguage = Language::English;

// Messages break lines with "\r"; these become "\n" and the text is encoded for the console. The
// copy is needed because the message is const.
void print(std::ostream& err, const QString& message) {
  err << QString(message).replace('\r', '\n').toLocal8Bit().constData() << '\n';
}

// Any object on layer O counts as an outline drawn on the board.
bool hasOutlineObjects(const Board& board) {
  for (const LayoutObject& o : board.objects)
    if (o.layer == Layer::O) return true;
  return false;
}

}  // namespace

// Without an ini the request keeps the struct defaults; CAM_Nullpunkt counts only when it reads as
// an integer, any nonzero value meaning true.
BatchExportRequest batchExportRequest(const QString& projectFile, const QString& folder, QSettings* ini) {
  BatchExportRequest r;
  r.projectFile = projectFile;
  r.folder = folder;
  if (ini) {
    r.gerber = readGerberSettings(*ini);
    r.excellon = readExcellonSettings(*ini);
    bool ok = false;
    const int camOrigin = ini->value(QStringLiteral("Optionen/CAM_Nullpunkt")).toInt(&ok);
    if (ok) r.camOrigin = camOrigin != 0;
  }
  return r;
}

int runCamBatchExport(const BatchExportRequest& request, std::ostream& err) {
  bool bad = false;
  // Both checks run before returning, so a bad file and a bad folder are reported in one run.
  if (request.projectFile.isEmpty() || !QFileInfo(request.projectFile).isFile()) {
    print(err, text(TextId::InvalidFilename, kLanguage).arg(request.projectFile));
    bad = true;
  }
  // The folder is checked trimmed, but the message shows the text exactly as it was given.
  if (request.folder.trimmed().isEmpty() || !QFileInfo(request.folder.trimmed()).isDir()) {
    print(err, text(TextId::InvalidExportpath, kLanguage).arg(request.folder));
    bad = true;
  }
  if (bad) return 1;

  ReadOptions readOptions;
  readOptions.language = kLanguage;
  ReadResult read = readProjectFile(request.projectFile, readOptions);
  if (!read.ok()) {
    print(err, read.error);
    return 1;
  }
  Project project;
  // The loaded project is moved into a fresh one; a file that yields no active board stops with
  // the "file corrupt" message.
  applyLoadedProject(project, std::move(*read.project), false);
  const Board* board = project.active();
  if (!board) {
    print(err, text(TextId::FileCorrupt, kLanguage).arg(request.projectFile, QStringLiteral("no board")));
    return 1;
  }

  const QString folder = request.folder.trimmed();
  const QString baseName = QFileInfo(request.projectFile).completeBaseName();
  GerberExportJob job;
  job.board = board;
  job.folder = folder;
  job.prefix = baseName;
  job.settings = request.gerber;
  job.camOrigin = request.camOrigin;
  // As the dialog would offer it: the frame when nothing else draws the outline.
  job.settings.options.includeFrame = !hasOutlineObjects(*board);
  // Tries every kind numbered from 1 to SolderMaskBottom and keeps only those with content, so an
  // empty layer writes no file.
  for (int k = 1; k <= int(GerberKind::SolderMaskBottom); ++k)
    if (gerberKindHasContent(*board, GerberKind(k))) job.kinds.push_back(GerberKind(k));

  // Warnings are printed even when the export succeeds; only an error fails the run.
  const GerberExportReport report = runGerberExport(job, kLanguage);
  for (const QString& w : report.warnings) print(err, w);
  if (!report.ok()) {
    print(err, report.error);
    return 1;
  }

  // The drill file goes into the same folder with the project's complete base name: "amp.v2.trc6"
  // gives "amp.v2" with ".xln".
  const QString drillPath = gerberFilePath(folder, baseName, QStringLiteral(".xln"));
  QString why;
  if (!writeDrillFile(drillPath, *board, request.excellon, request.camOrigin, {}, &why, kLanguage)) {
    print(err, text(TextId::CouldNotWriteFile, kLanguage).arg(QDir::toNativeSeparators(drillPath), why));
    return 1;
  }
  // The check is optional and runs only after every file, the drill file included, has been
  // written.
  if (request.checkWritten && !request.checkWritten(*board, job, report, drillPath, err)) return 1;
  return 0;
}

}  // namespace tracora
