// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/DrillCollection.h"

#include <algorithm>
#include <cmath>

#include "cam/NearestNeighbourOrder.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

// A hole lying inside, or within this distance of the edge of, a bigger hole
// is drilled by the bigger one alone.
constexpr double kMergeDistance = 500;

// The step that drill diameters are rounded to. Exact uses 1, so diameters are still rounded to
// whole units.
std::int32_t roundingUnit(DrillRounding r) {
  switch (r) {
    case DrillRounding::TenthMm: return 1000;
    case DrillRounding::FifthMm: return 2000;
    default: return 1;
  }
}

// Silkscreen pads are left out here; countSilkscreenDrills counts them separately.
bool isDrillLayer(int layer) { return isCopperLayer(layer) || layer == Layer::O; }

struct Candidate {
  const LayoutObject* pad;
  std::int32_t diameter;
  double radius;
  std::int64_t minX, minY, maxX, maxY;  // the drill square, rounded
  bool present = true;
};

std::vector<Candidate> candidates(const Board& board, const DrillQuery& q) {
  const double unit = roundingUnit(q.rounding);
  std::vector<Candidate> out;
  for (const LayoutObject& o : board.objects) {
    if (o.type != Kind::Pad || !isDrillLayer(o.layer)) continue;
    if (q.selectedOnly && !o.selected) continue;
    const bool via = o.via != 0;
    if (via ? !q.vias : !q.simpleHoles) continue;
    if (q.plating != DrillPlating::Any && isPlatedHole(o) != (q.plating == DrillPlating::Plated)) continue;
    // Diameter is twice size2, rounded half-even to the step. With step 1000, size2 4750 gives
    // 9.5, then 10, so 10000; size2 5250 gives 10.5, which also becomes 10000.
    const double d = roundHalfEven(2.0 * double(o.size2) / unit) * unit;
    // Drops zero, negative or NaN diameters, and those too large for the int32 cast below.
    if (!(d > 0) || d > 2e9) continue;
    // The square bounds are rounded to integers for the overlap sweep in mergeHoles.
    Candidate c{&o, std::int32_t(d), d / 2, 0, 0, 0, 0};
    c.minX = roundToInt64(double(o.x) - c.radius);
    c.maxX = roundToInt64(double(o.x) + c.radius);
    c.minY = roundToInt64(double(o.y) - c.radius);
    c.maxY = roundToInt64(double(o.y) + c.radius);
    out.push_back(c);
  }
  return out;
}

bool squaresOverlap(const Candidate& a, const Candidate& b) {
  // Strict comparisons: squares that only touch do not overlap.
  return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

double centreDistance(const Candidate& a, const Candidate& b) {
  return std::hypot(double(a.pad->x) - b.pad->x, double(a.pad->y) - b.pad->y);
}

// Drops holes that lie inside, or nearly on top of, a bigger (or equal,
// later) hole. Pairs are visited as by two nested loops over the list order;
// a sweep over x finds the overlapping ones without testing every pair.
void mergeHoles(std::vector<Candidate>& c) {
  const size_t n = c.size();
  if (n < 2) return;
  std::vector<size_t> byMinX(n);
  for (size_t i = 0; i < n; ++i) byMinX[i] = i;
  std::sort(byMinX.begin(), byMinX.end(), [&](size_t a, size_t b) { return c[a].minX < c[b].minX; });
  // The widest square sets how far left of i.minX a partner's square can start and still reach i.
  std::int64_t widest = 0;
  for (const Candidate& k : c) widest = std::max(widest, k.maxX - k.minX);
  std::vector<size_t> partners;
  for (size_t i = 0; i < n; ++i) {
    if (!c[i].present) continue;
    partners.clear();
    // Every square overlapping i starts after i.minX - widest and before i.maxX.
    auto first = std::lower_bound(byMinX.begin(), byMinX.end(), c[i].minX - widest,
                                  [&](size_t k, std::int64_t v) { return c[k].minX < v; });
    for (auto it = first; it != byMinX.end() && c[*it].minX < c[i].maxX; ++it)
      if (*it > i && squaresOverlap(c[i], c[*it])) partners.push_back(*it);
    std::sort(partners.begin(), partners.end());
    for (size_t j : partners) {
      if (!c[j].present) continue;
      // With equal radii j counts as bigger, so the earlier hole i is dropped.
      const bool jBigger = c[j].radius >= c[i].radius;
      Candidate& big = jBigger ? c[j] : c[i];
      Candidate& small = jBigger ? c[i] : c[j];
      // The small hole goes when its far edge lies less than kMergeDistance beyond the big hole's
      // edge. Example: big r=2000, small r=1000, distance 1200 gives 1200+1000-2000=200 < 500, so
      // it is dropped.
      if (centreDistance(big, small) + small.radius - big.radius < kMergeDistance) small.present = false;
      // Once i is gone it can absorb no more partners.
      if (!c[i].present) break;
    }
  }
}

}  // namespace

DrillList collectDrills(const Board& board, const DrillQuery& query) {
  std::vector<Candidate> c = candidates(board, query);
  DrillList tools;
  // Keeps tools sorted by diameter through inserting at the lower bound. The returned reference
  // must be used before the next call, since insert may reallocate.
  auto toolFor = [&](std::int32_t diameter) -> DrillTool& {
    auto it = std::lower_bound(tools.begin(), tools.end(), diameter,
                               [](const DrillTool& t, std::int32_t d) { return t.diameter < d; });
    if (it == tools.end() || it->diameter != diameter) it = tools.insert(it, DrillTool{diameter, {}, {}});
    return *it;
  };
  // A pad's oblong hole is always a slot; a bare oblong pad when asked.
  std::erase_if(c, [&](const Candidate& k) {
    const LayoutObject& p = *k.pad;
    DrillSlot slot{p.id(), {}, {}};
    if (p.hasSlot()) {
      slot.start = {float(double(p.x) - p.slot.x), float(double(p.y) - p.slot.y)};
      slot.end = {float(double(p.x) + p.slot.x), float(double(p.y) + p.slot.y)};
    } else if (query.drilledSlots && isSlot(p)) {
      slot.start = p.points[0];
      slot.end = p.points[1];
    } else {
      return false;
    }
    toolFor(query.singleTool ? 0 : k.diameter).drilledSlots.push_back(slot);
    return true;
  });
  mergeHoles(c);

  for (const Candidate& k : c) {
    if (!k.present) continue;
    DrillTool& tool = toolFor(query.singleTool ? 0 : k.diameter);
    tool.holes.push_back(DrillHole{k.pad->id(), PointF{k.pad->x, k.pad->y}, k.diameter});
  }

  const PointF corner{0.0f, -float(board.header.height)};
  // Only holes are reordered by nearest neighbour; slots keep list order.
  for (DrillTool& tool : tools) {
    std::vector<PointF> points;
    points.reserve(tool.holes.size());
    for (const DrillHole& h : tool.holes) points.push_back(h.centre);
    const std::vector<size_t> order = nearestNeighbourOrder(points, corner);
    std::vector<DrillHole> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) sorted.push_back(tool.holes[i]);
    tool.holes = std::move(sorted);
  }
  return tools;
}

int countSilkscreenDrills(const Board& board) {
  int n = 0;
  for (const LayoutObject& o : board.objects)
    if (o.type == Kind::Pad && isSilkscreenLayer(o.layer) && roundHalfEven(o.size2) != 0) ++n;
  return n;
}

bool isPlatedHole(const LayoutObject& pad) { return pad.layer != Layer::O && !pad.isBareHole(); }

bool isSlot(const LayoutObject& pad) {
  // The two points are the slot ends read by collectDrills.
  return pad.type == Kind::Pad && (pad.form == 4 || pad.form == 7) && pad.isBareHole() && pad.points.size() >= 2;
}

size_t holeCount(const DrillList& drills) {
  size_t n = 0;
  for (const DrillTool& t : drills) n += t.holes.size();
  return n;
}

}  // namespace tracora
