// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture files written a band of rows at a time, so that a picture never
// has to fit into memory as a whole. Each writer takes rows in the order it
// stores them (BMP from the bottom up, the others from the top down).

#include <QIODevice>
#include <QImage>
#include <QString>
#include <memory>

namespace tracora {

enum class PictureFormat { Bmp, Jpeg, Png, Gif, Svg };

struct PictureHeader {
  int width = 0;
  int height = 0;
  int dpi = 600;
  bool blackWhite = false;  // one bit per pixel where the format allows it
};

class StripWriter {
 public:
  virtual ~StripWriter() = default;
  // The largest width and height the format can hold.
  virtual int maximumSide() const = 0;
  virtual bool bottomUp() const { return false; }
  virtual bool begin(QIODevice& out, const PictureHeader& header, QString* error) = 0;
  // Rows [first, first + count) of the picture, from `strip` whose row 0 is
  // picture row `stripTop` (RGB32, black and white as pure black/white).
  // Rows arrive in the writer's order.
  virtual bool writeRows(const QImage& strip, int stripTop, int first, int count, QString* error) = 0;
  virtual bool finish(QString* error) = 0;
};

// Raster formats only (not Svg).
std::unique_ptr<StripWriter> makeStripWriter(PictureFormat format);

}  // namespace tracora
