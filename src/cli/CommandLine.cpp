// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include <algorithm>
#include <set>

#include "cli/CommandLineOptions.h"
#include "cli/OutputCommands.h"

namespace tracora {
namespace {

using Mode = CommandLine::Mode;
using Form = OldSpelling::Form;

// One argument as read: an option of the table with its value, or a bare
// argument (option null, the argument as value).
struct Argument {
  const CommandLineOption* option = nullptr;
  QString value;
};

bool sameSpelling(const QString& typed, const QString& spelling) {
  return typed.compare(spelling, Qt::CaseInsensitive) == 0;
}

// Matches each argument against the table: --name=VALUE, --name for a
// switch, or one of the option's old spellings. False with the reason when
// an option is unknown, lacks its value or has one it does not take.
bool readArguments(const QStringList& args, std::vector<Argument>* read, QString* error) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const qsizetype eq = a.indexOf(QLatin1Char('='));
    const QString typed = eq < 0 ? a : a.left(eq);
    const CommandLineOption* found = nullptr;
    bool valueFollows = false;
    for (const CommandLineOption& o : commandLineOptions()) {
      if (sameSpelling(typed, QStringLiteral("--") + o.name)) found = &o;
      for (const OldSpelling& old : o.oldSpellings) {
        if (old.form != Form::Operand && sameSpelling(typed, old.spelling)) {
          found = &o;
          valueFollows = old.form == Form::Separate;
        }
      }
      if (found) break;
    }
    if (!found) {
      if (a.startsWith(QLatin1String("--"))) {
        *error = QStringLiteral("unknown option: %1").arg(a);
        return false;
      }
      read->push_back({nullptr, a});
      continue;
    }
    if (found->placeholder.isEmpty()) {
      if (eq >= 0) {
        *error = QStringLiteral("%1 takes no value").arg(typed);
        return false;
      }
      read->push_back({found, {}});
      continue;
    }
    QString value;
    if (eq >= 0)
      value = a.mid(eq + 1).trimmed();
    else if (valueFollows && i + 1 < args.size())
      value = args[++i].trimmed();
    if (value.isEmpty()) {
      *error = QStringLiteral("%1 needs a value: %2").arg(typed, spelledOption(*found));
      return false;
    }
    read->push_back({found, value});
  }
  return true;
}

// The option that takes a bare argument of the command `mode` (the Gerber
// files of --import-gerber, the footprints of --convert-footprints), the
// longest matching old spelling first; null when bare arguments name FILE.
const CommandLineOption* takerOfBareArgument(Mode mode, const QString& argument, QString* value) {
  const CommandLineOption* taker = nullptr;
  qsizetype longest = -1;
  for (const CommandLineOption& o : commandLineOptions()) {
    if (o.command || o.mode != mode) continue;
    for (const OldSpelling& old : o.oldSpellings) {
      if (old.form == Form::Operand && old.spelling.size() > longest &&
          argument.startsWith(old.spelling, Qt::CaseInsensitive)) {
        taker = &o;
        longest = old.spelling.size();
      }
    }
  }
  if (taker) *value = argument.mid(longest).trimmed();
  return taker;
}

// "--mill=FOLDER", or "one of --png=OUT.png, --bmp=OUT.bmp, ..." where
// several options name the command.
QString namersOf(Mode mode) {
  QStringList names;
  for (const CommandLineOption& o : commandLineOptions())
    if (o.command && o.mode == mode) names << spelledOption(o);
  return names.size() == 1 ? names.constFirst() : QStringLiteral("one of ") + names.join(QStringLiteral(", "));
}

bool needsProjectFile(Mode mode) {
  return mode == Mode::Info || mode == Mode::Drc || mode == Mode::Photo || mode == Mode::Output ||
         mode == Mode::Mill || mode == Mode::Fabrication || mode == Mode::ImportNetlist || mode == Mode::Autoroute ||
         mode == Mode::KicadBoard;
}

CommandLine invalid(const QString& error) {
  CommandLine cl;
  cl.mode = Mode::Invalid;
  cl.error = error;
  return cl;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& args) {
  std::vector<Argument> read;
  QString error;
  if (!readArguments(args, &read, &error)) return invalid(error);

  // --help, --version and --man-page answer whatever else is asked.
  for (const Argument& a : read) {
    if (a.option && a.option->command &&
        (a.option->mode == Mode::Help || a.option->mode == Mode::Version || a.option->mode == Mode::ManPage)) {
      CommandLine cl;
      cl.mode = a.option->mode;
      return cl;
    }
  }

  // One command; only the outputs (pictures, print, component files) add up.
  const CommandLineOption* command = nullptr;
  std::set<const CommandLineOption*> seen;
  for (const Argument& a : read) {
    if (!a.option) continue;
    if (!a.option->repeatable && !seen.insert(a.option).second)
      return invalid(QStringLiteral("--%1 is given twice").arg(a.option->name));
    if (!a.option->command) continue;
    if (command && (command->mode != a.option->mode || !command->repeatable))
      return invalid(QStringLiteral("--%1 and --%2 cannot be combined").arg(command->name, a.option->name));
    if (!command) command = a.option;
  }
  CommandLine cl;
  cl.mode = command ? command->mode : Mode::Window;
  for (const Argument& a : read) {
    if (a.option && !a.option->command && a.option->mode != cl.mode &&
        std::find(a.option->alsoModes.begin(), a.option->alsoModes.end(), cl.mode) == a.option->alsoModes.end())
      return invalid(QStringLiteral("--%1 needs %2").arg(a.option->name, namersOf(a.option->mode)));
  }

  // Bare arguments: FILE, or the files of an import in their old spelling.
  // The window and the batch export pass over further ones, as they always did.
  for (Argument& a : read) {
    if (a.option) continue;
    QString value;
    if (const CommandLineOption* taker = takerOfBareArgument(cl.mode, a.value, &value)) {
      if (value.isEmpty())
        return invalid(QStringLiteral("--%1 needs a value: %2").arg(taker->name, spelledOption(*taker)));
      a = {taker, value};
    } else if (cl.file.isEmpty()) {
      cl.file = a.value;
    } else if (cl.mode != Mode::Window && cl.mode != Mode::BatchExport) {
      return invalid(QStringLiteral("unexpected argument for --%1: %2").arg(command->name, a.value));
    }
  }

  for (const Argument& a : read) {
    if (!a.option) continue;
    a.option->apply(cl, *a.option, a.value, &error);
    if (!error.isEmpty()) return invalid(error);
  }
  if (needsProjectFile(cl.mode) && cl.file.isEmpty())
    return invalid(QStringLiteral("--%1 needs a project file").arg(command->name));
  if (cl.mode == Mode::ImportGerber && cl.importAssignments.isEmpty())
    return invalid(QStringLiteral("--import-gerber=OUT.trc6 needs --gerber=LAYER=FILE arguments"));
  if (cl.mode == Mode::ConvertFootprints && cl.footprintPaths.isEmpty())
    return invalid(QStringLiteral("--convert-footprints=OUTDIR needs --footprint=PATH arguments "
                                  "(.kicad_mod files or .pretty folders)"));
  if (cl.mode == Mode::Output && !checkOutputSwitches(cl.outputSwitches, &error)) return invalid(error);
  return cl;
}

}  // namespace tracora
