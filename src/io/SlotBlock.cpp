// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotBlock.h"

#include <cmath>
#include <utility>

namespace tracora {
namespace {

// One entry is the i32 index followed by the f32 x and y of the slot.
constexpr size_t kEntryBytes = 4 + 4 + 4;

bool storable(const LayoutObject& o) { return o.hasSlot(); }

}  // namespace

bool anySlot(const std::vector<const ObjectList*>& lists) {
  for (const ObjectList* l : lists)
    for (const LayoutObject& o : *l)
      if (storable(o)) return true;
  return false;
}

// The body is built in its own writer first because its byte length must precede it in the output.
// Every board gets an entry count, even zero, so the counts line up with the lists. Indices are
// positions in the whole list: a list of five objects with slots on objects 1 and 3 writes count
// 2, then indices 1 and 3.
void writeSlotBlock(ByteWriter& out, const std::vector<const ObjectList*>& lists) {
  if (!anySlot(lists)) return;
  ByteWriter block;
  block.i32(static_cast<std::int32_t>(lists.size()));
  for (const ObjectList* list : lists) {
    std::int32_t entries = 0;
    for (const LayoutObject& o : *list) entries += storable(o) ? 1 : 0;
    block.i32(entries);
    for (size_t i = 0; i < list->size(); ++i) {
      const LayoutObject& o = (*list)[i];
      if (!storable(o)) continue;
      block.i32(static_cast<std::int32_t>(i));
      block.f32(o.slot.x);
      block.f32(o.slot.y);
    }
  }
  out.u32(kSlotBlockTag);
  out.u32(kSlotBlockVersion);
  out.u32(static_cast<std::uint32_t>(block.bytes().size()));
  out.raw(block.bytes().data(), block.bytes().size());
}

bool readSlotBlock(ByteReader& in, const std::vector<ObjectList*>& lists,
                   const std::vector<std::vector<ObjectId>>& fileOrder) {
  if (in.atEnd()) return true;
  std::vector<std::pair<LayoutObject*, PointF>> found;
  try {
    // Another block (of a later program) is left alone.
    if (in.remaining() < 4 || ByteReader(in).u32() != kSlotBlockTag) return true;
    // The tag was only peeked at through a copy of the reader, which left `in` in place; this call
    // consumes it.
    in.u32();
    if (in.u32() != kSlotBlockVersion) return false;
    const std::uint32_t length = in.u32();
    ByteReader block(reinterpret_cast<const char*>(in.take(length)), length);
    if (block.i32() != static_cast<std::int64_t>(lists.size()) || fileOrder.size() != lists.size()) return false;
    for (size_t b = 0; b < lists.size(); ++b) {
      const size_t entries = block.count(block.i32(), kEntryBytes, "slots");
      std::int64_t previous = -1;
      for (size_t e = 0; e < entries; ++e) {
        const std::int32_t index = block.i32();
        const float x = block.f32(), y = block.f32();
        const PointF slot{x, y};
        // Indices must rise strictly and stay within the objects read for this board. Because
        // previous starts at -1, index 0 is allowed as the first entry.
        if (index <= previous || size_t(index) >= fileOrder[b].size()) return false;
        if (!std::isfinite(slot.x) || !std::isfinite(slot.y) || std::fabs(slot.x) > kMaxHalfSlot ||
            std::fabs(slot.y) > kMaxHalfSlot)
          return false;
        previous = index;
        LayoutObject* o = lists[b]->find(fileOrder[b][size_t(index)]);
        // An index whose object the list no longer finds is skipped. An index naming anything
        // other than a pad rejects the whole block.
        if (!o) continue;
        if (o->type != Kind::Pad) return false;
        found.emplace_back(o, slot);
      }
    }
    if (!block.atEnd()) return false;
  } catch (const ReadFailure&) {
    return false;
  }
  // Slots are collected in found and applied only after the whole block has passed every check, so
  // a damaged block leaves every pad as it was.
  for (auto& [pad, slot] : found) pad->slot = slot;
  return true;
}

}  // namespace tracora
