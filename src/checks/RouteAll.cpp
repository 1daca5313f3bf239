// SPDX-License-Identifier: GPL-3.0-or-later
#include "RouteAll.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <queue>
#include <map>
#include <set>

#include "BoardEdge.h"
#include "Connectivity.h"
#include "CopperShape.h"
#include "LayeredOutlines.h"
#include "GroundPlane.h"
#include "ObjectBounds.h"
#include "PlaneRaster.h"
#include "model/GeometryPick.h"
#include "model/Rounding.h"
#include "model/SpatialIndex.h"

namespace tracora {

namespace {

// Kept beyond every distance: routes are stored as single-precision points.
constexpr double kMargin = 2;
// The search stays within the box of the two pads grown by half its longer
// side, at least this many cells: a detour further out is rarely the way,
// and a connection without a path would otherwise search the whole board.
constexpr std::int64_t kAround = 60;
constexpr std::int64_t kMaxCells = 3000;
// Step costs: straight, diagonal, a via; a cell of a route that may be
// ripped up costs extra.
constexpr std::int32_t kStraight = 10, kDiagonal = 14, kVia = 80, kRipCell = 400;
constexpr int kPollStates = 4096;
// A search that has taken this many steps gives up: the work per connection
// stays bounded on large boards.
constexpr size_t kMaxSteps = 300000;

constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct Obstacle {
  CopperShape shape;
  std::uint8_t layers = 0;  // bit 0: first routing layer, bit 1: second
  int net = -1;             // copper class (flood over copper); -1 blocks every route
  int route = -1;           // the planned route that laid it
  bool pad = false;         // no via inside a pad, whatever its net
  bool edge = false;        // a cut line of the board
  bool silk = false;        // silkscreen: no via under it
  bool alive = true;
  PointD hole;
  double holeRadius = 0;    // a drill, when > 0
  PointD holeSlot;          // half the slot's centre line, when the drill is a slot
  ObjectId owner;           // the board object, if any
  std::uint16_t component = 0;
};

enum CellState : std::uint8_t { kUnknown = 0, kFreeCell = 1, kFixed = 2, kRouteOnly = 3 };

PointF asF(PointD p) { return {float(p.x), float(p.y)}; }

// From p to the edge of an obstacle's drill: round, or a slot along its centre line.
double holeDistance(const Obstacle& o, PointD p) {
  const PointD a{o.hole.x - o.holeSlot.x, o.hole.y - o.holeSlot.y};
  const double lx = 2 * o.holeSlot.x, ly = 2 * o.holeSlot.y, len2 = lx * lx + ly * ly;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * lx + (p.y - a.y) * ly) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(a.x + t * lx - p.x, a.y + t * ly - p.y) - o.holeRadius;
}

CopperShape square(PointD p, double half) {
  CopperShape s;
  s.beginPolygon(0);
  s.addPolygonPoint({p.x - half, p.y - half});
  s.addPolygonPoint({p.x + half, p.y - half});
  s.addPolygonPoint({p.x + half, p.y + half});
  s.addPolygonPoint({p.x - half, p.y + half});
  s.endPolygon();
  return s;
}

Rect rectOf(const BoxD& b) {
  return {std::int32_t(std::floor(std::max(b.minX, -2e9))), std::int32_t(std::floor(std::max(b.minY, -2e9))),
          std::int32_t(std::ceil(std::min(b.maxX, 2e9))), std::int32_t(std::ceil(std::min(b.maxY, 2e9)))};
}

struct Connection {
  ObjectId a, b;
  size_t ia = 0, ib = 0;  // list indices
  PointD ca, cb;          // centres
  int netA = -1, netB = -1;  // copper classes of the two pads
  std::uint8_t layersA = 0, layersB = 0;  // routing layers each pad's copper is on
  double length = 0;
  size_t crowd = 0;  // pads of other nets in the box of the two pads
  int rippedUp = 0;
  // The board's copper joins the pads already (planes too): nothing to lay.
  bool joined = false;
};

struct Path {
  std::vector<std::pair<std::int64_t, int>> states;  // (cell index, layer bit index), from b to a
  bool inPlane = false;  // ends in the plane joined to a, not on a
};

class Planner {
 public:
  Planner(const Board& board, const RouteAllSettings& s, PlaneProgress* progress);
  RouteAllResult run(const std::vector<std::pair<ObjectId, ObjectId>>& pairs);

 private:
  // Grid.
  PointD point(std::int64_t i, std::int64_t j) const {
    return {roundHalfEven(double(i) * g_) + double(ox_), double(oy_) - roundHalfEven(double(j) * g_)};
  }
  std::int64_t cellX(double x) const { return std::int64_t(roundHalfEven((x - double(ox_)) / g_)); }
  std::int64_t cellY(double y) const { return std::int64_t(-roundHalfEven((y - double(oy_)) / g_)); }

  void collectObstacles();
  void rebuildIndex();
  void query(const BoxD& box);
  int root(int k) const {
    while (k >= 0 && joined_[size_t(k)] != k) k = joined_[size_t(k)];
    return k;
  }
  void join(int a, int b) {
    a = root(a);
    b = root(b);
    if (a >= 0 && b >= 0 && a != b) joined_[size_t(std::max(a, b))] = std::min(a, b);
  }
  // Copper not joined to either pad of the connection blocks it: what the
  // pads' copper already reaches is theirs (as for the one-click router).
  bool blocks(const Obstacle& o, const Connection& c) const {
    if (!o.alive) return false;
    if (o.net < 0) return true;
    const int r = root(o.net);
    return r != root(c.netA) && r != root(c.netB);
  }
  // A route of this run whose connection may still be ripped up.
  bool rippable(const Obstacle& o) const {
    return o.route >= 0 && connections_[routeConnection_[size_t(o.route)]].rippedUp < s_.ripUps;
  }
  CellState classifyCell(std::int64_t i, std::int64_t j, int layer, const Connection& c);
  CellState classifyVia(std::int64_t i, std::int64_t j, const Connection& c);
  std::set<int> routesAtCell(std::int64_t i, std::int64_t j, int layer, const Connection& c);
  std::set<int> routesAtVia(std::int64_t i, std::int64_t j, const Connection& c);
  std::optional<std::set<int>> blockers(const Connection& c);

  bool setUpGrid(const Connection& c);
  std::vector<std::int64_t> padCells(ObjectId pad, PointD centre);
  std::optional<Path> search(const Connection& c, std::uint8_t layers, bool vias, bool ripUp, size_t* reached);
  bool endsInPlane(const LayoutObject& pad, int l) const;
  const PlaneRaster* planeJoinedTo(const Connection& c, int l);
  size_t reachable(const Connection& c, bool fromA, size_t limit);
  std::optional<PlannedRoute> build(const Connection& c, const Path& path);
  bool keepsDistance(const LayoutObject& o, const Connection& c);
  std::optional<PlannedRoute> route(const Connection& c);
  void lay(size_t connection, PlannedRoute r);
  void rip(int route);
  bool outsideOutline(PointD p) const;
  std::uint16_t wallOf(const Connection& c, bool aSide);
  bool cancelled() {
    if (!progress_) return false;
    if (cancelled_) return true;
    cancelled_ = progress_->cancelled();
    return cancelled_;
  }

  const Board& board_;
  RouteAllSettings s_;
  PlaneProgress* progress_;
  GeometryContext ctx_;
  std::uint8_t layerCode_[2];
  double w_ = 0, d_ = 0, edgeGap_ = 0, holeGap_ = 0, viaRadius_ = 0, viaDrillRadius_ = 0, g_ = 0;
  std::int64_t ox_ = 0, oy_ = 0;
  std::vector<Obstacle> obstacles_;
  std::map<ObjectId, size_t> copperOf_;  // a pad's copper among the obstacles
  std::vector<CopperShape> edges_;
  bool outlineDrawn_ = false;  // lines on layer O, else the board rectangle
  SpatialIndex index_;
  size_t indexed_ = 0;
  double reach_ = 0;  // the largest distance any test looks beyond a shape
  std::vector<std::uint32_t> found_;
  std::vector<int> netOf_;
  std::vector<int> joined_;  // union of copper classes through laid routes
  int classes_ = 0;
  size_t version_ = 0;       // counts changes of the laid routes
  const Connection* gridFor_ = nullptr;
  size_t gridVersion_ = 0;
  std::vector<Connection> connections_;
  // Laid routes: the route and the connection it serves; empty when ripped.
  std::vector<std::optional<PlannedRoute>> routes_;
  std::vector<size_t> routeConnection_;
  std::vector<int> routeOf_;  // per connection, -1 when not routed
  bool cancelled_ = false;

  // The grid of one search.
  std::int64_t i0_ = 0, j0_ = 0, nx_ = 0, ny_ = 0;
  std::vector<std::uint8_t> cells_[2];
  std::vector<std::uint8_t> viaCells_;
  std::vector<std::int32_t> cost_;
  std::vector<std::int64_t> parent_;

  // Planes on a net, per routing layer, built on first use: the plane's own
  // copper, and the joined plane flooded from the last pad asked for.
  std::array<std::optional<PlaneRaster>, 2> bare_, planeJoined_, reachedFrom_;
  std::array<long, 2> reachedPad_{-1, -1};
};

Planner::Planner(const Board& board, const RouteAllSettings& s, PlaneProgress* progress)
    : board_(board), s_(s), progress_(progress) {
  ctx_ = GeometryContext::forBoard(board.header);
  layerCode_[0] = s.firstLayer;
  layerCode_[1] = s.secondLayer;
  const DrcSettings& r = s.rules;
  w_ = std::max<double>(s.route.width, r.trackMin ? r.trackMinimum : 0);
  d_ = std::max<double>(s.route.distance, r.copper ? r.copperDistance : 0) + kMargin;
  edgeGap_ = (r.boardEdge ? double(r.boardEdgeDistance) : 0) + kMargin;
  holeGap_ = (r.holes ? double(r.holeDistance) : 0) + kMargin;
  viaRadius_ = s.viaDiameter / 2.0;
  viaDrillRadius_ = s.viaDrill / 2.0;
  g_ = s.route.pitch;
  if (s.route.onEditorGrid) {
    const double x0 = board.header.originX, y0 = board.header.originY;
    ox_ = std::int64_t(x0 - roundHalfEven(roundHalfEven(x0 / g_) * g_));
    oy_ = std::int64_t(y0 - roundHalfEven(roundHalfEven(y0 / g_) * g_));
  }
  reach_ = std::max({d_, edgeGap_, holeGap_}) + w_ + viaRadius_ + g_;
}

void Planner::collectObstacles() {
  const ObjectList& list = board_.objects;
  netOf_.assign(list.size(), -1);
  {
    Connectivity connectivity(board_);
    int next = 0;
    std::vector<std::int32_t> grouped(list.size(), -1);
    for (size_t i = 0; i < list.size(); ++i) {
      if (grouped[i] >= 0 || !Connectivity::conducts(list[i]) || !isCopperLayer(list[i].layer)) continue;
      for (std::uint32_t k : connectivity.flood(i, {}, &grouped)) {
        grouped[k] = next;
        netOf_[k] = next;
      }
      ++next;
    }
    classes_ = next;
    joined_.resize(size_t(next));
    for (int k = 0; k < next; ++k) joined_[size_t(k)] = k;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    std::uint8_t layers = 0;
    for (int k = 0; k < 2; ++k)
      if (onCopperLayer(o, layerCode_[k], board_.header)) layers |= std::uint8_t(1 << k);
    const bool hasHole = o.type == Kind::Pad && o.size2 > 0;
    std::optional<PointD> c;
    if (hasHole) c = centre(o, ctx_);
    if (layers && !o.cutout && Connectivity::conducts(o)) {
      GeometryContext ctx = ctx_;
      ctx.currentLayer = layerCode_[(layers & 1) ? 0 : 1];
      Obstacle ob;
      ob.shape = copperShape(o, ctx);
      if (!ob.shape.isEmpty()) {
        ob.layers = layers;
        ob.net = netOf_[i];
        ob.pad = o.isPadLike();
        ob.owner = o.id();
        ob.component = o.component;
        if (hasHole && c) {
          ob.hole = *c;
          ob.holeRadius = o.size2;
          ob.holeSlot = {o.slot.x, o.slot.y};
        }
        // A pad's copper on one layer only: its drill still goes through.
        const bool holeElsewhere = hasHole && c && layers != 3;
        if (ob.pad) copperOf_[o.id()] = obstacles_.size();
        obstacles_.push_back(std::move(ob));
        if (!holeElsewhere) continue;
      }
    }
    if (hasHole && c && isCopperLayer(o.layer)) {
      // A drill where the pad has no copper blocks the other nets' routes.
      Obstacle ob;
      ob.shape.addPoint(*c, o.size2);
      ob.layers = 3;
      ob.net = netOf_[i];
      ob.pad = true;
      ob.hole = *c;
      ob.holeRadius = o.size2;
      ob.holeSlot = {o.slot.x, o.slot.y};
      ob.owner = o.id();
      ob.component = o.component;
      obstacles_.push_back(std::move(ob));
    }
  }
  // Vias stay clear of the silkscreen of both sides.
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (o.layer != Layer::S1 && o.layer != Layer::S2) continue;
    Obstacle ob;
    ob.shape = copperShape(o, ctx_);
    if (ob.shape.isEmpty()) continue;
    ob.silk = true;
    ob.owner = o.id();
    obstacles_.push_back(std::move(ob));
  }
  edges_ = boardEdgeLines(board_);
  for (const LayoutObject& o : list)
    if (o.layer == Layer::O && (o.type == Kind::Track || o.type == Kind::Zone)) outlineDrawn_ = true;
  for (const CopperShape& e : edges_) {
    Obstacle ob;
    ob.shape = e;
    ob.layers = 3;
    ob.edge = true;
    obstacles_.push_back(std::move(ob));
  }
  rebuildIndex();
}

void Planner::rebuildIndex() {
  std::vector<Rect> rects;
  rects.reserve(obstacles_.size());
  for (const Obstacle& o : obstacles_) rects.push_back(o.alive ? rectOf(o.shape.box.grown(1)) : Rect::noOutline());
  index_ = SpatialIndex(std::move(rects));
  indexed_ = obstacles_.size();
}

void Planner::query(const BoxD& box) {
  index_.query(rectOf(box), found_);
  // Obstacles laid since the index was built are few: test them all.
  for (size_t k = indexed_; k < obstacles_.size(); ++k)
    if (obstacles_[k].alive && obstacles_[k].shape.box.gap(box) <= 0) found_.push_back(std::uint32_t(k));
}

// A cell is free on a layer when the square of side w + 2d about its point
// meets no copper of another net there: a track between two free
// neighbouring cells then keeps the distance d.
CellState Planner::classifyCell(std::int64_t i, std::int64_t j, int layer, const Connection& c) {
  const PointD p = point(i, j);
  const double half = w_ / 2 + d_;
  const CopperShape q = square(p, half);
  query(q.box.grown(std::max(edgeGap_ - d_, 0.0) + 1));
  bool byRoute = false;
  for (std::uint32_t k : found_) {
    const Obstacle& o = obstacles_[k];
    if (!(o.layers & (1 << layer)) || !blocks(o, c)) continue;
    const double need = o.edge ? std::max(edgeGap_ - d_, 0.0) + kMargin : kMargin;
    if (shapeGap(q, o.shape, need).distance < need) {
      if (!rippable(o)) return kFixed;
      byRoute = true;
    }
  }
  return byRoute ? kRouteOnly : kFreeCell;
}

// A via at the cell keeps the distance from copper of other nets on both
// layers, stays off every pad, keeps the hole distance from every drill and
// the edge distance from the board's edge.
CellState Planner::classifyVia(std::int64_t i, std::int64_t j, const Connection& c) {
  const PointD p = point(i, j);
  CopperShape disk;
  disk.addPoint(p, viaRadius_);
  query(disk.box.grown(reach_));
  bool byRoute = false;
  for (std::uint32_t k : found_) {
    const Obstacle& o = obstacles_[k];
    if (!o.alive) continue;
    bool hit = false;
    if (o.edge) {
      hit = shapeGap(disk, o.shape, edgeGap_).distance < edgeGap_;
    } else if (o.silk) {
      hit = shapeGap(disk, o.shape, d_).distance < d_;
    } else if (o.layers) {
      if ((o.pad || blocks(o, c)) && shapeGap(disk, o.shape, d_).distance < d_) hit = true;
      if (!hit && o.holeRadius > 0 &&
          holeDistance(o, p) - viaDrillRadius_ < holeGap_)
        hit = true;
    }
    if (!hit) continue;
    if (!rippable(o)) return kFixed;
    byRoute = true;
  }
  return byRoute ? kRouteOnly : kFreeCell;
}

std::set<int> Planner::routesAtCell(std::int64_t i, std::int64_t j, int layer, const Connection& c) {
  std::set<int> out;
  const CopperShape q = square(point(i, j), w_ / 2 + d_);
  query(q.box.grown(1));
  for (std::uint32_t k : found_) {
    const Obstacle& o = obstacles_[k];
    if (rippable(o) && (o.layers & (1 << layer)) && blocks(o, c) && shapeGap(q, o.shape, kMargin).distance < kMargin)
      out.insert(o.route);
  }
  return out;
}

std::set<int> Planner::routesAtVia(std::int64_t i, std::int64_t j, const Connection& c) {
  std::set<int> out;
  const PointD p = point(i, j);
  CopperShape disk;
  disk.addPoint(p, viaRadius_);
  query(disk.box.grown(reach_));
  for (std::uint32_t k : found_) {
    const Obstacle& o = obstacles_[k];
    if (!rippable(o) || !o.alive) continue;
    if ((blocks(o, c) && shapeGap(disk, o.shape, d_).distance < d_) ||
        (o.holeRadius > 0 && holeDistance(o, p) - viaDrillRadius_ < holeGap_))
      out.insert(o.route);
  }
  return out;
}

// The cells whose track square lies on the board; a large board is cut to
// the connection's surroundings.
bool Planner::setUpGrid(const Connection& c) {
  const BoardHeader& h = board_.header;
  const double m = w_ / 2;
  std::int64_t left = std::int64_t(std::ceil((m - double(ox_)) / g_));
  std::int64_t right = std::int64_t(std::floor((h.width - m - double(ox_)) / g_));
  std::int64_t top = std::int64_t(std::ceil((double(oy_) + m) / g_));
  std::int64_t bottom = std::int64_t(std::floor((double(oy_) - m + h.height) / g_));
  const std::int64_t ax = cellX(c.ca.x), ay = cellY(c.ca.y), bx = cellX(c.cb.x), by = cellY(c.cb.y);
  const std::int64_t around = std::max(kAround, std::max(std::abs(ax - bx), std::abs(ay - by)) / 2);
  left = std::max(left, std::min(ax, bx) - around);
  right = std::min(right, std::max(ax, bx) + around);
  top = std::max(top, std::min(ay, by) - around);
  bottom = std::min(bottom, std::max(ay, by) + around);
  if (right < left || bottom < top || right - left > kMaxCells || bottom - top > kMaxCells) return false;
  i0_ = left;
  j0_ = top;
  nx_ = right - left + 1;
  ny_ = bottom - top + 1;
  auto inside = [&](std::int64_t x, std::int64_t y) { return x >= left && x <= right && y >= top && y <= bottom; };
  if (!inside(ax, ay) || !inside(bx, by)) return false;
  // The cells classified for this connection hold while no route changed.
  if (gridFor_ == &c && gridVersion_ == version_) return true;
  gridFor_ = &c;
  gridVersion_ = version_;
  const size_t n = size_t(nx_ * ny_);
  for (auto& layer : cells_) layer.assign(n, kUnknown);
  viaCells_.assign(n, kUnknown);
  return true;
}

// The grid cells (local indices) whose point lies on the pad's copper: a
// track may start at any of them, the piece from the pad's centre then runs
// over the pad. The centre's cell always counts.
std::vector<std::int64_t> Planner::padCells(ObjectId pad, PointD centre) {
  std::vector<std::int64_t> out;
  auto add = [&](std::int64_t i, std::int64_t j) {
    const std::int64_t x = i - i0_, y = j - j0_;
    if (x >= 0 && y >= 0 && x < nx_ && y < ny_) out.push_back(y * nx_ + x);
  };
  add(cellX(centre.x), cellY(centre.y));
  const auto it = copperOf_.find(pad);
  if (it == copperOf_.end()) return out;
  const CopperShape& shape = obstacles_[it->second].shape;
  const BoxD& box = shape.box;
  // Large copper (a zone under the pad) is not searched cell by cell.
  if (box.maxX - box.minX > 40 * g_ || box.maxY - box.minY > 40 * g_) return out;
  for (std::int64_t j = cellY(box.maxY); j <= cellY(box.minY); ++j)
    for (std::int64_t i = cellX(box.minX); i <= cellX(box.maxX); ++i) {
      CopperShape dot;
      dot.addPoint(point(i, j), 0);
      if (shapeGap(dot, shape, 1).distance <= 0) add(i, j);
    }
  return out;
}

// The pad takes part in the plane of routing layer l as the plane itself
// has it: on that layer, or by the plated barrel of a through-hole pad of
// the other side, joined by spokes.
bool Planner::endsInPlane(const LayoutObject& pad, int l) const {
  return s_.endsInPlane && isInPlaneOf(pad, layerCode_[l], board_.header) && s_.endsInPlane(pad, layerCode_[l]);
}

// The joined plane of routing layer l flooded from pad a (its region marked
// Reached), when a connection of the plane's net may end in it there.
const PlaneRaster* Planner::planeJoinedTo(const Connection& c, int l) {
  const ObjectList& list = board_.objects;
  if (!endsInPlane(list[c.ia], l) || !s_.endsInPlane(list[c.ib], layerCode_[l])) return nullptr;
  const size_t k = size_t(l);
  if (reachedPad_[k] == long(c.ia)) return reachedFrom_[k] ? &*reachedFrom_[k] : nullptr;
  if (!planeJoined_[k]) {
    planeJoined_[k] = planeRaster(board_, layerCode_[l]);
    bare_[k] = planeRaster(board_, layerCode_[l], nullptr, PlaneRasterContent::Bare);
  }
  reachedPad_[k] = long(c.ia);
  reachedFrom_[k].reset();
  if (!planeJoined_[k] || !bare_[k]) return nullptr;
  const RasterPixel px = planeJoined_[k]->pixelOf(referencePoint(list[c.ia]));
  if (!planeJoined_[k]->isCopper(px)) return nullptr;
  reachedFrom_[k] = planeJoined_[k];
  reachedFrom_[k]->floodReach(px);
  return &*reachedFrom_[k];
}

std::optional<Path> Planner::search(const Connection& c, std::uint8_t layers, bool vias, bool ripUp, size_t* reached) {
  if (reached) *reached = 0;
  const std::uint8_t startLayers = c.layersB & layers, targetLayers = c.layersA & layers;
  if (!startLayers) return std::nullopt;
  // Planes on a net: where s_.endsInPlane says pad a's net owns the plane of
  // a layer, the cells of that layer on plane copper joined to a count as
  // targets too (also on the side a through-hole pad joins by its barrel):
  // the route ends where it meets the plane, at the nearest such cell (no
  // estimate towards a then).
  std::array<const PlaneRaster*, 2> plane{};
  for (int l = 0; l < 2; ++l)
    if (layers & (1 << l)) plane[size_t(l)] = planeJoinedTo(c, l);
  const bool toPlane = plane[0] || plane[1];
  if ((!targetLayers && !toPlane) || !setUpGrid(c)) return std::nullopt;
  const std::int64_t n = nx_ * ny_;
  const std::int64_t tx = cellX(c.ca.x) - i0_, ty = cellY(c.ca.y) - j0_;
  // The pads' own cells are free: the track starts on the pad.
  const std::vector<std::int64_t> starts = padCells(c.b, c.cb), targets = padCells(c.a, c.ca);
  std::vector<std::uint8_t> target(size_t(n), 0);
  for (int l = 0; l < 2; ++l) {
    for (std::int64_t k : starts)
      if (startLayers & (1 << l)) cells_[l][size_t(k)] = kFreeCell;
    for (std::int64_t k : targets)
      if (targetLayers & (1 << l)) cells_[l][size_t(k)] = kFreeCell;
  }
  for (std::int64_t k : targets) target[size_t(k)] = 1;
  auto inPlane = [&](int l, std::int64_t x, std::int64_t y) {
    const PlaneRaster* reached = plane[size_t(l)];
    if (!reached) return false;
    const PointD p = point(x + i0_, y + j0_);
    const RasterPixel px = reached->pixelOf(IntPoint{roundToInt32(p.x), roundToInt32(p.y)});
    return reached->contains(px) && reached->at(px) == PlaneRaster::Reached && bare_[size_t(l)]->isCopper(px);
  };
  auto state = [&](std::int64_t x, std::int64_t y, int l) -> CellState {
    std::uint8_t& v = cells_[l][size_t(y * nx_ + x)];
    if (v == kUnknown) v = classifyCell(x + i0_, y + j0_, l, c);
    return CellState(v);
  };
  auto passable = [&](CellState st) { return st == kFreeCell || (ripUp && st == kRouteOnly); };
  cost_.assign(size_t(2 * n), std::numeric_limits<std::int32_t>::max());
  parent_.assign(size_t(2 * n), -1);
  using Item = std::pair<std::int64_t, std::int64_t>;  // (estimate, state)
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  auto heuristic = [&](std::int64_t x, std::int64_t y) -> std::int64_t {
    if (toPlane) return 0;
    const std::int64_t dx = std::abs(x - tx), dy = std::abs(y - ty);
    return kStraight * std::max(dx, dy) + (kDiagonal - kStraight) * std::min(dx, dy);
  };
  for (int l = 0; l < 2; ++l)
    if (startLayers & (1 << l))
      for (std::int64_t k : starts) {
        const std::int64_t st = l * n + k;
        cost_[size_t(st)] = 0;
        open.push({heuristic(k % nx_, k / nx_), st});
      }
  int poll = 0;
  size_t popped = 0;
  while (!open.empty()) {
    const auto [estimate, st] = open.top();
    open.pop();
    const int l = int(st / n);
    const std::int64_t cell = st % n, x = cell % nx_, y = cell / nx_;
    const std::int32_t here = cost_[size_t(st)];
    if (estimate - heuristic(x, y) > here) continue;  // a stale entry
    if (++popped > kMaxSteps) break;
    if (++poll == kPollStates) {
      poll = 0;
      if (cancelled()) return std::nullopt;
    }
    const bool meetsPlane = toPlane && inPlane(l, x, y);
    if ((target[size_t(cell)] && (targetLayers & (1 << l))) || meetsPlane) {
      Path path;
      path.inPlane = meetsPlane && !target[size_t(cell)];
      for (std::int64_t k = st; k >= 0; k = parent_[size_t(k)]) path.states.push_back({k % n, int(k / n)});
      std::reverse(path.states.begin(), path.states.end());  // from b to a
      if (reached) *reached = popped;
      return path;
    }
    auto relax = [&](std::int64_t next, std::int32_t step, std::int64_t nx, std::int64_t ny) {
      const std::int32_t total = here + step;
      if (total >= cost_[size_t(next)]) return;
      cost_[size_t(next)] = total;
      parent_[size_t(next)] = st;
      open.push({total + heuristic(nx, ny), next});
    };
    for (int dir = 0; dir < 8; ++dir) {
      const std::int64_t nx = x + kDx[dir], ny = y + kDy[dir];
      if (nx < 0 || ny < 0 || nx >= nx_ || ny >= ny_) continue;
      const CellState to = state(nx, ny, l);
      if (!passable(to)) continue;
      std::int32_t step = dir % 2 ? kDiagonal : kStraight;
      if (dir % 2) {
        // A diagonal step passes between the two cells beside it.
        const CellState s1 = state(nx, y, l), s2 = state(x, ny, l);
        if (!passable(s1) || !passable(s2)) continue;
        if (s1 == kRouteOnly || s2 == kRouteOnly) step += kRipCell;
      }
      if (to == kRouteOnly) step += kRipCell;
      relax(l * n + ny * nx_ + nx, step, nx, ny);
    }
    if (vias && layers == 3) {
      const int other = 1 - l;
      const CellState to = state(x, y, other);
      if (passable(to)) {
        std::uint8_t& v = viaCells_[size_t(cell)];
        if (v == kUnknown) v = classifyVia(x + i0_, y + j0_, c);
        if (passable(CellState(v))) {
          std::int32_t step = kVia;
          if (v == kRouteOnly || to == kRouteOnly) step += kRipCell;
          relax(other * n + cell, step, x, y);
        }
      }
    }
  }
  if (reached) *reached = popped;
  return std::nullopt;
}

// How many cells a flood from one pad reaches, up to limit: few means the
// pad is walled in.
size_t Planner::reachable(const Connection& c, bool fromA, size_t limit) {
  if (!setUpGrid(c)) return 0;
  const std::int64_t n = nx_ * ny_;
  const PointD p = fromA ? c.ca : c.cb;
  const std::uint8_t layers = fromA ? c.layersA : c.layersB;
  const std::int64_t sx = cellX(p.x) - i0_, sy = cellY(p.y) - j0_;
  std::vector<std::uint8_t> seen(size_t(2 * n), 0);
  std::deque<std::int64_t> queue;
  for (int l = 0; l < 2; ++l)
    if (layers & (1 << l)) {
      queue.push_back(l * n + sy * nx_ + sx);
      seen[size_t(queue.back())] = 1;
    }
  size_t count = 0;
  while (!queue.empty() && count < limit) {
    const std::int64_t st = queue.front();
    queue.pop_front();
    ++count;
    const int l = int(st / n);
    const std::int64_t cell = st % n, x = cell % nx_, y = cell / nx_;
    for (int dir = 0; dir < 8; dir += 2) {
      const std::int64_t nx = x + kDx[dir], ny = y + kDy[dir];
      if (nx < 0 || ny < 0 || nx >= nx_ || ny >= ny_) continue;
      const std::int64_t next = l * n + ny * nx_ + nx;
      if (seen[size_t(next)]) continue;
      seen[size_t(next)] = 1;
      std::uint8_t& v = cells_[l][size_t(ny * nx_ + nx)];
      if (v == kUnknown) v = classifyCell(nx + i0_, ny + j0_, l, c);
      if (v != kFixed) queue.push_back(next);
    }
  }
  return count;
}

// The route as tracks from b's centre to a's, one per layer run, with a via
// where it changes side.
std::optional<PlannedRoute> Planner::build(const Connection& c, const Path& path) {
  PlannedRoute r{c.a, c.b, {}};
  const auto& st = path.states;
  size_t k = 0;
  while (k < st.size()) {
    const int l = st[k].second;
    size_t end = k;
    while (end + 1 < st.size() && st[end + 1].second == l) ++end;
    std::vector<PointF> points;
    if (k == 0) points.push_back(asF(c.cb));
    int lastDir = -100;
    for (size_t m = k; m <= end; ++m) {
      const std::int64_t cell = st[m].first;
      const PointD p = point(cell % nx_ + i0_, cell / nx_ + j0_);
      int dir = -1;
      if (m < end) {
        const std::int64_t nextCell = st[m + 1].first;
        dir = int((nextCell % nx_ - cell % nx_ + 1) * 3 + (nextCell / nx_ - cell / nx_ + 1));
      }
      const PointF pf = asF(p);
      const bool ends = m == k || m == end;
      if ((ends || dir != lastDir) && (points.empty() || points.back() != pf)) points.push_back(pf);
      lastDir = dir;
    }
    if (end + 1 == st.size() && !path.inPlane && points.back() != asF(c.ca)) points.push_back(asF(c.ca));
    // The via itself meets the plane: no track of no length after it.
    if (points.size() == 1 && path.inPlane && k > 0 && end + 1 == st.size()) break;
    if (points.size() == 1) points.push_back(points.front());
    LayoutObject track = LayoutObject::makeTrack(std::int32_t(w_), layerCode_[l]);
    track.clearance = s_.clearance;
    track.points = std::move(points);
    track.autorouted = 1;
    track.routeStart = c.a;
    track.routeEnd = c.b;
    if (!keepsDistance(track, c)) return std::nullopt;
    r.objects.push_back(std::move(track));
    if (end + 1 < st.size()) {
      const std::int64_t cell = st[end].first;
      const PointD p = point(cell % nx_ + i0_, cell / nx_ + j0_);
      LayoutObject via = LayoutObject::makePad(asF(p), layerCode_[0], 1, float(viaDrillRadius_), float(viaRadius_));
      via.via = 1;
      via.clearance = s_.clearance;
      r.objects.push_back(std::move(via));
    }
    k = end + 1;
  }
  // A track ending beside the one before it on the same layer (a loop
  // through two vias) would be merged by nobody: keep the route as it is.
  return r;
}

// The laid track keeps the distance from the true copper of every other net
// and from the edge.
bool Planner::keepsDistance(const LayoutObject& track, const Connection& c) {
  const CopperShape shape = roundTrackShape(track.points, w_);
  query(shape.box.grown(reach_));
  const int layer = track.layer == layerCode_[0] ? 0 : 1;
  for (std::uint32_t k : found_) {
    const Obstacle& o = obstacles_[k];
    if (!(o.layers & (1 << layer)) || !blocks(o, c)) continue;
    const double need = o.edge ? edgeGap_ : d_;
    if (shapeGap(shape, o.shape, need).distance < need) {
      return false;
    }
  }
  return true;
}

std::optional<PlannedRoute> Planner::route(const Connection& c) {
  struct Attempt {
    std::uint8_t layers;
    bool vias;
  };
  // The first layer, the second, then both with vias; both with vias first
  // when the route may end in a plane: the plane is often nearer than pad a.
  bool plane = false;
  for (int l = 0; l < 2; ++l)
    plane = plane || (endsInPlane(board_.objects[c.ia], l) && s_.endsInPlane(board_.objects[c.ib], layerCode_[l]));
  const std::array<Attempt, 3> padFirst{Attempt{1, false}, Attempt{2, false}, Attempt{3, true}};
  const std::array<Attempt, 3> planeFirst{Attempt{3, true}, Attempt{1, false}, Attempt{2, false}};
  for (const Attempt& a : plane ? planeFirst : padFirst) {
    const auto path = search(c, a.layers, a.vias, false, nullptr);
    if (cancelled_) return std::nullopt;
    if (!path) continue;
    if (auto r = build(c, *path)) return r;

  }
  return std::nullopt;
}

// The routes of this run a path on both layers would have to cross;
// nothing when even those would not make room.
std::optional<std::set<int>> Planner::blockers(const Connection& c) {
  const auto path = search(c, 3, true, true, nullptr);
  if (!path) return std::nullopt;
  std::set<int> hit;
  for (const auto& [cell, l] : path->states)
    for (int r : routesAtCell(cell % nx_ + i0_, cell / nx_ + j0_, l, c)) hit.insert(r);
  for (size_t k = 1; k < path->states.size(); ++k)
    if (path->states[k].second != path->states[k - 1].second) {
      const std::int64_t cell = path->states[k].first;
      for (int r : routesAtVia(cell % nx_ + i0_, cell / nx_ + j0_, c)) hit.insert(r);
    }
  return hit;
}

void Planner::lay(size_t connection, PlannedRoute r) {
  const int index = int(routes_.size());
  const Connection& c = connections_[connection];
  join(c.netA, c.netB);
  ++version_;
  for (const LayoutObject& o : r.objects) {
    Obstacle ob;
    ob.net = c.netA;
    ob.route = index;
    if (o.type == Kind::Track) {
      ob.shape = roundTrackShape(o.points, w_);
      ob.layers = o.layer == layerCode_[0] ? 1 : 2;
    } else {
      ob.shape.addPoint({o.x, o.y}, viaRadius_);
      ob.layers = 3;
      ob.hole = {o.x, o.y};
      ob.holeRadius = viaDrillRadius_;
    }
    obstacles_.push_back(std::move(ob));
  }
  routes_.push_back(std::move(r));
  routeConnection_.push_back(connection);
  routeOf_[connection] = index;
  if (obstacles_.size() - indexed_ > 64) rebuildIndex();
}

void Planner::rip(int route) {
  for (Obstacle& o : obstacles_)
    if (o.route == route) o.alive = false;
  routeOf_[routeConnection_[size_t(route)]] = -1;
  routes_[size_t(route)].reset();
  // The classes the route joined part again.
  for (int k = 0; k < classes_; ++k) joined_[size_t(k)] = k;
  for (size_t r = 0; r < routes_.size(); ++r)
    if (routes_[r]) join(connections_[routeConnection_[r]].netA, connections_[routeConnection_[r]].netB);
  ++version_;
}

// Outside the board rectangle, or outside the closed lines of layer O (an
// even number of crossings of a ray to the right).
bool Planner::outsideOutline(PointD p) const {
  const BoardHeader& h = board_.header;
  if (p.x < 0 || p.x > h.width || p.y > 0 || p.y < -double(h.height)) return true;
  if (!outlineDrawn_) return false;
  int crossings = 0;
  for (const CopperShape& e : edges_)
    for (const ShapePart& part : e.parts) {
      if (part.core != CorePart::Segment) continue;
      const PointD a = e.points[part.first], b = e.points[part.first + 1];
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) ++crossings;
    }
  return crossings % 2 == 0;
}

// The part whose copper lies nearest the walled-in pad.
std::uint16_t Planner::wallOf(const Connection& c, bool aSide) {
  const PointD p = aSide ? c.ca : c.cb;
  CopperShape dot;
  dot.addPoint(p, 0);
  query(dot.box.grown(reach_ * 2));
  double best = 1e300;
  std::uint16_t part = 0;
  for (std::uint32_t k : found_) {
    const Obstacle& o = obstacles_[k];
    if (!blocks(o, c) || o.edge || o.silk || !o.component) continue;
    const double gap = shapeGap(dot, o.shape, 1e12).distance;
    if (gap < best) {
      best = gap;
      part = o.component;
    }
  }
  return part;
}

RouteAllResult Planner::run(const std::vector<std::pair<ObjectId, ObjectId>>& pairs) {
  RouteAllResult result;
  result.total = pairs.size();
  collectObstacles();
  const ObjectList& list = board_.objects;
  for (const auto& [a, b] : pairs) {
    Connection c;
    c.a = a;
    c.b = b;
    const long ia = list.indexOf(a), ib = list.indexOf(b);
    const auto ca = ia >= 0 ? centre(list[size_t(ia)], ctx_) : std::nullopt;
    const auto cb = ib >= 0 ? centre(list[size_t(ib)], ctx_) : std::nullopt;
    if (!ca || !cb || a == b) {
      result.left.push_back({a, b, RouteLeftReason::NoPath, 0});
      continue;
    }
    c.ia = size_t(ia);
    c.ib = size_t(ib);
    c.ca = *ca;
    c.cb = *cb;
    // The route runs towards the pad on a plane of its net: it may end there.
    auto onPlane = [&](size_t i) { return endsInPlane(list[i], 0) || endsInPlane(list[i], 1); };
    if (onPlane(c.ib) && !onPlane(c.ia)) {
      std::swap(c.a, c.b);
      std::swap(c.ia, c.ib);
      std::swap(c.ca, c.cb);
    }
    c.netA = netOf_[c.ia];
    c.netB = netOf_[c.ib];
    c.joined = c.netA >= 0 && c.netA == c.netB;
    for (int k = 0; k < 2; ++k) {
      if (onCopperLayer(list[c.ia], layerCode_[k], board_.header)) c.layersA |= std::uint8_t(1 << k);
      if (onCopperLayer(list[c.ib], layerCode_[k], board_.header)) c.layersB |= std::uint8_t(1 << k);
    }
    c.length = std::hypot(c.ca.x - c.cb.x, c.ca.y - c.cb.y);
    BoxD box;
    box.include(c.ca);
    box.include(c.cb);
    for (const Obstacle& o : obstacles_)
      if (o.pad && o.net != c.netA && o.net != c.netB && o.shape.box.gap(box) <= 0) ++c.crowd;
    connections_.push_back(c);
  }
  // Shortest first (to the tenth of a millimetre), then the most crowded.
  std::vector<size_t> order(connections_.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    const double lx = std::floor(connections_[x].length / 1000), ly = std::floor(connections_[y].length / 1000);
    if (lx != ly) return lx < ly;
    return connections_[x].crowd > connections_[y].crowd;
  });
  routeOf_.assign(connections_.size(), -1);
  std::deque<size_t> queue(order.begin(), order.end());
  std::vector<RouteLeftReason> failed(connections_.size(), RouteLeftReason::NotTried);
  std::vector<std::uint16_t> wall(connections_.size(), 0);
  size_t routedCount = 0;
  if (progress_) progress_->progress(0, result.total);
  while (!queue.empty()) {
    if (cancelled()) break;
    const size_t k = queue.front();
    queue.pop_front();
    Connection& c = connections_[k];
    failed[k] = RouteLeftReason::NotTried;
    if (c.joined) {
      // Joined as the connectivity check sees it: the connection is done.
      lay(k, PlannedRoute{c.a, c.b, {}});
      ++routedCount;
      if (progress_) progress_->progress(routedCount, result.total);
      continue;
    }
    if (outsideOutline(c.ca) || outsideOutline(c.cb)) {
      failed[k] = RouteLeftReason::OutsideOutline;
      continue;
    }
    std::optional<PlannedRoute> r = route(c);
    if (!r && !cancelled_) {
      // Rip up this run's routes in the way, route this one, and queue them again.
      const auto hit = blockers(c);
      bool allowed = hit && !hit->empty();
      const std::vector<int> ripped = hit ? std::vector<int>(hit->begin(), hit->end()) : std::vector<int>{};
      if (allowed) {
        std::vector<std::pair<size_t, PlannedRoute>> saved;
        for (int x : ripped) {
          saved.push_back({routeConnection_[size_t(x)], *routes_[size_t(x)]});
          rip(x);
        }
        r = route(c);
        if (r) {
          for (auto& [conn, old] : saved) {
            ++connections_[conn].rippedUp;
            queue.push_back(conn);
            --routedCount;
          }
        } else {
          for (auto& [conn, old] : saved) lay(conn, std::move(old));
          rebuildIndex();
        }
      }
    }
    if (cancelled_) break;
    if (!r) {
      failed[k] = RouteLeftReason::NoPath;
      constexpr size_t kWalledIn = 40;
      for (bool aSide : {true, false})
        if (failed[k] == RouteLeftReason::NoPath && reachable(c, aSide, kWalledIn) < kWalledIn) {
          failed[k] = RouteLeftReason::BlockedByPart;
          wall[k] = wallOf(c, aSide);
        }
      continue;
    }
    lay(k, std::move(*r));
    ++routedCount;
    if (progress_) progress_->progress(routedCount, result.total);
  }
  result.cancelled = cancelled_;
  for (size_t k = 0; k < connections_.size(); ++k) {
    if (routeOf_[k] >= 0) {
      result.routed.push_back(std::move(*routes_[size_t(routeOf_[k])]));
    } else {
      result.left.push_back({connections_[k].a, connections_[k].b, failed[k], wall[k]});
    }
  }
  return result;
}

}  // namespace

std::vector<std::pair<ObjectId, ObjectId>> openConnections(const Board& board, bool selectedOnly) {
  std::vector<std::pair<ObjectId, ObjectId>> out;
  const ObjectList& list = board.objects;
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& a = list[i];
    if (!a.isPadLike()) continue;
    for (ObjectId id : a.connections) {
      const long j = list.indexOf(id);
      if (j <= long(i)) continue;  // each pair once, from its first pad
      const LayoutObject& b = list[size_t(j)];
      if (!b.isPadLike()) continue;
      if (selectedOnly && !a.selected && !b.selected) continue;
      if (std::find(out.begin(), out.end(), std::pair{a.id(), b.id()}) == out.end()) out.push_back({a.id(), b.id()});
    }
  }
  return out;
}

bool padEndsInPlane(const BoardHeader& header, const LayoutObject& pad, int layer) {
  const std::string& net = header.planeNetOf(layer);
  return hasGroundPlane(header, layer) && !net.empty() && pad.isPadLike() && pad.net == net;
}

RouteAllResult planAllRoutes(const Board& board, const std::vector<std::pair<ObjectId, ObjectId>>& connections,
                             const RouteAllSettings& settings, PlaneProgress* progress) {
  if (!(settings.route.pitch >= 1) || !std::isfinite(settings.route.pitch) || settings.route.width <= 0) {
    RouteAllResult r;
    r.total = connections.size();
    for (const auto& [a, b] : connections) r.left.push_back({a, b, RouteLeftReason::NoPath, 0});
    return r;
  }
  return Planner(board, settings, progress).run(connections);
}

}  // namespace tracora
