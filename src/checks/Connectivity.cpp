// SPDX-License-Identifier: GPL-3.0-or-later
#include "Connectivity.h"

#include "GroundPlane.h"
#include "ParallelChunks.h"
#include "PlaneNetCopper.h"
#include "PolygonPredicates.h"
#include "model/GeometryBounds.h"
#include "model/GeometryPick.h"

namespace tracora {

// The copper regions of one layer's plane, labelled once (4-connected), and
// for every object that the plane may join the labels around its reference
// pixel. An object is joined once the region of its pixel is reached and no
// copper of an unreached region touches its pixel (a remnant narrower than
// a pixel is no connection).
struct Connectivity::PlaneRegions {
  std::vector<std::uint32_t> ownLabel;    // per object; 0: off the board or not on the plane
  std::vector<std::uint8_t> inside;       // per object: its pixel lies on the raster
  std::vector<std::uint32_t> aroundStart; // CSR per object into around
  std::vector<std::uint32_t> around;      // labels of the copper pixels around the object's pixel
  std::vector<std::uint32_t> byLabelStart;
  std::vector<std::uint32_t> byLabel;     // objects the plane may join, per label of their neighbourhood
  std::vector<std::uint32_t> reached;     // per label: generation that reached it
};

namespace {

bool joinedThroughPlane(const LayoutObject& q, const BoardHeader& header, int layer, const PlaneNetCopper& net) {
  return Connectivity::conducts(q) &&
         (q.clearance == 0 || hasPlaneSpokes(q, header, layer) || mergesIntoPlane(q, layer, net));
}

bool feedsPlane(const LayoutObject& p, const BoardHeader& header, int layer, const PlaneNetCopper& net) {
  if (p.clearance > 0 && !hasPlaneSpokes(p, header, layer) && !mergesIntoPlane(p, layer, net)) return false;
  return !p.cutout && !p.isMaskOnlyZone() && !p.isBareHole();
}

// A layer, for the rectangles of the index: the layer on which the object's
// spokes show, if any.
int rectLayer(const LayoutObject& o, const BoardHeader& header) {
  if (o.isVia())
    for (int l : kCopperLayers)
      if (header.groundPlaneOn(l) && onCopperLayer(o, l, header)) return l;
  return o.layer;
}

}  // namespace

bool Connectivity::conducts(const LayoutObject& o) {
  return !o.cutout && !o.isMaskOnlyZone() && !o.isBareHole() && !(o.type == Kind::Text && o.isHiddenComponentText());
}

Connectivity::Connectivity(const Board& board, PlaneProgress* progress, RasterSource rasters)
    : board_(board), progress_(progress), rasters_(std::move(rasters)), base_(GeometryContext::forBoard(board.header)),
      outlines_(board.objects, base_), mark_(board.objects.size(), 0) {
  const ObjectList& list = board.objects;
  rects_.resize(list.size());
  GeometryContext ctx = base_;
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (!isCopperLayer(o.layer) || !conducts(o)) {
      rects_[i] = Rect::noOutline();
      continue;
    }
    ctx.currentLayer = rectLayer(o, board.header);
    rects_[i] = clearanceBounds(o, ctx);
  }
  index_ = SpatialIndex(rects_);
}

Connectivity::~Connectivity() = default;

void Connectivity::prepareOutlines(unsigned jobs) {
  forEachChunk(
      rects_.size(), 512, jobs,
      [&](size_t, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
          if (!rects_[i].isEmpty()) outlines_.prepare(i);
      },
      [&](size_t) { return !(progress_ && progress_->cancelled()); });
}

Connectivity::PlaneRegions* Connectivity::regions(int k) {
  if (regionsBuilt_[k]) return regions_[k].get();
  regionsBuilt_[k] = true;
  const int layer = kCopperLayers[k];
  if (!hasGroundPlane(board_.header, layer)) return nullptr;
  if (!netCopper_) netCopper_ = std::make_unique<PlaneNetCopper>(PlaneNetCopper::of(board_));
  std::optional<LabelledRaster> plane;
  if (rasters_) {
    plane = rasters_(layer);
  } else if (std::optional<PlaneRaster> painted =
                 planeRaster(board_, layer, progress_, PlaneRasterContent::Joined, netCopper_.get())) {
    plane = labelled(std::move(*painted));
  }
  if (!plane) return nullptr;
  const PlaneRaster* raster = &plane->raster;
  const std::uint32_t labels = plane->regions.count();
  auto labelAt = [&](long x, long y) { return plane->regions.labelAt(x, y); };

  auto r = std::make_unique<PlaneRegions>();
  const ObjectList& list = board_.objects;
  r->ownLabel.assign(list.size(), 0);
  r->inside.assign(list.size(), 0);
  r->aroundStart.assign(list.size() + 1, 0);
  std::vector<std::uint32_t> counts(size_t(labels) + 2, 0);
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    r->aroundStart[i] = std::uint32_t(r->around.size());
    if (!isInPlaneOf(o, layer, board_.header)) continue;
    const RasterPixel pix = raster->pixelOf(referencePoint(o));
    if (!raster->contains(pix)) continue;
    r->inside[i] = 1;
    r->ownLabel[i] = labelAt(pix.x, pix.y);
    if (!joinedThroughPlane(o, board_.header, layer, *netCopper_) || !r->ownLabel[i]) continue;
    const size_t first = r->around.size();
    for (long dy = -1; dy <= 1; ++dy)
      for (long dx = -1; dx <= 1; ++dx) {
        const RasterPixel n{pix.x + dx, pix.y + dy};
        if (!raster->contains(n)) continue;
        const std::uint32_t l = labelAt(n.x, n.y);
        if (!l) continue;
        bool seen = false;
        for (size_t k = first; k < r->around.size(); ++k) seen = seen || r->around[k] == l;
        if (!seen) {
          r->around.push_back(l);
          ++counts[l + 1];
        }
      }
  }
  r->aroundStart[list.size()] = std::uint32_t(r->around.size());
  for (size_t l = 1; l < counts.size(); ++l) counts[l] += counts[l - 1];
  r->byLabelStart = counts;
  r->byLabel.resize(r->around.size());
  std::vector<std::uint32_t> fill(counts.begin(), counts.end() - 1);
  for (size_t i = 0; i < list.size(); ++i)
    for (std::uint32_t k = r->aroundStart[i]; k < r->aroundStart[i + 1]; ++k)
      r->byLabel[fill[r->around[k]]++] = std::uint32_t(i);
  r->reached.assign(size_t(labels) + 1, 0);
  regions_[k] = std::move(r);
  return regions_[k].get();
}

std::vector<std::uint32_t> Connectivity::flood(size_t start, const FloodOptions& options,
                                               const std::vector<std::int32_t>* grouped) {
  const ObjectList& list = board_.objects;
  std::vector<std::uint32_t> reached;
  if (start >= list.size()) return reached;
  if (++generation_ == 0) {  // wrapped: start the marks afresh
    std::fill(mark_.begin(), mark_.end(), 0);
    for (auto& r : regions_)
      if (r) std::fill(r->reached.begin(), r->reached.end(), 0);
    generation_ = 1;
  }
  std::vector<std::uint32_t> stack{std::uint32_t(start)};
  mark_[start] = generation_;
  reached.push_back(std::uint32_t(start));
  auto enter = [&](std::uint32_t i) {
    mark_[i] = generation_;
    reached.push_back(i);
    stack.push_back(i);
  };
  std::vector<std::uint32_t> candidates;
  while (!stack.empty()) {
    const std::uint32_t pi = stack.back();
    stack.pop_back();
    const LayoutObject& p = list[pi];

    if (options.followConnections && p.isPadLike())
      for (ObjectId id : p.connections) {
        const long j = list.indexOf(id);
        if (j >= 0 && list[size_t(j)].isPadLike() && isNew(size_t(j), grouped)) enter(std::uint32_t(j));
      }

    // Copper contact, on the first common copper layer where the outlines overlap.
    if (isCopperLayer(p.layer)) {
      index_.query(rects_[pi], candidates);
      for (std::uint32_t ri : candidates) {
        if (!isNew(ri, grouped)) continue;
        const LayoutObject& r = list[ri];
        if (!shareCopperLayer(p, r)) continue;
        for (int layer : kCopperLayers) {
          if (!onCopperLayer(p, layer, board_.header) || !onCopperLayer(r, layer, board_.header)) continue;
          if (overlaps(outlines_.outline(pi, layer), outlines_.outline(ri, layer))) {
            enter(ri);
            break;
          }
        }
      }
    }

    // The ground plane of every layer p takes part in (its barrel too).
    for (int k = 0; k < 4; ++k) {
      const int layer = kCopperLayers[k];
      if (!hasGroundPlane(board_.header, layer) || !isInPlaneOf(p, layer, board_.header)) continue;
      PlaneRegions* pr = regions(k);
      if (!pr || !pr->inside[pi] || !feedsPlane(p, board_.header, layer, *netCopper_)) continue;
      const std::uint32_t own = pr->ownLabel[pi];
      if (!own || pr->reached[own] == generation_) continue;
      pr->reached[own] = generation_;
      for (std::uint32_t b = pr->byLabelStart[own]; b < pr->byLabelStart[own + 1]; ++b) {
        const std::uint32_t qi = pr->byLabel[b];
        if (!isNew(qi, grouped)) continue;
        bool all = true;
        for (std::uint32_t a = pr->aroundStart[qi]; a < pr->aroundStart[qi + 1] && all; ++a)
          all = pr->reached[pr->around[a]] == generation_;
        if (all && pr->reached[pr->ownLabel[qi]] == generation_) enter(qi);
      }
    }
  }
  return reached;
}

}  // namespace tracora
