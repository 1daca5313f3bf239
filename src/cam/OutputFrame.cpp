// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/OutputFrame.h"

#include "model/Rounding.h"

namespace tracora {

// Without the origin, y is shifted up by the height and mirroring maps X to W - X. With it, both
// offsets subtract the origin, and a mirror width of 0 maps X to -X.
OutputFrame OutputFrame::forBoard(const BoardHeader& header, bool useOrigin, bool mirror) {
  OutputFrame f;
  f.width_ = header.width;
  f.height_ = header.height;
  f.mirror_ = mirror;
  if (useOrigin) {
    f.offsetX_ = -std::int64_t(header.originX);
    f.offsetY_ = -std::int64_t(header.originY);
    f.mirrorWidth_ = 0;
  } else {
    f.offsetX_ = 0;
    f.offsetY_ = header.height;
    f.mirrorWidth_ = header.width;
  }
  return f;
}

std::int64_t OutputFrame::roundUnits(double v) { return roundToInt64(v); }

std::array<OutputPoint, 4> OutputFrame::boardCorners() const {
  const std::int64_t left = offsetX_, right = std::int64_t(width_) + offsetX_;
  const std::int64_t top = offsetY_, bottom = -std::int64_t(height_) + offsetY_;
  return {OutputPoint{left, top}, OutputPoint{right, top}, OutputPoint{right, bottom}, OutputPoint{left, bottom}};
}

}  // namespace tracora
