#include "generator/StrokeText.h"

#include <array>
#include <cstdint>

#include "model/PadShape.h"

namespace tracora::gen {

namespace {

// A segment joins two nodes of a 3 x 3 grid over the character cell;
// node = column + 3 * row, row 0 at the baseline.
constexpr std::array<std::array<int, 2>, 16> kSegments{{
    {6, 7}, {7, 8},  // top
    {3, 6}, {5, 8},  // upper verticals
    {3, 4}, {4, 5},  // middle
    {0, 3}, {2, 5},  // lower verticals
    {0, 1}, {1, 2},  // bottom
    {4, 7}, {1, 4},  // centre verticals
    {6, 4}, {8, 4}, {0, 4}, {2, 4},  // diagonals
}};

// Segments of one character, chosen from its code so equal characters look
// equal everywhere.
std::uint16_t segmentMask(unsigned char c) {
  std::uint32_t h = c * 2654435761u;
  h ^= h >> 15;
  const int wanted = 2 + int(h % 3);  // 2 to 4 strokes
  std::uint16_t mask = 0;
  for (int i = int((h >> 8) % 16), count = 0; count < wanted; i = (i + 1 + int((h >> 4) % 5)) % 16) {
    if (!(mask & (1u << i))) {
      mask |= std::uint16_t(1u << i);
      ++count;
    }
  }
  return mask;
}

}  // namespace

void addPlaceholderStrokes(LayoutObject& text) {
  text.strokes.clear();
  const double h = text.size1;
  static constexpr double kWidthFactor[3] = {0.8, 1.2, 1.6};
  static constexpr double kWeightFactor[3] = {0.08, 0.12, 0.18};
  const int style = text.width >= 0 && text.width <= 2 ? text.width : 1;
  const int weight = text.size2 >= 0 && text.size2 <= 2 ? int(text.size2) : 1;
  const double cellW = h * 0.5 * kWidthFactor[style];
  const double advance = cellW * 1.4;
  const auto strokeWidth = static_cast<std::int32_t>(h * kWeightFactor[weight]);
  const PointF origin{text.x, text.y};
  const double mirrorX = text.mirrorHorizontal() ? -1.0 : 1.0;
  const double mirrorY = text.mirrorVertical() ? -1.0 : 1.0;

  auto place = [&](double lx, double ly) {
    const PointF local{float(origin.x + mirrorX * lx), float(origin.y + mirrorY * ly)};
    // Text rotation counts clockwise; rotatePoint counts counter-clockwise.
    return text.textRotation() ? rotatePoint(local, origin, -double(text.textRotation())) : local;
  };
  auto addStroke = [&](double x0, double y0, double x1, double y1) {
    LayoutObject s = LayoutObject::makeTrack(strokeWidth, text.layer);
    s.clearance = text.clearance;
    s.addPoint(place(x0, y0));
    s.addPoint(place(x1, y1));
    text.strokes.push_back(std::move(s));
  };

  double penX = 0;
  for (unsigned char c : text.text) {
    if (c != ' ') {
      const std::uint16_t mask = segmentMask(c);
      for (int i = 0; i < 16; ++i) {
        if (!(mask & (1u << i))) continue;
        const int a = kSegments[size_t(i)][0], b = kSegments[size_t(i)][1];
        addStroke(penX + (a % 3) * cellW / 2, (a / 3) * h / 2, penX + (b % 3) * cellW / 2, (b / 3) * h / 2);
      }
    }
    penX += advance;
  }
  if (text.strokes.empty()) addStroke(0, 0, advance > 0 ? advance : h, 0);
}

}  // namespace tracora::gen
