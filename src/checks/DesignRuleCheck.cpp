// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignRuleCheck.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <map>
#include <memory>
#include <numbers>
#include <thread>
#include <unordered_map>

#include "BoardEdge.h"
#include "Connectivity.h"
#include "GroundPlane.h"
#include "PlaneJoins.h"
#include "LayeredOutlines.h"
#include "LayeredShapes.h"
#include "ObjectBounds.h"
#include "OutlinePolygon.h"
#include "OutlineShapes.h"
#include "PadRing.h"
#include "ParallelChunks.h"
#include "PlaneArea.h"
#include "PlaneNearby.h"
#include "PlaneNetCopper.h"
#include "PolygonPredicates.h"
#include "RasterRegions.h"
#include "model/GeometryBounds.h"
#include "model/Rounding.h"

namespace tracora {

Rect drcMarkerRect(const Rect& r) { return widenedTo(r.grown(2000), 5000); }

Rect widenedTo(const Rect& in, std::int32_t minimum) {
  Rect r = in;
  auto widen = [minimum](std::int32_t& lo, std::int32_t& hi) {
    if (std::int64_t(hi) - lo >= minimum) return;
    const std::int64_t c = (std::int64_t(lo) + hi) / 2;
    lo = std::int32_t(std::clamp<std::int64_t>(c - minimum / 2, INT32_MIN, INT32_MAX));
    hi = std::int32_t(std::clamp<std::int64_t>(std::int64_t(lo) + minimum, INT32_MIN, INT32_MAX));
  };
  widen(r.minX, r.maxX);
  widen(r.minY, r.maxY);
  return r;
}

std::vector<std::vector<IntPoint>> trackHighlight(const LayoutObject& track) {
  std::vector<std::vector<IntPoint>> out;
  const double half = (double(track.width) + 4000) / 2;
  for (size_t i = 0; i + 1 < track.points.size(); ++i) {
    const PointD p0 = toPointD(track.points[i]), p1 = toPointD(track.points[i + 1]);
    const double c = std::atan2(p1.y - p0.y, p1.x - p0.x);
    std::vector<IntPoint> band;
    band.reserve(18);
    // Half circle around p1 from its right side to its left, then around p0.
    for (int k = 0; k <= 8; ++k) {
      const double a = c - std::numbers::pi / 2 + k * std::numbers::pi / 8;
      band.push_back(roundPoint(PointD{p1.x + half * std::cos(a), p1.y + half * std::sin(a)}));
    }
    for (int k = 0; k <= 8; ++k) {
      const double a = c + std::numbers::pi / 2 + k * std::numbers::pi / 8;
      band.push_back(roundPoint(PointD{p0.x + half * std::cos(a), p0.y + half * std::sin(a)}));
    }
    out.push_back(std::move(band));
  }
  return out;
}

Rect wholeBoardArea(const Board& board, unsigned jobs) {
  const GeometryContext ctx = GeometryContext::forBoard(board.header);
  // The objects' rectangles on the threads, united in list order.
  std::vector<Rect> rects(board.objects.size());
  forEachChunk(
      rects.size(), 1024, jobs ? jobs : availableJobs(),
      [&](size_t, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) rects[i] = clearanceBounds(board.objects[i], ctx).grown(1);
      },
      [](size_t) { return true; });
  Rect r{0, -board.header.height, board.header.width, 0};
  for (const Rect& b : rects) r = r.united(b);
  return r.normalised().grown(1);
}

namespace {

// The distance of the centre lines of two holes (a slot's runs from end to
// end, a round hole's is its centre).
double holeLineDistance(const LayoutObject& a, const LayoutObject& b) {
  auto ends = [](const LayoutObject& o) {
    const PointF s = o.hasSlot() ? o.slot : PointF{};
    return std::pair{PointD{double(o.x) - s.x, double(o.y) - s.y}, PointD{double(o.x) + s.x, double(o.y) + s.y}};
  };
  auto pointToSegment = [](PointD p, PointD u, PointD v) {
    const double dx = v.x - u.x, dy = v.y - u.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - u.x) * dx + (p.y - u.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (u.x + t * dx), p.y - (u.y + t * dy));
  };
  const auto [a0, a1] = ends(a);
  const auto [b0, b1] = ends(b);
  auto side = [](PointD p, PointD q, PointD r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const bool crossing = side(a0, a1, b0) * side(a0, a1, b1) < 0 && side(b0, b1, a0) * side(b0, b1, a1) < 0;
  if (crossing) return 0;
  return std::min({pointToSegment(a0, b0, b1), pointToSegment(a1, b0, b1), pointToSegment(b0, a0, a1),
                   pointToSegment(b1, a0, a1)});
}

bool isHole(const LayoutObject& o) {
  return o.type == Kind::Pad && isCopperLayer(o.layer) && roundHalfEven(o.size2) > 0;
}

Rect squareAround(double x, double y, double r) {
  return Rect{roundToInt32(x - r), roundToInt32(y - r), roundToInt32(x + r), roundToInt32(y + r)}.normalised();
}

// The extent of a hole with its slot.
Rect holeExtent(const LayoutObject& o) {
  const double r = std::abs(double(o.size2)), sx = std::fabs(double(o.slot.x)), sy = std::fabs(double(o.slot.y));
  return squareAround(o.x - sx, o.y - sy, r).united(squareAround(o.x + sx, o.y + sy, r));
}

Rect intersection(const Rect& a, const Rect& b) {
  return {std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX), std::min(a.maxY, b.maxY)};
}

class Run {
 public:
  Run(const Board& board, const DrcSettings& settings, const Rect& area, PlaneProgress* progress, unsigned jobs)
      : board_(board), list_(board.objects), s_(settings), area_(area), progress_(progress),
        ctx_(GeometryContext::forBoard(board.header)), jobs_(jobs ? jobs : availableJobs()),
        takesPart_(new std::atomic<std::uint8_t>[board.objects.size()]()),
        exactState_(new std::atomic<std::uint8_t>[board.objects.size()]()) {
    fixedArea_ = FixedRect{FixedScale().toFixed(area.minX), FixedScale().toFixed(area.minY),
                           FixedScale().toFixed(area.maxX), FixedScale().toFixed(area.maxY)};
  }

  ~Run() { stopPlaneLane(); }

  DrcResult run() {
    exact_.assign(list_.size(), Rect::noOutline());
    if (jobs_ > 1 && (s_.copper || s_.unrouted)) startPlaneLane();
    if (s_.holes && !stopped()) holesTooClose();
    if ((s_.drillMin || s_.drillMax || s_.ringMin) && !stopped()) drillAndRing();
    if (s_.trackMin && !stopped()) widths(false);
    if (s_.silkMin && !stopped()) widths(true);
    if (s_.copper && !stopped()) {
      copperDistance();
      for (int layer : kCopperLayers)
        if (!stopped() && hasGroundPlane(board_.header, layer) && layerExists(layer)) planeDistance(layer);
    }
    if (s_.silkOnPad && !stopped()) silkOnPads();
    if (s_.holeOnSmd && !stopped()) holesInSmd();
    if ((s_.padWithoutMask || s_.maskOnNonPad) && !stopped()) solderMask();
    if (s_.boardEdge && !stopped()) boardEdge();
    if (s_.unrouted && !stopped()) unrouted();
    if (s_.unrouted && !stopped()) shorts();
    if (s_.unrouted && !stopped()) planeJoins();
    stopPlaneLane();
    result_.cancelled = cancelled_;
    return std::move(result_);
  }

 private:
  bool stopped() const { return cancelled_; }
  bool layerExists(int layer) const {
    return layer == Layer::C1 || layer == Layer::C2 || board_.header.innerLayers;
  }

  // Progress and cancel after an object; false when the run stops.
  bool step(size_t done) {
    if (!progress_ || (done & 255) != 0) return !cancelled_;
    lastDone_ = done;
    progress_->progress(done, list_.size());
    if (progress_->cancelled()) cancelled_ = stopLane_ = true;
    return !cancelled_;
  }

  // The exact extent without clearance, built on demand, once, by whichever
  // thread asks first (0 not built, 1 being built, 2 built); a thread that
  // asks meanwhile builds its own copy.
  Rect exact(size_t i) {
    std::atomic<std::uint8_t>& state = exactState_[i];
    if (state.load(std::memory_order_acquire) == 2) return exact_[i];
    std::uint8_t expected = 0;
    if (!state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
      if (expected == 2) return exact_[i];
      return bounds(list_[i], ctx_);
    }
    exact_[i] = bounds(list_[i], ctx_);
    state.store(2, std::memory_order_release);
    return exact_[i];
  }

  // Its extent without clearance intersects the check area. The quick
  // clearance rectangle decides first where it lies wholly inside.
  bool takesPart(size_t i) {
    std::uint8_t known = takesPart_[i].load(std::memory_order_relaxed);  // 0 unknown, 1 yes, 2 no
    if (!known) {
      const Rect quick = clearanceBounds(list_[i], ctx_);
      const bool inside = !quick.isEmpty() && quick.minX > area_.minX && quick.maxX < area_.maxX &&
                          quick.minY > area_.minY && quick.maxY < area_.maxY;
      known = (inside || exact(i).intersects(area_)) ? 1 : 2;
      takesPart_[i].store(known, std::memory_order_relaxed);
    }
    return known == 1;
  }

  void add(DrcEntry e, bool checkArea = true) { addTo(result_.entries, std::move(e), checkArea); }
  void addTo(std::vector<DrcEntry>& out, DrcEntry e, bool checkArea = true) const {
    if (checkArea && !e.marker.intersects(area_)) return;
    out.push_back(std::move(e));
  }

  // body(i) for every object index, split over the check's threads; for
  // bodies that only fill their own object's slot.
  template <class Body>
  void eachIndex(Body body) {
    forEachChunk(
        list_.size(), 1024, jobs_,
        [&](size_t, size_t begin, size_t end) {
          for (size_t i = begin; i < end; ++i) body(i);
        },
        [](size_t) { return true; });
  }

  // body(i, out) for every object in list order, split over the check's
  // threads: each chunk of objects collects its entries apart, and they
  // join in list order, so the findings do not depend on the threads.
  // With one thread this is the plain loop. Progress and Esc as for a loop.
  template <class Body>
  void eachObject(Body body) {
    const size_t n = list_.size();
    if (jobs_ <= 1) {
      for (size_t i = 0; i < n && step(i); ++i) body(i, result_.entries);
      return;
    }
    constexpr size_t kChunk = 256;
    std::vector<std::vector<DrcEntry>> parts((n + kChunk - 1) / kChunk);
    std::atomic<bool> stop{cancelled_};
    forEachChunk(
        n, kChunk, jobs_,
        [&](size_t k, size_t begin, size_t end) {
          for (size_t i = begin; i < end && !stop.load(std::memory_order_relaxed); ++i) body(i, parts[k]);
        },
        [&](size_t done) {
          if (!step(done & ~size_t(255))) stop = true;
          return !cancelled_;
        });
    for (std::vector<DrcEntry>& part : parts)
      for (DrcEntry& e : part) result_.entries.push_back(std::move(e));
  }

  static DrcEntry measured(DrcEntry e, double value, std::int32_t limit) {
    e.measured = std::max(0.0, value);
    e.limit = limit;
    return e;
  }

  void holesTooClose() {
    std::vector<Rect> rects(list_.size(), Rect::noOutline());
    const double reach = s_.holeDistance / 2.0 + 2;
    for (size_t i = 0; i < list_.size(); ++i) {
      const LayoutObject& o = list_[i];
      if (isHole(o) && takesPart(i)) {
        const Rect h = holeExtent(o);
        rects[i] = Rect{roundToInt32(h.minX - reach), roundToInt32(h.minY - reach), roundToInt32(h.maxX + reach),
                        roundToInt32(h.maxY + reach)};
      }
    }
    const SpatialIndex index(std::move(rects));
    size_t last = 0;
    index.forEachPair([&](std::uint32_t i, std::uint32_t j) {
      if (cancelled_) return;
      for (; last < i; ++last) step(last);
      const LayoutObject& a = list_[i];
      const LayoutObject& b = list_[j];
      const double dist = a.hasSlot() || b.hasSlot() ? holeLineDistance(a, b) : std::hypot(double(a.x) - b.x, double(a.y) - b.y);
      const double gap = roundHalfEven(roundHalfEven(dist) - double(a.size2) - double(b.size2));
      if (gap < s_.holeDistance) {
        const Rect u = squareAround(a.x, a.y, a.size2).united(squareAround(b.x, b.y, b.size2));
        add(measured(makeDrcEntry(DrcKind::HolesTooClose, TextId::DrcHolesTooClose, drcMarkerRect(u), a.layer, {a.id(), b.id()}),
                     gap, s_.holeDistance));
      }
    });
  }

  void drillAndRing() {
    for (size_t i = 0; i < list_.size() && step(i); ++i) {
      const LayoutObject& o = list_[i];
      if (o.type != Kind::Pad || !isCopperLayer(o.layer)) continue;
      const double drill = roundHalfEven(2.0 * o.size2);
      if (drill < 1 || !takesPart(i)) continue;
      const Rect drillSquare = squareAround(o.x, o.y, o.size2);
      if (s_.drillMin && drill < s_.drillMinimum)
        add(measured(makeDrcEntry(DrcKind::DrillTooSmall, TextId::DrcDrillTooSmall, drcMarkerRect(drillSquare), o.layer, {o.id()}),
                     drill, s_.drillMinimum));
      if (s_.drillMax && drill > s_.drillMaximum)
        add(measured(makeDrcEntry(DrcKind::DrillTooBig, TextId::DrcDrillTooBig, drcMarkerRect(drillSquare), o.layer, {o.id()}),
                     drill, s_.drillMaximum));
      const double ring = roundHalfEven((2.0 * o.size1 - drill) / 2);
      if (!s_.ringMin || ring < 1) continue;  // no copper ring at all: a bare hole
      // A slot's ring is measured around the whole slot; one that leaves
      // its pad has none left.
      const double around =
          o.hasSlot() ? roundHalfEven((2.0 * copperAroundHoleLine(o) - drill) / 2) : ring;
      if (around < s_.ringMinimum) {
        const Rect pad = squareAround(o.x, o.y, o.size1);
        add(measured(makeDrcEntry(DrcKind::AnnularRing, TextId::DrcRingTooThin,
                                  drcMarkerRect(o.hasSlot() ? pad.united(holeExtent(o)) : pad), o.layer, {o.id()}),
                     around, s_.ringMinimum));
      }
    }
  }

  // The line width the width checks compare, or nothing.
  static std::optional<double> lineWidth(const LayoutObject& o) {
    switch (o.type) {
      case Kind::Track: return double(o.width);
      case Kind::Circle: return roundHalfEven(double(o.size1) - o.size2);
      case Kind::Text:
        if (o.strokes.empty()) return std::nullopt;
        return double(o.strokes.front().width);
      default: return std::nullopt;
    }
  }

  void widths(bool silkscreen) {
    eachObject([&](size_t i, std::vector<DrcEntry>& out) {
      const LayoutObject& o = list_[i];
      if (o.type == Kind::Text && o.isHiddenComponentText()) return;
      if (silkscreen) {
        if (!isSilkscreenLayer(o.layer)) return;
        if (o.type != Kind::Circle && o.type != Kind::Track && o.type != Kind::Text) return;
      } else {
        if (!isCopperLayer(o.layer) || o.cutout) return;
        if (!(o.type == Kind::Track || (o.type == Kind::Circle && o.option == 0) || o.type == Kind::Text)) return;
      }
      const std::optional<double> w = lineWidth(o);
      const double minimum = silkscreen ? s_.silkMinimum : s_.trackMinimum;
      if (!w || *w >= minimum || !takesPart(i)) return;
      if (!silkscreen && !outlineTouchesArea(o)) return;
      DrcEntry e = silkscreen ? makeDrcEntry(DrcKind::SilkTooThin, TextId::DrcSilkTooThin, drcMarkerRect(exact(i)), o.layer, {o.id()})
                              : makeDrcEntry(DrcKind::TrackTooThin, TextId::DrcTrackTooThin, drcMarkerRect(exact(i)), o.layer, {o.id()});
      e = measured(std::move(e), *w, std::int32_t(minimum));
      if (o.type == Kind::Track) e.segments = trackHighlight(o);
      addTo(out, std::move(e));
    });
  }

  // touchesRect of the check area and the object's outline; the polygon is
  // built only for an object whose extent crosses the area's edge.
  bool outlineTouchesArea(const LayoutObject& o) const {
    const FixedRect extent = outlineBounds(o, 1.0, ctx_);
    if (extent.isEmpty() || fixedArea_.isEmpty() || !extent.meets(fixedArea_)) return false;
    return fixedArea_.contains(extent) || touchesRect(fixedArea_, outlinePolygon(o, 1.0, ctx_));
  }

  static bool copperCandidate(const LayoutObject& o) {
    if (!isCopperLayer(o.layer) || o.cutout || o.isMaskOnlyZone()) return false;
    return !(o.type == Kind::Pad && roundHalfEven(o.size2) >= roundHalfEven(o.size1));
  }

  // A finding of the copper check; false when an earlier one lies within
  // 2000 units of its centre in x and in y.
  bool remember(const Rect& marker) {
    const std::int64_t cx = (std::int64_t(marker.minX) + marker.maxX) / 2;
    const std::int64_t cy = (std::int64_t(marker.minY) + marker.maxY) / 2;
    auto cell = [](std::int64_t v) { return v >= 0 ? v / 2000 : -((-v + 1999) / 2000); };
    const std::int64_t gx = cell(cx), gy = cell(cy);
    for (std::int64_t dy = -1; dy <= 1; ++dy)
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        auto it = centres_.find(key(gx + dx, gy + dy));
        if (it == centres_.end()) continue;
        for (const auto& [x, y] : it->second)
          if (std::abs(x - cx) <= 2000 && std::abs(y - cy) <= 2000) return false;
      }
    centres_[key(gx, gy)].push_back({cx, cy});
    return true;
  }
  static std::uint64_t key(std::int64_t gx, std::int64_t gy) {
    return (std::uint64_t(std::uint32_t(gx)) << 32) | std::uint32_t(gy);
  }

  void copperDistance() {
    const std::int32_t d = s_.copperDistance;
    LayeredShapes shapes(list_, ctx_);
    std::vector<Rect> rects(list_.size(), Rect::noOutline());
    std::vector<std::uint8_t> inArea(list_.size(), 0);
    GeometryContext rectCtx = ctx_;
    for (size_t i = 0; i < list_.size(); ++i) {
      const LayoutObject& o = list_[i];
      if (!copperCandidate(o)) continue;
      rectCtx.currentLayer = o.layer;
      rects[i] = clearanceBounds(o, rectCtx, d);
      inArea[i] = rects[i].intersects(area_);
    }
    const SpatialIndex index(std::move(rects));
    size_t last = 0;
    std::vector<std::uint8_t> inner = {Layer::C1, Layer::C2};
    if (board_.header.innerLayers) inner = {Layer::C1, Layer::C2, Layer::I1, Layer::I2};
    index.forEachPair([&](std::uint32_t qi, std::uint32_t si) {
      if (cancelled_) return;
      for (; last < qi; ++last) step(last);
      if (!inArea[qi]) return;
      const LayoutObject& q = list_[qi];
      const LayoutObject& s = list_[si];
      if (!shareCopperLayer(q, s)) return;
      const std::int32_t g = groupOf(qi);
      if (group_[si] == g) return;
      ShapeGap gap;
      int layer = q.layer;
      if (q.isVia() && s.isVia() && (mayHavePlaneSpokes(q) || mayHavePlaneSpokes(s))) {
        for (int l : inner) {
          gap = shapeGap(shapes.shape(qi, l), shapes.shape(si, l), d);
          if (gap.distance < d) {
            layer = l;
            break;
          }
        }
      } else {
        if (q.isVia() && !s.isVia()) layer = s.layer;
        else if (q.isPadLike() && !s.isPadLike()) layer = s.layer;
        gap = shapeGap(shapes.shape(qi, layer), shapes.shape(si, layer), d);
      }
      if (!(gap.distance < d)) return;
      result_.distancePairs.push_back({qi, si});
      // The marker spans the nearest points of the two coppers.
      const Rect marker = widenedTo(nearRect(gap), 2 * d);
      if (!marker.intersects(area_) || !remember(marker)) return;
      add(measured(makeDrcEntry(DrcKind::Distance, TextId::DrcDistance, marker, layer, {q.id(), s.id()}), gap.distance, d), false);
    });
  }

  // The connected set of object i, flooded once per set and shared by the
  // checks of a run.
  std::int32_t groupOf(size_t i) {
    if (group_.empty()) group_.assign(list_.size(), -1);
    if (group_[i] < 0) {
      if (!connectivity_) {
        connectivity_ = std::make_unique<Connectivity>(board_, progress_, [this](int layer) { return joinedRaster(layer); });
        if (jobs_ > 1) connectivity_->prepareOutlines(jobs_);
      }
      const std::int32_t g = groups_++;
      for (std::uint32_t k : connectivity_->flood(i, {}, &group_)) group_[k] = g;
      group_[i] = g;
    }
    return group_[i];
  }

  void boardEdge() {
    const std::int32_t e = s_.boardEdgeDistance;
    const std::vector<CopperShape> edges = boardEdgeLines(board_);
    std::vector<Rect> rects;
    for (const CopperShape& edge : edges) rects.push_back(boxToRect(edge.box.grown(1)));
    const SpatialIndex index(std::move(rects));
    eachObject([&](size_t i, std::vector<DrcEntry>& out) {
      const LayoutObject& o = list_[i];
      if (!copperCandidate(o) || !takesPart(i)) return;
      // Each object is measured once here: its shape is not kept.
      GeometryContext ctx = ctx_;
      ctx.currentLayer = o.layer;
      const CopperShape copper = copperShape(o, ctx);
      if (copper.isEmpty()) return;
      std::vector<std::uint32_t> found;
      index.query(boxToRect(copper.box.grown(e + 1)), found);
      for (std::uint32_t k : found) {
        const ShapeGap gap = shapeGap(copper, edges[k], e);
        if (!(gap.distance < e)) continue;
        addTo(out, measured(makeDrcEntry(DrcKind::BoardEdge, TextId::DrcBoardEdge, widenedTo(nearRect(gap), 2 * e), o.layer,
                                  {o.id()}),
                            gap.distance, e));
        break;
      }
    });
    planeToBoardEdge(edges);
  }

  // The plane's copper: its area against every edge line, once per plane
  // layer and line. Within a closed outline the area keeps the distance by
  // construction; on a board without one it runs to the board's edge.
  void planeToBoardEdge(const std::vector<CopperShape>& edges) {
    const std::int32_t e = s_.boardEdgeDistance;
    std::vector<int> planeLayers;
    for (int layer : kCopperLayers)
      if (hasGroundPlane(board_.header, layer) && layerExists(layer)) planeLayers.push_back(layer);
    if (planeLayers.empty() || stopped()) return;
    CopperShape boundary;
    for (const PlaneContour& c : plane().contours)
      for (size_t i = 0; i < c.points.size(); ++i)
        boundary.addSegment(c.points[i], c.points[(i + 1) % c.points.size()], 0);
    if (boundary.isEmpty()) return;
    // The area is the same on every plane layer: measured once, reported on each.
    std::vector<ShapeGap> tooNear;
    for (const CopperShape& edge : edges) {
      if (stopped()) return;
      ShapeGap gap = shapeGap(boundary, edge, e);
      // A line wholly inside the area lies in plane copper.
      const PointD start = edge.points.empty() ? edge.parts.front().arc.first() : edge.points.front();
      if (!(gap.distance < e) && plane().contains(start)) {
        gap.distance = 0;
        gap.a = gap.b = start;
      }
      if (gap.distance < e) tooNear.push_back(gap);
    }
    for (int layer : planeLayers)
      for (const ShapeGap& gap : tooNear)
        add(makeDrcEntry(DrcKind::BoardEdge, TextId::DrcBoardEdge, widenedTo(nearRect(gap), 2 * e), layer, {}));
  }

  void unrouted() {
    for (size_t i = 0; i < list_.size() && step(i); ++i) {
      const LayoutObject& a = list_[i];
      if (!a.isPadLike() || a.connections.empty()) continue;
      for (ObjectId partner : a.connections) {
        const long j = list_.indexOf(partner);
        // Each connection once, from the pad that comes first.
        if (j < 0 || size_t(j) <= i) continue;
        const LayoutObject& b = list_[size_t(j)];
        if (!takesPart(i) && !takesPart(size_t(j))) continue;
        if (Connectivity::conducts(a) && Connectivity::conducts(b) && groupOf(i) == groupOf(size_t(j))) continue;
        const Rect span = squareAround(a.x, a.y, 0).united(squareAround(b.x, b.y, 0)).normalised();
        add(makeDrcEntry(DrcKind::Unrouted, TextId::DrcUnrouted, drcMarkerRect(span), a.layer, {a.id(), b.id()}), false);
      }
    }
  }

  // One finding per pair of nets that the copper of one group joins,
  // between the first pad of each net met in list order.
  void shorts() {
    std::map<std::int32_t, std::map<std::string, size_t>> netsOfGroup;  // group -> net -> first pad
    for (size_t i = 0; i < list_.size() && step(i); ++i) {
      const LayoutObject& a = list_[i];
      if (!a.isPadLike() || a.net.empty() || !takesPart(i) || !Connectivity::conducts(a)) continue;
      std::map<std::string, size_t>& nets = netsOfGroup[groupOf(i)];
      if (nets.count(a.net)) continue;
      for (const auto& [net, k] : nets) {
        const LayoutObject& b = list_[k];
        const Rect span = squareAround(b.x, b.y, 0).united(squareAround(a.x, a.y, 0)).normalised();
        add(makeDrcEntry(DrcKind::Short, TextId::DrcShort, drcMarkerRect(span), b.layer, {b.id(), a.id()}), false);
      }
      nets.emplace(a.net, i);
    }
  }

  // The joined plane raster of a layer for the connectivity, painted over
  // the bare one, whose regions are kept for the plane joins.
  std::optional<LabelledRaster> paintPlane(int layer, PlaneProgress* progress) {
    PlaneRasterPainting painting(board_, layer, progress, &netCopper());
    std::optional<PlaneRaster> raster = painting.bare();
    if (!raster) return std::nullopt;
    bare_[layerIndex(layer)].emplace(BarePlane{raster->withoutCells(), RasterRegions(*raster)});
    if (!painting.join(*raster)) return std::nullopt;
    return labelled(std::move(*raster));
  }
  std::optional<LabelledRaster> joinedRaster(int layer) {
    if (!planeLane_.joinable()) return paintPlane(layer, progress_);
    const size_t k = layerIndex(layer);
    waitForLane(k);
    return std::move(joined_[k]);
  }

  // With several threads the planes are painted on one of their own from
  // the start, while the checks before the connectivity run; it only
  // listens for Esc, the progress stays with the caller's thread.
  class StopOnly : public PlaneProgress {
   public:
    explicit StopOnly(const std::atomic<bool>& stop) : stop_(stop) {}
    void progress(size_t, size_t) override {}
    bool cancelled() override { return stop_.load(std::memory_order_relaxed); }

   private:
    const std::atomic<bool>& stop_;
  };
  void startPlaneLane() {
    netCopper();  // the lane reads it; built here, on the caller's thread
    for (size_t k = 0; k < 4; ++k) planeDone_[k] = planePromises_[k].get_future().share();
    planeLane_ = std::thread([this] {
      StopOnly stop(stopLane_);
      for (size_t k = 0; k < 4; ++k) {
        try {
          if (!stopLane_ && hasGroundPlane(board_.header, kCopperLayers[k]))
            joined_[k] = paintPlane(kCopperLayers[k], &stop);
          planePromises_[k].set_value();
        } catch (...) {
          planePromises_[k].set_exception(std::current_exception());
        }
      }
    });
  }
  // Waits until the lane is done with layer k; meanwhile the progress is
  // told again now and then, so that a window stays responsive and Esc
  // stops the lane too.
  void waitForLane(size_t k) {
    using namespace std::chrono_literals;
    while (planeDone_[k].wait_for(50ms) != std::future_status::ready)
      if (progress_) {
        progress_->progress(lastDone_, list_.size());
        if (progress_->cancelled()) cancelled_ = stopLane_ = true;
      }
    planeDone_[k].get();  // passes on what the lane threw
  }
  void stopPlaneLane() {
    if (!planeLane_.joinable()) return;
    stopLane_ = true;
    planeLane_.join();
  }
  // A plane layer's bare regions once painted (waiting for the plane lane).
  const std::optional<BarePlane>& barePlaneOf(int layer) {
    const size_t k = layerIndex(layer);
    if (planeLane_.joinable()) waitForLane(k);
    return bare_[k];
  }
  static size_t layerIndex(int layer) {
    return size_t(std::find(std::begin(kCopperLayers), std::end(kCopperLayers), layer) - std::begin(kCopperLayers));
  }

  // What each plane reaches and what it cannot (PlaneJoins.h).
  void planeJoins() {
    for (int layer : kCopperLayers) {
      if (stopped() || !hasGroundPlane(board_.header, layer) || !layerExists(layer)) continue;
      if (const std::optional<BarePlane>& bare = barePlaneOf(layer)) {
        for (DrcEntry& e : planeJoinEntries(board_, layer, *bare, &netCopper())) add(std::move(e));
        continue;
      }
      std::optional<std::vector<DrcEntry>> found = planeJoinEntries(board_, layer, progress_, &netCopper());
      if (!found) {
        cancelled_ = true;
        return;
      }
      for (DrcEntry& e : *found) add(std::move(e));
    }
  }

  static Rect boxToRect(const BoxD& b) {
    auto clamp = [](double v) { return std::int32_t(std::clamp(v, -2.0e9, 2.0e9)); };
    return Rect{clamp(std::floor(b.minX)), clamp(std::floor(b.minY)), clamp(std::ceil(b.maxX)), clamp(std::ceil(b.maxY))};
  }
  static Rect nearRect(const ShapeGap& gap) {
    return Rect{roundToInt32(std::min(gap.a.x, gap.b.x)), roundToInt32(std::min(gap.a.y, gap.b.y)),
                roundToInt32(std::max(gap.a.x, gap.b.x)), roundToInt32(std::max(gap.a.y, gap.b.y))};
  }

  // Copper closer to the plane than the rule. An object whose clearance is
  // the rule or more keeps the plane that far by the plane's definition;
  // the others are measured against the plane built around them: those
  // without clearance where they do not touch it (islands in a cleared
  // area), those with a smaller clearance wherever the plane comes near.
  void planeDistance(int layer) {
    const std::int32_t d = s_.copperDistance;
    PlaneNearby planeNearby(board_, layer, plane(), &netCopper(), jobs_);
    for (size_t i = 0; i < list_.size() && step(i); ++i) {
      const LayoutObject& o = list_[i];
      if (!onCopperLayer(o, layer, board_.header) || o.isMaskOnlyZone() || o.cutout) continue;
      if (o.type == Kind::Text && o.isHiddenComponentText()) continue;
      // Copper of the plane's net lies in the plane like copper without clearance.
      const bool planeBound = mergesIntoPlane(o, layer, netCopper());
      if ((!planeBound && o.clearance >= d) || !takesPart(i)) continue;
      const CopperShape copper = planeNearby.copperOf(o);
      const ShapeGap gap = planeNearby.gap(copper, d);
      if (!(gap.distance < d) || (planeBound && gap.distance <= 0)) continue;
      if (planeBound) {
        add(measured(makeDrcEntry(DrcKind::Distance, TextId::DrcDistanceToPlane, widenedTo(nearRect(gap), 2 * d), layer, {o.id()}),
                     gap.distance, d));
        continue;
      }
      const Rect marker = widenedTo(clearanceBounds(o, ctx_), 2 * d);
      if (o.type == Kind::Track) {
        DrcEntry e = measured(makeDrcEntry(DrcKind::TrackTooThin, TextId::DrcDistanceToPlane, marker, o.layer, {o.id()}),
                              o.clearance, d);
        e.segments = trackHighlight(o);
        add(std::move(e));
      } else {
        add(measured(makeDrcEntry(DrcKind::Distance, TextId::DrcDistanceToPlane, marker, layer, {o.id()}), o.clearance, d));
      }
    }
  }

  void silkOnPads() {
    GeometryContext ctx = ctx_;
    ctx.spokesEnabled = false;
    // The index holds a cheap cover of each silkscreen object; its exact
    // extent, an outline polygon away, is built only for those a pad meets.
    constexpr std::int32_t kCoverMargin = 10000;  // rounding of the outline
    std::vector<Rect> rects(list_.size(), Rect::noOutline());
    for (size_t i = 0; i < list_.size(); ++i) {
      const LayoutObject& o = list_[i];
      if (!isSilkscreenLayer(o.layer) || (o.type == Kind::Text && o.isHiddenComponentText())) continue;
      rects[i] = clearanceCover(o, ctx_).grown(kCoverMargin);
    }
    const SpatialIndex silk(std::move(rects));
    eachObject([&](size_t i, std::vector<DrcEntry>& out) {
      const LayoutObject& pad = list_[i];
      if (!((pad.type == Kind::Pad && !pad.isBareHole()) || pad.type == Kind::Smd)) return;
      if (!isOuterCopperLayer(pad.layer) || !takesPart(i)) return;
      const int silkLayer = pad.layer == Layer::C1 ? Layer::S1 : Layer::S2;
      const Rect padRect = exact(i);
      std::vector<std::uint32_t> found;
      silk.query(padRect, found);
      FixedPolygon padOutline, silkOutline;
      for (std::uint32_t j : found) {
        const LayoutObject& s = list_[j];
        if (s.layer != silkLayer) continue;
        const Rect silkRect = exact(j);
        if (!padRect.intersects(silkRect)) continue;
        if (padOutline.isEmpty()) buildOutlinePolygon(padOutline, pad, 1.0, ctx);
        // Of a text only the strokes near the pad.
        const bool whole = buildTextOutlineNear(silkOutline, s, ctx, padOutline.bounds());
        if (!overlapsPart(padOutline, silkOutline, whole)) continue;
        addTo(out, makeDrcEntry(DrcKind::SilkOnPad, TextId::DrcSilkOnPad, drcMarkerRect(intersection(padRect, silkRect)),
                         s.layer, {pad.id(), s.id()}));
      }
    });
  }

  void holesInSmd() {
    GeometryContext ctx = ctx_;
    ctx.spokesEnabled = false;
    std::vector<Rect> rects(list_.size(), Rect::noOutline());
    eachIndex([&](size_t i) {
      if (isHole(list_[i])) rects[i] = exact(i).united(holeExtent(list_[i]));
    });
    const SpatialIndex holes(std::move(rects));
    eachObject([&](size_t i, std::vector<DrcEntry>& out) {
      const LayoutObject& smd = list_[i];
      if (smd.type != Kind::Smd || !isCopperLayer(smd.layer) || !takesPart(i)) return;
      std::vector<std::uint32_t> found;
      holes.query(exact(i), found);
      FixedPolygon smdOutline;
      for (std::uint32_t j : found) {
        if (!exact(i).intersects(holes.rect(j))) continue;
        if (smdOutline.isEmpty()) buildOutlinePolygon(smdOutline, smd, 1.0, ctx);
        if (!overlaps(smdOutline, holePolygon(list_[j]))) continue;
        addTo(out, makeDrcEntry(DrcKind::HoleInSmd, TextId::DrcHoleOnSmd, drcMarkerRect(holes.rect(j)), smd.layer,
                         {smd.id(), list_[j].id()}));
      }
    });
  }

  void solderMask() {
    eachObject([&](size_t i, std::vector<DrcEntry>& out) {
      const LayoutObject& o = list_[i];
      if (!isCopperLayer(o.layer)) return;
      if (o.isPadLike()) {
        if (!s_.padWithoutMask || o.solderMask != 0 || o.isBareHole() || !takesPart(i)) return;
        addTo(out, makeDrcEntry(DrcKind::SolderMask, TextId::DrcPadWithoutMask, drcMarkerRect(exact(i)), o.layer, {o.id()}));
      } else if (s_.maskOnNonPad && o.solderMask && isOuterCopperLayer(o.layer) && takesPart(i)) {
        DrcEntry e = makeDrcEntry(DrcKind::SolderMask, TextId::DrcNonPadWithMask, drcMarkerRect(exact(i)), o.layer, {o.id()});
        if (o.type == Kind::Track) e.segments = trackHighlight(o);
        addTo(out, std::move(e));
      }
    });
  }

  const PlaneNetCopper& netCopper() {
    if (!netCopper_) netCopper_ = std::make_unique<PlaneNetCopper>(PlaneNetCopper::of(board_));
    return *netCopper_;
  }

  // The plane's area, the same on every layer, kept the check's own
  // board-edge distance from the outline.
  const PlaneArea& plane() {
    if (!planeArea_) planeArea_ = planeArea(board_.objects, board_.header, s_.boardEdgeDistance);
    return *planeArea_;
  }

  const Board& board_;
  const ObjectList& list_;
  const DrcSettings& s_;
  Rect area_;
  FixedRect fixedArea_;
  PlaneProgress* progress_;
  GeometryContext ctx_;
  unsigned jobs_;
  bool cancelled_ = false;
  size_t lastDone_ = 0;  // what the progress was last told
  DrcResult result_;
  std::unique_ptr<std::atomic<std::uint8_t>[]> takesPart_;  // 0 unknown, 1 yes, 2 no
  std::unique_ptr<std::atomic<std::uint8_t>[]> exactState_;
  std::vector<Rect> exact_;
  std::unordered_map<std::uint64_t, std::vector<std::pair<std::int64_t, std::int64_t>>> centres_;
  std::unique_ptr<Connectivity> connectivity_;
  std::vector<std::int32_t> group_;  // connected set per object, -1 not flooded yet
  std::int32_t groups_ = 0;
  std::optional<PlaneArea> planeArea_;  // built on first use, with this check's edge distance
  std::unique_ptr<PlaneNetCopper> netCopper_;  // built on first use, before the plane lane starts
  std::array<std::optional<BarePlane>, 4> bare_;  // per copper layer, once the connectivity painted it
  // The plane lane (several threads only): the joined rasters it painted
  // for the connectivity, and per layer when it is done with it.
  std::thread planeLane_;
  std::atomic<bool> stopLane_{false};
  std::array<std::optional<LabelledRaster>, 4> joined_;
  std::array<std::promise<void>, 4> planePromises_;
  std::array<std::shared_future<void>, 4> planeDone_;
};

}  // namespace

DrcResult runDrc(const Board& board, const DrcSettings& settings, const Rect& area, PlaneProgress* progress,
                 unsigned jobs) {
  return Run(board, settings, area, progress, jobs).run();
}

}  // namespace tracora
