// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OutputCommands.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "settings/DrcSettingsIni.h"
#include "settings/Settings.h"
#include "cam/ComponentExport.h"
#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"
#include "model/Ansi.h"
#include "platform/Folders.h"
#include "print/PdfPrint.h"
#include "print/PictureExport.h"
#include "view/ScannedTemplate.h"

namespace tracora {
namespace {

// Parses the output switches into a list of outputs and shared options, then reads the project and
// writes each output of its active board in the order given: a PDF print, a component list or
// placement file as comma-separated text, or a picture. The stored settings are only read and may
// be missing; defaults then apply. Every switch is checked before the project is opened, and
// checkOutputSwitches runs the same parse, so both reject the same input. A failed output is
// reported and the later ones still run, and the result is then 1.
struct Output {
  QString kind;  // png, bmp, jpg, gif, svg, print-pdf, bom, pnp
  QString path;
};

// The outputs plus the options shared by all of them; the last value given for a repeated option
// wins.
struct Options {
  std::vector<Output> outputs;
  int dpi = 600;
  bool blackWhite = false;
  // The --layers text as given, parsed again when printing; empty means the layers that hold
  // objects.
  QString layers;
  bool mirror = false, negative = false, frame = false, crosses = false, mil = false;
  bool scannedCopy = false;
  // Percent of real size; the print scale is its inverse (200 gives 0.5).
  double scalePercent = 100;
};

// Switches that need =FILE; each adds one output, so a kind may be named more than once.
const QStringList kFileSwitches = {QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("jpg"),
                                   QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("svg"),
                                   QStringLiteral("print-pdf"), QStringLiteral("bom"), QStringLiteral("pnp")};
const QStringList kValueSwitches = {QStringLiteral("dpi"), QStringLiteral("layers"), QStringLiteral("scale")};
// Switches without a value; given with = they count as unknown.
const QStringList kFlags = {QStringLiteral("bw"), QStringLiteral("mirror"), QStringLiteral("negative"),
                            QStringLiteral("frame"), QStringLiteral("crosses"), QStringLiteral("mil"),
                            QStringLiteral("scanned-copy")};

// Splits --name=value into name and value (value empty without =). The form must fit the name:
// with = only file or value switches pass, without = only flags, so "--dpi" alone or "--bw=1" is
// refused.
bool split(const QString& a, QString* name, QString* value) {
  if (!a.startsWith(QLatin1String("--"))) return false;
  const int eq = int(a.indexOf('='));
  *name = eq < 0 ? a.mid(2) : a.mid(2, eq - 2);
  *value = eq < 0 ? QString() : a.mid(eq + 1);
  return eq >= 0 ? (kFileSwitches.contains(*name) || kValueSwitches.contains(*name)) : kFlags.contains(*name);
}

// Stops at the first bad switch with its reason. At least one output must be named, so flags alone
// are an error.
bool parse(const QStringList& switches, Options* o, QString* error) {
  for (const QString& a : switches) {
    QString name, value;
    if (!split(a, &name, &value)) {
      *error = QStringLiteral("unknown option: %1").arg(a);
      return false;
    }
    if (kFileSwitches.contains(name)) {
      // A name of only blanks is refused, but the path is stored untrimmed.
      if (value.trimmed().isEmpty()) {
        *error = QStringLiteral("--%1 needs a file name").arg(name);
        return false;
      }
      // jpeg is folded into jpg, so the picture branch knows one name per format.
      o->outputs.push_back({name == QLatin1String("jpeg") ? QStringLiteral("jpg") : name, value});
    } else if (name == QLatin1String("dpi")) {
      bool ok = false;
      // toInt fails on text such as "300dpi", which is refused like an out-of-range number.
      o->dpi = value.toInt(&ok);
      if (!ok || o->dpi < 100 || o->dpi > 1200) {
        *error = QStringLiteral("--dpi needs a whole number from 100 to 1200");
        return false;
      }
    } else if (name == QLatin1String("scale")) {
      bool ok = false;
      o->scalePercent = value.toDouble(&ok);
      if (!ok || o->scalePercent < 10 || o->scalePercent > 500) {
        *error = QStringLiteral("--scale needs a percentage from 10 to 500");
        return false;
      }
    } else if (name == QLatin1String("layers")) {
      // Names are checked trimmed and case-insensitive; empty items from doubled commas are
      // skipped, so "c1,,s1" passes.
      for (const QString& l : value.split(',', Qt::SkipEmptyParts)) {
        static const QStringList names = {"C1", "S1", "C2", "S2", "I1", "I2", "O"};
        if (!names.contains(l.trimmed().toUpper())) {
          *error = QStringLiteral("unknown layer in --layers: %1 (use C1, S1, C2, S2, I1, I2, O)").arg(l);
          return false;
        }
      }
      o->layers = value;
    } else if (name == QLatin1String("bw")) {
      o->blackWhite = true;
    } else if (name == QLatin1String("mirror")) {
      o->mirror = true;
    } else if (name == QLatin1String("negative")) {
      o->negative = true;
    } else if (name == QLatin1String("frame")) {
      o->frame = true;
    } else if (name == QLatin1String("crosses")) {
      o->crosses = true;
    } else if (name == QLatin1String("mil")) {
      o->mil = true;
    } else if (name == QLatin1String("scanned-copy")) {
      o->scannedCopy = true;
    }
  }
  if (o->outputs.empty()) {
    *error = QStringLiteral("no output named (--png=, --print-pdf=, --bom=, ...)");
    return false;
  }
  return true;
}

// Writes one line to standard error in the local 8-bit encoding.
void say(const QString& s) { std::cerr << "tracora: " << s.toLocal8Bit().constData() << '\n'; }

}  // namespace

// Parses into a throwaway Options; nothing is read or written.
bool checkOutputSwitches(const QStringList& switches, QString* error) {
  Options o;
  return parse(switches, &o, error);
}

int runOutputCommands(const QString& projectFile, const QStringList& switches) {
  Options o;
  QString error;
  if (!parse(switches, &o, &error)) {
    say(error);
    return 2;
  }
  // An empty or missing path is refused before reading, with the path quoted in the message.
  if (projectFile.isEmpty() || !QFileInfo(projectFile).isFile()) {
    say(QStringLiteral("cannot read the project \"%1\"").arg(projectFile));
    return 2;
  }
  ReadResult read = readProjectFile(projectFile, ReadOptions{});
  if (!read.ok()) {
    // Carriage returns in the reason become spaces.
    say(QString(read.error).replace('\r', ' '));
    return 2;
  }
  Project project;
  applyLoadedProject(project, std::move(*read.project), false);
  const Board* board = project.active();
  if (!board) {
    say(QStringLiteral("the project has no board"));
    return 2;
  }
  // Stored settings, read only; the colour files only from the data folder.
  const Folders folders = Folders::locate();
  const std::unique_ptr<QSettings> ini = openExistingSettingsFile(folders.data);
  ColourScheme scheme = ColourScheme::standard();
  bool camOrigin = true;
  if (ini) {
    // A scheme number from 1 to 3 loads that user scheme from the data folder. Any other number,
    // or a missing key (toInt gives 0), keeps the standard scheme.
    const int n = ini->value(QStringLiteral("Optionen/Farbschema")).toInt();
    if (n >= 1 && n <= 3) scheme = ColourScheme::loadUser(folders.data, n);
    bool ok = false;
    // Only a readable number changes the origin choice; without one the board origin is used.
    const int v = ini->value(QStringLiteral("Optionen/CAM_Nullpunkt")).toInt(&ok);
    if (ok) camOrigin = v != 0;
  }
  const QString projectName = QFileInfo(projectFile).fileName();

  int result = 0;
  for (const Output& out : o.outputs) {
    QString why;
    bool ok = true;
    if (out.kind == QLatin1String("print-pdf")) {
      PrintSettings s;
      if (ini) readPrintSettings(*ini, &s);
      // By default the layers that hold objects; --layers replaces them with exactly the named
      // layers.
      s.layers = layersWithObjects(*board);
      if (!o.layers.isEmpty()) {
        static const QStringList names = {"C1", "S1", "C2", "S2", "I1", "I2", "O"};
        s.layers = {};
        for (const QString& l : o.layers.split(',', Qt::SkipEmptyParts))
          s.layers[size_t(names.indexOf(l.trimmed().toUpper()))] = true;
      }
      s.mirror = o.mirror;
      s.negative = o.negative;
      s.frame = o.frame;
      s.crosses = o.crosses;
      s.blackWhite = o.blackWhite;
      if (o.scannedCopy) {
        // The board's template pictures, looked for beside the project too.
        s.scannedCopy = true;
        for (size_t side = 0; side < 2; ++side) {
          const std::string& name = board->header.templateFile[side];
          // A side without a template file name is skipped quietly; an unreadable template only
          // warns.
          if (name.empty()) continue;
          const TemplateLoad load = loadTemplatePicture(fromAnsi(name), QFileInfo(projectFile).absolutePath());
          if (load.ok()) {
            s.templates[side] = load.picture;
          } else {
            say(QStringLiteral("the scanned copy \"%1\" cannot be read; printing without it").arg(fromAnsi(name)));
          }
        }
      }
      // --scale=200 gives 0.5 and --scale=50 gives 2.
      s.scale = 100.0 / o.scalePercent;
      if (s.crosses) {
        // Room for the alignment crosses, 1 cm beyond the corners.
        s.positionX = -10100;
        s.positionY = 10100;
      }
      // For example "board.trc6 [Top]": the file name, then the board's name read as Latin-1.
      s.infoText = projectName + QStringLiteral(" [") + QString::fromLatin1(board->name.c_str()) + QStringLiteral("]");
      ok = printToPdf(*board, s, out.path, projectName, &why);
    } else if (out.kind == QLatin1String("bom") || out.kind == QLatin1String("pnp")) {
      ComponentExportSettings s;
      s.separator = QChar(',');
      s.mil = o.mil;
      // Both lists always include through-hole parts; the placement file adds only the parts
      // marked for pick and place.
      s.throughHole = true;
      if (out.kind == QLatin1String("bom")) {
        s.columns = {ComponentColumn::Number, ComponentColumn::Id, ComponentColumn::Value, ComponentColumn::Package,
                     ComponentColumn::Comment};
      } else {
        s.columns = {ComponentColumn::Id, ComponentColumn::Value, ComponentColumn::Package, ComponentColumn::Layer,
                     ComponentColumn::Position, ComponentColumn::Rotation};
        s.onlyPickPlace = true;
      }
      // With the CAM origin on, positions are given relative to the board's origin. With it off,
      // ox is 0 and oy is minus the board height.
      const double ox = camOrigin ? board->header.originX : 0;
      const double oy = camOrigin ? board->header.originY : -double(board->header.height);
      // The current time goes into the file, so two runs never give identical bytes.
      const QByteArray bytes = componentFile(exportedComponents(*board), s, ox, oy, projectName,
                                             QDateTime::currentDateTime(), Language::English);
      ok = writeFileAtomically(out.path, bytes, &why);
    } else {
      PictureJob job;
      job.board = board;
      job.path = out.path;
      job.dpi = o.dpi;
      job.colour = !o.blackWhite;
      job.scheme = scheme;
      const QString k = out.kind;
      // Any other kind is svg; parse lets no other kind through.
      job.format = k == QLatin1String("png")   ? PictureFormat::Png
                   : k == QLatin1String("bmp") ? PictureFormat::Bmp
                   : k == QLatin1String("jpg") ? PictureFormat::Jpeg
                   : k == QLatin1String("gif") ? PictureFormat::Gif
                                               : PictureFormat::Svg;
      ok = exportPicture(job, &why);
    }
    if (!ok) {
      // The path is shown with native separators; the result stays 1 for the run while later
      // outputs are still tried.
      say(QStringLiteral("could not write \"%1\": %2").arg(QDir::toNativeSeparators(out.path), why));
      result = 1;
    }
  }
  return result;
}

}  // namespace tracora
