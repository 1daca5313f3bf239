// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaneJoins.h"

#include <cmath>

#include "Connectivity.h"
#include "GroundPlane.h"
#include "PlaneNetCopper.h"
#include "ThermalSpokes.h"
#include "model/GeometryPick.h"
#include "model/PadShape.h"
#include "model/PlaneJoint.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

// A spoke is probed this far inside its tip, units: the tip lies 500 units
// past the pad's clearance, the probe a little nearer, clear of the edge
// pixels of the cut.
constexpr double kProbeBack = 150;

Rect padMarker(const LayoutObject& o) {
  const double r = std::max({double(o.size1), double(o.size2), 1000.0});
  return drcMarkerRect(Rect{std::int32_t(std::floor(o.x - r)), std::int32_t(std::floor(o.y - r)),
                            std::int32_t(std::ceil(o.x + r)), std::int32_t(std::ceil(o.y + r))});
}

// The points where the plane must be for the pad to be joined: the tips of
// its spokes, or its own reference point when it has no clearance.
std::vector<PointD> joinProbes(const LayoutObject& pad, const BoardHeader& header, int layer) {
  if (pad.clearance == 0) {
    const IntPoint p = referencePoint(pad);
    return {PointD{double(p.x), double(p.y)}};
  }
  std::vector<PointD> probes;
  if (!hasPlaneSpokes(pad, header, layer)) return probes;
  const std::uint8_t mask = spokeMaskFor(pad, layer);
  const double rotation = pad.type == Kind::Smd ? smdRotation(pad) : padRotation(pad);
  for (int k = 1; k <= 8; ++k) {
    if (!spokeOn(mask, k)) continue;
    const auto q = spokeQuad(pad, k, rotation);
    const PointD base{(q[0].x + q[3].x) / 2, (q[0].y + q[3].y) / 2};
    const PointD tip{(q[1].x + q[2].x) / 2, (q[1].y + q[2].y) / 2};
    const double length = std::hypot(tip.x - base.x, tip.y - base.y);
    if (length <= kProbeBack) continue;
    const double f = (length - kProbeBack) / length;
    probes.push_back({base.x + (tip.x - base.x) * f, base.y + (tip.y - base.y) * f});
  }
  return probes;
}

}  // namespace

std::optional<BarePlane> barePlane(const Board& board, int layer, PlaneProgress* progress,
                                   const PlaneNetCopper* netCopper) {
  std::optional<PlaneRaster> raster = planeRaster(board, layer, progress, PlaneRasterContent::Bare, netCopper);
  if (!raster) return std::nullopt;
  return labelled(std::move(*raster));
}

std::optional<std::vector<DrcEntry>> planeJoinEntries(const Board& board, int layer, PlaneProgress* progress,
                                                      const PlaneNetCopper* netCopper) {
  if (!hasGroundPlane(board.header, layer)) return std::vector<DrcEntry>{};
  std::optional<PlaneNetCopper> own;
  if (!netCopper) netCopper = &own.emplace(PlaneNetCopper::of(board));
  std::optional<BarePlane> bare = barePlane(board, layer, progress, netCopper);
  if (!bare) return std::nullopt;
  return planeJoinEntries(board, layer, *bare, netCopper);
}

std::vector<DrcEntry> planeJoinEntries(const Board& board, int layer, const BarePlane& bare,
                                       const PlaneNetCopper* netCopper) {
  std::vector<DrcEntry> entries;
  const BoardHeader& h = board.header;
  if (!hasGroundPlane(h, layer) || bare.regions.count() == 0) return entries;
  std::optional<PlaneNetCopper> own;
  if (!netCopper) netCopper = &own.emplace(PlaneNetCopper::of(board));
  const PlaneRaster& raster = bare.raster;
  const std::string& net = h.planeNetOf(layer);

  // The regions the pads of the plane reach.
  std::vector<std::uint8_t> reachedRegion(size_t(bare.regions.count()) + 1, 0);
  bool joinsAny = false;
  // Copper of the net first: the pads it joins reach the plane through it.
  std::vector<std::uint8_t> groupReached;
  for (const LayoutObject& o : board.objects) {
    if (netCopper->merges(o, layer)) {
      // Joined to pads of the net through copper: the plane under it is
      // theirs. Probed at its reference point and its nodes (an end may lie
      // in a pad's cleared area).
      std::vector<IntPoint> probes{referencePoint(o)};
      for (PointF q : o.points) probes.push_back(IntPoint{roundToInt32(q.x), roundToInt32(q.y)});
      for (IntPoint q : probes) {
        const RasterPixel px = raster.pixelOf(q);
        if (!raster.contains(px)) continue;
        const std::uint32_t region = bare.regions.labelAt(px.x, px.y);
        if (!region) continue;
        reachedRegion[region] = 1;
        joinsAny = true;
        const size_t g = size_t(netCopper->groupOf(o));
        if (groupReached.size() <= g) groupReached.resize(g + 1, 0);
        groupReached[g] = 1;
      }
    }
  }
  for (const LayoutObject& o : board.objects) {
    if (netCopper->merges(o, layer)) continue;
    if (!o.isPadLike() || !isInPlaneOf(o, layer, h) || !Connectivity::conducts(o)) continue;
    if (thermalMarkContradictsNet(o, net))
      entries.push_back(makeDrcEntry(DrcKind::ThermalMark, TextId::DrcThermalMarkAgainstNet, padMarker(o), layer, {o.id()}));
    // Pads of another net that touch the plane are shorts, found elsewhere.
    const bool ofPlane = net.empty() ? o.clearance == 0 || hasPlaneSpokes(o, h, layer) : o.net == net;
    if (!ofPlane) continue;
    bool reached = false;
    for (const PointD p : joinProbes(o, h, layer)) {
      const RasterPixel px = raster.pixelOf(IntPoint{std::int32_t(std::lround(p.x)), std::int32_t(std::lround(p.y))});
      if (!raster.contains(px)) continue;
      const std::uint32_t region = bare.regions.labelAt(px.x, px.y);
      if (!region) continue;
      reachedRegion[region] = 1;
      reached = true;
    }
    const long g = netCopper->groupOf(o);
    reached = reached || (g >= 0 && size_t(g) < groupReached.size() && groupReached[size_t(g)]);
    joinsAny = joinsAny || reached;
    // A pad of the net given clearance but no spokes is cleared on purpose.
    if (!reached && (o.clearance == 0 || hasPlaneSpokes(o, h, layer)))
      entries.push_back(makeDrcEntry(DrcKind::PlaneCannotReach, TextId::DrcPlaneCannotReach, padMarker(o), layer, {o.id()}));
  }

  const double pixelArea = [&] {
    const PointD a = raster.boardPointOf(0, 0), b = raster.boardPointOf(1, 1);
    return std::abs((b.x - a.x) * (b.y - a.y));
  }();
  auto markerOf = [&](const RasterExtent& e) {
    const PointD a = raster.boardPointOf(double(e.minX) - 0.5, double(e.maxY) + 0.5);
    const PointD b = raster.boardPointOf(double(e.maxX) + 0.5, double(e.minY) - 0.5);
    return drcMarkerRect(Rect{std::int32_t(std::floor(a.x)), std::int32_t(std::floor(a.y)),
                              std::int32_t(std::ceil(b.x)), std::int32_t(std::ceil(b.y))});
  };
  // The regions no pad reached, in the order of their first pixel.
  const std::vector<RasterExtent> extents = bare.regions.extents();
  std::vector<RasterExtent> islands;
  for (std::uint32_t region = 1; region < extents.size(); ++region) {
    const RasterExtent& e = extents[region];
    if (!reachedRegion[region] && double(e.pixels) * pixelArea >= kMinPlaneIslandArea) islands.push_back(e);
  }
  if (!joinsAny) {
    RasterExtent all;
    for (const RasterExtent& e : islands) {
      if (all.pixels == 0) all = e;
      all.pixels += e.pixels;
      all.minX = std::min(all.minX, e.minX);
      all.minY = std::min(all.minY, e.minY);
      all.maxX = std::max(all.maxX, e.maxX);
      all.maxY = std::max(all.maxY, e.maxY);
    }
    if (all.pixels > 0)
      entries.push_back(makeDrcEntry(DrcKind::PlaneUnconnected, TextId::DrcPlaneUnconnected, markerOf(all), layer, {}));
    return entries;
  }
  for (const RasterExtent& e : islands)
    entries.push_back(makeDrcEntry(DrcKind::PlaneIsland, TextId::DrcPlaneIsland, markerOf(e), layer, {}));
  return entries;
}

}  // namespace tracora
