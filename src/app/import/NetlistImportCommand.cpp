// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/import/NetlistImportCommand.h"

#include <QAction>
#include <QFileInfo>

#include "app/window/FileFolders.h"
#include "app/window/MainWindow.h"
#include "settings/NetlistLibraries.h"
#include "import/NetlistMatch.h"
#include "import/NetlistPlacement.h"

namespace tracora {
namespace {

// Runs the whole command. It does nothing without an open board. Otherwise it asks for a file,
// reads it and plans the matching against the board. It then either places missing parts and
// imports, or imports the plan alone, and ends with the report once a file was read.
void importNetlist(MainWindow& window) {
  const Language language = window.language();
  Prompts& prompts = window.prompts();
  if (!window.editor().board()) return;
  FileDialogRequest request;
  request.caption = textIn(language, "Netzliste importieren", "Import netlist", "Importer une netliste");
  request.filter = textIn(language, "Netzlisten (*.net *.tng *.txt);;Alle Dateien (*)",
                          "Netlists (*.net *.tng *.txt);;All files (*)",
                          "Netlistes (*.net *.tng *.txt);;Tous les fichiers (*)");
  // A netlist is usually kept with its board: start in the project's folder.
  const QString project = window.project().fileName;
  // With a saved project the dialog opens in the project's folder; an unsaved project (empty file
  // name) falls back to the layout folder from the settings.
  request.startPath = project.isEmpty() ? startFolder(window.settings(), FolderKind::Layout)
                                        : QFileInfo(project).absolutePath();
  const QString path = prompts.openFileName(request);
  if (path.isEmpty()) return;
  const NetlistRead read = readNetlistFile(path);
  if (!read.ok()) {
    // An unknown format gets its own explanation instead of the reader's error text, joined to the
    // first line by a carriage return as in the other messages.
    prompts.message(MessageKind::Error, QStringLiteral("Tracora"),
                    textIn(language, "Die Netzliste kann nicht gelesen werden:", "The netlist cannot be read:",
                           "La netliste ne peut pas être lue :") +
                        QStringLiteral("\r") +
                        (read.unknownFormat ? unknownNetlistFormatText(language) : read.error),
                    Buttons::Ok);
    return;
  }
  // The plan is made before asking, because its report tells which netlist parts are missing on
  // the board.
  NetlistPlan plan = planNetlistImport(*window.editor().board(), read.netlist);
  // The question only appears when at least one missing component has a footprint; with none, or
  // on No, the plan made above is applied unchanged.
  if (const size_t placeable = missingWithFootprint(read.netlist, plan.report);
      placeable > 0 && prompts.message(MessageKind::Question, QStringLiteral("Tracora"),
                                       textIn(language,
                                              "Bauteile der Netzliste, die auf der Platine fehlen: %1. Aus der "
                                              "Bibliothek neben der Platine platzieren?",
                                              "Components of the netlist missing on the board: %1. Place them "
                                              "from the library beside the board?",
                                              "Composants de la netliste absents de la carte : %1. Les placer "
                                              "depuis la bibliothèque à côté de la carte ?")
                                           .arg(placeable),
                                       Buttons::YesNo) == Answer::Yes) {
    FootprintLibraries libraries = netlistFootprintLibraries(window.settings(), window.folders().program);
    // Components placed from the library take the editor's current clearance as their default.
    libraries.options.defaultClearance = window.editor().settings.clearance;
    // Placing replaces the plan, so the report shown below describes the import that was actually
    // done, placed parts included.
    plan = placeMissingAndImport(window.editor(), read.netlist, plan.report, libraries);
  } else {
    applyNetlistImport(window.editor(), plan);
  }
  // Any unmatched entry turns the report into a warning instead of an information.
  prompts.message(plan.report.allMatched() ? MessageKind::Information : MessageKind::Warning,
                  QStringLiteral("Tracora"), netlistReportLines(plan.report, language).join(QStringLiteral("\r")),
                  Buttons::Ok);
}

}  // namespace

void installNetlistImportCommand(MainWindow& window) {
  // Without an action of that object name the command stays unconnected; the lambda holds the
  // window by reference, with the window itself as the connection's context.
  if (auto* a = window.findChild<QAction*>(QStringLiteral("M_NetlistImport"))) {
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, &window, [&window] { importNetlist(window); });
  }
}

}  // namespace tracora
