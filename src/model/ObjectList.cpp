// SPDX-License-Identifier: GPL-3.0-or-later
#include "ObjectList.h"

#include <algorithm>

namespace tracora {

// The copy gets new heap objects copied from the other list's objects, in the same order; the
// index is not copied and is rebuilt on the first lookup.
ObjectList::ObjectList(const ObjectList& other) {
  items_.reserve(other.items_.size());
  for (const auto& o : other.items_) items_.push_back(std::make_unique<LayoutObject>(*o));
}

ObjectList& ObjectList::operator=(const ObjectList& other) {
  // The copy is built first and then moved in, so a throwing copy leaves this list unchanged; the
  // self check skips a pointless full copy.
  if (this != &other) *this = ObjectList(other);
  return *this;
}

LayoutObject& ObjectList::append(LayoutObject object) {
  items_.push_back(std::make_unique<LayoutObject>(std::move(object)));
  // An index that is already out of date stays so, and rebuildIndex catches up on the next lookup.
  if (indexValid_) {
    const ObjectId id = items_.back()->id();
    // The index stays sorted only if the new id is above the last one. Appending ids 3, 7, 9 keeps
    // it valid, but appending 5 after 9, or a second 9, marks it out of date.
    if (index_.empty() || index_.back().id < id)
      index_.push_back({id, items_.size() - 1});
    else
      indexValid_ = false;
  }
  return *items_.back();
}

LayoutObject& ObjectList::insert(size_t index, LayoutObject object) {
  // A position past the end appends rather than failing.
  index = std::min(index, items_.size());
  auto it = items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index),
                          std::make_unique<LayoutObject>(std::move(object)));
  // Every object behind the insertion point moves up one position, so the stored positions are
  // stale.
  indexValid_ = false;
  return **it;
}

void ObjectList::erase(size_t index) {
  // An out-of-range position is ignored.
  if (index >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  indexValid_ = false;
}

// `positions` must ascend: a single forward pass compares each index with the next wanted
// position. Positions that are repeated or past the end are never matched and return nothing.
std::vector<ObjectList::Owned> ObjectList::takeAt(const std::vector<size_t>& positions) {
  std::vector<Owned> taken;
  if (positions.empty()) return taken;
  taken.reserve(positions.size());
  std::vector<Owned> kept;
  kept.reserve(items_.size() - std::min(items_.size(), positions.size()));
  size_t next = 0;
  // For items_ = [A,B,C,D] and positions {1,3}, taken = [B,D] and items_ becomes [A,C]. The owning
  // pointers move, so B and D keep their addresses.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (next < positions.size() && positions[next] == i) {
      taken.push_back(std::move(items_[i]));
      ++next;
    } else {
      kept.push_back(std::move(items_[i]));
    }
  }
  items_ = std::move(kept);
  indexValid_ = false;
  return taken;
}

// This undoes takeAt: with items_ = [A,C], positions {1,3} and objects [B,D], the merge gives
// [A,B,C,D]. An object is placed as soon as the merged length reaches its position, or once the
// old items run out.
void ObjectList::putAt(const std::vector<size_t>& positions, std::vector<Owned> objects) {
  if (objects.empty()) return;
  std::vector<Owned> merged;
  merged.reserve(items_.size() + objects.size());
  size_t next = 0;
  size_t old = 0;
  while (old < items_.size() || next < objects.size()) {
    if (next < objects.size() && (positions[next] <= merged.size() || old == items_.size()))
      merged.push_back(std::move(objects[next++]));
    else
      merged.push_back(std::move(items_[old++]));
  }
  items_ = std::move(merged);
  indexValid_ = false;
}

void ObjectList::clear() {
  items_.clear();
  index_.clear();
  indexValid_ = false;
}

// Positions are the current order of items_. Because ids usually arrive ascending, the is_sorted
// check often skips the sort.
void ObjectList::rebuildIndex() const {
  index_.clear();
  index_.reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) index_.push_back({items_[i]->id(), i});
  auto byId = [](const IndexEntry& a, const IndexEntry& b) { return a.id < b.id; };
  if (!std::is_sorted(index_.begin(), index_.end(), byId)) std::sort(index_.begin(), index_.end(), byId);
  indexValid_ = true;
}

long ObjectList::indexOf(ObjectId id) const {
  // A null id never matches, and it returns before any rebuild.
  if (id.isNull()) return -1;
  if (!indexValid_) rebuildIndex();
  // Binary search over the id-sorted index; `it` is the first entry whose id is not below `id`, so
  // equality still has to be checked.
  auto it = std::lower_bound(index_.begin(), index_.end(), id,
                             [](const IndexEntry& e, ObjectId wanted) { return e.id < wanted; });
  return (it == index_.end() || it->id != id) ? -1 : static_cast<long>(it->position);
}

LayoutObject* ObjectList::find(ObjectId id) {
  const long i = indexOf(id);
  return i < 0 ? nullptr : items_[static_cast<size_t>(i)].get();
}

const LayoutObject* ObjectList::find(ObjectId id) const {
  const long i = indexOf(id);
  return i < 0 ? nullptr : items_[static_cast<size_t>(i)].get();
}

void rewireCopies(std::vector<LayoutObject*>& copies, const std::unordered_map<ObjectId, ObjectId>& oldToNew) {
  // Ids without an entry in oldToNew, meaning objects outside the copied set, map to the null id.
  auto map = [&](ObjectId id) {
    auto it = oldToNew.find(id);
    return it == oldToNew.end() ? ObjectId{} : it->second;
  };
  for (LayoutObject* o : copies) {
    std::vector<ObjectId> kept;
    kept.reserve(o->connections.size());
    for (ObjectId c : o->connections)
      if (ObjectId n = map(c)) kept.push_back(n);
    o->connections = std::move(kept);
    // Route references outside the set become null rather than being removed.
    o->routeStart = map(o->routeStart);
    o->routeEnd = map(o->routeEnd);
  }
}

void repairConnections(ObjectList& list) {
  for (LayoutObject& o : list) {
    // Only pad-like objects may hold connections; every other object loses all of them.
    if (!o.isPadLike()) {
      o.connections.clear();
      continue;
    }
    std::erase_if(o.connections, [&](ObjectId c) {
      const LayoutObject* p = list.find(c);
      // A connection is dropped when its target is gone, is not pad-like, or is the object itself.
      return !p || !p->isPadLike() || c == o.id();
    });
  }
  // The first loop leaves every remaining connection pointing at an existing pad-like object, so
  // find cannot return null here. If A lists B but B does not list A, B gains A, which makes every
  // connection two-sided.
  for (LayoutObject& o : list) {
    for (ObjectId c : o.connections) {
      LayoutObject* partner = list.find(c);
      if (std::find(partner->connections.begin(), partner->connections.end(), o.id()) == partner->connections.end())
        partner->connections.push_back(o.id());
    }
  }
}

}  // namespace tracora
