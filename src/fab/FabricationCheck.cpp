// SPDX-License-Identifier: GPL-3.0-or-later
#include "fab/FabricationCheck.h"

#include "fab/AssemblyCheck.h"
#include "fab/DrillHits.h"
#include "fab/ExpectedGerber.h"
#include "fab/FabricationPackage.h"
#include "fab/PrimitiveMatch.h"

#include <algorithm>
#include <optional>

#include "checks/ParallelChunks.h"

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
                          const QString& name, const QByteArray& bytes, const ExpectedLayers* layers) {
  const GerberPrimitives read = readGerberPrimitives(bytes);
  if (!read.ok()) return {name, false, name + ": cannot be read back: " + read.error};
  PrimitiveMatcher matcher(read.primitives);
  expectGerberPrimitives(
      board, kind, options, useOrigin, [&](GerberPrimitive&& e) { matcher.expect(std::move(e)); }, layers);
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

static FileCheck checkPackageFile(const Board& board, const FabricationPackage& package, const FabFile& f,
                                  const ExpectedLayers& layers) {
  switch (f.kind) {
    case FabFileKind::Gerber:
      return checkGerberFile(board, f.gerber, package.gerberOptions, kFabricationUsesOrigin, f.name, f.bytes, &layers);
    case FabFileKind::Drill: {
      ExcellonOptions o = package.drillOptions;
      o.plating = f.plating;
      return checkDrillFile(board, o, kFabricationUsesOrigin, f.name, f.bytes);
    }
    case FabFileKind::PartList: return checkPartList(board, f.name, f.bytes);
    case FabFileKind::Placement: return checkPlacements(board, f.name, f.bytes, package.throughHolePlacements);
    case FabFileKind::Job: return checkJobFile(board, package, f.name, f.bytes);
    case FabFileKind::Readme: return checkReadme(board, package, f.name, f.bytes);
  }
  return {f.name, false, f.name + QStringLiteral(": unknown kind of file")};
}

CheckReport checkFabricationPackage(const Board& board, const FabricationPackage& package,
                                    const CheckProgress& progress) {
  const int total = int(package.files.size());
  std::vector<size_t> sizes;
  for (const FabFile& f : package.files) sizes.push_back(size_t(f.bytes.size()));
  // One walk over the objects for all Gerber files.
  const ExpectedLayers layers = expectedLayers(board);
  return checkFilesInParallel(
      package.files.size(), [&](size_t k) { return checkPackageFile(board, package, package.files[k], layers); },
      [&](size_t done) { return !progress || progress(int(done), total); }, sizes);
}

CheckReport checkFilesInParallel(size_t count, const std::function<FileCheck(size_t)>& check,
                                 const std::function<bool(size_t done)>& between, const std::vector<size_t>& sizes) {
  // The biggest files first, so that no big one is left to run alone at the end.
  std::vector<size_t> order(count);
  for (size_t k = 0; k < count; ++k) order[k] = k;
  if (sizes.size() == count)
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
  // Each file is checked on its own and its verdict kept in its place: the
  // report reads the same however many threads ran.
  std::vector<std::optional<FileCheck>> verdicts(count);
  size_t reported = 0;
  bool finished = forEachChunk(
      count, 1, availableJobs(), [&](size_t k, size_t, size_t) { verdicts[order[k]] = check(order[k]); },
      [&](size_t done) { return between(reported = done); });
  // The last file may have been another thread's: the caller still hears
  // that all are done. Nothing is left to cancel then, as when the last file
  // is the caller's own: a false here must not mark a full report cancelled.
  if (finished && reported < count) between(count);
  CheckReport report;
  report.files.reserve(count);
  for (std::optional<FileCheck>& v : verdicts) {
    if (!v) break;
    report.files.push_back(std::move(*v));
  }
  report.cancelled = !finished || report.files.size() < count;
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
