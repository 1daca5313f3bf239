// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the footprint a netlist names for a component: "Library:Footprint"
// is the file Footprint.kicad_mod of the folder Library.pretty in one of
// KiCad's library folders; a plain name is the macro file <name>.lmk below
// one of the macro folders (the user's macro folder, the starter library).
// Nothing is guessed: no other spelling, no other library, and a name that
// would leave its folder (a path, "..") names nothing.
//
// The footprint field comes from a hostile file; the files it leads to are
// read as hostile input too.

#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "import/KicadFootprint.h"
#include "model/ObjectList.h"
#include "model/Texts.h"

namespace tracora {

struct FootprintLibraries {
  QStringList kicadFolders;  // folders holding "<Library>.pretty" folders
  QStringList macroFolders;  // searched in this order, each with its subfolders
  FootprintImportOptions options;
};

// Why a component of the netlist could not be placed from the library.
enum class PlacementProblem {
  None,
  NoFootprint,       // the netlist names none
  UnknownLibrary,    // no "<Library>.pretty" in any KiCad folder
  UnknownFootprint,  // the library (or the macro folders) lacks the name
  Unreadable,        // the file was found but cannot be read (detail says why)
  Ambiguous,         // several macros of one folder carry the name
  NotOneComponent,   // the macro is not exactly one component with an ID text
  IdNotStorable,     // the ID has characters the board file cannot keep
  NoComponentNumber, // the board has no component number left
};

// The reason for the user, with the reader's message where there is one.
QString placementProblemText(PlacementProblem problem, const QString& detail, Language language);

struct FootprintFound {
  PlacementProblem problem = PlacementProblem::None;
  QString detail;
  ObjectList macro;  // one component, its reference point at (0, 0)
  bool ok() const { return problem == PlacementProblem::None; }
};

// Looks footprints up; the macro folders are listed once, on the first
// plain name asked for, and each footprint is read once.
class FootprintLookup {
 public:
  explicit FootprintLookup(FootprintLibraries libraries) : libraries_(std::move(libraries)) {}
  FootprintFound find(const std::string& footprintField);

 private:
  FootprintFound look(const std::string& footprintField);
  FootprintFound kicadFootprint(const QString& library, const QString& name) const;
  FootprintFound macro(const QString& name);

  FootprintLibraries libraries_;
  bool listed_ = false;
  // Per macro folder: the files by base name.
  std::vector<std::map<QString, QStringList>> macroFiles_;
  std::map<std::string, FootprintFound> found_;  // by footprint field
};

}  // namespace tracora
