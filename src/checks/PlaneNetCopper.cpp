// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaneNetCopper.h"

#include <optional>
#include <string>
#include <vector>

#include "checks/Connectivity.h"
#include "checks/GroundPlane.h"
#include "checks/LayeredOutlines.h"
#include "checks/PolygonPredicates.h"
#include "model/GeometryBounds.h"
#include "model/SpatialIndex.h"

namespace tracora {
namespace {

// The index into kCopperLayers, which is also the slot of byLayer_; -1 for any other layer.
int slotOf(int layer) {
  for (int k = 0; k < 4; ++k)
    if (kCopperLayers[k] == layer) return k;
  return -1;
}

// Pads decide the net; a via without a net is copper like a track.
bool namesNet(const LayoutObject& o) { return o.isPadLike() && !o.net.empty(); }

}  // namespace

PlaneNetCopper::PlaneNetCopper(const ObjectList& list, const BoardHeader& header) {
  bool anyNet = false;
  for (int layer : kCopperLayers) anyNet = anyNet || (hasGroundPlane(header, layer) && !header.planeNetOf(layer).empty());
  // No plane has a net: nothing merges, and byLayer_ and groupOf_ stay empty.
  if (!anyNet) return;
  auto isPlaneNet = [&](const std::string& net) {
    for (int layer : kCopperLayers)
      if (hasGroundPlane(header, layer) && header.planeNetOf(layer) == net) return true;
    return false;
  };

  // Copper contact only, the planes left out: their spokes are no path.
  GeometryContext ctx = GeometryContext::forBoard(header);
  ctx.spokesEnabled = false;
  // Only conducting copper gets a rectangle; anything else keeps an empty one and is never a
  // starting pad.
  std::vector<Rect> rects(list.size(), Rect::noOutline());
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (!isCopperLayer(o.layer) || !Connectivity::conducts(o)) continue;
    // Each object's bounds are taken on its own layer.
    ctx.currentLayer = o.layer;
    rects[i] = clearanceBounds(o, ctx);
  }
  const SpatialIndex index(rects);
  LayeredOutlines outlines(list, ctx);
  std::vector<std::uint8_t> seen(list.size(), 0);
  std::vector<std::uint32_t> group, stack, candidates;
  size_t groups = 0;
  // Each unseen pad named with a plane's net starts a depth-first search over copper whose
  // outlines overlap on a shared copper layer; seen is never reset, so each object lands in at
  // most one group.
  for (size_t start = 0; start < list.size(); ++start) {
    const LayoutObject& s = list[start];
    if (seen[start] || !namesNet(s) || rects[start].isEmpty() || !isPlaneNet(s.net)) continue;
    // The copper joined to this pad, and whether a pad of another net is in it.
    group.clear();
    stack.assign(1, std::uint32_t(start));
    seen[start] = 1;
    bool otherNet = false;
    while (!stack.empty()) {
      const std::uint32_t pi = stack.back();
      stack.pop_back();
      group.push_back(pi);
      const LayoutObject& p = list[pi];
      otherNet = otherNet || (namesNet(p) && p.net != s.net);
      index.query(rects[pi], candidates);
      for (std::uint32_t ri : candidates) {
        if (seen[ri]) continue;
        const LayoutObject& r = list[ri];
        // Cheap test first; the exact overlap is then checked layer by layer.
        if (!shareCopperLayer(p, r)) continue;
        for (int layer : kCopperLayers) {
          if (!onCopperLayer(p, layer, header) || !onCopperLayer(r, layer, header)) continue;
          if (overlaps(outlines.outline(pi, layer), outlines.outline(ri, layer))) {
            seen[ri] = 1;
            stack.push_back(ri);
            break;
          }
        }
      }
    }
    // A short: the whole group keeps its clearance, and since its members stay seen, no other pad
    // rebuilds it.
    if (otherNet) continue;
    bool merged = false;
    for (int k = 0; k < 4; ++k) {
      const int layer = kCopperLayers[k];
      if (!hasGroundPlane(header, layer) || header.planeNetOf(layer) != s.net) continue;
      for (std::uint32_t m : group) {
        const LayoutObject& o = list[m];
        // Vias pass here whether pad-like or not; a via with a net is then dropped by namesNet, so
        // only net-less copper merges.
        if (o.isPadLike() && !o.isVia()) continue;
        if (namesNet(o) || !onCopperLayer(o, layer, header)) continue;
        byLayer_[size_t(k)].insert(&o);
        merged = true;
      }
    }
    // Groups get numbers only when something merged, so numbers run from 0 without gaps and cover
    // every member, pads included.
    if (!merged) continue;
    const auto number = std::uint32_t(groups++);
    for (std::uint32_t m : group) groupOf_.emplace(&list[m], number);
  }
}

bool PlaneNetCopper::merges(const LayoutObject& o, int layer) const {
  const int k = slotOf(layer);
  // The emptiness test spares a hash lookup on layers where nothing merges.
  return k >= 0 && !byLayer_[size_t(k)].empty() && byLayer_[size_t(k)].count(&o) != 0;
}

bool PlaneNetCopper::empty() const {
  for (const auto& s : byLayer_)
    if (!s.empty()) return false;
  return true;
}

}  // namespace tracora
