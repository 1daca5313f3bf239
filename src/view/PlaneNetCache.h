// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copper of the plane nets (checks/PlaneNetCopper.h) of the board on
// screen, kept between pictures: the flood over the board's copper costs
// far more than a repaint of a large board, and scrolling or zooming
// changes nothing it depends on.
//
// It is current while the list, the caller's count of finished edits and
// the header's plane switches, plane nets and inner layers stay. The caller
// asks only while no change is open (objects move before the count does),
// and clears it when another board is shown. The result keys objects by
// address and never reads them, so a stale one misclassifies at worst; it
// never dereferences a removed object.

#include <cstdint>
#include <memory>

#include "model/Board.h"

namespace tracora {

class PlaneNetCopper;

class PlaneNetCache {
 public:
  PlaneNetCache();
  ~PlaneNetCache();
  PlaneNetCache(const PlaneNetCache&) = delete;
  PlaneNetCache& operator=(const PlaneNetCache&) = delete;

  // Built again only when something it depends on changed since the last call.
  const PlaneNetCopper& of(const ObjectList& objects, const BoardHeader& header, std::uint64_t edits);
  void clear();
  // How often it was built (for tests and benchmarks).
  std::uint64_t builds() const { return builds_; }

 private:
  struct Key {
    const ObjectList* objects = nullptr;
    size_t size = 0;
    std::uint64_t edits = 0;
    BoardHeader planes;  // the fields the flood reads; the rest left at defaults
    bool operator==(const Key&) const = default;
  };
  static Key keyOf(const ObjectList& objects, const BoardHeader& header, std::uint64_t edits);

  Key key_;
  std::unique_ptr<PlaneNetCopper> copper_;
  std::uint64_t builds_ = 0;
};

}  // namespace tracora
