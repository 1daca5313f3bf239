#include "app/CommandLine.h"

namespace tracora {
namespace {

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
    if (args.size() != 2) {
      cl.mode = CommandLine::Mode::Invalid;
      cl.error = QStringLiteral("--info needs exactly one project file");
      return cl;
    }
    cl.mode = CommandLine::Mode::Info;
    cl.file = args[1];
    return cl;
  }
  if (first.startsWith(QLatin1String("--import-gerber="))) {
    cl.mode = CommandLine::Mode::ImportGerber;
    cl.importOutput = first.mid(int(qstrlen("--import-gerber="))).trimmed();
    cl.importAssignments = args.mid(1);
    if (cl.importOutput.isEmpty() || cl.importAssignments.isEmpty()) {
      cl.mode = CommandLine::Mode::Invalid;
      cl.error = QStringLiteral("--import-gerber=OUT.trc6 needs LAYER=FILE arguments");
    }
    return cl;
  }
  // The project is the first argument that is not the export switch; the
  // switch is normally second, but either order is accepted.
  QString folder;
  for (const QString& argument : args) {
    if (takeExportFolder(argument, &folder)) {
      cl.mode = CommandLine::Mode::BatchExport;
      cl.exportFolder = folder;
    } else if (cl.file.isEmpty()) {
      if (argument.startsWith(QLatin1String("--"))) {
        cl.mode = CommandLine::Mode::Invalid;
        cl.error = QStringLiteral("unknown option: %1").arg(argument);
        return cl;
      }
      cl.file = argument;
    }
  }
  return cl;
}

QString usageText() {
  return QStringLiteral(
      "Usage: tracora [FILE] [--export=FOLDER | /EXPORT=FOLDER]\n"
      "       tracora --info FILE\n"
      "       tracora --import-gerber=OUT.trc6 LAYER=FILE...\n"
      "\n"
      "Opens FILE (a .trc6 layout project) in the editor window.\n"
      "\n"
      "  --export=FOLDER, /EXPORT=FOLDER  write the Gerber and drill files of FILE\n"
      "                                   into FOLDER and exit, without a window\n"
      "  --info FILE                      print the boards of FILE and exit\n"
      "  --import-gerber=OUT.trc6 LAYER=FILE...\n"
      "                                   build OUT.trc6 from Gerber files (LAYER one of\n"
      "                                   C1 S1 C2 S2 I1 I2 O) and one drill file\n"
      "                                   (drill=FILE) and exit\n"
      "  --help                           show this help and exit\n"
      "  --version                        show the version and exit\n");
}

}  // namespace tracora
