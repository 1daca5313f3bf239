// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/Rubberbands.h"

#include <cmath>
#include <map>
#include <vector>

#include "Rng.h"
#include "checks/Connectivity.h"
#include "checks/ObjectBounds.h"
#include "model/BoardOps.h"

namespace tracora::gen {

namespace {

// Links two objects both ways by id; nothing checks for an existing link, so connecting a pair
// twice stores it twice.
void connect(LayoutObject& a, LayoutObject& b) {
  a.connections.push_back(b.id());
  b.connections.push_back(a.id());
}

}  // namespace

void tracksToRubberbands(Board& board) {
  std::map<ObjectId, int> netOf;
  {
    Connectivity c(board);
    std::vector<std::int32_t> grouped(board.objects.size(), -1);
    int next = 0;
    for (size_t i = 0; i < board.objects.size(); ++i) {
      if (!board.objects[i].isPadLike() || grouped[i] >= 0) continue;
      for (std::uint32_t k : c.flood(i, {.followConnections = true}, &grouped)) grouped[k] = next;
      grouped[i] = next++;
    }
    for (size_t i = 0; i < board.objects.size(); ++i)
      if (board.objects[i].isPadLike()) netOf[board.objects[i].id()] = grouped[i];
  }
  board.objects.eraseIf([](const LayoutObject& o) {
    // Vias of a component (component != 0) are kept with their part.
    return (o.type == Kind::Track && isCopperLayer(o.layer)) || (o.isVia() && o.component == 0);
  });
  // Old links are dropped too, so the tree below is the only set.
  for (LayoutObject& o : board.objects) o.connections.clear();
  const GeometryContext ctx = GeometryContext::forBoard(board.header);
  std::map<int, std::vector<LayoutObject*>> padsOfNet;
  for (LayoutObject& o : board.objects)
    if (o.isPadLike() && netOf.count(o.id()) && centre(o, ctx)) padsOfNet[netOf.at(o.id())].push_back(&o);
  // Nets run in key order and ties keep the first pair found, so output is deterministic; nothing
  // is added or erased here, so the pointers stay valid. n pads get n - 1 links, a single pad
  // none.
  for (auto& [net, pads] : padsOfNet) {
    // Prim's tree over the pads' centres.
    std::vector<bool> in(pads.size(), false);
    in[0] = true;
    for (size_t added = 1; added < pads.size(); ++added) {
      double best = 1e300;
      size_t from = 0, to = 0;
      for (size_t i = 0; i < pads.size(); ++i)
        for (size_t j = 0; in[i] && j < pads.size(); ++j) {
          if (in[j]) continue;
          const PointD a = *centre(*pads[i], ctx), b = *centre(*pads[j], ctx);
          const double d = std::hypot(a.x - b.x, a.y - b.y);
          if (d < best) {
            best = d;
            from = i;
            to = j;
          }
        }
      in[to] = true;
      connect(*pads[from], *pads[to]);
    }
  }
}

Project routingProject(std::uint32_t seed, std::size_t connections) {
  // Enough parts that every connection gets two free pads of neighbours.
  const std::size_t parts = std::max<std::size_t>(2, connections / 3 + 2);
  const std::size_t columns = std::max<std::size_t>(2, std::size_t(std::ceil(std::sqrt(double(parts) * 1.5))));
  const std::size_t rows = (parts + columns - 1) / columns;
  constexpr float kPitch = 25400, kRow = 76200, kStepX = 150000, kStepY = 200000, kBorder = 60000;
  Project project;
  addBoard(project, "routing", std::int32_t(2 * kBorder + float(columns) * kStepX),
           std::int32_t(2 * kBorder + float(rows) * kStepY));
  Board& board = *project.active();
  board.header.activeLayer = Layer::C1;
  std::vector<std::vector<ObjectId>> pads(parts);
  for (std::size_t p = 0; p < parts; ++p) {
    const float x0 = kBorder + float(p % columns) * kStepX + 30000;
    const float y0 = -(kBorder + float(p / columns) * kStepY + 50000);
    for (int k = 0; k < 8; ++k) {
      // Pads 1-4 run down one column, 5-8 back up another 76200 units right, pad 8 level with pad
      // 1.
      const PointF c{x0 + (k < 4 ? 0 : kRow), y0 - kPitch * float(k < 4 ? k : 7 - k)};
      LayoutObject pad = LayoutObject::makePad(c, Layer::C1, 1, 4000, 8000);
      pad.via = 1;  // through-hole: copper on both sides
      pad.component = std::uint16_t(p + 1);
      pad.name = std::to_string(k + 1);
      pads[p].push_back(board.objects.append(std::move(pad)).id());
    }
  }
  Rng rng(seed);
  std::vector<std::vector<bool>> used(parts, std::vector<bool>(8, false));
  std::size_t made = 0;
  // At most 50 attempts per requested connection, so fewer may be made.
  for (std::size_t attempt = 0; made < connections && attempt < connections * 50; ++attempt) {
    const std::size_t p = std::size_t(rng.below(int(parts)));
    const bool right = rng.below(2) == 0;
    const std::size_t q = right ? p + 1 : p + columns;
    // The right neighbour must share the row: with 5 columns, part 4 going right gives q = 5 and 5
    // % 5 == 0, so it is skipped.
    if (q >= parts || (right && q % columns == 0)) continue;
    const std::size_t i = std::size_t(rng.below(8)), j = std::size_t(rng.below(8));
    // Each pin joins at most one connection.
    if (used[p][i] || used[q][j]) continue;
    used[p][i] = used[q][j] = true;
    connect(*board.objects.find(pads[p][i]), *board.objects.find(pads[q][j]));
    ++made;
  }
  return project;
}

}  // namespace tracora::gen
