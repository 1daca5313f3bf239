// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One Extended Gerber (RS-274X) file built in memory.
//
// The public operations speak geometry in output units (0.1 µm, already
// relative to the output origin, not yet mirrored); the file's syntax,
// the mirroring and the aperture table are private to this class.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cam/GerberApertures.h"
#include "cam/OutputFrame.h"
#include "model/Texts.h"

namespace tracora {

struct GerberOutput {
  QByteArray bytes;  // the whole file; empty on failure
  bool coordinatesTooLarge = false;  // the failure: beyond six integer digits
  int clampedApertures = 0;          // zero or negative sizes raised to the minimum
  bool ok() const { return !coordinatesTooLarge; }
  QString error(Language language) const;
};

class GerberFile {
 public:
  // Starts a file for the named layer ("COPPER_TOP" ...), dark polarity.
  GerberFile(std::string layerName, const OutputFrame& frame);

  const OutputFrame& frame() const { return frame_; }

  // Gerber X2 file attributes ("%TF...*%"), written first in the header.
  void setFileAttributes(std::vector<std::string> lines) { fileAttributes_ = std::move(lines); }
  // The .AperFunction of what is drawn from now on: apertures get it in
  // their definition, regions around their G36 ... G37.
  void setApertureFunction(ApertureFunction f);

  void moveTo(OutputPoint p);
  void lineTo(OutputPoint p);
  void flash();  // at the current point
  void beginRegion();
  void endRegion();
  void setClearPolarity();
  void setDarkPolarity();
  // The drill holes punched out of a copper layer: a named clear layer.
  void beginHoleLayer();

  // Selects a round aperture of diameter d for strokes.
  void setPenwidth(std::int32_t diameter);
  std::int32_t penwidth() const { return penwidth_; }
  void flashRoundPad(std::int32_t holeRadius, std::int32_t outerRadius);
  void flashRect(std::int32_t sizeX, std::int32_t sizeY);

  // Counter-clockwise arc from start to end about centre, stroked with the
  // current pen; filled: the area between the arc and its chord as well.
  void writeArc(OutputPoint centre, OutputPoint start, OutputPoint end, bool fill);

  // A closed region; the first point is repeated when the last differs.
  void polygonRegion(std::span<const OutputPoint> points);
  // A stroke through the points with the current pen; closed repeats the
  // first point at the end when the last differs from it.
  void polyline(std::span<const OutputPoint> points, bool closed = false);

  // Ends the body and puts header and aperture table in front.
  GerberOutput finish();

 private:
  enum class Polarity { Dark, Clear };
  void line(std::string_view text);
  void coordinates(std::int64_t x, std::int64_t y);  // final (mirrored) values
  void operation(OutputPoint p, const char* code);
  void select(int apertureNumber);
  void setPolarity(Polarity p);
  std::int64_t outX(std::int64_t x) const { return frame_.mirrorX(x); }

  OutputFrame frame_;
  std::string layerName_;
  std::string body_;
  ApertureList apertures_;
  std::int32_t penwidth_ = 0;
  int selected_ = -1;
  Polarity polarity_ = Polarity::Dark;
  std::int64_t largestCoordinate_ = 0;
  std::vector<std::string> fileAttributes_;
  ApertureFunction function_ = ApertureFunction::None;
};

// Size in units as the file writes it: mm with three decimals.
std::string gerberMillimetres(std::int64_t units);

}  // namespace tracora
