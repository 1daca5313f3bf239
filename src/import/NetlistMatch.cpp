// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/NetlistMatch.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "editor/Editor.h"
#include "model/Ansi.h"
#include "model/GeometryPoints.h"

namespace tracora {

namespace {

// Board texts are stored in ANSI; converting them to UTF-8 lets the board's IDs be compared
// directly with the netlist's IDs.
std::string boardText(const std::string& ansi) { return fromAnsi(ansi).toStdString(); }

// Converts the other way, so that a netlist pad name can be looked up among the board's pad names,
// which are kept in ANSI.
std::string ansiOf(const std::string& utf8) { return toAnsi(QString::fromStdString(utf8)); }

// SMD pads are measured from smdCentre, every other pad from its x and y; the spanning tree's
// distances use these points.
PointD centreOf(const LayoutObject& o) { return o.type == Kind::Smd ? smdCentre(o) : PointD{o.x, o.y}; }

// Pads of a net already joined by kept connections.
struct DisjointSets {
  // Each index holds its parent. A root points to itself, so every pad starts out as its own
  // group.
  std::vector<size_t> parent;
  explicit DisjointSets(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), size_t(0)); }
  // Path halving: each step points i at its grandparent. For parent {1, 2, 2}, find(0) sets
  // parent[0] to 2 and returns 2, so later lookups take one step.
  size_t find(size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  // The root of a is hung under the root of b, with no ranks. Joining pads that are already joined
  // only points a root at itself.
  void join(size_t a, size_t b) { parent[find(a)] = find(b); }
};

// Prim's tree over the groups of already joined pads: each step adds the
// shortest link from the tree to a pad outside it, and that pad's whole
// group with it. O(n²) time, O(n) memory, so a net of thousands of pads
// needs no list of all pairs.
void spanningTree(const std::vector<size_t>& pads, const std::vector<PointD>& at, DisjointSets& joined,
                  std::vector<std::pair<size_t, size_t>>& add) {
  const size_t n = pads.size();
  std::unordered_map<size_t, std::vector<size_t>> members;
  // Pads are grouped by their root. With no pads, or with one group, the net is already connected
  // and no link is added.
  for (size_t k = 0; k < n; ++k) members[joined.find(k)].push_back(k);
  if (members.size() < 2) return;
  std::vector<char> inTree(n, 0);
  // best is the squared distance from the tree to each outside pad, and from is the tree pad that
  // gives it. Squares keep the order of the true distances without a square root.
  std::vector<double> best(n, std::numeric_limits<double>::infinity());
  std::vector<size_t> from(n, 0);
  // Puts every pad of k's group into the tree, then lowers best for each outside pad against each
  // newly entered pad.
  auto enter = [&](size_t k) {
    for (size_t m : members[joined.find(k)]) {
      inTree[m] = 1;
      for (size_t j = 0; j < n; ++j) {
        if (inTree[j]) continue;
        const double dx = at[m].x - at[j].x, dy = at[m].y - at[j].y, d = dx * dx + dy * dy;
        if (d < best[j]) {
          best[j] = d;
          from[j] = m;
        }
      }
    }
  };
  enter(0);
  // One link is added per remaining group, so a net with g groups gets g − 1 links. Each step
  // takes the outside pad with the smallest best; on a tie the lowest index wins.
  for (size_t step = 1; step < members.size(); ++step) {
    size_t next = n;
    for (size_t j = 0; j < n; ++j)
      if (!inTree[j] && (next == n || best[j] < best[next])) next = j;
    // Local indices are mapped back to object positions. For example, with pads in groups {0, 1}
    // and {2}, one link is added, from whichever of pads 0 and 1 lies nearer to pad 2.
    add.emplace_back(pads[from[next]], pads[next]);
    enter(next);
  }
}

}  // namespace

// Only reads the board; the plan is carried out afterwards by applyNetlistImport.
NetlistPlan planNetlistImport(const Board& board, const Netlist& netlist) {
  NetlistPlan plan;
  NetlistReport& report = plan.report;
  const ObjectList& objects = board.objects;
  // -1 means the object takes no net. Any object a net never reaches keeps this value.
  plan.netOf.assign(objects.size(), -1);
  report.nets = netlist.nets.size();

  // Component IDs of the board (the last ID text of a component counts).
  std::unordered_map<std::uint16_t, std::string> idOf;
  for (const LayoutObject& o : objects)
    if (o.component != 0 && o.isIdText()) idOf[o.component] = boardText(o.text);
  // A std::map keeps the IDs sorted, so unlistedComponents comes out in ID order. Components with
  // an empty ID are never matched.
  std::map<std::string, std::vector<std::uint16_t>> componentsWithId;
  for (const auto& [number, id] : idOf)
    if (!id.empty()) componentsWithId[id].push_back(number);

  std::unordered_set<std::string> listed;
  std::unordered_map<std::string, std::uint16_t> matched;  // netlist ID -> component number
  // A netlist ID is either missing from the board, carried by several board components (then none
  // of them is matched), or matched to exactly one component number.
  for (const NetlistComponent& c : netlist.components) {
    listed.insert(c.id);
    const auto it = componentsWithId.find(c.id);
    if (it == componentsWithId.end()) report.missingComponents.push_back(c.id);
    else if (it->second.size() > 1) report.ambiguousComponents.push_back(c.id);
    else matched[c.id] = it->second.front();
  }
  // Every board ID the netlist does not list is reported, including IDs that several components
  // share.
  for (const auto& [id, numbers] : componentsWithId)
    if (!listed.count(id)) report.unlistedComponents.push_back(id);

  // Pads of the matched components by component number and pad name.
  std::unordered_set<std::uint16_t> wanted;
  for (const auto& [id, number] : matched) wanted.insert(number);
  // The key is the component number and the pad name in the board's encoding. Several pads with
  // one name all take the net.
  std::map<std::pair<std::uint16_t, std::string>, std::vector<size_t>> padsByName;
  for (size_t i = 0; i < objects.size(); ++i) {
    const LayoutObject& o = objects[i];
    if (o.isPadLike() && o.component != 0 && !o.name.empty() && wanted.count(o.component))
      padsByName[{o.component, o.name}].push_back(i);
  }

  std::vector<std::vector<size_t>> padsOfNet;
  for (const Net& net : netlist.nets) {
    // Net indices follow the netlist's order; padsOfNet and netNames stay parallel to it.
    const auto netIndex = std::int32_t(plan.netNames.size());
    plan.netNames.push_back(net.name);
    std::vector<size_t>& pads = padsOfNet.emplace_back();
    for (const NetlistNode& node : net.nodes) {
      const auto c = matched.find(node.component);
      if (c == matched.end()) continue;  // reported with its component
      const auto p = padsByName.find({c->second, ansiOf(node.pad)});
      // A pad the netlist names but the matched footprint lacks is reported and skipped.
      if (p == padsByName.end()) {
        report.missingPads.push_back(node);
        continue;
      }
      for (size_t i : p->second) {
        plan.netOf[i] = netIndex;
        pads.push_back(i);
      }
    }
    report.pads += pads.size();
  }

  // Connections already there: kept within a net, removed otherwise.
  std::vector<std::pair<size_t, size_t>> existing;
  // Connections are collected from both ends. A partner that indexOf cannot find, or a connection
  // to the object itself, is ignored.
  for (size_t i = 0; i < objects.size(); ++i) {
    for (ObjectId partner : objects[i].connections) {
      const long j = objects.indexOf(partner);
      if (j < 0 || size_t(j) == i) continue;
      // Each pair is stored as (lower, higher), so after sort and unique a connection listed on
      // both ends counts once.
      existing.emplace_back(std::min(i, size_t(j)), std::max(i, size_t(j)));
    }
  }
  std::sort(existing.begin(), existing.end());
  existing.erase(std::unique(existing.begin(), existing.end()), existing.end());
  std::vector<std::vector<std::pair<size_t, size_t>>> keptOfNet(padsOfNet.size());
  for (const auto& [a, b] : existing) {
    // A connection is kept only when both ends carry the same net. An end with -1 never matches,
    // so any connection touching an object without a net is planned for removal.
    const std::int32_t net = plan.netOf[a];
    if (net >= 0 && net == plan.netOf[b]) {
      keptOfNet[size_t(net)].emplace_back(a, b);
      ++report.kept;
    } else {
      plan.remove.emplace_back(a, b);
    }
  }
  report.removed = plan.remove.size();

  // Nets with fewer than two pads need no links. For the others, pads get local indices and
  // centres, kept connections merge them into groups, and the tree links only groups that are not
  // yet joined.
  for (size_t n = 0; n < padsOfNet.size(); ++n) {
    const std::vector<size_t>& pads = padsOfNet[n];
    if (pads.size() < 2) continue;
    std::unordered_map<size_t, size_t> local;
    std::vector<PointD> at;
    for (size_t k = 0; k < pads.size(); ++k) {
      local[pads[k]] = k;
      at.push_back(centreOf(objects[pads[k]]));
    }
    DisjointSets joined(pads.size());
    for (const auto& [a, b] : keptOfNet[n]) joined.join(local[a], local[b]);
    spanningTree(pads, at, joined, plan.add);
  }
  report.added = plan.add.size();

  // The planes take the ground net unless the user named another.
  report.groundNet = groundLikeNet(plan.netNames);
  // Planes are planned only when the netlist has a ground-like net. Inner layers count only when
  // the board has them. A plane with no net or with that net already takes it; a plane with
  // another chosen net keeps it.
  if (!report.groundNet.empty()) {
    for (int layer : {Layer::C1, Layer::C2, Layer::I1, Layer::I2}) {
      if ((layer == Layer::I1 || layer == Layer::I2) && !board.header.innerLayers) continue;
      const std::string& chosen = board.header.planeNetOf(layer);
      if (chosen.empty() || chosen == report.groundNet) report.planesGiven.push_back(layer);
      else report.planesKept.emplace_back(layer, chosen);
    }
  }
  return plan;
}

std::string groundLikeNet(const std::vector<std::string>& netNames) {
  // The ground names are the outer loop, so their order wins over the netlist's order: for nets
  // {"vss", "GND"} the result is "GND". The comparison ignores case, so "gnd" also matches.
  for (const char* ground : {"GND", "0V", "VSS", "AGND", "DGND"})
    for (const std::string& name : netNames)
      if (QString::fromStdString(name).compare(QLatin1String(ground), Qt::CaseInsensitive) == 0) return name;
  return {};
}

bool applyNetlistImport(Editor& editor, const NetlistPlan& plan) {
  Board& board = *editor.board();
  ObjectList& objects = board.objects;
  // A plan whose object count differs from the board's is refused and nothing changes; only the
  // count is checked.
  if (plan.netOf.size() != objects.size()) return false;
  auto netName = [&](size_t i) {
    const std::int32_t n = plan.netOf[i];
    return n < 0 ? std::string() : plan.netNames[size_t(n)];
  };
  // Objects are marked when their net text changes, or when they are an end of an added or removed
  // connection; the count is given to expectModifies.
  std::vector<char> touched(objects.size(), 0);
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].isPadLike() && objects[i].net != netName(i)) touched[i] = 1;
  for (const auto& pairs : {&plan.add, &plan.remove})
    for (const auto& [a, b] : *pairs) touched[a] = touched[b] = 1;
  const size_t count = size_t(std::count(touched.begin(), touched.end(), 1));
  bool planes = false;
  // The planes count as a change only when some given layer does not already carry the ground net.
  for (int layer : plan.report.planesGiven) planes = planes || board.header.planeNetOf(layer) != plan.report.groundNet;
  if (count == 0 && !planes) return false;

  BoardChange change = editor.change();
  for (int layer : plan.report.planesGiven) change.setPlaneNet(layer, plan.report.groundNet);
  change.expectModifies(count);
  // Every object whose connections are edited below has already been passed to modify at this
  // point.
  for (size_t i = 0; i < objects.size(); ++i)
    if (touched[i]) change.modify(i).net = netName(i);
  for (const auto& [a, b] : plan.remove) {
    // std::erase drops every occurrence of the partner's ID, on both ends.
    std::erase(objects[a].connections, objects[b].id());
    std::erase(objects[b].connections, objects[a].id());
  }
  for (const auto& [a, b] : plan.add) {
    // Each link is added to both ends, the same two-way form that planning reads.
    objects[a].connections.push_back(objects[b].id());
    objects[b].connections.push_back(objects[a].id());
  }
  return true;
}

QStringList netlistReportLines(const NetlistReport& r, Language language) {
  // Long lists are cut, so that a report always fits a message box.
  constexpr size_t kShown = 100;
  // Shows at most 100 items, then the remaining count: 130 items give 100 names followed by " …
  // (+30)".
  auto list = [&](const std::vector<std::string>& items) {
    QStringList shown;
    for (size_t i = 0; i < items.size() && i < kShown; ++i) shown << QString::fromStdString(items[i]);
    QString s = shown.join(QStringLiteral(", "));
    if (items.size() > kShown) s += QStringLiteral(" … (+%1)").arg(items.size() - kShown);
    return s;
  };
  QStringList lines;
  // textIn takes the German, English and French text, in that order.
  lines << textIn(language, "Netze: %1, Pads mit Netz: %2", "Nets: %1, pads given a net: %2",
                  "Réseaux : %1, pastilles avec réseau : %2")
               .arg(r.nets)
               .arg(r.pads);
  lines << textIn(language, "Luftlinien hinzugefügt: %1, entfernt: %2, behalten: %3",
                  "Connections added: %1, removed: %2, kept: %3",
                  "Connexions ajoutées : %1, supprimées : %2, conservées : %3")
               .arg(r.added)
               .arg(r.removed)
               .arg(r.kept);
  if (!r.placedComponents.empty())
    lines << textIn(language, "Aus der Bibliothek platziert: %1", "Placed from the library: %1",
                    "Placés depuis la bibliothèque : %1")
                 .arg(list(r.placedComponents));
  if (!r.unplacedComponents.empty()) {
    std::vector<std::string> items;
    for (const UnplacedComponent& u : r.unplacedComponents) {
      const QString why = placementProblemText(u.problem, u.detail, language);
      // Each item reads "ID (footprint: reason)"; the footprint part is left out when the netlist
      // gives none.
      items.push_back(u.id + " (" + (u.footprint.empty() ? std::string() : u.footprint + ": ") +
                      why.toStdString() + ")");
    }
    lines << textIn(language, "Nicht aus der Bibliothek platziert: %1", "Not placed from the library: %1",
                    "Non placés depuis la bibliothèque : %1")
                 .arg(list(items));
  }
  if (!r.missingComponents.empty())
    lines << textIn(language, "Bauteile nicht auf der Platine: %1", "Components missing on the board: %1",
                    "Composants absents de la carte : %1")
                 .arg(list(r.missingComponents));
  if (!r.ambiguousComponents.empty())
    lines << textIn(language, "Bezeichnung mehrfach auf der Platine: %1", "ID used by several components: %1",
                    "ID portée par plusieurs composants : %1")
                 .arg(list(r.ambiguousComponents));
  if (!r.missingPads.empty()) {
    std::vector<std::string> pads;
    // Each missing pad is shown as component and pad joined by "-", such as "U1-9".
    for (const NetlistNode& n : r.missingPads) pads.push_back(n.component + "-" + n.pad);
    lines << textIn(language, "Pads nicht im Footprint: %1", "Pads missing on the footprint: %1",
                    "Pastilles absentes de l'empreinte : %1")
                 .arg(list(pads));
  }
  if (!r.unlistedComponents.empty())
    lines << textIn(language, "Bauteile nicht in der Netzliste: %1", "Components missing in the netlist: %1",
                    "Composants absents de la netliste : %1")
                 .arg(list(r.unlistedComponents));
  auto layerNames = [&](const std::vector<int>& layers) {
    QStringList names;
    // Layer 1 maps to TextId::LayerC1, and each following layer to the next text ID.
    for (int layer : layers) names << text(TextId(int(TextId::LayerC1) + layer - 1), language);
    return names.join(QStringLiteral(", "));
  };
  if (!r.planesGiven.empty())
    lines << textIn(language, "Massefläche (%1) auf dem Netz %2", "Ground plane (%1) on the net %2",
                    "Plan de masse (%1) sur le réseau %2")
                 .arg(layerNames(r.planesGiven), QString::fromStdString(r.groundNet));
  for (const auto& [layer, net] : r.planesKept)
    lines << textIn(language, "Massefläche %1 behält das gewählte Netz %2", "Ground plane %1 keeps the chosen net %2",
                    "Le plan de masse %1 garde le réseau choisi %2")
                 .arg(layerNames({layer}), QString::fromStdString(net));
  // Depends only on the four mismatch lists; the placement and plane lines never affect it.
  if (r.allMatched())
    lines << textIn(language, "Alle Bauteile und Pads zugeordnet.", "All components and pads matched.",
                    "Tous les composants et toutes les pastilles correspondent.");
  return lines;
}

}  // namespace tracora
