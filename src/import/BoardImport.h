// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board built from Gerber files (one per layer) and one drill file: the
// files are read in layer order, the drill file last, connected tracks are
// joined, and the artwork is moved to leave 5 mm free on every side.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ExcellonReader.h"
#include "model/LayoutObject.h"

namespace tracora {

class Board;

// Lets a caller follow the joining of tracks and stop it.
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  virtual void progress(size_t done, size_t total) = 0;
  virtual bool cancelled() = 0;
};

struct ImportSources {
  // Index = layer code - 1 (C1, S1, C2, S2, I1, I2, O); empty = no file.
  std::array<QString, 7> gerber;
  QString drill;
  // The drill file's number format; detected from the file when not given.
  std::optional<DrillNumbers> numbers;
  bool createVias = true;
  bool optimizeTracks = true;
};

struct ImportedArtwork {
  std::vector<LayoutObject> objects;  // placed with the 5 mm margin
  std::int32_t width = 0;             // the board size they need
  std::int32_t height = 0;
  QString error;  // names the file and the reason; then nothing else is set
  // "file: line N: reason" of each statement left out, "file: reason" of
  // each file left out; the rest was imported.
  QStringList skipped;
  bool nothingReadable = false;  // with error: no named file could be read
  bool ok() const { return error.isEmpty(); }
};

inline constexpr std::int32_t kImportMargin = 50000;

// Reads every named file. A file or statement that cannot be read is left
// out and named in `skipped`; only when no file can be read is nothing
// imported.
ImportedArtwork importArtwork(const ImportSources& sources, ImportProgress* progress = nullptr);

// Joins tracks of the same layer and width that share an end point, and
// arcs of the same circle that continue each other. False when cancelled
// (the objects are then unchanged).
bool joinConnectedTracks(std::vector<LayoutObject>& objects, ImportProgress* progress = nullptr);

// Moves the objects so that their bounding box starts at (margin, -margin)
// and returns the board size that holds them with the margin on every side.
void placeWithMargin(std::vector<LayoutObject>& objects, std::int32_t& width, std::int32_t& height);

// The board "XGerber" of the artwork's size holding the objects.
Board boardOfArtwork(ImportedArtwork&& artwork);

}  // namespace tracora
