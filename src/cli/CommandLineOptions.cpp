// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLineOptions.h"

#include <cmath>

namespace tracora {
namespace {

using Group = CommandLineOption::Group;
using Mode = CommandLine::Mode;
using Form = OldSpelling::Form;

// For the options whose whole effect is the mode they select, such as --info, --drc or --help.
// Every table entry therefore has an apply function, and the parser calls it for each read option
// without checking for null.
void nothing(CommandLine&, const CommandLineOption&, const QString&, QString*) {}

// The value into one field of the command line.
template <QString CommandLine::*field>
void store(CommandLine& cl, const CommandLineOption&, const QString& value, QString*) {
  // One instantiation per field: store<&CommandLine::fabZip> writes the value of --fab into
  // cl.fabZip. The parser refuses a second use of a non-repeatable option before any apply runs,
  // so the value is never silently overwritten.
  cl.*field = value;
}
// Used by the repeatable --footprint and --gerber. Each use adds one entry, in the order given on
// the command line.
template <QStringList CommandLine::*field>
void append(CommandLine& cl, const CommandLineOption&, const QString& value, QString*) {
  (cl.*field) << value;
}
// Only for options without a placeholder. The value is always empty there, because the parser
// refuses "--name=VALUE" for them.
template <bool CommandLine::*field>
void setFlag(CommandLine& cl, const CommandLineOption&, const QString&, QString*) {
  cl.*field = true;
}

// The pictures, the PDF print and the component files are handed on as
// switches to the output command, which checks them together.
void outputSwitch(CommandLine& cl, const CommandLineOption& o, const QString& value, QString*) {
  // The switch is rebuilt from the table name, not from what was typed. The old spelling
  // "--jpeg=a.jpg" is therefore handed on as "--jpg=a.jpg", and a no-value option such as --mirror
  // as "--mirror". The value arrives already trimmed.
  cl.outputSwitches << (o.placeholder.isEmpty() ? QStringLiteral("--%1").arg(o.name)
                                                : QStringLiteral("--%1=%2").arg(o.name, value));
}

void millSides(CommandLine& cl, const CommandLineOption&, const QString& value, QString* error) {
  cl.millSidesGiven = true;
  // Both sides are cleared first, so the value alone decides which are milled: "C2" gives {false,
  // true}.
  cl.millSides[0] = cl.millSides[1] = false;
  // Splitting skips empty parts, so "C1,,C2" is taken as "C1,C2". A value of only commas, such as
  // ",", leaves no parts and reaches the error below.
  const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (const QString& raw : parts) {
    const QString part = raw.trimmed().toUpper();
    // Parts are trimmed and upper-cased, so " top, c2 " sets both sides. An unknown part sets the
    // error, but the loop goes on, so the last unknown part is the one reported.
    if (part == QLatin1String("C1") || part == QLatin1String("K1") || part == QLatin1String("TOP"))
      cl.millSides[0] = true;
    else if (part == QLatin1String("C2") || part == QLatin1String("K2") || part == QLatin1String("BOTTOM"))
      cl.millSides[1] = true;
    else
      *error = QStringLiteral("--mill-sides takes C1, C2 or C1,C2, not \"%1\"").arg(raw);
  }
  if (parts.isEmpty()) *error = QStringLiteral("--mill-sides needs C1, C2 or C1,C2");
}

void millWidth(CommandLine& cl, const CommandLineOption&, const QString& value, QString* error) {
  bool ok = false;
  // Millimetres become integer units of 1/10000 mm, rounded to nearest: 0.2 gives 2000 and 0.15
  // gives 1500. The check is written as !(mm >= 0 && mm <= 5) so that a NaN value, for which every
  // comparison is false, is rejected too.
  const double mm = value.toDouble(&ok);
  if (!ok || !(mm >= 0 && mm <= 5))
    *error = QStringLiteral("--mill-width takes a width in mm from 0 to 5, not \"%1\"").arg(value);
  else
    cl.millWidth = int(std::lround(mm * 10000));
}

void drcFormat(CommandLine& cl, const CommandLineOption&, const QString& value, QString* error) {
  // The match is exact and case-sensitive, so "JSON" is refused. drcJson is set even after an
  // error, but any error makes the whole command line Invalid.
  if (value != QLatin1String("json") && value != QLatin1String("text"))
    *error = QStringLiteral("unknown --drc-format: %1 (text or json)").arg(value);
  cl.drcJson = value == QLatin1String("json");
}

void jobs(CommandLine& cl, const CommandLineOption&, const QString& value, QString* error) {
  bool ok = false;
  // Only 1 to 64 are stored. drcJobs therefore stays 0, meaning one thread per core, only when
  // --jobs is absent. The value is trimmed before it arrives, but "4.5" fails toInt.
  const int n = value.toInt(&ok);
  if (!ok || n < 1 || n > 64)
    *error = QStringLiteral("--jobs takes a number of threads from 1 to 64, not \"%1\"").arg(value);
  else
    cl.drcJobs = unsigned(n);
}

void board(CommandLine& cl, const CommandLineOption&, const QString& value, QString* error) {
  bool ok = false;
  // fabBoard is written before the check. A refused value still makes the command line Invalid, so
  // 0, the active board, remains the result only when --board is absent.
  cl.fabBoard = value.toInt(&ok);
  if (!ok || cl.fabBoard < 1) *error = QStringLiteral("--board takes a board number from 1, not \"%1\"").arg(value);
}

// Table order is the listing order within each help group. It is also the search order of
// readArguments, where the first option whose spelling matches is taken.
std::vector<CommandLineOption> makeTable() {
  // Sets every field except repeatable and alsoModes, which are filled in afterwards.
  auto option = [](QString name, QString placeholder, Group group, bool command, Mode mode, QString help,
                   decltype(CommandLineOption::apply) apply, std::vector<OldSpelling> old = {}) {
    CommandLineOption o;
    o.name = std::move(name);
    o.placeholder = std::move(placeholder);
    o.group = group;
    o.command = command;
    o.mode = mode;
    o.help = std::move(help);
    o.apply = apply;
    o.oldSpellings = std::move(old);
    return o;
  };
  // "names" marks an option that selects the command and its mode. "qualifies" marks a modifier
  // that the parser accepts only when the chosen command has its mode or one of its alsoModes.
  const bool names = true, qualifies = false;
  // An empty placeholder marks an option that takes no value. The parser refuses "=VALUE" for it,
  // and spelledOption prints it as "--name".
  const QString none;
  std::vector<CommandLineOption> t;

  const Group check = Group::CheckAndInformation;
  t.push_back(option("info", none, check, names, Mode::Info,
                     "print every board of FILE: size, layers in use, object counts by kind and layer", nothing));
  t.push_back(option("drc", none, check, names, Mode::Drc,
                     "check every board of FILE against the design rules of the settings file (section \"DRC\"); "
                     "one line per finding, nothing when clean; exit status 1 with findings",
                     nothing));
  // A qualifier of Mode::Drc. Without --drc the mode is another one, or Window, so "--defaults"
  // alone is refused with "needs --drc".
  t.push_back(option("defaults", none, check, qualifies, Mode::Drc,
                     "with --drc: the built-in limits instead of those of the settings file",
                     setFlag<&CommandLine::drcDefaults>));
  t.push_back(option("drc-format", "text|json", check, qualifies, Mode::Drc,
                     "with --drc: the findings as lines of text (text, the default) or as one JSON document (json)",
                     drcFormat));
  t.push_back(option("jobs", "N", check, qualifies, Mode::Drc,
                     "with --drc: the number of threads the check shares its work among (the default: one per "
                     "core; 1: on one core); the findings are the same for every number",
                     jobs));
  t.push_back(option("autoroute", "OUT.trc6", check, names, Mode::Autoroute,
                     "route every open connection of FILE's active board on both outer copper layers, with vias "
                     "where needed, and write the project to OUT.trc6; the track width, distance, grid option and "
                     "via sizes are the window's stored ones; the connections left are named on standard "
                     "error; exit status 1 when some are left",
                     store<&CommandLine::autorouteOutput>));

  const Group pictures = Group::PicturesAndPrintouts;
  // One function serves both photo commands and tells them apart by name. Both are non-repeatable
  // commands of Mode::Photo, so "--photo=a.png --photo-bottom=b.png" is refused as a combination.
  auto photo = [](CommandLine& cl, const CommandLineOption& o, const QString& value, QString*) {
    cl.photoPicture = value;
    cl.photoBottom = o.name == QLatin1String("photo-bottom");
  };
  // Separate form: in "--photo PNG FILE" the argument after "--photo" is taken as the value.
  t.push_back(option("photo", "PNG", pictures, names, Mode::Photo,
                     "the photo view of FILE's active board (the manufactured board seen from above) as a PNG "
                     "picture",
                     photo, {{"--photo", Form::Separate}}));
  t.push_back(option("photo-bottom", "PNG", pictures, names, Mode::Photo, "the same, seen from below", photo,
                     {{"--photo-bottom", Form::Separate}}));
  t.push_back(option("png", "OUT.png", pictures, names, Mode::Output,
                     "a picture of the visible layers of FILE's active board", outputSwitch));
  t.push_back(option("bmp", "OUT.bmp", pictures, names, Mode::Output, "the same picture as BMP", outputSwitch));
  // Joined form: "--jpeg=OUT.jpg" is read as --jpg. Matching ignores case, so "--JPEG=..." works
  // too.
  t.push_back(option("jpg", "OUT.jpg", pictures, names, Mode::Output, "the same picture as JPEG", outputSwitch,
                     {{"--jpeg", Form::Joined}}));
  t.push_back(option("gif", "OUT.gif", pictures, names, Mode::Output, "the same picture as GIF", outputSwitch));
  t.push_back(option("svg", "OUT.svg", pictures, names, Mode::Output, "the same picture as SVG", outputSwitch));
  // No range is checked here. The value goes on unchanged as the switch "--dpi=N", for
  // checkOutputSwitches.
  t.push_back(option("dpi", "N", pictures, qualifies, Mode::Output,
                     "the resolution of the pictures, 100 to 1200 dots per inch (600)", outputSwitch));
  t.push_back(option("bw", none, pictures, qualifies, Mode::Output,
                     "pictures and print in black and white instead of colour", outputSwitch));
  t.push_back(option("print-pdf", "OUT.pdf", pictures, names, Mode::Output,
                     "a true-to-scale print of FILE's active board as PDF, with the colours, mask offsets and "
                     "calibration of the stored print settings",
                     outputSwitch));
  t.push_back(option("layers", "C1,S1,...", pictures, qualifies, Mode::Output,
                     "the printed layers (default: every layer that holds objects)", outputSwitch));
  t.push_back(option("mirror", none, pictures, qualifies, Mode::Output, "print mirrored", outputSwitch));
  t.push_back(option("negative", none, pictures, qualifies, Mode::Output, "print as a negative", outputSwitch));
  t.push_back(option("frame", none, pictures, qualifies, Mode::Output, "print a frame around the board",
                     outputSwitch));
  t.push_back(option("crosses", none, pictures, qualifies, Mode::Output,
                     "print alignment crosses beyond the corners of the board", outputSwitch));
  t.push_back(option("scale", "PERCENT", pictures, qualifies, Mode::Output,
                     "the print scale, 10 to 500 percent (100)", outputSwitch));
  t.push_back(option("scanned-copy", none, pictures, qualifies, Mode::Output,
                     "print the board's scanned templates under the C1 and C2 copper", outputSwitch));

  const Group manufacturing = Group::ManufacturingOutput;
  // "/EXPORT=FOLDER" still works, in any case. A bare "/EXPORT" fails with "needs a value",
  // because the option has a placeholder and the joined form takes no following argument.
  t.push_back(option("export", "FOLDER", manufacturing, names, Mode::BatchExport,
                     "write the Gerber and drill files of FILE into FOLDER with the settings last used in the "
                     "export dialogs",
                     store<&CommandLine::exportFolder>,
                     {{"/EXPORT", Form::Joined}}));
  t.push_back(option("mill", "FOLDER", manufacturing, names, Mode::Mill,
                     "the isolation-milling jobs of FILE's active board as FOLDER/NAME.plt (HPGL), with the stored "
                     "milling settings",
                     store<&CommandLine::millFolder>));
  t.push_back(option("gcode", none, manufacturing, qualifies, Mode::Mill,
                     "with --mill: also FOLDER/NAME.nc (G-code)",
                     setFlag<&CommandLine::millGcode>));
  t.push_back(option("mill-sides", "C1,C2", manufacturing, qualifies, Mode::Mill,
                     "with --mill: the copper sides to isolate (default: every side holding copper)", millSides));
  t.push_back(option("mill-width", "MM", manufacturing, qualifies, Mode::Mill,
                     "with --mill: the cutter width in mm, 0 to 5 (default: the stored one, 0.2)", millWidth));
  t.push_back(option("fab", "OUT.zip", manufacturing, names, Mode::Fabrication,
                     "the fabrication package of FILE's active board, checked after writing",
                     store<&CommandLine::fabZip>));
  // "board" only checks and stores the number. The mode it is allowed with is decided by the
  // parser from mode and alsoModes.
  t.push_back(option("board", "N", manufacturing, qualifies, Mode::Fabrication,
                     "with --fab, --autoroute or --kicad-pcb: board N of FILE (counted from 1) instead of the active "
                     "board",
                     board));
  // Added after the entry is pushed, because the builder lambda has no parameter for it. --board
  // is accepted with --fab, --autoroute and --kicad-pcb, and refused with every other command.
  t.back().alsoModes = {Mode::Autoroute, Mode::KicadBoard};
  t.push_back(option("fab-tht", none, manufacturing, qualifies, Mode::Fabrication,
                     "with --fab: positions.csv lists the through-hole parts too (default: SMD parts only)",
                     setFlag<&CommandLine::fabThroughHole>));
  t.push_back(option("kicad-pcb", "OUT.kicad_pcb", manufacturing, names, Mode::KicadBoard,
                     "FILE's active board in KiCad's board format (KiCad 6): footprints, tracks, vias, zones, "
                     "texts, nets and the ground plane as a zone KiCad fills; what has no counterpart in KiCad is "
                     "named on standard error, with exit status 1",
                     store<&CommandLine::kicadBoardOutput>));
  t.push_back(option("bom", "OUT.csv", manufacturing, names, Mode::Output,
                     "the component list of FILE's active board (comma separated)", outputSwitch));
  t.push_back(option("pnp", "OUT.csv", manufacturing, names, Mode::Output,
                     "the placement file of the components with pick-and-place data", outputSwitch));
  t.push_back(option("mil", none, manufacturing, qualifies, Mode::Output,
                     "with --pnp: positions in mil instead of mm", outputSwitch));

  const Group importing = Group::Import;
  t.push_back(option("import-gerber", "OUT.trc6", importing, names, Mode::ImportGerber,
                     "build OUT.trc6, a project of one board, from Gerber files and one drill file",
                     store<&CommandLine::importOutput>));
  // An operand spelling is skipped by readArguments and is matched only against bare arguments.
  // Every argument starts with the empty spelling, so in Mode::ImportGerber each bare argument not
  // taken by a longer spelling becomes a --gerber value, e.g. "C1=top.gbr".
  t.push_back(option("gerber", "LAYER=FILE", importing, qualifies, Mode::ImportGerber,
                     "with --import-gerber: the Gerber file of LAYER (C1 S1 C2 S2 I1 I2 O); once per file",
                     append<&CommandLine::importAssignments>,
                     {{"", Form::Operand}}));
  // For the bare argument "drill=x.drl", both "drill=" and the empty spelling of --gerber match.
  // The longer one wins, so the value is "x.drl". It is stored back as "drill=x.drl" among the
  // LAYER=FILE entries. --drill is not repeatable, so one drill file at most.
  t.push_back(option("drill", "FILE", importing, qualifies, Mode::ImportGerber, "with --import-gerber: the drill file",
                     [](CommandLine& cl, const CommandLineOption&, const QString& v, QString*) {
                       cl.importAssignments << QStringLiteral("drill=") + v;
                     },
                     {{"drill=", Form::Operand}}));
  t.push_back(option("convert-footprints", "OUTDIR", importing, names, Mode::ConvertFootprints,
                     "convert KiCad footprints into macro files in OUTDIR; one line per footprint not converted or "
                     "converted with a loss; exit status 1 when some were not converted",
                     store<&CommandLine::footprintOutput>));
  // Same scheme as --gerber: in Mode::ConvertFootprints each bare argument becomes a footprint
  // path.
  t.push_back(option("footprint", "PATH", importing, qualifies, Mode::ConvertFootprints,
                     "with --convert-footprints: a .kicad_mod file or a .pretty folder; once per path",
                     append<&CommandLine::footprintPaths>,
                     {{"", Form::Operand}}));
  t.push_back(option("import-netlist", "NETLIST", importing, names, Mode::ImportNetlist,
                     "import a netlist (KiCad .net old or new, OrCAD PCB II, Protel 2.0 or Tango) into FILE's "
                     "active board as connections, each net a shortest tree over its pads, and print what did not "
                     "match; exit status 1 on differences",
                     store<&CommandLine::netlistFile>));
  t.push_back(option("out", "OUT.trc6", importing, qualifies, Mode::ImportNetlist,
                     "with --import-netlist: write the project with the connections to OUT.trc6",
                     store<&CommandLine::netlistOutput>));
  t.push_back(option("place-missing", none, importing, qualifies, Mode::ImportNetlist,
                     "with --import-netlist: place components missing on the board from the library (KiCad "
                     "Library:Footprint or a starter macro name), in a row beside the board",
                     setFlag<&CommandLine::netlistPlaceMissing>));

  const Group general = Group::General;
  // "-h" has no placeholder, so it matches only alone. "-h=x" is refused with "takes no value".
  t.push_back(option("help", none, general, names, Mode::Help, "show the options and exit", nothing,
                     {{"-h", Form::Joined}}));
  t.push_back(option("version", none, general, names, Mode::Version, "show the version and exit", nothing));
  t.push_back(option("man-page", none, general, names, Mode::ManPage,
                     "print the manual page (man(7) format) and exit", nothing));

  // Several files of one kind: the outputs, the Gerber files, the footprints.
  for (CommandLineOption& o : t)
    o.repeatable = (o.command && o.mode == Mode::Output) || o.name == QLatin1String("gerber") ||
                   o.name == QLatin1String("footprint");
  // The flags were set by the loop above, and only the Output commands, --gerber and --footprint
  // are repeatable. Output commands may therefore be combined with each other, as in --png with
  // --svg. Output qualifiers such as --dpi or --mirror may still appear only once.
  return t;
}

}  // namespace

const std::vector<CommandLineOption>& commandLineOptions() {
  // Built on the first call and thread-safe under the C++11 rules for local statics. Entries are
  // never moved after that, so the option pointers that the parser keeps in Argument stay valid.
  static const std::vector<CommandLineOption> table = makeTable();
  return table;
}

const std::vector<CommandLineOption::Group>& optionGroups() {
  // Sets the order of the sections in --help and in the manual page.
  static const std::vector<Group> groups = {Group::CheckAndInformation, Group::PicturesAndPrintouts,
                                            Group::ManufacturingOutput, Group::Import, Group::General};
  return groups;
}

QString groupTitle(CommandLineOption::Group group) {
  switch (group) {
    case Group::CheckAndInformation: return QStringLiteral("Check and information");
    case Group::PicturesAndPrintouts: return QStringLiteral("Pictures and printouts");
    case Group::ManufacturingOutput: return QStringLiteral("Manufacturing output");
    case Group::Import: return QStringLiteral("Import");
    case Group::General: return QStringLiteral("General");
  }
  // Reached only for a value outside the enumerators. It keeps every path returning.
  return {};
}

QString spelledOption(const CommandLineOption& option) {
  // For example "--mill=FOLDER" for the value option, and "--gcode" for the switch.
  return option.placeholder.isEmpty() ? QStringLiteral("--%1").arg(option.name)
                                      : QStringLiteral("--%1=%2").arg(option.name, option.placeholder);
}

QString spelledOldSpelling(const CommandLineOption& option, const OldSpelling& old) {
  // With the table's entries: joined "--jpeg" gives "--jpeg=OUT.jpg", and joined "-h" stays "-h".
  // Separate "--photo" gives "--photo PNG". Operand "" gives "LAYER=FILE", and "drill=" gives
  // "drill=FILE".
  switch (old.form) {
    case Form::Joined:
      return option.placeholder.isEmpty() ? old.spelling : old.spelling + QLatin1Char('=') + option.placeholder;
    case Form::Separate: return old.spelling + QLatin1Char(' ') + option.placeholder;
    case Form::Operand: return old.spelling + option.placeholder;
  }
  return {};
}

}  // namespace tracora
