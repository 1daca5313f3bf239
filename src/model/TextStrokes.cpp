// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TextStrokes.h"

#include <algorithm>
#include <cmath>

#include "model/PadShape.h"
#include "model/Rounding.h"
#include "model/StrokeFont.h"

namespace tracora {

// Glyph units are scaled by k = size1 / 90; the style picks the horizontal stretch, and the weight
// picks stroke width and gap. For size1 9000, k is 100, so weight 1 gives strokeWidth 1000 and gap
// 2200, and weight 2 gives 1429 and 2800.
StrokeMetrics strokeMetrics(const LayoutObject& text) {
  StrokeMetrics m;
  m.styleFactor = text.width == 2 ? 1.6 : text.width == 1 ? 1.2 : 0.8;
  const double k = double(text.size1) / 90.0;
  m.scale = k;
  const int weight = text.size2 == 2 ? 2 : text.size2 == 1 ? 1 : 0;
  if (weight == 2) {
    m.strokeWidth = roundToInt32(k / 0.7 * 10);
    m.gap = roundToInt32(28 * k);
  } else if (weight == 1) {
    m.strokeWidth = roundToInt32(k * 10);
    m.gap = roundToInt32(22 * k);
  } else {
    m.strokeWidth = roundToInt32(k / 1.8 * 10);
    m.gap = roundToInt32(16 * k);
  }
  return m;
}

std::string drawnString(const std::string& text) {
  // An empty string also counts as blank, so every text draws at least one glyph.
  const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
  return blank ? std::string(".") : text;
}

StrokeBox strokeBox(const LayoutObject& text) {
  StrokeBox b;
  for (const TextStroke& s : text.strokes) {
    const double half = s.width / 2.0;
    for (PointF p : s.points) {
      // The first point seeds the box, and later points only widen it.
      if (b.empty) {
        b = {p.x - half, p.y - half, p.x + half, p.y + half, false};
        continue;
      }
      b.minX = std::min(b.minX, p.x - half);
      b.minY = std::min(b.minY, p.y - half);
      b.maxX = std::max(b.maxX, p.x + half);
      b.maxY = std::max(b.maxY, p.y + half);
    }
  }
  return b;
}

void moveText(LayoutObject& text, double dx, double dy) {
  // Positions are stored as floats, so the sum is taken in double and narrowed once.
  text.x = float(text.x + dx);
  text.y = float(text.y + dy);
  for (TextStroke& s : text.strokes)
    for (PointF& p : s.points) p = {float(p.x + dx), float(p.y + dy)};
}

StrokeResult generateStrokes(LayoutObject& text, bool keepCentre) {
  // Taken before the strokes are replaced, because keepCentre needs the old box.
  const StrokeBox before = strokeBox(text);
  const StrokeMetrics m = strokeMetrics(text);
  const double k = m.scale, f = m.styleFactor;
  const double x0 = text.x, y0 = text.y;
  if (!std::isfinite(k) || !std::isfinite(x0) || !std::isfinite(y0)) return StrokeResult::TooLarge;

  // Layout in doubles, unrotated, relative to the position.
  struct Line {
    std::vector<std::pair<double, double>> pts;
  };
  std::vector<Line> lines;
  double pen = 0;
  for (unsigned char c : drawnString(text.text)) {
    const StrokeGlyph& g = glyphFor(c);
    for (const auto& stroke : g.strokes) {
      Line l;
      l.pts.reserve(stroke.size());
      // x is stretched by the style factor but y is only scaled, so the style widens glyphs
      // without changing their height.
      for (GlyphPoint p : stroke) l.pts.emplace_back(pen + p.x * k * f, p.y * k);
      lines.push_back(std::move(l));
    }
    // The advance is rounded to a whole unit: with f 1.2, k 100 and glyph width 20 it is 2400,
    // plus the gap.
    pen += roundHalfEven(f * k * g.width) + m.gap;
  }

  const bool mirrorV = text.mirrorVertical(), mirrorH = text.mirrorHorizontal();
  const double angle = text.textRotation() * M_PI / 180.0;  // clockwise
  const double ca = std::cos(angle), sa = std::sin(angle);
  // A conservative bound: if |rx| + |ry| + reach stays within the limit, then every coordinate of
  // the stroke, including its half width, stays within it too.
  const double reach = std::abs(x0) + std::abs(y0) + m.strokeWidth;
  std::vector<TextStroke> strokes;
  strokes.reserve(lines.size());
  for (const Line& l : lines) {
    TextStroke s;
    s.type = Kind::Track;
    s.width = m.strokeWidth;
    s.layer = text.layer;
    s.clearance = text.clearance;
    s.points.reserve(l.pts.size());
    for (auto [dx, dy] : l.pts) {
      if (mirrorV) dy = -dy;
      if (mirrorH) dx = -dx;
      // clockwise turn in a y-up board
      const double rx = dx * ca + dy * sa, ry = -dx * sa + dy * ca;
      // Returning here leaves text.strokes untouched, because the new strokes are only assigned
      // after every point has passed this check.
      if (std::abs(rx) + std::abs(ry) + reach > kStrokeCoordinateLimit) return StrokeResult::TooLarge;
      s.points.push_back({float(x0 + rx), float(y0 + ry)});
    }
    strokes.push_back(std::move(s));
  }
  text.strokes = std::move(strokes);

  // Shifts the text and its strokes by the difference of the box centres, so a regenerated text
  // keeps its place.
  if (keepCentre && !before.empty) {
    const StrokeBox after = strokeBox(text);
    if (!after.empty) {
      const double dx = (before.minX + before.maxX) / 2 - (after.minX + after.maxX) / 2;
      const double dy = (before.minY + before.maxY) / 2 - (after.minY + after.maxY) / 2;
      moveText(text, dx, dy);
    }
  }
  return StrokeResult::Done;
}

}  // namespace tracora
