// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetNameBlock.h"

#include <string>
#include <utility>

namespace tracora {
namespace {

// A name longer than the block holds is left out rather than cut: two cut
// names could become one and join two nets.
bool storable(const LayoutObject& o) {
  return o.isPadLike() && !o.net.empty() && o.net.size() <= kMaxStringBytes;
}

// The smallest entry: an index and a name of one byte.
constexpr size_t kMinEntryBytes = 4 + 4 + 1;

}  // namespace

void writeNetBlock(ByteWriter& out, const std::vector<const Board*>& boards, bool always) {
  bool any = always;
  for (const Board* b : boards)
    for (const LayoutObject& o : b->objects) any = any || storable(o);
  if (!any) return;

  ByteWriter block;
  block.i32(static_cast<std::int32_t>(boards.size()));
  for (const Board* b : boards) {
    const ObjectList& list = b->objects;
    std::int32_t entries = 0;
    for (const LayoutObject& o : list) entries += storable(o) ? 1 : 0;
    block.i32(entries);
    for (size_t i = 0; i < list.size(); ++i) {
      if (!storable(list[i])) continue;
      block.i32(static_cast<std::int32_t>(i));
      block.countedString(list[i].net, kMaxStringBytes);
    }
  }
  out.u32(kNetBlockTag);
  out.u32(kNetBlockVersion);
  out.u32(static_cast<std::uint32_t>(block.bytes().size()));
  out.raw(block.bytes().data(), block.bytes().size());
}

NetBlockRead readNetBlock(ByteReader& in, const std::vector<Board*>& boards,
                          const std::vector<std::vector<ObjectId>>& fileOrder) {
  if (in.atEnd()) return NetBlockRead::Absent;
  // Everything is checked before the first pad gets its name.
  std::vector<std::pair<LayoutObject*, std::string>> names;
  try {
    if (in.u32() != kNetBlockTag || in.u32() != kNetBlockVersion) return NetBlockRead::LeftOut;
    const std::uint32_t length = in.u32();
    ByteReader block(reinterpret_cast<const char*>(in.take(length)), length);
    if (block.i32() != static_cast<std::int64_t>(boards.size()) || fileOrder.size() != boards.size())
      return NetBlockRead::LeftOut;
    for (size_t b = 0; b < boards.size(); ++b) {
      const size_t entries = block.count(block.i32(), kMinEntryBytes, "net names");
      std::int64_t previous = -1;
      for (size_t e = 0; e < entries; ++e) {
        const std::int32_t index = block.i32();
        std::string name = block.countedString(kMaxStringBytes);
        // Ascending indices: no pad is named twice.
        if (index <= previous || size_t(index) >= fileOrder[b].size() || name.empty())
          return NetBlockRead::LeftOut;
        previous = index;
        LayoutObject* o = boards[b]->objects.find(fileOrder[b][size_t(index)]);
        if (!o) continue;
        if (!o->isPadLike()) return NetBlockRead::LeftOut;
        names.emplace_back(o, std::move(name));
      }
    }
    if (!block.atEnd()) return NetBlockRead::LeftOut;
  } catch (const ReadFailure&) {
    return NetBlockRead::LeftOut;
  }
  for (auto& [pad, name] : names) pad->net = std::move(name);
  return NetBlockRead::Taken;
}

}  // namespace tracora
