// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ShapeGenerators.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/GeometryTransform.h"
#include "model/Rounding.h"
#include "model/TextStrokes.h"
#include "model/Units.h"

namespace tracora {

namespace {

LayoutObject trackOf(std::int32_t width, std::uint8_t layer, std::int32_t clearance, std::vector<PointF> points) {
  LayoutObject t = LayoutObject::makeTrack(width, layer);
  t.clearance = clearance;
  t.points = std::move(points);
  return t;
}

PointF pt(double x, double y) { return {float(x), float(y)}; }

}  // namespace

// Example: 2.3 gives 9.2 quarters, so 2.25; 2.375 gives 9.5, which rounds to even 10, so 2.5.
double roundedTurns(double turns) { return roundHalfEven(turns * 4) / 4; }

std::vector<LayoutObject> polygonShape(const PolygonShape& s, std::uint8_t layer, std::int32_t clearance) {
  std::vector<LayoutObject> out;
  const int n = s.corners;
  // Fewer than three corners give no elements.
  if (n < 3) return out;
  const double r = s.radiusMm * kUnitsPerMm;
  const std::int32_t w = roundToInt32(s.lineWidthMm * kUnitsPerMm);
  std::vector<PointF> corners;
  for (int k = 0; k < n; ++k) {
    // Corner k lies at k * 360 / n degrees plus the offset. Example: n 4 and offset 0 give corners
    // on +x, +y, -x and -y at distance r.
    const double theta = (k * 360.0 / n + s.angleOffset) * M_PI / 180.0;
    // Coordinates are rounded to whole units, halves to even.
    corners.push_back(pt(roundHalfEven(r * std::cos(theta)), roundHalfEven(r * std::sin(theta))));
  }
  if (s.filled) {
    LayoutObject z = LayoutObject::makeZone(w, layer);
    z.clearance = clearance;
    z.points = corners;
    out.push_back(std::move(z));
  } else {
    std::vector<PointF> closed = corners;
    // The first corner is repeated to close the outline as an open track.
    closed.push_back(corners.front());
    out.push_back(trackOf(w, layer, clearance, std::move(closed)));
  }
  if (s.rays)
    for (PointF c : corners) out.push_back(trackOf(w, layer, clearance, {{0, 0}, c}));
  return out;
}

std::vector<LayoutObject> spiralShape(const SpiralShape& s, std::uint8_t layer, std::int32_t clearance) {
  std::vector<LayoutObject> out;
  const double w = s.trackWidthMm, a = s.distanceMm;
  // Example: 6 turns give 24 quarters; zero or negative turns give nothing.
  const long quarters = long(roundHalfEven(4 * s.turns));
  if (quarters <= 0) return out;
  if (!s.square) {
    const double q = roundHalfEven((w + a) * 2500);
    double r = std::abs(roundHalfEven(s.startRadiusMm * kUnitsPerMm - q / 2));
    double cx = 0, cy = 0;
    for (long i = 0; i < quarters; ++i) {
      // A ring band of width w * 10000 centred on radius r.
      LayoutObject c = LayoutObject::makeCircle(pt(cx, cy), float(r + w * 5000), layer, float(r - w * 5000));
      c.clearance = clearance;
      // Quarter i runs from i % 4 to (i + 1) % 4 times 90000. Example: i 3 runs from 270000 to 0.
      c.spokes = std::int32_t(i % 4) * 90000;           // start angle
      c.width = std::int32_t((i + 1) % 4) * 90000;      // stop angle
      out.push_back(std::move(c));
      // The centre is moved by q after each quarter, cycling through -y, +x, +y and -x, while the
      // radius grows by q.
      switch ((i + 1) % 4) {
        case 0: cx -= q; break;
        case 1: cy -= q; break;
        case 2: cx += q; break;
        default: cy += q; break;
      }
      r += q;
    }
    return out;
  }
  const double q = roundHalfEven((w + a) * 5000);
  double len = std::abs(roundHalfEven(s.startRadiusMm * 20000));
  double x = 0, y = 0;
  std::vector<PointF> points{pt(0, 0)};
  // Legs cycle through -x, +y, +x and -y, and each leg is q longer than the one before.
  for (long i = 1; i <= quarters; ++i) {
    // The last leg is shortened by 2q.
    if (i == quarters) len -= 2 * q;
    switch (i % 4) {
      case 1: x -= len; break;
      case 2: y += len; break;
      case 3: x += len; break;
      default: y -= len; break;
    }
    points.push_back(pt(x, y));
    len += q;
  }
  // All legs form one track with quarters + 1 points.
  out.push_back(trackOf(roundToInt32(w * kUnitsPerMm), layer, clearance, std::move(points)));
  return out;
}

std::string frameLabel(int m, bool letters) {
  if (!letters) return std::to_string(m);
  // Letters repeat every 26. Example: m 27 gives "A"; m 0 gives "Z", since the added 26 keeps the
  // remainder non-negative.
  return std::string(1, char('A' + ((m - 1) % 26 + 26) % 26));
}

std::vector<LayoutObject> frameShape(const FrameShape& s, std::uint8_t layer, std::int32_t clearance) {
  std::vector<LayoutObject> out;
  const double W = roundHalfEven(s.widthMm * kUnitsPerMm), H = roundHalfEven(s.heightMm * kUnitsPerMm);
  const double g = 38100, labelHeight = 22860;
  auto line = [&](std::int32_t width, double x0, double y0, double x1, double y1) {
    out.push_back(trackOf(width, layer, clearance, {pt(x0, y0), pt(x1, y1)}));
  };
  // The outline runs from (0, 0) to (W, -H), so the frame lies below the x axis.
  out.push_back(trackOf(4000, layer, clearance, {pt(0, 0), pt(W, 0), pt(W, -H), pt(0, -H), pt(0, 0)}));

  // Bit 1 is the top (columns) or left (rows) band, bit 2 the bottom or right band.
  const bool top = int(s.columnBands) & 1, bottom = int(s.columnBands) & 2;
  const bool left = int(s.rowBands) & 1, right = int(s.rowBands) & 2;
  // Band lines stop at the band lines across them, so the corners are not crossed twice.
  const double xs = left ? g : 0, xe = right ? W - g : W;
  const double ys = top ? -g : 0, ye = bottom ? -H + g : -H;
  if (top) line(2000, xs, -g, xe, -g);
  if (bottom) line(2000, xs, -H + g, xe, -H + g);
  if (left) line(2000, g, ys, g, ye);
  if (right) line(2000, W - g, ys, W - g, ye);

  auto label = [&](int m, bool letters, double x0, double x1, double y0, double y1) {
    LayoutObject t = LayoutObject::makeText({0, 0}, frameLabel(m, letters), false, false, layer, 1, 1,
                                            float(labelHeight), 0);
    t.clearance = clearance;
    // A label whose strokes cannot be generated is left out.
    if (generateStrokes(t) != StrokeResult::Done) return;
    const StrokeBox b = strokeBox(t);
    const double sw = strokeMetrics(t).strokeWidth;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Centres the stroke box in the given box, allowing half a stroke width on each side.
    translate(t, cx - b.width() / 2 + sw / 2, cy - b.height() / 2 + sw / 2);
    out.push_back(std::move(t));
  };

  const int c = std::abs(s.columns);
  if (c != 0 && (top || bottom)) {
    // Columns divide only the span between the row bands.
    const double h = (xe - xs) / c;
    for (int i = 1; i <= c; ++i) {
      const double xr = xs + i * h;
      // Negative counts run backwards. Example: columns -8 gives column 1 the label 8.
      const int m = s.columns < 0 ? c - i + 1 : i;
      // No divider after the last column, whose end meets the band line or the outline.
      if (i < c) {
        if (top) line(2000, xr, 0, xr, -g);
        if (bottom) line(2000, xr, -H + g, xr, -H);
      }
      if (top) label(m, s.columnLetters, xr - h, xr, -g + 1000, -2000);
      if (bottom) label(m, s.columnLetters, xr - h, xr, -H + 2000, -H + g - 1000);
    }
  }
  const int r = std::abs(s.rows);
  if (r != 0 && (left || right)) {
    // ye lies below ys, so the span is taken as a magnitude.
    const double h = std::abs(ye - ys) / r;
    for (int i = 1; i <= r; ++i) {
      // yl is the lower edge of row i.
      const double yl = ys - i * h;
      const int m = s.rows < 0 ? r - i + 1 : i;
      if (i < r) {
        if (left) line(2000, 0, yl, g, yl);
        if (right) line(2000, W - g, yl, W, yl);
      }
      if (left) label(m, s.rowLetters, 2000, g - 1000, yl, yl + h);
      if (right) label(m, s.rowLetters, W - g + 1000, W - 2000, yl, yl + h);
    }
  }
  return out;
}

std::vector<LayoutObject> specialShape(const SpecialShapeSettings& s, std::uint8_t layer, std::int32_t clearance) {
  switch (s.page) {
    case ShapePage::Polygon: return polygonShape(s.polygon, layer, clearance);
    case ShapePage::Spiral: return spiralShape(s.spiral, layer, clearance);
    case ShapePage::Frame: return frameShape(s.frame, layer, clearance);
  }
  // Reached only for a page value outside the three listed, and then gives no elements.
  return {};
}

}  // namespace tracora
