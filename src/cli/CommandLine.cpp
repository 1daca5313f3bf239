// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "cli/OutputCommands.h"
#include <algorithm>
#include <cmath>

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

// The milling switches; false when the argument is none of them. A bad
// value makes the command line invalid.
bool takeMillSwitch(const QString& argument, CommandLine& cl, bool* millAsked, bool* extraGiven) {
  auto valueOf = [&](QLatin1String prefix, QString* value) {
    if (!argument.startsWith(prefix, Qt::CaseInsensitive)) return false;
    *value = argument.mid(prefix.size()).trimmed();
    return true;
  };
  QString value;
  if (valueOf(QLatin1String("--mill="), &value)) {
    *millAsked = true;
    cl.millFolder = value;
    return true;
  }
  if (argument.compare(QLatin1String("--gcode"), Qt::CaseInsensitive) == 0) {
    *extraGiven = true;
    cl.millGcode = true;
    return true;
  }
  if (valueOf(QLatin1String("--mill-sides="), &value)) {
    *extraGiven = true;
    cl.millSidesGiven = true;
    cl.millSides[0] = cl.millSides[1] = false;
    const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
      const QString part = raw.trimmed().toUpper();
      if (part == QLatin1String("C1") || part == QLatin1String("K1") || part == QLatin1String("TOP"))
        cl.millSides[0] = true;
      else if (part == QLatin1String("C2") || part == QLatin1String("K2") || part == QLatin1String("BOTTOM"))
        cl.millSides[1] = true;
      else
        cl.error = QStringLiteral("--mill-sides takes C1, C2 or C1,C2, not \"%1\"").arg(raw);
    }
    if (parts.isEmpty()) cl.error = QStringLiteral("--mill-sides needs C1, C2 or C1,C2");
    return true;
  }
  if (valueOf(QLatin1String("--mill-width="), &value)) {
    *extraGiven = true;
    bool ok = false;
    const double mm = value.toDouble(&ok);
    if (!ok || !(mm >= 0 && mm <= 5))
      cl.error = QStringLiteral("--mill-width takes a width in mm from 0 to 5, not \"%1\"").arg(value);
    else
      cl.millWidth = int(std::lround(mm * 10000));
    return true;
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
  if (first == QLatin1String("--photo") || first == QLatin1String("--photo-bottom")) {
    if (args.size() != 3) {
      cl.mode = CommandLine::Mode::Invalid;
      cl.error = QStringLiteral("%1 needs a picture file and a project file").arg(first);
      return cl;
    }
    cl.mode = CommandLine::Mode::Photo;
    cl.photoBottom = first == QLatin1String("--photo-bottom");
    cl.photoPicture = args[1];
    cl.file = args[2];
    return cl;
  }
  if (first == QLatin1String("--drc")) {
    cl.mode = CommandLine::Mode::Drc;
    for (qsizetype i = 1; i < args.size(); ++i) {
      const QString& a = args[i];
      if (a == QLatin1String("--defaults")) {
        cl.drcDefaults = true;
      } else if (a.startsWith(QLatin1String("--drc-format="))) {
        const QString format = a.mid(13);
        if (format != QLatin1String("json") && format != QLatin1String("text")) {
          cl.mode = CommandLine::Mode::Invalid;
          cl.error = QStringLiteral("unknown --drc-format: %1 (text or json)").arg(format);
          return cl;
        }
        cl.drcJson = format == QLatin1String("json");
      } else if (cl.file.isEmpty() && !a.startsWith(QLatin1String("--"))) {
        cl.file = a;
      } else {
        cl.mode = CommandLine::Mode::Invalid;
        cl.error = QStringLiteral("unexpected argument for --drc: %1").arg(a);
        return cl;
      }
    }
    if (cl.file.isEmpty()) {
      cl.mode = CommandLine::Mode::Invalid;
      cl.error = QStringLiteral("--drc needs a project file");
      return cl;
    }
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
  if (first.startsWith(QLatin1String("--import-netlist="))) {
    cl.mode = CommandLine::Mode::ImportNetlist;
    cl.netlistFile = first.mid(int(qstrlen("--import-netlist="))).trimmed();
    for (qsizetype i = 1; i < args.size(); ++i) {
      const QString& a = args[i];
      if (a.startsWith(QLatin1String("--out=")) && cl.netlistOutput.isEmpty()) {
        cl.netlistOutput = a.mid(6).trimmed();
      } else if (a == QLatin1String("--place-missing")) {
        cl.netlistPlaceMissing = true;
      } else if (cl.file.isEmpty() && !a.startsWith(QLatin1String("--"))) {
        cl.file = a;
      } else {
        cl.mode = CommandLine::Mode::Invalid;
        cl.error = QStringLiteral("unexpected argument for --import-netlist: %1").arg(a);
        return cl;
      }
    }
    if (cl.netlistFile.isEmpty() || cl.file.isEmpty()) {
      cl.mode = CommandLine::Mode::Invalid;
      cl.error = QStringLiteral("--import-netlist=NETLIST needs a project file");
    }
    return cl;
  }
  if (first.startsWith(QLatin1String("--convert-footprints="))) {
    cl.mode = CommandLine::Mode::ConvertFootprints;
    cl.footprintOutput = first.mid(int(qstrlen("--convert-footprints="))).trimmed();
    cl.footprintPaths = args.mid(1);
    if (cl.footprintOutput.isEmpty() || cl.footprintPaths.isEmpty()) {
      cl.mode = CommandLine::Mode::Invalid;
      cl.error = QStringLiteral("--convert-footprints=OUTDIR needs .kicad_mod files or .pretty folders");
    }
    return cl;
  }
  if (std::any_of(args.begin(), args.end(), [](const QString& a) { return a.startsWith(QLatin1String("--fab=")); })) {
    cl.mode = CommandLine::Mode::Fabrication;
    for (const QString& a : args) {
      bool ok = true;
      if (a.startsWith(QLatin1String("--fab="))) {
        cl.fabZip = a.mid(int(qstrlen("--fab="))).trimmed();
      } else if (a.startsWith(QLatin1String("--board="))) {
        cl.fabBoard = a.mid(int(qstrlen("--board="))).toInt(&ok);
        if (!ok || cl.fabBoard < 1)
          cl.error = QStringLiteral("--board takes a board number from 1, not \"%1\"").arg(a.mid(8));
      } else if (cl.file.isEmpty() && !a.startsWith(QLatin1String("--"))) {
        cl.file = a;
      } else {
        cl.error = QStringLiteral("unexpected argument for --fab: %1").arg(a);
      }
    }
    if (cl.error.isEmpty() && cl.fabZip.isEmpty()) cl.error = QStringLiteral("--fab needs the zip to write");
    if (cl.error.isEmpty() && cl.file.isEmpty()) cl.error = QStringLiteral("--fab needs a project file");
    if (!cl.error.isEmpty()) cl.mode = CommandLine::Mode::Invalid;
    return cl;
  }
  // The project is the first argument that is not the export switch; the
  // switch is normally second, but either order is accepted.
  QString folder;
  bool millAsked = false, millExtras = false;
  for (const QString& argument : args) {
    if (takeMillSwitch(argument, cl, &millAsked, &millExtras)) {
      if (!cl.error.isEmpty()) {
        cl.mode = CommandLine::Mode::Invalid;
        return cl;
      }
    } else if (takeExportFolder(argument, &folder)) {
      cl.mode = CommandLine::Mode::BatchExport;
      cl.exportFolder = folder;
    } else if (isOutputSwitch(argument)) {
      cl.outputSwitches << argument;
    } else if (cl.file.isEmpty()) {
      if (argument.startsWith(QLatin1String("--"))) {
        cl.mode = CommandLine::Mode::Invalid;
        cl.error = QStringLiteral("unknown option: %1").arg(argument);
        return cl;
      }
      cl.file = argument;
    }
  }
  if (millAsked && cl.mode == CommandLine::Mode::BatchExport) {
    cl.mode = CommandLine::Mode::Invalid;
    cl.error = QStringLiteral("--mill and --export cannot be combined");
  } else if (millAsked) {
    cl.mode = CommandLine::Mode::Mill;
    if (cl.file.isEmpty()) {
      cl.mode = CommandLine::Mode::Invalid;
      cl.error = QStringLiteral("--mill needs a project file");
    }
  } else if (millExtras) {
    cl.mode = CommandLine::Mode::Invalid;
    cl.error = QStringLiteral("--gcode, --mill-sides and --mill-width need --mill=FOLDER");
  }
  if (!cl.outputSwitches.isEmpty() && cl.mode == CommandLine::Mode::Window) {
    cl.mode = CommandLine::Mode::Output;
    if (!checkOutputSwitches(cl.outputSwitches, &cl.error)) cl.mode = CommandLine::Mode::Invalid;
  }
  return cl;
}

QString usageText() {
  return QStringLiteral(
      "Usage: tracora [FILE] [--export=FOLDER | /EXPORT=FOLDER]\n"
      "       tracora --info FILE\n"
      "       tracora --photo PNG FILE | --photo-bottom PNG FILE\n"
      "       tracora --drc FILE [--defaults] [--drc-format=text|json]\n"
      "       tracora --import-gerber=OUT.trc6 LAYER=FILE...\n"
      "       tracora --mill=FOLDER [--gcode] [--mill-sides=C1,C2] [--mill-width=MM] FILE\n"
      "       tracora --convert-footprints=OUTDIR PATH...\n"
      "       tracora --fab=OUT.zip FILE [--board=N]\n"
      "       tracora --import-netlist=NETLIST FILE [--out=OUT.trc6] [--place-missing]\n"
      "\n"
      "Opens FILE (a .trc6 layout project) in the editor window.\n"
      "\n"
      "  --export=FOLDER, /EXPORT=FOLDER  write the Gerber and drill files of FILE\n"
      "                                   into FOLDER and exit, without a window\n"
      "  --info FILE                      print the boards of FILE and exit\n"
      "  --photo PNG FILE                 write the photo view of the active board\n"
      "                                   of FILE (from above) to PNG and exit\n"
      "  --photo-bottom PNG FILE          the same, seen from below\n"
      "  --drc FILE                       run the design rule check on every board of\n"
      "                                   FILE, print one line per finding; exit 0 when\n"
      "                                   clean, 1 with findings, 2 when FILE is unreadable\n"
      "    --defaults                     use the built-in limits, not the settings file\n"
      "    --drc-format=json              print the findings as JSON\n"
      "  --import-gerber=OUT.trc6 LAYER=FILE...\n"
      "                                   build OUT.trc6 from Gerber files (LAYER one of\n"
      "                                   C1 S1 C2 S2 I1 I2 O) and one drill file\n"
      "                                   (drill=FILE) and exit\n"
      "  --mill=FOLDER                    write the isolation-milling jobs of FILE's\n"
      "                                   active board as HPGL (.plt) into FOLDER and exit\n"
      "  --gcode                          with --mill: write G-code (.nc) as well\n"
      "  --mill-sides=C1,C2               with --mill: the copper sides to isolate\n"
      "  --mill-width=MM                  with --mill: the milling width in mm\n"
      "  --fab=OUT.zip FILE               write the fabrication package of FILE's active\n"
      "                                   board (or board N of --board=N) and check it\n"
      "  --convert-footprints=OUTDIR PATH...\n"
      "                                   convert KiCad footprints (.kicad_mod files or\n"
      "                                   .pretty folders) into macro files in OUTDIR; one\n"
      "                                   line per footprint not converted or converted\n"
      "                                   with a loss; exit 0 all converted, 1 some not,\n"
      "                                   2 nothing readable\n"
      "  --import-netlist=NETLIST FILE    import a netlist (KiCad .net or Tango) into the\n"
      "                                   active board of FILE as connections and print\n"
      "                                   the report; exit 0 all matched, 1 differences,\n"
      "                                   2 unreadable\n"
      "    --out=OUT.trc6                 write the project with the connections\n"
      "    --place-missing                place components missing on the board from the\n"
      "                                   library by their footprint, in a row beside it\n"
      "  --help                           show this help and exit\n"
      "  --version                        show the version and exit\n") +
         outputUsageText();
}

}  // namespace tracora
