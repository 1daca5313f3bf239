// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scanned templates: a picture of an existing board laid under the layout
// of one side to trace it. Each board has two slots (side 0 top, side 1
// bottom) whose settings live in the board header; the pictures are kept in
// memory and read again from their files when a board becomes current.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <array>

#include "model/Board.h"
#include "view/ScreenTransform.h"

namespace tracora {

// One range of resolutions everywhere: the dialog's spin box, the header
// read from a project file and the resolution taken from a picture file.
inline constexpr int kTemplateMinDpi = 20;
inline constexpr int kTemplateMaxDpi = 2400;
inline constexpr int kTemplateFallbackDpi = 300;
inline constexpr int kTemplateMaxOffset = 3000;  // 1/10 mm
// Limits for reading: larger files or pictures are refused with a message.
inline constexpr qint64 kTemplateMaxFileBytes = 200LL * 1024 * 1024;
inline constexpr qint64 kTemplateMaxPixels = 150'000'000;

// The slot shown while a layer is active: 0 for C1 and S1, 1 for C2 and S2,
// -1 for the others.
int templateSideFor(int activeLayer);

// Clamps resolutions and offsets of both slots into their ranges.
void clampTemplateSettings(BoardHeader& header);

// The resolution to use for a picture whose file reports `dpi` (0: none):
// values outside 21..6000 give 300, the rest is clamped into the range.
int templateResolutionFromFile(int dpi);

enum class TemplateError { None, Missing, NotRegularFile, FileTooBig, TooManyPixels, Unreadable };

struct TemplateLoad {
  QImage picture;      // 1-bit pictures stay 1-bit, others are RGB32
  int resolution = 0;  // after templateResolutionFromFile
  QString path;        // the file actually read
  TemplateError error = TemplateError::None;
  QString detail;      // the image reader's reason, when it gave one
  bool ok() const { return error == TemplateError::None; }
};

// Reads a template picture (BMP, JPEG, PNG, decided from the content). A
// file that does not exist is looked for under the same name in
// `projectFolder` (may be empty). Only regular files within the size
// limits are opened, and never in a way that could block on a device or
// a pipe.
TemplateLoad loadTemplatePicture(const QString& file, const QString& projectFolder);

// The board rectangle (units) a picture covers: its top-left corner at
// (x offset * 1000, -y offset * 1000), its size pixels / dpi * 25.4 mm.
struct TemplatePlacement {
  double left = 0, top = 0;      // board units; top is the larger y
  double width = 0, height = 0;  // board units
};
TemplatePlacement templatePlacement(QSize picture, int resolution, int offsetX, int offsetY);

// Draws one slot's picture: only the part inside the painter's target
// `area` (pixels) is scaled, without smoothing. In 1-bit pictures the set
// pixels take `background` and the clear pixels `colour`.
void drawTemplatePicture(QPainter& painter, const ScreenTransform& t, const QImage& picture, int resolution,
                         int offsetX, int offsetY, const QColor& colour, const QColor& background, QRect area);

// The two pictures of the current board.
class TemplatePictures {
 public:
  const QImage& picture(int side) const { return pictures_[size_t(side)]; }
  void set(int side, QImage picture) { pictures_[size_t(side)] = std::move(picture); }
  void clear(int side) { pictures_[size_t(side)] = QImage(); }
  bool empty(int side) const { return pictures_[size_t(side)].isNull(); }

  // The screen rule: the slot of the active layer, when it is shown and
  // has a picture; `exclusive` draws it whatever the ground plane.
  void draw(QPainter& painter, const ScreenTransform& t, const BoardHeader& header, const QColor& background,
            QRect area) const;

 private:
  std::array<QImage, 2> pictures_;
};

}  // namespace tracora
