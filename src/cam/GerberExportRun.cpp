// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/GerberExportRun.h"

#include <QDir>
#include <QFileInfo>

#include "io/AtomicFileWrite.h"

namespace tracora {

// A '/' is added only when the folder ends in neither slash nor backslash. "out", "board" and
// "_x.gbr" give "out/board_x.gbr", while "out\" is used as it stands.
QString gerberFilePath(const QString& folder, const QString& prefix, const QString& suffix) {
  QString f = folder;
  if (!f.endsWith('/') && !f.endsWith('\\')) f += '/';
  return f + prefix + suffix;
}

GerberExportReport runGerberExport(const GerberExportJob& job, Language language,
                                   const OverwriteQuestion& askOverwrite) {
  GerberExportReport report;
  for (GerberKind kind : job.kinds) {
    const QString path = gerberFilePath(job.folder, job.prefix, job.settings.suffix(kind));
    // A declined overwrite skips only this kind: it is neither built nor reported, and the loop
    // goes on.
    if (askOverwrite && QFileInfo::exists(path) && !askOverwrite(path)) continue;
    const GerberOutput out = gerberLayerFile(*job.board, kind, job.settings.options, job.camOrigin);
    // The first failure, in building or in writing, ends the run. Files already written stay
    // listed in report.written.
    if (!out.ok()) {
      report.error = text(TextId::CouldNotWriteFile, language).arg(QDir::toNativeSeparators(path), out.error(language));
      return report;
    }
    QString why;
    if (!writeFileAtomically(path, out.bytes, &why)) {
      report.error = text(TextId::CouldNotWriteFile, language).arg(QDir::toNativeSeparators(path), why);
      return report;
    }
    // Raised apertures are only a warning; the file has been written and is reported as written.
    if (out.clampedApertures > 0)
      report.warnings << text(TextId::GerberAperturesClamped, language)
                             .arg(QFileInfo(path).fileName())
                             .arg(out.clampedApertures);
    report.written << path;
    report.writtenKinds.push_back(kind);
  }
  return report;
}

}  // namespace tracora
