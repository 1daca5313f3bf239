// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AutorouteCommand.h"

#include "editor/Editor.h"
#include "editor/RouteAllCommand.h"
#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"
#include "platform/Folders.h"
#include "settings/DrcSettingsIni.h"

namespace tracora {

void readStoredRouteOptions(AutorouteCommandOptions& options, QSettings* ini) {
  // Without a settings file the options stay as they are.
  if (!ini) return;
  options.rules = readDrcSettings(*ini);
  options.router = readAutoRouterSettings(*ini);
  options.tools = storedToolValues(readSettings(*ini, Language::English, Folders::locate()), options.tools);
}

int runAutorouteCommand(const AutorouteCommandOptions& options, std::ostream& out, std::ostream& err) {
  ReadResult read = readProjectFile(options.file);
  if (!read.ok()) {
    // Carriage returns in the error become newlines, so each part prints on its own line.
    err << "tracora: " << options.file.toStdString() << ": " << QString(read.error).replace('\r', '\n').toStdString()
        << '\n';
    return 2;
  }
  if (!read.warning.isEmpty()) err << "tracora: " << read.warning.toStdString() << '\n';
  Project project;
  applyLoadedProject(project, std::move(*read.project), false);
  // Saved so that choosing a board with --board does not change the active board in the written
  // file.
  const int activeBoard = project.activeBoard;  // written back as it was
  if (options.board > 0) {
    if (size_t(options.board) > project.boards.size()) {
      err << "tracora: " << options.file.toStdString() << " has no board " << options.board << '\n';
      return 2;
    }
    // --board counts from 1, while the project's index counts from 0.
    project.activeBoard = options.board - 1;
  }

  Editor editor(project);
  Board* board = editor.board();
  if (!board) {
    err << "tracora: " << options.file.toStdString() << ": the project has no board\n";
    return 2;
  }
  // Only the ToolValues part of the editor's settings is replaced, so the via values come from the
  // options.
  static_cast<ToolValues&>(editor.settings) = options.tools;
  const RouteSettings route = routeSettingsFrom(options.router, board->header.grid);
  const RouteAllReport report = routeAll(editor, routeAllSettings(editor, route, options.rules), false);
  out << routedCountText(report.routed, report.total, Language::English).toStdString() << '\n';
  // Flushed so the count is written before the not-routed lines go to err.
  out.flush();
  for (const QString& line : routeAllReportLines(*board, report, Language::English))
    err << "tracora: not routed: " << line.toStdString() << '\n';
  project.activeBoard = activeBoard;
  QString error;
  // The project is written even when some connections are left; a failed write returns 1 before
  // the left connections are looked at.
  if (!writeFileAtomically(options.output, writeProject(project), &error)) {
    err << "tracora: " << options.output.toStdString() << ": " << error.toStdString() << '\n';
    return 1;
  }
  return report.left.empty() ? 0 : 1;
}

}  // namespace tracora
