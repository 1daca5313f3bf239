#pragma once
// What the command line asks for.

#include <QString>
#include <QStringList>

namespace tracora {

struct CommandLine {
  enum class Mode { Window, Info, Help, Version, BatchExport, Output, Invalid };
  Mode mode = Mode::Window;
  QString file;          // the project to open (or to inspect with --info)
  QString exportFolder;  // batch export target, trimmed
  QString error;         // for Invalid
  QStringList outputSwitches;  // pictures, print to PDF, component files (Output)
};

// `arguments` without the program name. The first argument is the project
// file; "/EXPORT=<folder>" (any case) or "--export=<folder>" selects the
// batch export.
CommandLine parseCommandLine(const QStringList& arguments);

QString usageText();

}  // namespace tracora
