/*
 * Turns the argument list into a CommandLine holding a mode, a file, an export folder and output
 * switches. "--help", "--version" and "--info" are recognised only as the first argument and end
 * the parse at once. Otherwise every argument is checked in turn as an export switch, then as an
 * output switch, and the first other argument becomes the file. Output switches turn the mode to
 * Output only when no export switch was seen.
 */
#include "app/CommandLine.h"

#include "app/OutputCommands.h"

namespace tracora {
namespace {

// Either prefix matches without regard to case, so "/export= out " gives the folder "out".
bool takeExportFolder(const QString& argument, QString* folder) {
  for (const QLatin1String prefix : {QLatin1String("/EXPORT="), QLatin1String("--export=")}) {
    if (argument.startsWith(prefix, Qt::CaseInsensitive)) {
      *folder = argument.mid(prefix.size()).trimmed();
      return true;
    }
  }
  return false;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& args) {
  CommandLine cl;
  if (args.isEmpty()) return cl;
  const QString& first = args.constFirst();
  if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
    cl.mode = CommandLine::Mode::Help;
    return cl;
  }
  if (first == QLatin1String("--version")) {
    cl.mode = CommandLine::Mode::Version;
    return cl;
  }
  if (first == QLatin1String("--info")) {
    // "--info" with no file, or with more than one argument after it, is refused with a message.
    if (args.size() != 2) {
      cl.mode = CommandLine::Mode::Invalid;
      cl.error = QStringLiteral("--info needs exactly one project file");
      return cl;
    }
    cl.mode = CommandLine::Mode::Info;
    cl.file = args[1];
    return cl;
  }
  // The project is the first argument that is not the export switch; the
  // switch is normally second, but either order is accepted.
  QString folder;
  // A repeated export switch keeps the last folder; plain arguments after the file are ignored.
  for (const QString& argument : args) {
    if (takeExportFolder(argument, &folder)) {
      cl.mode = CommandLine::Mode::BatchExport;
      cl.exportFolder = folder;
    } else if (isOutputSwitch(argument)) {
      cl.outputSwitches << argument;
    } else if (cl.file.isEmpty()) {
      // Only the argument that would become the file is checked this way, so an unknown "--x"
      // after the file passes unnoticed.
      if (argument.startsWith(QLatin1String("--"))) {
        cl.mode = CommandLine::Mode::Invalid;
        cl.error = QStringLiteral("unknown option: %1").arg(argument);
        return cl;
      }
      cl.file = argument;
    }
  }
  // An export switch takes precedence: its mode is no longer Window, so output switches stay
  // collected but unchecked.
  if (!cl.outputSwitches.isEmpty() && cl.mode == CommandLine::Mode::Window) {
    cl.mode = CommandLine::Mode::Output;
    if (!checkOutputSwitches(cl.outputSwitches, &cl.error)) cl.mode = CommandLine::Mode::Invalid;
  }
  return cl;
}

// The output switches' own usage is appended after the general text.
QString usageText() {
  return QStringLiteral(
      "Usage: tracora [FILE] [--export=FOLDER | /EXPORT=FOLDER]\n"
      "       tracora --info FILE\n"
      "\n"
      "Opens FILE (a .trc6 layout project) in the editor window.\n"
      "\n"
      "  --export=FOLDER, /EXPORT=FOLDER  write the Gerber and drill files of FILE\n"
      "                                   into FOLDER and exit, without a window\n"
      "  --info FILE                      print the boards of FILE and exit\n"
      "  --help                           show this help and exit\n"
      "  --version                        show the version and exit\n") +
         outputUsageText();
}

}  // namespace tracora
