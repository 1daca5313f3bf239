// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/NetlistCommand.h"

#include <ostream>

#include "editor/Editor.h"
#include "import/NetlistMatch.h"
#include "import/NetlistPlacement.h"
#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"

namespace tracora {

// Reads the project and the netlist, plans the import onto the active board and applies it through
// an Editor. When a library is given and components are missing, those components are placed
// first. The report lines go to out in English. The project is written only when an output path is
// set. Every read failure returns 2 before the board is touched.
int runNetlistImportCommand(const QString& netlistFile, const QString& projectFile, const QString& outputFile,
                            std::ostream& out, std::ostream& err, const FootprintLibraries* placeFrom) {
  ReadResult read = readProjectFile(projectFile);
  if (!read.ok()) {
    err << "tracora: " << projectFile.toStdString() << ": " << read.error.toStdString() << '\n';
    return 2;
  }
  if (!read.warning.isEmpty()) err << "tracora: " << read.warning.toStdString() << '\n';
  const NetlistRead netlist = readNetlistFile(netlistFile);
  if (!netlist.ok()) {
    err << "tracora: " << netlistFile.toStdString() << ": " << netlist.error.toStdString() << '\n';
    return 2;
  }
  Project project;
  // The loaded project replaces the empty one; the editor below works on this project, and this
  // project is what gets written.
  applyLoadedProject(project, std::move(*read.project), false);
  Editor editor(project);
  if (!editor.board()) {
    err << "tracora: " << projectFile.toStdString() << ": the project has no board\n";
    return 2;
  }
  NetlistPlan plan = planNetlistImport(*editor.board(), netlist.netlist);
  // Placing returns a new plan, so the report printed and the exit code below describe the board
  // after placing.
  if (placeFrom && !plan.report.missingComponents.empty())
    plan = placeMissingAndImport(editor, netlist.netlist, plan.report, *placeFrom);
  else
    applyNetlistImport(editor, plan);
  for (const QString& line : netlistReportLines(plan.report, Language::English)) out << line.toStdString() << '\n';
  out.flush();
  if (!outputFile.isEmpty()) {
    QString error;
    // A write failure returns 1 even when every component matched, and the report has already been
    // printed.
    if (!writeFileAtomically(outputFile, writeProject(project), &error)) {
      err << "tracora: " << outputFile.toStdString() << ": " << error.toStdString() << '\n';
      return 1;
    }
  }
  // A written file still gives 1 when the report shows anything unmatched.
  return plan.report.allMatched() ? 0 : 1;
}

}  // namespace tracora
