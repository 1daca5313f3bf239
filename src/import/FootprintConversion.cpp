// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/FootprintConversion.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "editor/Components.h"
#include "editor/MacroLibrary.h"
#include "io/MacroFile.h"
#include "model/Ansi.h"
#include "model/GeometryTransform.h"

namespace tracora {

namespace {

std::string descriptionLine(const std::string& utf8) {
  // Whitespace is collapsed before the conversion to ANSI, and the cut to kMacroDescriptionBytes
  // counts bytes of the converted string.
  std::string s = toAnsi(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).simplified());
  if (s.size() > kMacroDescriptionBytes) s.resize(kMacroDescriptionBytes);
  return s;
}

bool isFootprintFile(const QFileInfo& info) {
  // Only the last suffix is compared, ignoring case.
  return info.isFile() && info.suffix().compare(QLatin1String(kKicadFootprintSuffix), Qt::CaseInsensitive) == 0;
}

// The part is placed by its footprint's origin: the ID text's placement data
// move the placement centre there.
void placeAtFootprintOrigin(ObjectList& objects, PointD origin) {
  LayoutObject* idText = nullptr;
  // When several ID texts exist, the last one in the list is used.
  for (LayoutObject& o : objects)
    if (o.isIdText()) idText = &o;
  if (!idText) return;
  ComponentData& data = idText->componentData();
  data.usePickPlace = 1;
  // The offsets are cleared before the reference point is computed, so any earlier offset cannot
  // shift the centre found.
  data.pnpOffsetX = data.pnpOffsetY = 0;
  const PointD centre = componentReferencePoint(objects, 0, GeometryContext{}).point;
  // The Y offset has the opposite sign to the X offset: an origin at (100, 200) with the centre at
  // (150, 250) gives offsets −50 and 50.
  data.pnpOffsetX = float(origin.x - centre.x);
  data.pnpOffsetY = float(centre.y - origin.y);
}

}  // namespace

FootprintMacro macroFromFootprint(FootprintImport footprint) {
  FootprintMacro macro;
  macro.objects = std::move(footprint.objects);
  // After the shift the reference point r lies at (0, 0), so the footprint origin, formerly at (0,
  // 0), now lies at −r.
  const PointF r = macroReferencePoint(macro.objects, false, BoardHeader{});
  if (r.x != 0 || r.y != 0)
    for (LayoutObject& o : macro.objects) translate(o, -double(r.x), -double(r.y));
  placeAtFootprintOrigin(macro.objects, {-double(r.x), -double(r.y)});
  macro.description1 = descriptionLine(footprint.description);
  macro.description2 = descriptionLine(footprint.keywords);
  return macro;
}

QStringList footprintFiles(const QStringList& paths, QStringList* unreadable) {
  QStringList files;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (isFootprintFile(info)) {
      files << info.filePath();
    } else if (info.isDir()) {
      QStringList inFolder;
      for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::Files | QDir::Readable, QDir::Name))
        if (isFootprintFile(entry)) inFolder << entry.filePath();
      // A folder that holds no footprint files is reported as unreadable too.
      if (inFolder.isEmpty() && unreadable)
        *unreadable << path;
      files << inFolder;
    } else if (unreadable) {
      *unreadable << path;
    }
  }
  return files;
}

FootprintConversionReport convertFootprints(const QStringList& paths, const QString& outFolder,
                                            const FootprintImportOptions& options,
                                            const std::function<bool(int, int)>& progress) {
  FootprintConversionReport report;
  const QStringList files = footprintFiles(paths, &report.unreadable);
  report.found = int(files.size());
  const QDir out(outFolder);
  for (int i = 0; i < files.size(); ++i) {
    const QFileInfo info(files[i]);
    const QString shown = QDir::toNativeSeparators(info.filePath());
    FootprintImport footprint = readKicadFootprintFile(info.filePath(), options);
    if (!footprint.ok()) {
      report.lines << QStringLiteral("%1: not converted: %2").arg(shown, footprint.error);
      ++report.footprintsPerCause["not converted"];
    } else {
      // The losses are copied before the footprint is moved into macroFromFootprint, which leaves
      // it emptied.
      const std::vector<std::string> losses = footprint.losses;
      const FootprintMacro macro = macroFromFootprint(std::move(footprint));
      const QString folder = info.dir().dirName();
      const bool inLibrary = folder.endsWith(QLatin1String(".") + QLatin1String(kKicadLibrarySuffix));
      // For a folder "Resistors.pretty", the suffix and its dot are chopped, so the macro is
      // written to outFolder/Resistors.
      const QString target =
          inLibrary ? out.filePath(folder.chopped(int(qstrlen(kKicadLibrarySuffix)) + 1)) : out.path();
      QString error;
      // When mkpath fails, the error stays empty and the message names the folder that could not
      // be created.
      if (!QDir().mkpath(target) ||
          !saveMacroFile(QDir(target).filePath(info.completeBaseName() + QStringLiteral(".lmk")), macro.objects,
                         macro.description1, macro.description2, Language::English, &error)) {
        report.lines << QStringLiteral("%1: not converted: %2")
                            .arg(shown, error.isEmpty() ? QStringLiteral("cannot create %1").arg(target) : error);
        ++report.footprintsPerCause["not written"];
      } else {
        ++report.converted;
        if (!losses.empty()) {
          ++report.withLoss;
          // rfind at position 0 tests whether each loss starts with the paste prefix; only when
          // every loss does is the footprint counted as a paste-only loss.
          if (std::all_of(losses.begin(), losses.end(),
                          [](const std::string& c) { return c.rfind(kPasteLossPrefix, 0) == 0; }))
            ++report.withPasteLossOnly;
          QStringList causes;
          for (const std::string& c : losses) {
            causes << QString::fromStdString(c);
            ++report.footprintsPerCause[c];
          }
          report.lines << QStringLiteral("%1: converted with loss: %2").arg(shown, causes.join(QStringLiteral("; ")));
        }
      }
    }
    // Progress is reported after every file, failed ones included, and a false answer stops the
    // run only after the current footprint has been handled.
    if (progress && !progress(i + 1, int(files.size()))) {
      report.cancelled = true;
      break;
    }
  }
  return report;
}

}  // namespace tracora
