// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/MillingBatch.h"

#include <QDir>
#include <QFileInfo>

#include "cam/MillingWriters.h"
#include "io/ProjectFile.h"
#include "model/Ansi.h"

namespace tracora {
namespace {

// The report of the command line is English in every language.
constexpr Language kLanguage = Language::English;
// 2000 units is 0.2 mm here, at 10000 units per mm as millingJobText also divides.
constexpr std::int32_t kDefaultWidth = 2000;  // 0.2 mm

void print(std::ostream& err, const QString& message) {
  // Carriage returns become line breaks, so a multi-line message prints as separate lines in the
  // local 8-bit encoding.
  err << QString(message).replace('\r', '\n').toLocal8Bit().constData() << '\n';
}

// The suffix is empty for a project with fewer than two boards, so a single board keeps the plain
// project name. Otherwise characters that file names reject become '_': a caption "Top/Front"
// gives "Top_Front".
QString boardSuffix(const Project& project, const Board& board) {
  if (project.boardCount() < 2) return {};
  QString s = fromAnsi(board.tabCaption()).trimmed();
  for (QChar& c : s)
    if (QStringLiteral("<>:\"/\\~?*|").contains(c)) c = '_';
  return s;
}

}  // namespace

MillingBatchRequest millingBatchRequest(const QString& projectFile, const QString& folder, QSettings* ini) {
  MillingBatchRequest r;
  r.projectFile = projectFile;
  r.folder = folder;
  if (ini) {
    readMillingSettings(*ini, r.settings);
    // Either side key alone counts as a stored choice, so runMillingBatch then keeps the read
    // isolate flags instead of deriving them.
    r.storedSides = ini->contains(QStringLiteral("Fraesen/K1")) || ini->contains(QStringLiteral("Fraesen/K2"));
    r.storedWidth = ini->contains(QStringLiteral("Fraesen/Breite"));
    bool ok = false;
    // The origin only overrides the default of true when the value parses as an integer; any
    // non-zero number means true.
    const int camOrigin = ini->value(QStringLiteral("Optionen/CAM_Nullpunkt")).toInt(&ok);
    if (ok) r.camOrigin = camOrigin != 0;
  }
  return r;
}

int runMillingBatch(const MillingBatchRequest& request, std::ostream& err) {
  // Exit code 2 marks a project that can't be read, and 1 a bad folder, matching the header's
  // contract.
  if (request.projectFile.isEmpty() || !QFileInfo(request.projectFile).isFile()) {
    print(err, text(TextId::InvalidFilename, kLanguage).arg(request.projectFile));
    return 2;
  }
  const QString folder = request.folder.trimmed();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    print(err, text(TextId::InvalidExportpath, kLanguage).arg(request.folder));
    return 1;
  }
  ReadOptions readOptions;
  readOptions.language = kLanguage;
  ReadResult read = readProjectFile(request.projectFile, readOptions);
  if (!read.ok()) {
    print(err, read.error);
    return 2;
  }
  Project project;
  applyLoadedProject(project, std::move(*read.project), false);
  const Board* board = project.active();
  if (!board) {
    print(err, text(TextId::FileCorrupt, kLanguage).arg(request.projectFile, QStringLiteral("no board")));
    return 2;
  }

  // Every override below works on this copy, so the request itself stays unchanged.
  MillingSettings s = request.settings;
  // The command line mills what it is given, never a selection of the file.
  s.selectedOnly = false;
  // Width precedence: the command line first, then the value stored in the ini, then the 0.2 mm
  // default.
  if (request.width)
    s.width = *request.width;
  else if (!request.storedWidth)
    s.width = kDefaultWidth;
  if (request.sides) {
    s.isolate = *request.sides;
  } else if (!request.storedSides) {
    // With no sides chosen anywhere, each side that has isolation work on the whole board is
    // milled.
    const MillingAvailability a = millingAvailability(*board, false);
    s.isolate = a.sideWork;
  }

  const std::vector<MillingJob> jobs = buildMillingJobs(*board, s);
  if (jobs.empty()) {
    print(err, QStringLiteral("Nothing to mill: no chosen side holds copper and no other job is set."));
    return 1;
  }
  const MillingRun run = computeMillingJobs(*board, s, request.camOrigin, jobs);
  if (run.droppedSlivers > 0) print(err, text(TextId::MillSliversDropped, kLanguage).arg(run.droppedSlivers));

  QString name = QFileInfo(request.projectFile).completeBaseName();
  const QString suffix = boardSuffix(project, *board);
  // For a project "demo" with a second board captioned "Top", the name becomes "demo-[Top]".
  if (!suffix.isEmpty()) name += QStringLiteral("-[") + suffix + QStringLiteral("]");
  const QString path = QDir(folder).filePath(name + QStringLiteral(".plt"));
  const std::vector<MillingFile> files = millingFiles(run, s, path, request.gcode, kLanguage, false);
  const MillingWriteReport report = writeMillingFiles(files, {}, kLanguage);
  if (!report.ok()) {
    print(err, report.error);
    return 1;
  }
  return 0;
}

}  // namespace tracora
