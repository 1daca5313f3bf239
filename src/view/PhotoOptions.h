// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The choices of the photo view: which side is seen, silkscreen and far
// side on or off, board material and surface finish.

#include <QColor>

namespace tracora {

enum class PhotoBoard { Green = 0, Blue = 1, Copper = 2 };
enum class PhotoFinish { Gold = 0, Silver = 1, None = 2 };

struct PhotoOptions {
  bool bottom = false;     // seen from below, mirrored left to right
  bool silkscreen = true;  // ini [RealAnsicht] Best
  bool xray = true;        // XRay: the far side shines through
  PhotoBoard board = PhotoBoard::Green;     // PL_Color
  PhotoFinish finish = PhotoFinish::Gold;  // LS_Color

  friend bool operator==(const PhotoOptions&, const PhotoOptions&) = default;
};

// The colours a manufactured board shows.
struct PhotoColours {
  QColor material;      // bare board
  QColor maskedCopper;  // copper under the solder mask
  QColor finish;        // copper left open by the mask
  static PhotoColours of(const PhotoOptions& options);
};

// Far side and inner layers seen through the board, silkscreen print.
inline const QColor kPhotoFarSide{25, 25, 25};
inline const QColor kPhotoSilkscreen{230, 230, 230};

}  // namespace tracora
