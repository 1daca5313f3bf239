// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/FootprintLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "editor/MacroLibrary.h"
#include "import/FootprintConversion.h"
#include "io/MacroFile.h"

namespace tracora {

namespace {

// One component number and an ID text of it: what a placed part must be
// for the netlist to find it afterwards.
bool isOneComponent(const ObjectList& macro) {
  // Several components are rejected first; after that, any object that carries a nonzero component
  // number and is an ID text is enough.
  if (macroHasSeveralComponents(macro)) return false;
  for (const LayoutObject& o : macro)
    if (o.component != 0 && o.isIdText()) return true;
  return false;
}

FootprintFound problem(PlacementProblem p, QString detail = {}) {
  FootprintFound f;
  f.problem = p;
  f.detail = std::move(detail);
  return f;
}

FootprintFound component(ObjectList macro) {
  if (!isOneComponent(macro)) return problem(PlacementProblem::NotOneComponent);
  FootprintFound f;
  f.macro = std::move(macro);
  return f;
}

}  // namespace

QString placementProblemText(PlacementProblem p, const QString& detail, Language language) {
  switch (p) {
    // None falls through to the empty string returned at the end.
    case PlacementProblem::None:
      break;
    case PlacementProblem::NoFootprint:
      return textIn(language, "kein Footprint angegeben", "no footprint given", "aucune empreinte indiquée");
    case PlacementProblem::UnknownLibrary:
      return textIn(language, "Bibliothek nicht gefunden", "library not found", "bibliothèque introuvable");
    case PlacementProblem::UnknownFootprint:
      return textIn(language, "nicht in der Bibliothek", "not in the library", "absente de la bibliothèque");
    case PlacementProblem::Unreadable:
      return textIn(language, "nicht lesbar: %1", "unreadable: %1", "illisible : %1").arg(detail);
    case PlacementProblem::Ambiguous:
      return textIn(language, "mehrere Makros dieses Namens", "several macros of this name",
                    "plusieurs macros de ce nom");
    case PlacementProblem::NotOneComponent:
      return textIn(language, "kein einzelnes Bauteil mit Bezeichnung", "not one component with an ID",
                    "pas un composant unique avec ID");
    case PlacementProblem::IdNotStorable:
      return textIn(language, "Bezeichnung in der Datei nicht speicherbar", "ID cannot be stored in the file",
                    "ID impossible à enregistrer dans le fichier");
    case PlacementProblem::NoComponentNumber:
      return textIn(language, "keine Bauteilnummer mehr frei", "no component number left",
                    "plus de numéro de composant libre");
  }
  return {};
}

FootprintFound FootprintLookup::find(const std::string& field) {
  auto it = found_.find(field);
  // Each field is looked up only once, failures included, and the caller receives a copy of the
  // cached result.
  if (it == found_.end()) it = found_.emplace(field, look(field)).first;
  return it->second;
}

FootprintFound FootprintLookup::look(const std::string& field) {
  const QString text = QString::fromStdString(field).trimmed();
  if (text.isEmpty()) return problem(PlacementProblem::NoFootprint);
  // The text is split at its first colon into library and name; text without a colon is taken as a
  // macro name.
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  if (colon >= 0) {
    const QString library = text.left(colon), name = text.mid(colon + 1);
    // A name that is no plain file name (a path, "..") would leave the library.
    if (!isValidLibraryName(library)) return problem(PlacementProblem::UnknownLibrary);
    if (!isValidLibraryName(name)) return problem(PlacementProblem::UnknownFootprint);
    return kicadFootprint(library, name);
  }
  if (!isValidLibraryName(text)) return problem(PlacementProblem::UnknownFootprint);
  return macro(text);
}

FootprintFound FootprintLookup::kicadFootprint(const QString& library, const QString& name) const {
  const QString folderName = library + QLatin1Char('.') + QLatin1String(kKicadLibrarySuffix);
  bool libraryFound = false;
  for (const QString& root : libraries_.kicadFolders) {
    if (root.isEmpty()) continue;
    const QDir dir(root);
    // A folder of the setting may also be the library itself.
    const QString folder = dir.dirName() == folderName ? dir.path() : dir.filePath(folderName);
    if (!QFileInfo(folder).isDir()) continue;
    // libraryFound is set by any root that has the library folder, so a library present somewhere
    // but lacking the file yields UnknownFootprint rather than UnknownLibrary.
    libraryFound = true;
    const QString file = QDir(folder).filePath(name + QLatin1Char('.') + QLatin1String(kKicadFootprintSuffix));
    if (!QFileInfo(file).isFile()) continue;
    FootprintImport read = readKicadFootprintFile(file, libraries_.options);
    // An unreadable file ends the search at once; later roots are not tried.
    if (!read.ok()) return problem(PlacementProblem::Unreadable, read.error);
    return component(macroFromFootprint(std::move(read)).objects);
  }
  return problem(libraryFound ? PlacementProblem::UnknownFootprint : PlacementProblem::UnknownLibrary);
}

FootprintFound FootprintLookup::macro(const QString& name) {
  if (!listed_) {
    listed_ = true;
    for (const QString& root : libraries_.macroFolders) {
      // One map is added per folder, even for an empty root, so the maps keep the order of
      // macroFolders.
      std::map<QString, QStringList>& files = macroFiles_.emplace_back();
      if (root.isEmpty()) continue;
      // Hidden names are skipped and symbolic links not followed, as in the
      // library panel.
      QDirIterator it(root, {QStringLiteral("*.lmk")}, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Files are keyed by completeBaseName, so "a.b.lmk" is found under "a.b".
        if (!info.isSymLink()) files[info.completeBaseName()] << info.filePath();
      }
    }
  }
  // Folders are searched in order and the first one that holds the name decides; a name counts as
  // ambiguous only when it occurs more than once within one folder.
  for (const std::map<QString, QStringList>& files : macroFiles_) {
    const auto it = files.find(name);
    if (it == files.end()) continue;
    if (it->second.size() > 1) return problem(PlacementProblem::Ambiguous);
    MacroReadResult read = readMacroFile(it->second.front());
    if (!read.ok()) return problem(PlacementProblem::Unreadable, read.error);
    return component(std::move(read.macro->objects));
  }
  return problem(PlacementProblem::UnknownFootprint);
}

}  // namespace tracora
