// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/KicadNets.h"

#include <unordered_map>
#include <unordered_set>

#include "checks/Connectivity.h"
#include "checks/GroundPlane.h"

namespace tracora {

namespace {

// NetTable hands out net codes in the order names are first asked for. Each new name is appended
// to nets.names, so a code is always that name's index there. Callers pass only non-empty names,
// which keeps code 0 as the "no net" entry.
class NetTable {
 public:
  explicit NetTable(KicadNets& nets) : nets_(nets) {}
  int code(const std::string& name) {
    // A name already seen keeps its first code. A new one takes the next index: with names {"",
    // "GND"}, a new "VCC" gets 2.
    auto [it, added] = codes_.try_emplace(name, int(nets_.names.size()));
    if (added) nets_.names.push_back(name);
    return it->second;
  }
  // A name no pad uses.
  std::string generated(const std::unordered_set<std::string>& taken) {
    std::string name;
    // counter_ lives across calls, so generated names never repeat within one table, and any a pad
    // already uses are skipped: if a pad is named "Net-1", the first call returns "Net-2".
    do name = "Net-" + std::to_string(++counter_);
    while (taken.count(name));
    return name;
  }

 private:
  KicadNets& nets_;
  std::unordered_map<std::string, int> codes_;
  int counter_ = 0;
};

}  // namespace

KicadNets kicadNets(const Board& board) {
  KicadNets nets;
  const ObjectList& list = board.objects;
  // Every object starts on code 0. Only members of a group that holds a pad are given a code
  // later.
  nets.objectNet.assign(list.size(), 0);
  std::unordered_set<std::string> padNames;
  for (const LayoutObject& o : list)
    if (o.isPadLike() && !o.net.empty()) padNames.insert(o.net);

  Connectivity connectivity(board);
  FloodOptions options;
  options.followConnections = true;
  std::vector<std::int32_t> grouped(list.size(), -1);
  NetTable table(nets);
  std::int32_t group = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& start = list[i];
    // Each flood starts only from conducting copper that no earlier flood reached, so every object
    // lands in at most one group.
    if (grouped[i] >= 0 || !isCopperLayer(start.layer) || !Connectivity::conducts(start)) continue;
    const std::vector<std::uint32_t> members = connectivity.flood(i, options, &grouped);
    const LayoutObject* named = nullptr;
    bool hasPad = false;
    for (std::uint32_t m : members) {
      grouped[m] = group;
      const LayoutObject& o = list[m];
      hasPad = hasPad || o.isPadLike();
      if (!named && o.isPadLike() && !o.net.empty()) named = &o;
    }
    ++group;
    if (!hasPad) continue;  // loose copper stays without a net
    // The group's code comes from its first named pad in flood order, else from a freshly
    // generated name.
    const int code = table.code(named ? named->net : table.generated(padNames));
    for (std::uint32_t m : members) {
      const LayoutObject& o = list[m];
      // A named pad keeps its own code. If one group joins pads "A" and "B" and A came first, B's
      // pads stay on B and all the other copper goes on A.
      nets.objectNet[m] = o.isPadLike() && !o.net.empty() ? table.code(o.net) : code;
    }
  }

  for (int k = 0; k < 4; ++k) {
    const int layer = kCopperLayers[k];
    if (!hasGroundPlane(board.header, layer)) continue;
    const std::string& named = board.header.planeNet[size_t(layer - 1)];
    if (!named.empty()) nets.planeNet[k] = table.code(named);
    // Without a named plane net, the plane takes the net of the first object with spokes on it,
    // scanning until planeNet is non-zero.
    for (size_t i = 0; i < list.size() && !nets.planeNet[k]; ++i)
      if (hasPlaneSpokes(list[i], board.header, layer) && isOnPlaneLayer(list[i], layer, board.header))
        nets.planeNet[k] = nets.objectNet[i];
    // If nothing gave the plane a net, it still gets a generated name of its own.
    if (!nets.planeNet[k]) nets.planeNet[k] = table.code(table.generated(padNames));
  }
  return nets;
}

}  // namespace tracora
