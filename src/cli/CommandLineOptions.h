// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every option of the command line in one table. The parser, the --help
// text and the manual page are all made from it, so they cannot disagree.

#include <QString>
#include <QStringList>
#include <vector>

#include "cli/CommandLine.h"

namespace tracora {

// How an option was spelled before every option took --name=value. Old
// spellings stay accepted so that existing scripts keep working.
struct OldSpelling {
  enum class Form {
    Joined,    // spelling=VALUE, or the spelling alone for a switch: "/EXPORT", "--jpeg", "-h"
    Separate,  // spelling VALUE, the value as the next argument: "--photo PNG"
    Operand,   // a bare argument of the command, starting with spelling: "drill=" FILE, "" LAYER=FILE
  };
  QString spelling;
  Form form = Form::Joined;
};

struct CommandLineOption {
  enum class Group { CheckAndInformation, PicturesAndPrintouts, ManufacturingOutput, Import, General };
  QString name;         // written --name, or --name=VALUE when a placeholder is given
  QString placeholder;  // the value in texts ("FOLDER"); empty for a switch
  Group group = Group::General;
  // A command option names the command to run; any other option only
  // qualifies the command `mode`, which must be named beside it.
  bool command = false;
  CommandLine::Mode mode = CommandLine::Mode::Window;
  // Further commands a qualifier serves.
  std::vector<CommandLine::Mode> alsoModes;
  bool repeatable = false;
  QString help;  // one sentence, no final full stop
  std::vector<OldSpelling> oldSpellings;
  // Stores the value (trimmed, never empty for an option with a value);
  // sets `error` when the value is refused.
  void (*apply)(CommandLine& commandLine, const CommandLineOption& option, const QString& value,
                QString* error) = nullptr;
};

const std::vector<CommandLineOption>& commandLineOptions();

// The groups in the order --help and the manual page show them, and their headings.
const std::vector<CommandLineOption::Group>& optionGroups();
QString groupTitle(CommandLineOption::Group group);

// "--mill=FOLDER", "--gcode".
QString spelledOption(const CommandLineOption& option);
// "/EXPORT=FOLDER", "--photo PNG", "LAYER=FILE".
QString spelledOldSpelling(const CommandLineOption& option, const OldSpelling& old);

}  // namespace tracora
