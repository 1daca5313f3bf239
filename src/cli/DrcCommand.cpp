// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DrcCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "settings/DrcSettingsIni.h"
#include "settings/Settings.h"
#include "checks/DesignRuleCheck.h"
#include "checks/PlaneArea.h"
#include "checks/DrcFindingKinds.h"
#include "checks/DrcFindingText.h"
#include "checks/ParallelChunks.h"
#include "io/ProjectFile.h"
#include "model/Ansi.h"
#include "platform/Folders.h"

namespace tracora {
namespace {

const char* layerName(int layer) {
  static const char* const names[] = {"?", "C1", "S1", "C2", "S2", "I1", "I2", "O"};
  // Slot 0 is the "?" returned for any code isValidLayer refuses; an accepted code indexes the
  // table directly, so it must stay below 8.
  return isValidLayer(layer) ? names[layer] : names[0];
}

// A stable name per finding for scripts, independent of the language.
const char* findingName(TextId message) {
  // A message with no entry in the kinds table still gets a name, the generic "finding".
  const DrcFindingKind* kind = drcFindingKind(message);
  return kind ? kind->name : "finding";
}

// With --defaults, or when no settings file exists, the default settings are used. Otherwise the
// stored settings are read and their board-edge distance is also handed to setPlaneEdgeDistance,
// so the planes follow it in this check.
DrcSettings settingsFor(const DrcCommandOptions& options) {
  if (options.defaults) return DrcSettings{};
  const Folders folders = Folders::locate();
  const std::unique_ptr<QSettings> ini = openExistingSettingsFile(folders.data);
  if (!ini) return DrcSettings{};
  const DrcSettings settings = readDrcSettings(*ini);
  setPlaneEdgeDistance(settings.boardEdgeDistance);
  return settings;
}

}  // namespace

// A nameless object is labelled by position from the board origin in mm with three decimals; an
// object 2.5 mm right of and 1 mm above the origin gives "(2.500; 1.000)".
QString drcObjectLabel(const LayoutObject& o, const BoardHeader& h) {
  if (!o.name.empty()) return fromAnsi(o.name);
  return QStringLiteral("(%1; %2)")
      .arg((double(o.x) - h.originX) / kUnitsPerMm, 0, 'f', 3)
      .arg((double(o.y) - h.originY) / kUnitsPerMm, 0, 'f', 3);
}

int runDrcCommand(const DrcCommandOptions& options, std::FILE* out, std::FILE* err) {
  ReadResult read = readProjectFile(options.file);
  if (!read.ok()) {
    // Carriage returns in the reason become newlines so a reason of several lines prints as
    // separate lines; an unreadable file exits 2 before any board is checked.
    std::fprintf(err, "tracora: %s\n", qPrintable(QString(read.error).replace('\r', '\n')));
    return 2;
  }
  // Without its nets a board still checks, only without shorts.
  if (!read.warning.isEmpty()) std::fprintf(err, "tracora: %s\n", qPrintable(read.warning));
  // Read once and shared by every board of the project.
  const DrcSettings settings = settingsFor(options);
  size_t total = 0;
  // Findings by kind, every kind of the table listed.
  QJsonObject counts;
  // Every kind starts at 0 so the JSON counts also list kinds with no findings; they are only
  // incremented in JSON mode.
  for (const DrcFindingKind& kind : kDrcFindingKinds) counts[QLatin1String(kind.name)] = 0;
  QJsonArray boardsJson;
  for (const std::unique_ptr<Board>& board : read.project->boards) {
    // options.jobs is passed on as given, 0 included; the wording below swaps 0 for
    // availableJobs() itself.
    const DrcResult result = runDrc(*board, settings, wholeBoardArea(*board, options.jobs), nullptr, options.jobs);
    const QString boardName = fromAnsi(board->name);
    const DrcFindingText words(*board, Language::English);
    auto centre = [&](const DrcEntry& e) {
      // The marker rectangle's centre in mm from the board origin: a marker from 10 to 12 mm in x
      // gives x 11.
      return std::pair{((double(e.marker.minX) + e.marker.maxX) / 2 - board->header.originX) / kUnitsPerMm,
                       ((double(e.marker.minY) + e.marker.maxY) / 2 - board->header.originY) / kUnitsPerMm};
    };
    // The lines of text, worded on the check's threads (the wording only
    // reads the board), written in the findings' order.
    std::vector<QByteArray> lines;
    // Text lines are worded in parallel in chunks of 256 entries, each into the slot of its
    // entry's index, so the sequential write below keeps the findings' order whatever the threads'
    // timing.
    if (!options.json) {
      lines.resize(result.entries.size());
      forEachChunk(
          lines.size(), 256, options.jobs ? options.jobs : availableJobs(),
          [&](size_t, size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
              const DrcEntry& e = result.entries[i];
              const auto [x, y] = centre(e);
              lines[i] = QStringLiteral("%1: %2 (%3) at %4, %5 mm on %6\n")
                             .arg(boardName, QLatin1String(findingName(e.message)), words.text(e))
                             .arg(x, 0, 'f', 4)
                             .arg(y, 0, 'f', 4)
                             .arg(QLatin1String(layerName(e.layer)))
                             .toUtf8();
            }
          },
          [](size_t) { return true; });
    }
    QJsonArray findings;
    // One loop serves both modes: in text mode it writes the prebuilt line and skips the JSON
    // work.
    for (size_t i = 0; i < result.entries.size(); ++i) {
      const DrcEntry& e = result.entries[i];
      if (!options.json) {
        std::fwrite(lines[i].constData(), 1, size_t(lines[i].size()), out);
        continue;
      }
      const QString kindName = QLatin1String(findingName(e.message));
      counts[kindName] = counts[kindName].toInt() + 1;
      const auto [x, y] = centre(e);
      QStringList names;
      // Ids not found on the board are skipped. A found object is listed when it has a name, or
      // even unnamed (labelled by position) for unrouted, short, plane-cannot-reach and
      // thermal-mark findings; its net follows in brackets when set.
      for (ObjectId id : e.objects)
        if (const LayoutObject* o = board->objects.find(id);
            o && (!o->name.empty() || e.kind == DrcKind::Unrouted || e.kind == DrcKind::Short ||
                  e.kind == DrcKind::PlaneCannotReach || e.kind == DrcKind::ThermalMark))
          names << drcObjectLabel(*o, board->header) +
                       (o->net.empty() ? QString() : QStringLiteral(" [%1]").arg(QString::fromStdString(o->net)));
      const QString message = text(e.message, Language::English);
      QJsonObject f;
      f["kind"] = findingName(e.message);
      f["message"] = message;
      f["layer"] = layerName(e.layer);
      f["x_mm"] = x;
      f["y_mm"] = y;
      // The marker as [minX, minY, maxX, maxY], each in mm from the board origin.
      f["marker_mm"] = QJsonArray{(e.marker.minX - board->header.originX) / kUnitsPerMm,
                                  (e.marker.minY - board->header.originY) / kUnitsPerMm,
                                  (e.marker.maxX - board->header.originX) / kUnitsPerMm,
                                  (e.marker.maxY - board->header.originY) / kUnitsPerMm};
      f["objects"] = QJsonArray::fromStringList(names);
      f["description"] = words.text(e);
      // Measured value and limit appear only for findings that carry a measurement.
      if (e.measured) {
        f["measured_mm"] = *e.measured / kUnitsPerMm;
        f["limit_mm"] = e.limit / kUnitsPerMm;
      }
      findings.append(f);
    }
    // Counted in both modes; it decides the exit code and the JSON "findings" total.
    total += result.entries.size();
    if (options.json) {
      QJsonObject b;
      b["board"] = boardName;
      b["findings"] = findings;
      boardsJson.append(b);
    }
  }
  if (options.json) {
    QJsonObject root;
    root["file"] = options.file;
    root["findings"] = qint64(total);
    root["counts"] = counts;
    root["boards"] = boardsJson;
    std::fputs(QJsonDocument(root).toJson(QJsonDocument::Indented).constData(), out);
  }
  // Any finding on any board gives 1; an unreadable file already returned 2.
  return total == 0 ? 0 : 1;
}

}  // namespace tracora
