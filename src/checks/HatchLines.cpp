// SPDX-License-Identifier: GPL-3.0-or-later
#include "HatchLines.h"

#include <algorithm>

#include "model/Rounding.h"

namespace tracora {

namespace {

// More grid lines than this in one direction are not drawn: the pitch is
// absurdly small for the zone.
constexpr std::int64_t kMaxLinesPerDirection = 200000;

// Crossings of the grid line at `at` (x for vertical lines, y for horizontal
// ones) with every polygon edge, sorted along the line and paired.
void hatchAlong(const std::vector<IntPoint>& pts, bool vertical, std::int64_t from, std::int64_t to,
                std::int64_t lo, std::int64_t hi, std::int32_t pitch, std::vector<HatchSegment>& out) {
  std::vector<std::int32_t> cuts;
  const std::int64_t lines = (to - from) / pitch + 1;
  if (lines > kMaxLinesPerDirection) return;
  for (std::int64_t at = from; at < to; at += pitch) {
    cuts.clear();
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
      const IntPoint a = pts[i], b = pts[(i + 1) % n];
      const std::int64_t a0 = vertical ? a.x : a.y, b0 = vertical ? b.x : b.y;  // across the line
      const std::int64_t a1 = vertical ? a.y : a.x, b1 = vertical ? b.y : b.x;  // along the line
      if (a0 == b0) continue;  // parallel to the line
      if (at < std::min(a0, b0) || at > std::max(a0, b0)) continue;
      const double t = double(at - a0) / double(b0 - a0);
      const double along = a1 + t * double(b1 - a1);
      if (along < lo || along > hi) continue;
      cuts.push_back(roundToInt32(along));
    }
    std::stable_sort(cuts.begin(), cuts.end());
    const auto point = [&](std::int32_t along) {
      return vertical ? IntPoint{std::int32_t(at), along} : IntPoint{along, std::int32_t(at)};
    };
    for (size_t k = 0; k + 1 < cuts.size(); k += 2) {
      const HatchSegment s{point(cuts[k]), point(cuts[k + 1])};
      if (!(s.start == s.end)) out.push_back(s);
    }
  }
}

}  // namespace

std::vector<HatchSegment> hatchLines(const LayoutObject& zone, std::int32_t pitch) {
  std::vector<HatchSegment> out;
  if (pitch <= 0 || zone.points.size() < 2) return out;
  std::vector<IntPoint> pts;
  pts.reserve(zone.points.size());
  for (const PointF& p : zone.points) {
    IntPoint q = roundPoint(p);
    // No grid line may pass through a vertex.
    if (q.x % pitch == 0) q.x = roundToInt32(double(q.x) + 2);
    if (q.y % pitch == 0) q.y = roundToInt32(double(q.y) + 2);
    pts.push_back(q);
  }
  std::int64_t left = pts[0].x, right = pts[0].x, bottom = pts[0].y, top = pts[0].y;
  for (IntPoint p : pts) {
    left = std::min<std::int64_t>(left, p.x);
    right = std::max<std::int64_t>(right, p.x);
    bottom = std::min<std::int64_t>(bottom, p.y);
    top = std::max<std::int64_t>(top, p.y);
  }
  const auto gridStart = [&](std::int64_t v) { return roundToInt64(double(v) / pitch) * pitch; };
  hatchAlong(pts, true, gridStart(left), right, bottom, top, pitch, out);
  hatchAlong(pts, false, gridStart(bottom), top, left, right, pitch, out);
  return out;
}

}  // namespace tracora
