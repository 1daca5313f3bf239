// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One printed sheet of a board: the chosen layers, true to scale, with
// mirroring, negative, tiles, the two sides, solder masks, drill plan,
// alignment crosses, frame and info line. Drawn as vectors through any
// painter (printer, PDF, preview, SVG), without antialiasing.

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <array>

#include "model/Board.h"

namespace tracora {

enum class PrintArrangement { Side1, Side2, Below, SideBySide };

struct PrintSettings {
  // Ticked layers, by layer code - 1 (C1, S1, C2, S2, I1, I2, O).
  std::array<bool, 7> layers{true, true, true, true, true, true, true};
  bool solderMask1 = false;
  bool solderMask2 = false;
  bool drillPlan = false;
  bool blackWhite = false;
  bool mirror = false;
  bool crosses = false;
  bool frame = false;
  bool negative = false;
  // Prints the scanned template of C1 or C2 under the artwork. The pictures
  // are those of the board's two template slots (top, bottom); their
  // placement, resolution and colour come from the board header.
  bool scannedCopy = false;
  std::array<QImage, 2> templates;
  bool infoLine = true;
  bool aidGrid = true;  // the preview's guide lines at quarters of the printable area
  PrintArrangement arrangement = PrintArrangement::Side1;
  bool mirrorSide2 = false;
  // Scale divisor: 1 prints 1:1, 0.5 prints at 200 %.
  double scale = 1;
  int tilesX = 1;
  int tilesY = 1;
  double tileDistanceMm = 0;
  // The print-unit (µm) coordinate at the top-left of the printable area.
  double positionX = -100;
  double positionY = 100;
  // Print colours of C1..O (Windows defaults), solder masks and drill plan.
  std::array<QColor, 7> colours{QColor(0, 0, 0),   QColor(255, 0, 0),   QColor(0, 0, 0),  QColor(255, 0, 0),
                                QColor(0, 128, 128), QColor(128, 0, 128), QColor(0, 255, 0)};
  QColor mask1 = Qt::black;
  QColor mask2 = Qt::black;
  QColor drillPlanColour = Qt::black;
  // Solder-mask growth in board units.
  double maskPadGrow = 3000;
  double maskSmdGrow = 1000;
  double maskOtherGrow = 100;
  bool maskPads = true;
  bool maskSmdPads = true;
  bool maskOthers = true;
  double drillPlanTextHeight = 10000;  // board units
  bool drillPlanInMil = false;
  // Printer calibration: factors above 1 stretch.
  double calibrationX = 1;
  double calibrationY = 1;
  QString infoText;

  bool layer(int code) const { return isValidLayer(code) && layers[size_t(code - 1)]; }
  QColor colourOf(int code) const { return blackWhite ? QColor(Qt::black) : colours[size_t(code - 1)]; }
};

// The layers of each image in drawing order (one group for the single
// arrangements, two for the others), only the ticked ones.
std::vector<std::vector<int>> printLayerGroups(const PrintSettings& settings);

// The device: its resolution and the printable area in device pixels. The
// painter's origin is the top-left corner of the printable area.
struct PrintDevice {
  double dpiX = 600;
  double dpiY = 600;
  QSizeF printable;
};

// Device pixels per board unit horizontally (before calibration).
inline double printZoom(const PrintSettings& s, double dpi) { return dpi / (254000.0 * s.scale); }

void paintPrintPage(QPainter& painter, const Board& board, const PrintSettings& settings, const PrintDevice& device,
                    const QDateTime& now = QDateTime::currentDateTime());

// The board's layers drawn as vectors in the given colours on the given
// background, at `zoom` pixels per unit with the board's top-left corner at
// the painter's origin (pictures in vector formats).
struct VectorPicture {
  std::array<bool, 7> layers{};
  std::array<QColor, 7> colours;
  QColor background = Qt::black;
  QColor holes = Qt::black;
  double zoom = 600 / 254000.0;
};
void paintVectorPicture(QPainter& painter, const Board& board, const VectorPicture& picture);

}  // namespace tracora
