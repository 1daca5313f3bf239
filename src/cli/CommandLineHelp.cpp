// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLineHelp.h"

#include <QStringList>

#include "cli/CommandLineOptions.h"

namespace tracora {
namespace {

// Both texts use these lines. --help prints the first after "Usage: " and the rest indented to
// match it. The manual page cuts the first eight characters ("tracora ") off each line to set the
// program name in bold, so every entry must begin with exactly that word and one space.
const char* const kUsageLines[] = {
    "tracora [FILE]",
    "tracora OPTION... FILE",
    "tracora --import-gerber=OUT.trc6 --gerber=LAYER=FILE... [--drill=FILE]",
    "tracora --convert-footprints=OUTDIR --footprint=PATH...",
};

// Written as plain text with no troff escapes: usageText wraps it to 79 columns, and manPage
// passes it through roff, which adds the escapes.
const char kDescription[] =
    "Opens FILE (a layout project, \".trc6\", or an older \".trc\" file) in the editor window. The options "
    "check, write or import without a window and exit. Every option is written --name=VALUE, or --name when it "
    "takes no value; FILE may stand anywhere.";

// Shared by the last paragraph of --help and the EXIT STATUS section of the manual page, so both
// always state the same codes.
const char kExitStatus[] =
    "0 done; 1 an output failed, the check found something, or an import differs; 2 FILE or another input "
    "cannot be read, or the command line is wrong. The reason is printed on standard error.";

// Only operand-form old spellings get this note; the joined and separate forms return an empty
// string, so nothing is appended for them.
QString bareNote(const OldSpelling& old) {
  return old.form == OldSpelling::Form::Operand ? QStringLiteral(" as a bare argument") : QString();
}

// The help of an option, with its old spellings.
QString helpWithOldSpellings(const CommandLineOption& o) {
  // Example: --jpg, with its joined old spelling --jpeg, gives "the same picture as JPEG; old
  // spelling: --jpeg=OUT.jpg". The operand spelling of --gerber gives "...; old spelling:
  // LAYER=FILE as a bare argument".
  QString text = o.help;
  QStringList old;
  for (const OldSpelling& s : o.oldSpellings) old << spelledOldSpelling(o, s) + bareNote(s);
  if (!old.isEmpty()) text += QStringLiteral("; old spelling: ") + old.join(QStringLiteral(", "));
  return text;
}

// Greedy word wrap. A word moves to a new line when adding it, with its separating space, would go
// past width. A word longer than width stays whole on a line of its own. Runs of spaces collapse,
// and empty text gives an empty list. Example with width 10: "aaaa bbbb cc" keeps "aaaa bbbb" (9
// characters), since 9 + 1 + 2 = 12 > 10, so "cc" starts the second line.
QStringList wrapped(const QString& text, int width) {
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
      lines << line;
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

// Text for troff: backslashes and minus signs escaped, no line taken for a
// request.
QString roff(const QString& text) {
  QString out = text;
  // Backslashes must be escaped before minus signs. In the other order, the backslash of each "\-"
  // just added would be doubled again into "\e-".
  out.replace(QLatin1Char('\\'), QLatin1String("\\e")).replace(QLatin1Char('-'), QLatin1String("\\-"));
  // A line starting with '.' or '\'' would be read by troff as a request. The zero-width "\&" in
  // front makes it print as text.
  if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\''))) out.prepend(QLatin1String("\\&"));
  return out;
}

// An option in bold with its placeholder in italics: "\fB\-\-mill=\fIFOLDER\fR".
QString roffSpelling(const QString& spelled, const QString& placeholder) {
  // When the spelling does not end in the placeholder, as for the no-value joined "-h", the whole
  // spelling is set in bold. With an empty head, as for the operand "LAYER=FILE", the result is
  // "\fB\fILAYER=FILE\fR", so only italics show.
  if (placeholder.isEmpty() || !spelled.endsWith(placeholder)) return QStringLiteral("\\fB%1\\fR").arg(roff(spelled));
  const QString head = spelled.left(spelled.size() - placeholder.size());
  return QStringLiteral("\\fB%1\\fI%2\\fR").arg(roff(head), roff(placeholder));
}

}  // namespace

QString usageText() {
  // Help text starts at column 30 and is wrapped to the remaining 49 characters, so no line goes
  // past 79.
  const int width = 79, column = 30;
  QString text;
  bool first = true;
  for (const char* line : kUsageLines) {
    text += (first ? QStringLiteral("Usage: ") : QStringLiteral("       ")) + QLatin1String(line) + '\n';
    first = false;
  }
  text += '\n' + wrapped(QString::fromUtf8(kDescription), width).join('\n') + '\n';
  // Groups come in the order of optionGroups, and options within a group in table order. An option
  // whose group is missing from optionGroups is never listed.
  for (const CommandLineOption::Group group : optionGroups()) {
    text += '\n' + groupTitle(group) + QStringLiteral(":\n");
    for (const CommandLineOption& o : commandLineOptions()) {
      if (o.group != group) continue;
      const QString spelled = QStringLiteral("  ") + spelledOption(o);
      const QStringList help = wrapped(helpWithOldSpellings(o), width - column);
      const QString indent(column, ' ');
      // The spelling needs two spaces of gap before column 30. "  --convert-footprints=OUTDIR" is
      // 29 characters, and 29 + 2 > 30, so its help starts on the next line at the column. Shorter
      // spellings are padded to 30 with leftJustified.
      if (spelled.size() + 2 > column) text += spelled + '\n' + indent + help.constFirst() + '\n';
      else text += spelled.leftJustified(column) + help.constFirst() + '\n';
      for (qsizetype i = 1; i < help.size(); ++i) text += indent + help[i] + '\n';
    }
  }
  // The label is wrapped together with the text, so the exit status flows as one paragraph.
  text += '\n' + wrapped(QStringLiteral("Exit status: ") + QString::fromUtf8(kExitStatus), width).join('\n') + '\n';
  return text;
}

QString manPage() {
  QString page;
  auto line = [&page](const QString& s) { page += s + '\n'; };
  // The date field is left empty. QStringLiteral takes only a string literal, so TRACORA_VERSION
  // must expand to one at build time.
  line(QStringLiteral(".TH TRACORA 1 \"\" \"Tracora %1\" \"User Commands\"").arg(QStringLiteral(TRACORA_VERSION)));
  line(QStringLiteral(".SH NAME"));
  line(QStringLiteral("tracora \\- printed-circuit-board layout editor"));
  line(QStringLiteral(".SH SYNOPSIS"));
  bool first = true;
  for (const char* usage : kUsageLines) {
    // ".br" goes between the synopsis forms, not before the first, so each usage starts on its own
    // line without a blank line.
    if (!first) line(QStringLiteral(".br"));
    first = false;
    const QString rest = QString::fromLatin1(usage).mid(int(qstrlen("tracora ")));
    line(QStringLiteral(".B tracora"));
    line(roff(rest));
  }
  line(QStringLiteral(".SH DESCRIPTION"));
  line(roff(QString::fromUtf8(kDescription)));
  line(QStringLiteral(".SH OPTIONS"));
  for (const CommandLineOption::Group group : optionGroups()) {
    line(QStringLiteral(".SS ") + groupTitle(group));
    for (const CommandLineOption& o : commandLineOptions()) {
      if (o.group != group) continue;
      line(QStringLiteral(".TP"));
      line(roffSpelling(spelledOption(o), o.placeholder));
      // The table's help texts are lower-case phrases without a full stop, as the --help columns
      // show them. The manual page turns each into a sentence with a capital and a period.
      line(roff(o.help.left(1).toUpper() + o.help.mid(1)) + '.');
      for (const OldSpelling& s : o.oldSpellings)
        line(QStringLiteral("Old spelling, still accepted: ") + roffSpelling(spelledOldSpelling(o, s), o.placeholder) +
             bareNote(s) + '.');
    }
  }
  line(QStringLiteral(".SH EXIT STATUS"));
  line(roff(QString::fromUtf8(kExitStatus)));
  line(QStringLiteral(".SH FILES"));
  // Pairs of path and description. Each pair becomes a ".TP" entry with the path in italics.
  const char* const files[][2] = {
      {"/usr/share/tracora/SPRACHE.INI",
       "The language of the user interface, when present: section [Sprache], key Sprache, 0 German, 1 English, 2 "
       "French. Without it the language follows the locale (LANG): German, French, else English."},
      {"/usr/share/tracora/manual/index.html", "The manual, opened by Help > Index."},
      {"/usr/share/tracora/examples/example.trc6", "An example project."},
      {"~/.local/share/Tracora60/", "Settings (TRACORA60.INI), the user colour schemes and the custom colours."},
  };
  for (const auto& file : files) {
    line(QStringLiteral(".TP"));
    line(QStringLiteral(".I ") + roff(QLatin1String(file[0])));
    line(roff(QLatin1String(file[1])));
  }
  line(QStringLiteral(".SH ENVIRONMENT"));
  line(QStringLiteral(".TP"));
  line(QStringLiteral(".B TRACORA_DATA_DIR"));
  line(QStringLiteral("Keeps the settings in this folder instead."));
  return page;
}

}  // namespace tracora
