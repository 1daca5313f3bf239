// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ImportCommand.h"

#include <QFileInfo>
#include <ostream>

#include "io/AtomicFileWrite.h"
#include "io/ProjectFile.h"
#include "model/Board.h"
#include "model/Project.h"

namespace tracora {

int importRowOfName(const QString& name) {
  // Both tables share positions, so K1 and C1 give the same code; the code is the index plus 1,
  // for example " b2 " trimmed and upper-cased gives B2 at index 3, so 4.
  static const char* const names[] = {"C1", "S1", "C2", "S2", "I1", "I2", "O"};
  static const char* const german[] = {"K1", "B1", "K2", "B2", "I1", "I2", "U"};
  const QString n = name.trimmed().toUpper();
  for (int k = 0; k < 7; ++k)
    if (n == QLatin1String(names[k]) || n == QLatin1String(german[k])) return k + 1;
  if (n == QLatin1String("DRILL")) return 8;
  return 0;
}

bool parseImportAssignments(const QStringList& assignments, ImportSources& sources, QString& error) {
  if (assignments.isEmpty()) {
    error = QStringLiteral("--import-gerber needs at least one LAYER=FILE");
    return false;
  }
  for (const QString& a : assignments) {
    const qsizetype eq = a.indexOf(QLatin1Char('='));
    // eq > 0 requires a non-empty name before the first '=', so "=top.gbr" and "top.gbr" are both
    // refused; the file name may itself contain '='.
    const int row = eq > 0 ? importRowOfName(a.left(eq)) : 0;
    const QString file = eq > 0 ? a.mid(eq + 1) : QString();
    if (row == 0 || file.isEmpty()) {
      error = QStringLiteral("'%1' is not LAYER=FILE with LAYER one of C1 S1 C2 S2 I1 I2 O drill").arg(a);
      return false;
    }
    // drill has its own slot; a layer code r uses gerber[r - 1], so S1 (2) fills gerber[1].
    QString& slot = row == 8 ? sources.drill : sources.gerber[size_t(row - 1)];
    // A second assignment to a slot is refused, also when spelled differently (C1 and K1); the
    // message shows the name as given.
    if (!slot.isEmpty()) {
      error = QStringLiteral("%1 is given twice").arg(a.left(eq));
      return false;
    }
    slot = file;
  }
  return true;
}

int runGerberImportCommand(const QString& outputFile, const QStringList& assignments, std::ostream& err) {
  ImportSources sources;
  QString error;
  // The output file is checked before the assignments, so its absence is reported first.
  if (outputFile.trimmed().isEmpty()) {
    err << "tracora: --import-gerber needs the project file to write\n";
    return 2;
  }
  if (!parseImportAssignments(assignments, sources, error)) {
    err << "tracora: " << error.toStdString() << '\n';
    return 2;
  }
  ImportedArtwork art = importArtwork(sources);
  if (!art.ok()) {
    err << "tracora: " << art.error.toStdString() << '\n';
    // When no input was readable the exit is 2; any other import failure is 1.
    return art.nothingReadable ? 2 : 1;
  }
  // What was left out is named; the rest is still written.
  for (const QString& s : art.skipped) err << "tracora: skipped: " << s.toStdString() << '\n';
  // Taken before art is moved into the board below.
  const bool complete = art.skipped.isEmpty();
  Project project;
  project.boards.push_back(std::make_unique<Board>(boardOfArtwork(std::move(art))));
  project.activeBoard = 0;
  // Written atomically; a failure exits 1 with the reason.
  if (!writeFileAtomically(outputFile, writeProject(project), &error)) {
    err << "tracora: " << outputFile.toStdString() << ": " << error.toStdString() << '\n';
    return 1;
  }
  return complete ? 0 : 1;
}

}  // namespace tracora
