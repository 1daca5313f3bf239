// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardImport.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "GerberReader.h"
#include "checks/ObjectBounds.h"
#include "model/Board.h"
#include "model/BoardOps.h"
#include "model/GeometryTransform.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

// Existence is tested first so that a missing file gets its own message. The size test also
// rejects a file of exactly limit bytes: with limit 1000, 999 bytes pass and 1000 fail.
bool readAll(const QString& path, qsizetype limit, QByteArray& bytes, QString& error) {
  QFile file(path);
  if (!QFileInfo::exists(path)) {
    error = QStringLiteral("%1: the file does not exist").arg(path);
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("%1: the file cannot be read (%2)").arg(path, file.errorString());
    return false;
  }
  if (file.size() >= limit) {
    error = QStringLiteral("%1: the file is larger than %2 bytes").arg(path).arg(limit);
    return false;
  }
  bytes = file.read(limit);
  return true;
}

// Tracks join only where an end rounds to the same whole-unit point on the same layer with the
// same width; all four fields must be equal.
struct EndKey {
  std::int64_t x, y;
  std::int32_t width;
  std::uint8_t layer;
  bool operator==(const EndKey&) const = default;
};
struct EndKeyHash {
  size_t operator()(const EndKey& k) const {
    // Equal keys give equal hashes; a collision only costs extra comparisons.
    return std::hash<std::int64_t>()(k.x * 2654435761LL ^ (k.y << 7) ^ (std::int64_t(k.width) << 21) ^ k.layer);
  }
};

}  // namespace

bool joinConnectedTracks(std::vector<LayoutObject>& objects, ImportProgress* progress) {
  // Works on a copy and assigns objects only at the end, so a cancelled run leaves objects as they
  // were.
  std::vector<LayoutObject> work = objects;
  std::vector<std::uint8_t> merged(work.size(), 0);
  // Track ends, looked up by point, layer and width.
  std::unordered_multimap<EndKey, size_t, EndKeyHash> ends;
  auto key = [&](const LayoutObject& t, PointF p) {
    return EndKey{roundToInt64(p.x), roundToInt64(p.y), t.width, t.layer};
  };
  // A one-point track gets one end entry. Entries are never removed, so lookups skip absorbed
  // tracks through merged.
  for (size_t k = 0; k < work.size(); ++k) {
    const LayoutObject& t = work[k];
    if (t.type != Kind::Track || t.points.empty()) continue;
    ends.emplace(key(t, t.points.front()), k);
    if (t.points.size() > 1) ends.emplace(key(t, t.points.back()), k);
  }
  for (size_t i = 0; i < work.size(); ++i) {
    // Progress and cancellation are checked every 1024 objects, at i = 0, 1024, 2048 and so on.
    if (progress && (i & 1023) == 0) {
      progress->progress(i, work.size());
      if (progress->cancelled()) return false;
    }
    LayoutObject& t = work[i];
    if (t.type != Kind::Track || merged[i] || t.points.empty()) continue;
    // Keeps absorbing until no later unmerged track touches either current end, so a chain of any
    // length collapses into track i.
    while (true) {
      // The first later track touching either end of this one.
      size_t best = SIZE_MAX;
      bool atFront = false;
      for (const bool front : {true, false}) {
        const auto range = ends.equal_range(key(t, front ? t.points.front() : t.points.back()));
        for (auto it = range.first; it != range.second; ++it)
          if (it->second > i && !merged[it->second] && it->second < best) {
            best = it->second;
            atFront = front;
          }
      }
      if (best == SIZE_MAX) break;
      std::vector<PointF> other = work[best].points;
      merged[best] = 1;
      // The shared point is kept once: other loses its last point before going in front, or its
      // first point when appended. Example: t = (0,0),(10,0) and other = (20,0),(10,0) at the
      // back: other is reversed to (10,0),(20,0) and t becomes (0,0),(10,0),(20,0).
      if (atFront) {
        // other must end at our first point.
        if (key(t, other.back()) != key(t, t.points.front())) std::reverse(other.begin(), other.end());
        other.pop_back();
        t.points.insert(t.points.begin(), other.begin(), other.end());
      } else {
        if (key(t, other.front()) != key(t, t.points.back())) std::reverse(other.begin(), other.end());
        t.points.insert(t.points.end(), other.begin() + 1, other.end());
      }
      ends.emplace(key(t, t.points.front()), i);
      ends.emplace(key(t, t.points.back()), i);
    }
  }
  // Arcs of one circle that continue each other.
  std::vector<size_t> circles;
  // Only arcs take part: a circle whose start and stop angles are equal is left alone.
  for (size_t k = 0; k < work.size(); ++k)
    if (work[k].type == Kind::Circle && work[k].startAngle() != work[k].stopAngle()) circles.push_back(k);
  // Sorted by x so the inner scan can stop at the first arc more than 4 to the right of c.
  std::sort(circles.begin(), circles.end(), [&](size_t a, size_t b) { return work[a].x < work[b].x; });
  auto near = [](double a, double b) { return std::fabs(a - b) <= 4; };
  for (size_t a = 0; a < circles.size(); ++a) {
    LayoutObject& c = work[circles[a]];
    if (merged[circles[a]]) continue;
    bool grew = true;
    // The scan of later arcs is repeated as long as a pass absorbed one.
    while (grew) {
      grew = false;
      for (size_t b = a + 1; b < circles.size() && work[circles[b]].x - c.x <= 4; ++b) {
        LayoutObject& d = work[circles[b]];
        // A candidate must be on c's layer with centre y and both sizes within 4 of c's.
        if (merged[circles[b]] || d.layer != c.layer || !near(d.y, c.y) || !near(d.size1, c.size1) ||
            !near(d.size2, c.size2) || c.startAngle() == c.stopAngle())
          continue;
        // An arc ending where c starts, or starting where c ends, is absorbed into c and dropped;
        // any other is left for its own turn.
        if (near(d.stopAngle(), c.startAngle())) {
          c.spokes = d.startAngle();
        } else if (near(d.startAngle(), c.stopAngle())) {
          c.width = d.stopAngle();
        } else {
          continue;
        }
        merged[circles[b]] = 1;
        grew = true;
      }
    }
  }
  // Unmerged objects keep their relative order.
  std::vector<LayoutObject> kept;
  kept.reserve(work.size());
  for (size_t k = 0; k < work.size(); ++k)
    if (!merged[k]) kept.push_back(std::move(work[k]));
  objects = std::move(kept);
  if (progress) progress->progress(objects.size(), objects.size());
  return true;
}

void placeWithMargin(std::vector<LayoutObject>& objects, std::int32_t& width, std::int32_t& height) {
  GeometryContext context;
  std::int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (const LayoutObject& o : objects) {
    const Rect r = bounds(o, context);
    // Objects with empty bounds do not count toward the extent.
    if (r.minX > r.maxX || r.minY > r.maxY) continue;
    minX = std::min<std::int64_t>(minX, r.minX);
    minY = std::min<std::int64_t>(minY, r.minY);
    maxX = std::max<std::int64_t>(maxX, r.maxX);
    maxY = std::max<std::int64_t>(maxY, r.maxY);
  }
  // No object has bounds: nothing moves, and the size is the margin on both sides.
  if (minX > maxX) {
    width = height = 2 * kImportMargin;
    return;
  }
  // Moves the left edge to x = kImportMargin and the top edge to y = -kImportMargin, so the
  // artwork lies below y = 0. Example: x from -5000 to 45000 gives dx = kImportMargin + 5000 and
  // width 50000 + 2 kImportMargin.
  const double dx = double(kImportMargin - minX), dy = double(-kImportMargin - maxY);
  for (LayoutObject& o : objects) translate(o, dx, dy);
  // Clamped to INT32_MAX so the narrowing cast cannot wrap.
  width = std::int32_t(std::min<std::int64_t>(maxX - minX + 2 * kImportMargin, INT32_MAX));
  height = std::int32_t(std::min<std::int64_t>(maxY - minY + 2 * kImportMargin, INT32_MAX));
}

ImportedArtwork importArtwork(const ImportSources& sources, ImportProgress* progress) {
  ImportedArtwork art;
  int named = 0, read = 0;
  // Row index + 1 is the layer the file's objects go on: row 0 gives layer 1. Empty rows are no
  // files and do not count as named.
  for (size_t row = 0; row < sources.gerber.size(); ++row) {
    const QString& path = sources.gerber[row];
    if (path.isEmpty()) continue;
    ++named;
    QByteArray bytes;
    QString error;
    if (!readAll(path, kMaxGerberBytes, bytes, error)) {
      art.skipped << error;
      continue;
    }
    GerberReadResult r = readGerber(bytes, std::uint8_t(row + 1));
    if (!r.ok()) {
      art.skipped << QStringLiteral("%1: %2").arg(path, r.error);
      continue;
    }
    ++read;
    // A file that was read still passes on what it skipped, each message prefixed by its path.
    for (const QString& s : r.skipped) art.skipped << QStringLiteral("%1: %2").arg(path, s);
    for (LayoutObject& o : r.objects) art.objects.push_back(std::move(o));
  }
  if (!sources.drill.isEmpty()) {
    ++named;
    QByteArray bytes;
    QString error;
    if (!readAll(sources.drill, kMaxExcellonBytes, bytes, error)) {
      art.skipped << error;
    } else if (!looksLikeExcellon(bytes)) {
      art.skipped << QStringLiteral("%1: no tool definition found").arg(sources.drill);
    } else {
      DrillImportOptions options;
      // The number format the caller set, or the one detected from the bytes when none was set.
      options.numbers = sources.numbers.value_or(detectDrillNumbers(bytes));
      options.createVias = sources.createVias;
      QStringList left;
      // An error string counts the drill file as unread; its leftover messages are kept either
      // way.
      error = applyExcellon(bytes, options, art.objects, &left);
      if (error.isEmpty())
        ++read;
      else
        art.skipped << QStringLiteral("%1: %2").arg(sources.drill, error);
      for (const QString& l : left) art.skipped << QStringLiteral("%1: %2").arg(sources.drill, l);
    }
  }
  // Nothing read: a fresh result with no objects, whose error lists every reason or says no file
  // was named.
  if (read == 0) {
    ImportedArtwork none;
    none.nothingReadable = true;
    none.error = named == 0 ? QStringLiteral("no file was named") : art.skipped.join(QLatin1Char('\n'));
    none.skipped = art.skipped;
    return none;
  }
  // A cancelled join gives an empty result whose error is "cancelled", with no skip list.
  if (sources.optimizeTracks && !joinConnectedTracks(art.objects, progress)) {
    ImportedArtwork cancelled;
    cancelled.error = QStringLiteral("cancelled");
    return cancelled;
  }
  placeWithMargin(art.objects, art.width, art.height);
  // Checked after placing, so the margin is part of the size.
  if (art.width > kMaxWorkspaceUnits || art.height > kMaxWorkspaceUnits)
  {
    ImportedArtwork tooLarge;
    tooLarge.error = QStringLiteral("the artwork with its margin is %1 x %2 mm, larger than the 500 mm board limit")
                         .arg(art.width / 10000.0, 0, 'f', 1)
                         .arg(art.height / 10000.0, 0, 'f', 1);
    return tooLarge;
  }
  return art;
}

Board boardOfArtwork(ImportedArtwork&& artwork) {
  // The header is sized to the placed artwork, and the objects move in, in their order.
  Board board("XGerber", BoardHeader::forSize(artwork.width, artwork.height));
  for (LayoutObject& o : artwork.objects) board.objects.append(std::move(o));
  return board;
}

}  // namespace tracora
