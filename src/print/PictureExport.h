// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of all visible layers of a board: BMP, JPEG, PNG and GIF painted
// in bands of rows straight into the file, SVG as vectors.

#include <QString>
#include <functional>

#include "model/Board.h"
#include "print/StripWriters.h"
#include "view/ColourScheme.h"
#include "view/SceneInput.h"

namespace tracora {

struct PictureSize {
  int width = 0;
  int height = 0;
  qint64 memoryKb = 0;  // as the export dialog shows it
};

// Pixels of the board at `dpi`, and the memory figure of the dialog.
PictureSize pictureSize(const BoardHeader& header, int dpi, bool colour);
// Above this many kB the export asks before it starts.
inline constexpr qint64 kLargePictureKb = 25000;

// The format for a file name's extension (bmp, jpg/jpeg, png, gif, svg).
bool pictureFormatFromName(const QString& fileName, PictureFormat* format);

struct PictureJob {
  const Board* board = nullptr;
  QString path;
  PictureFormat format = PictureFormat::Png;
  int dpi = 600;
  bool colour = true;
  ColourScheme scheme = ColourScheme::standard();
  DisplayOptions display;
  // Most rows painted at a time; bands are kept near 48 MB (width x rows x 4
  // bytes), and two are in memory while one is written.
  int bandRows = 4096;
  // Called after each band with the rows done so far; false cancels.
  std::function<bool(int done, int total)> progress;
};

// Writes the picture through a temporary file that replaces `path` only
// when everything was written; false with the reason otherwise, and no
// file is left behind.
bool exportPicture(const PictureJob& job, QString* error);

}  // namespace tracora
