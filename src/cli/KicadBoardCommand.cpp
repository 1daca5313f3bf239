// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/KicadBoardCommand.h"

#include "cam/KicadBoardWriter.h"
#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"

namespace tracora {

int runKicadBoardCommand(const KicadBoardCommandOptions& options, std::ostream& err) {
  ReadOptions readOptions;
  // English, so read problems are worded in English.
  readOptions.language = Language::English;
  ReadResult read = readProjectFile(options.file, readOptions);
  if (!read.ok()) {
    err << "tracora: " << options.file.toStdString() << ": "
        << QString(read.error).replace('\r', '\n').toStdString() << '\n';
    return 2;
  }
  Project project;
  applyLoadedProject(project, std::move(*read.project), false);
  // options.board is 1-based and 0 or less means the active board; board 3 of a two-board project
  // gives null and exit 2, where the fabrication command uses 1.
  const Board* board = options.board > 0 ? (size_t(options.board) <= project.boards.size()
                                                ? project.boards[size_t(options.board - 1)].get()
                                                : nullptr)
                                         : project.active();
  if (!board) {
    err << "tracora: " << options.file.toStdString() << " has no board " << options.board << '\n';
    return 2;
  }
  const KicadBoardFile file = kicadBoardFile(*board);
  QString error;
  // The file is written before the unmatched kinds are reported, so an exit of 1 from them still
  // leaves the board file in place.
  if (!writeFileAtomically(options.output, QByteArray::fromStdString(file.text), &error)) {
    err << "tracora: " << options.output.toStdString() << ": " << error.toStdString() << '\n';
    return 1;
  }
  for (const std::string& line : file.unmatched) err << "tracora: no KiCad counterpart: " << line << '\n';
  // Any object kind without a KiCad counterpart makes the exit code 1.
  return file.unmatched.empty() ? 0 : 1;
}

}  // namespace tracora
