// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stable identity of a layout object. References between objects
// (rubberband connections, autorouter links) hold ids, never pointers, and
// are resolved through the list that owns the objects: a reference to an
// object that was deleted or replaced simply resolves to nothing.

#include <cstdint>
#include <functional>

namespace tracora {

struct ObjectId {
  std::uint64_t value = 0;

  constexpr bool isNull() const { return value == 0; }
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(ObjectId a, ObjectId b) = default;
  friend constexpr auto operator<=>(ObjectId a, ObjectId b) = default;

  // A process-wide fresh id; never 0.
  static ObjectId fresh();
};

}  // namespace tracora

template <>
struct std::hash<tracora::ObjectId> {
  size_t operator()(tracora::ObjectId id) const noexcept { return std::hash<std::uint64_t>()(id.value); }
};
