// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlineCache.h"

#include "OutlinePolygon.h"

namespace tracora {

OutlineCache::OutlineCache(const ObjectList& list, const GeometryContext& context, std::int32_t grow, double scale)
    : list_(list), context_(context), grow_(grow), scale_(scale), outlines_(list.size()), built_(list.size(), 0) {}

const FixedPolygon& OutlineCache::outline(size_t i) {
  // outlines_ and built_ are sized once in the constructor and never grow, so returned references
  // stay valid while the cache lives.
  if (!built_[i]) {
    buildOutlinePolygon(outlines_[i], list_[i], scale_, context_, grow_);
    built_[i] = 1;
  }
  return outlines_[i];
}

Rect OutlineCache::extent(size_t i) { return fixedToUnits(outline(i).bounds()); }

}  // namespace tracora
