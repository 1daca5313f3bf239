// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outline polygons of a list's objects for the length of one pass, built on
// first use under one context and grow value.

#include <cstdint>
#include <vector>

#include "FixedPolygon.h"
#include "model/GeometryContext.h"
#include "model/ObjectList.h"

namespace tracora {

class OutlineCache {
 public:
  // The list must not change while the cache is in use.
  OutlineCache(const ObjectList& list, const GeometryContext& context, std::int32_t grow = 0, double scale = 1.0);

  // The outline of object i of the list.
  const FixedPolygon& outline(size_t i);
  // Its extent in units (Rect::noOutline() for an object without outline).
  Rect extent(size_t i);

  const GeometryContext& context() const { return context_; }
  std::int32_t grow() const { return grow_; }

 private:
  const ObjectList& list_;
  GeometryContext context_;
  std::int32_t grow_;
  double scale_;
  std::vector<FixedPolygon> outlines_;
  std::vector<std::uint8_t> built_;
};

}  // namespace tracora
