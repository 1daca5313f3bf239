#pragma once
// What the command line asks for.

#include <QString>
#include <QStringList>

namespace tracora {

struct CommandLine {
  enum class Mode { Window, Info, Help, Version, BatchExport, Invalid, Photo, Drc, ImportGerber, Output };
  Mode mode = Mode::Window;
  QString file;          // the project to open (or to inspect with --info)
  QString exportFolder;  // batch export target, trimmed
  QString error;         // for Invalid
  QString photoPicture;  // --photo / --photo-bottom: the PNG to write
  bool photoBottom = false;
  // --drc: the design rule check of FILE without a window.
  bool drcDefaults = false;  // --defaults: built-in limits instead of the settings file
  bool drcJson = false;      // --drc-format=json
  // --import-gerber: the project to write and the LAYER=FILE arguments.
  QString importOutput;
  QStringList importAssignments;
  QStringList outputSwitches;  // pictures, print to PDF, component files (Output)
};

// `arguments` without the program name. The first argument is the project
// file; "/EXPORT=<folder>" (any case) or "--export=<folder>" selects the
// batch export.
CommandLine parseCommandLine(const QStringList& arguments);

QString usageText();

}  // namespace tracora
