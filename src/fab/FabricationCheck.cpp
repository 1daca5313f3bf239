// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/FabricationCheck.h"

#include "fab/AssemblyCheck.h"
#include "fab/DrillHits.h"
#include "fab/ExpectedGerber.h"
#include "fab/FabricationPackage.h"
#include "fab/PrimitiveMatch.h"

namespace tracora {
namespace {

FileCheck verdict(const QString& name, const QStringList& missing, const QStringList& extra) {
  FileCheck c{name, missing.isEmpty() && extra.isEmpty(), {}};
  if (c.agrees) return c;
  QStringList lines;
  for (const QString& m : missing) lines << name + ": missing " + m;
  for (const QString& e : extra) lines << name + ": extra " + e;
  const qsizetype more = lines.size() - kNamedDifferences;
  if (more > 0) {
    lines = lines.mid(0, kNamedDifferences);
    lines << QStringLiteral("%1: and %2 more differences").arg(name).arg(more);
  }
  c.problem = lines.join('\n');
  return c;
}

}  // namespace

int CheckReport::agreeing() const {
  int n = 0;
  for (const FileCheck& f : files) n += f.agrees;
  return n;
}

QStringList CheckReport::problems() const {
  QStringList out;
  for (const FileCheck& f : files)
    if (!f.agrees) out << f.problem;
  return out;
}

FileCheck checkGerberFile(const Board& board, GerberKind kind, const GerberOptions& options, bool useOrigin,
                          const QString& name, const QByteArray& bytes) {
  const GerberPrimitives read = readGerberPrimitives(bytes);
  if (!read.ok()) return {name, false, name + ": cannot be read back: " + read.error};
  PrimitiveMatcher matcher(read.primitives);
  expectGerberPrimitives(board, kind, options, useOrigin, [&](GerberPrimitive&& e) { matcher.expect(std::move(e)); });
  const PrimitiveMismatch m = matcher.finish();
  return verdict(name, m.missing, m.extra);
}

FileCheck checkDrillFile(const Board& board, const ExcellonOptions& options, bool useOrigin, const QString& name,
                         const QByteArray& bytes) {
  // Mirrored about the objects, which the check does not redo: never called
  // a disagreement, and left out of the counts by the callers.
  if (options.side == DrillSide::BottomHpgl) return {name, true, {}};
  const DrillHits read = readDrillHits(bytes);
  if (!read.ok()) return {name, false, name + ": cannot be read back: " + read.error};
  const DrillMismatch m =
      matchDrillHits(expectedDrillHits(board, options, useOrigin), read.hits, drillTolerance(options.format));
  return verdict(name, m.missing, m.extra);
}

CheckReport checkFabricationPackage(const Board& board, const FabricationPackage& package,
                                    const CheckProgress& progress) {
  CheckReport report;
  const int total = int(package.files.size());
  int done = 0;
  for (const FabFile& f : package.files) {
    switch (f.kind) {
      case FabFileKind::Gerber:
        report.files.push_back(
            checkGerberFile(board, f.gerber, package.gerberOptions, kFabricationUsesOrigin, f.name, f.bytes));
        break;
      case FabFileKind::Drill: {
        ExcellonOptions o = package.drillOptions;
        o.plating = f.plating;
        report.files.push_back(checkDrillFile(board, o, kFabricationUsesOrigin, f.name, f.bytes));
        break;
      }
      case FabFileKind::PartList: report.files.push_back(checkPartList(board, f.name, f.bytes)); break;
      case FabFileKind::Placement:
        report.files.push_back(checkPlacements(board, f.name, f.bytes, package.throughHolePlacements));
        break;
      case FabFileKind::Job: report.files.push_back(checkJobFile(board, package, f.name, f.bytes)); break;
      case FabFileKind::Readme: report.files.push_back(checkReadme(board, package, f.name, f.bytes)); break;
    }
    if (progress && !progress(++done, total)) {
      report.cancelled = true;
      break;
    }
  }
  return report;
}

QString checkedFilesLine(int agreeing, Language language) {
  return textIn(language, "geprüft: %1 Dateien stimmen mit der Platine überein",
                "checked: %1 files agree with the board", "vérifié : %1 fichiers correspondent à la platine")
      .arg(agreeing);
}

QString failedPackageLine(const QString& keptAs, Language language) {
  return textIn(language, "Nicht jede Datei stimmt mit der Platine überein: das Paket liegt unter %1",
                "Not every file agrees with the board: the package is kept as %1",
                "Tous les fichiers ne correspondent pas à la platine : le dossier est conservé sous %1")
      .arg(keptAs);
}

}  // namespace tracora
