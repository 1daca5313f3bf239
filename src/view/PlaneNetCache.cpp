// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/PlaneNetCache.h"

#include "checks/PlaneNetCopper.h"

namespace tracora {

PlaneNetCache::PlaneNetCache() = default;
PlaneNetCache::~PlaneNetCache() = default;

// The key holds the list's address, its length, the edit count and the header's plane settings. A
// change in any of them forces a rebuild.
PlaneNetCache::Key PlaneNetCache::keyOf(const ObjectList& objects, const BoardHeader& header, std::uint64_t edits) {
  Key k{&objects, objects.size(), edits, {}};
  k.planes.groundPlane = header.groundPlane;
  k.planes.planeNet = header.planeNet;
  k.planes.innerLayers = header.innerLayers;
  return k;
}

const PlaneNetCopper& PlaneNetCache::of(const ObjectList& objects, const BoardHeader& header, std::uint64_t edits) {
  Key key = keyOf(objects, header, edits);
  // A rebuild replaces the held copper, so a reference returned earlier is valid only until the
  // next rebuild or clear().
  if (!copper_ || !(key == key_)) {
    copper_ = std::make_unique<PlaneNetCopper>(objects, header);
    key_ = std::move(key);
    ++builds_;
  }
  return *copper_;
}

void PlaneNetCache::clear() {
  copper_.reset();
  key_ = {};
}

}  // namespace tracora
