// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where manufacturing coordinates come from: the output origin and the
// mirroring of the Gerber, Excellon and milling files.
//
// Board objects are never moved for an export. A board coordinate is rounded
// to whole units first, then shifted into the output frame and mirrored, all
// in integers, while the file text is produced.

#include <array>
#include <cstdint>

#include "model/Board.h"

namespace tracora {

struct OutputPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const OutputPoint&, const OutputPoint&) = default;
};

class OutputFrame {
 public:
  // useOrigin: the "use origin in CAM export" setting. With it, output is
  // relative to the board's origin and mirroring is about the origin's
  // vertical; without it, relative to the bottom-left corner and mirrored
  // about the board's middle (X becomes W - X).
  static OutputFrame forBoard(const BoardHeader& header, bool useOrigin, bool mirror);

  // Board coordinates (float or computed) to output units.
  std::int64_t x(double boardX) const { return mirrorX(roundUnits(boardX) + offsetX_); }
  std::int64_t y(double boardY) const { return roundUnits(boardY) + offsetY_; }
  OutputPoint point(double boardX, double boardY) const { return {x(boardX), y(boardY)}; }
  // The same before mirroring (writers that mirror while writing their text).
  OutputPoint unmirrored(double boardX, double boardY) const { return {unmirroredX(boardX), y(boardY)}; }

  // X already in output units (frame corners, hole positions) mirrored.
  std::int64_t mirrorX(std::int64_t outputX) const { return mirror_ ? mirrorWidth_ - outputX : outputX; }
  // The output X of a board x before mirroring.
  std::int64_t unmirroredX(double boardX) const { return roundUnits(boardX) + offsetX_; }

  // Board rectangle in output units, unmirrored, in the order top-left,
  // top-right, bottom-right, bottom-left.
  std::array<OutputPoint, 4> boardCorners() const;

  bool mirrored() const { return mirror_; }
  std::int64_t offsetX() const { return offsetX_; }
  std::int64_t offsetY() const { return offsetY_; }
  std::int32_t boardWidth() const { return width_; }
  std::int32_t boardHeight() const { return height_; }

  static std::int64_t roundUnits(double v);

 private:
  std::int64_t offsetX_ = 0;
  std::int64_t offsetY_ = 0;
  bool mirror_ = false;
  std::int64_t mirrorWidth_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

}  // namespace tracora
