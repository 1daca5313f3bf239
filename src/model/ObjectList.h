// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An ordered list that owns layout objects and resolves object ids.
//
// Objects live behind stable pointers, so a pointer taken from the list stays
// valid until that object is removed. References between objects are ids;
// find() turns an id into the object, or nullptr when it is no longer here.

#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "LayoutObject.h"

namespace tracora {

class ObjectList {
 public:
  ObjectList() = default;
  ObjectList(ObjectList&&) noexcept = default;
  ObjectList& operator=(ObjectList&&) noexcept = default;
  // Copies keep the identities of the objects (for snapshots).
  ObjectList(const ObjectList& other);
  ObjectList& operator=(const ObjectList& other);

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  LayoutObject& operator[](size_t i) { return *items_[i]; }
  const LayoutObject& operator[](size_t i) const { return *items_[i]; }
  LayoutObject& back() { return *items_.back(); }

  LayoutObject& append(LayoutObject object);
  LayoutObject& insert(size_t index, LayoutObject object);
  void erase(size_t index);
  // Removes every object for which pred holds, keeping the order of the rest.
  template <class Pred>
  size_t eraseIf(Pred pred);
  void clear();
  void reserve(size_t n) { items_.reserve(n); }

  // Moving objects out and back in, keeping each object at its address (the
  // undo history stores removed objects this way). `positions` ascend; takeAt
  // returns the objects at those positions, putAt puts objects back so that
  // they end up at those positions. Both are linear in the list size.
  using Owned = std::unique_ptr<LayoutObject>;
  std::vector<Owned> takeAt(const std::vector<size_t>& positions);
  void putAt(const std::vector<size_t>& positions, std::vector<Owned> objects);
  // Positions of the objects for which pred holds, ascending.
  template <class Pred>
  std::vector<size_t> positionsWhere(Pred pred) const;

  LayoutObject* find(ObjectId id);
  const LayoutObject* find(ObjectId id) const;
  // Index of the object with this id, or -1.
  long indexOf(ObjectId id) const;

  // Iteration over the objects themselves.
  template <class It, class Ref>
  struct Iter {
    using iterator_category = std::forward_iterator_tag;
    using value_type = LayoutObject;
    using difference_type = std::ptrdiff_t;
    using reference = Ref;
    using pointer = std::remove_reference_t<Ref>*;
    It it;
    Ref operator*() const { return **it; }
    auto* operator->() const { return it->get(); }
    Iter& operator++() { ++it; return *this; }
    Iter operator++(int) { Iter old = *this; ++it; return old; }
    bool operator!=(const Iter& o) const { return it != o.it; }
    bool operator==(const Iter& o) const { return it == o.it; }
  };
  using iterator = Iter<std::vector<std::unique_ptr<LayoutObject>>::iterator, LayoutObject&>;
  using const_iterator = Iter<std::vector<std::unique_ptr<LayoutObject>>::const_iterator, const LayoutObject&>;
  iterator begin() { return {items_.begin()}; }
  iterator end() { return {items_.end()}; }
  const_iterator begin() const { return {items_.begin()}; }
  const_iterator end() const { return {items_.end()}; }

 private:
  void rebuildIndex() const;

  std::vector<std::unique_ptr<LayoutObject>> items_;
  // (id, position) sorted by id; rebuilt on demand after the list changed
  // shape. A sorted array takes a fraction of a hash map's memory, and ids
  // mostly arrive in ascending order, so appending keeps it sorted.
  struct IndexEntry {
    ObjectId id;
    size_t position;
  };
  mutable std::vector<IndexEntry> index_;
  mutable bool indexValid_ = false;
};

template <class Pred>
size_t ObjectList::eraseIf(Pred pred) {
  const size_t before = items_.size();
  std::erase_if(items_, [&](const std::unique_ptr<LayoutObject>& o) { return pred(*o); });
  if (items_.size() != before) indexValid_ = false;
  return before - items_.size();
}

template <class Pred>
std::vector<size_t> ObjectList::positionsWhere(Pred pred) const {
  std::vector<size_t> positions;
  for (size_t i = 0; i < items_.size(); ++i)
    if (pred(static_cast<const LayoutObject&>(*items_[i]))) positions.push_back(i);
  return positions;
}

// After copying a set of objects, references inside the set must point to
// the copies: maps old ids to new ones and drops references to objects
// outside the set (connections) or clears them (route references).
void rewireCopies(std::vector<LayoutObject*>& copies, const std::unordered_map<ObjectId, ObjectId>& oldToNew);

// Removes connections to objects that are gone and completes one-sided ones.
void repairConnections(ObjectList& list);

}  // namespace tracora
