// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command line asks for.

#include <QString>
#include <QStringList>

#include "cli/CommandLineHelp.h"

namespace tracora {

struct CommandLine {
  enum class Mode { Window, Info, Help, Version, BatchExport, Invalid, Photo, Drc, ImportGerber, Output, Mill,
                    ConvertFootprints, Fabrication, ImportNetlist, ManPage, Autoroute,
                    KicadBoard };
  Mode mode = Mode::Window;
  QString file;          // the project to open (or to inspect with --info)
  QString exportFolder;  // batch export target, trimmed
  QString error;         // for Invalid
  QString photoPicture;  // --photo / --photo-bottom: the PNG to write
  bool photoBottom = false;
  // --drc: the design rule check of FILE without a window.
  bool drcDefaults = false;  // --defaults: built-in limits instead of the settings file
  bool drcJson = false;      // --drc-format=json
  unsigned drcJobs = 0;      // --jobs=N: threads of the check (0: one per core)
  // --import-gerber: the project to write and the LAYER=FILE arguments.
  QString importOutput;
  QStringList importAssignments;
  // --convert-footprints: the macro folder to write and the KiCad footprints.
  QString footprintOutput;
  QStringList footprintPaths;
  // --import-netlist: the netlist, and the project to write (may be empty).
  QString netlistFile;
  QString netlistOutput;
  bool netlistPlaceMissing = false;  // --place-missing: missing components from the library
  QStringList outputSwitches;  // pictures, print to PDF, component files (Output)
  // Milling export (--mill=FOLDER): the G-code switch and the overrides of
  // the stored sides (C1, C2) and milling width (units; -1 = not given).
  QString millFolder;
  bool millGcode = false;
  bool millSidesGiven = false;
  bool millSides[2] = {false, false};
  int millWidth = -1;
  // --fab=OUT.zip: the fabrication package of FILE's board N (1-based; 0 =
  // the active board).
  QString fabZip;
  int fabBoard = 0;  // also the board of --autoroute
  // --autoroute=OUT.trc6: the routed project to write.
  QString autorouteOutput;
  // --kicad-pcb=OUT.kicad_pcb: the board in KiCad's format (board: fabBoard).
  QString kicadBoardOutput;
  bool fabThroughHole = false;  // --fab-tht: through-hole parts in positions.csv too
};

// `arguments` without the program name, read against the table of options
// (CommandLineOptions.h): FILE is the one bare argument, every option is
// --name=VALUE or --name, and the old spellings ("/EXPORT=FOLDER",
// "--photo PNG FILE", bare LAYER=FILE after --import-gerber) still work.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace tracora
