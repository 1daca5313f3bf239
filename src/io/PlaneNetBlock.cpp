// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaneNetBlock.h"

#include <string>
#include <tuple>

namespace tracora {
namespace {

// A name is written only when it is non-empty and fits the counted-string limit, so every entry
// the writer emits passes the reader's non-empty check.
bool storable(const std::string& net) { return !net.empty() && net.size() <= kMaxStringBytes; }

// The smallest entry: a layer and a name of one byte.
constexpr size_t kMinEntryBytes = 4 + 4 + 1;

// The reader demands strictly ascending layer codes per board, so writing in this array's order
// keeps written files acceptable to it.
constexpr int kPlaneLayers[] = {Layer::C1, Layer::C2, Layer::I1, Layer::I2};  // ascending codes

}  // namespace

bool hasPlaneNets(const std::vector<const Board*>& boards) {
  for (const Board* b : boards)
    for (int layer : kPlaneLayers)
      if (storable(b->header.planeNetOf(layer))) return true;
  return false;
}

void writePlaneNetBlock(ByteWriter& out, const std::vector<const Board*>& boards) {
  // Without any storable plane net no block is written, so such projects end where readers of
  // older files expect them to.
  if (!hasPlaneNets(boards)) return;
  // The payload is built apart so that its byte length can be written ahead of it.
  ByteWriter block;
  block.i32(static_cast<std::int32_t>(boards.size()));
  for (const Board* b : boards) {
    std::int32_t entries = 0;
    // The entry count must use the same filter as the loop below, or the reader would expect
    // entries that are not there.
    for (int layer : kPlaneLayers) entries += storable(b->header.planeNetOf(layer)) ? 1 : 0;
    block.i32(entries);
    for (int layer : kPlaneLayers) {
      const std::string& net = b->header.planeNetOf(layer);
      if (!storable(net)) continue;
      block.i32(layer);
      block.countedString(net, kMaxStringBytes);
    }
  }
  out.u32(kPlaneNetBlockTag);
  out.u32(kPlaneNetBlockVersion);
  out.u32(static_cast<std::uint32_t>(block.bytes().size()));
  out.raw(block.bytes().data(), block.bytes().size());
}

PlaneNetBlockRead readPlaneNetBlock(ByteReader& in, const std::vector<Board*>& boards) {
  if (in.atEnd()) return PlaneNetBlockRead::Absent;
  // Everything is checked before the first board gets a plane net.
  std::vector<std::tuple<Board*, int, std::string>> nets;
  try {
    // A block of another kind is left for the readers that know it.
    if (in.remaining() < 4 || ByteReader(in).u32() != kPlaneNetBlockTag) return PlaneNetBlockRead::Absent;
    in.u32();
    if (in.u32() != kPlaneNetBlockVersion) return PlaneNetBlockRead::LeftOut;
    const std::uint32_t length = in.u32();
    // The whole declared length is taken from the outer stream first, so errors inside the payload
    // are confined to this sub-reader.
    ByteReader block(reinterpret_cast<const char*>(in.take(length)), length);
    // A block written for a different set of boards cannot be matched board by board and is
    // refused as a whole.
    if (block.i32() != static_cast<std::int64_t>(boards.size())) return PlaneNetBlockRead::LeftOut;
    for (Board* board : boards) {
      const size_t entries = block.count(block.i32(), kMinEntryBytes, "plane nets");
      // Starting at 0 means the first entry needs a code above 0, and each later one must exceed
      // its predecessor, so no layer repeats.
      int previous = 0;
      for (size_t e = 0; e < entries; ++e) {
        const std::int32_t layer = block.i32();
        std::string name = block.countedString(kMaxStringBytes);
        // Copper layers in ascending order: no plane is named twice.
        if (!isCopperLayer(layer) || layer <= previous || name.empty()) return PlaneNetBlockRead::LeftOut;
        previous = layer;
        nets.emplace_back(board, layer, std::move(name));
      }
    }
    // Trailing bytes inside the declared length mean the block does not match this version's
    // layout.
    if (!block.atEnd()) return PlaneNetBlockRead::LeftOut;
  } catch (const ReadFailure&) {
    return PlaneNetBlockRead::LeftOut;
  }
  // Only now, with every entry checked, are boards changed; layer code minus one indexes the
  // per-layer array.
  for (auto& [board, layer, name] : nets) board->header.planeNet[size_t(layer - 1)] = std::move(name);
  return PlaneNetBlockRead::Taken;
}

}  // namespace tracora
