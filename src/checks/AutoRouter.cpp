// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoRouter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Connectivity.h"
#include "CopperShape.h"
#include "LayeredOutlines.h"
#include "ObjectBounds.h"
#include "OutlinePolygon.h"
#include "PolygonPredicates.h"
#include "model/PadShape.h"
#include "model/Rounding.h"
#include "model/SpatialIndex.h"

namespace tracora {

namespace {

using Cell = std::int16_t;
// A cell is unclassified until searchPass tests it against the obstacles, then blocked or free.
// Labels from 0 at the start count wave steps and stop growing at kMaxLabel.
constexpr Cell kUnclassified = -3;
constexpr Cell kBlocked = -2;
constexpr Cell kFree = -1;
constexpr Cell kMaxLabel = std::numeric_limits<Cell>::max();
// A search pass classifies this many cells between two cancellation polls.
constexpr int kPollCells = 2048;

// Cell coordinates, inclusive on all four sides.
struct CellRect {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  std::int64_t area() const { return (right - left) * (bottom - top); }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

struct CellPos {
  std::int64_t x = 0, y = 0;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// The four orthogonal neighbours: up, right, down, left (y downwards).
constexpr int kSideX[4] = {0, 1, 0, -1};
constexpr int kSideY[4] = {-1, 0, 1, 0};

// Integer division truncating towards zero, as the window arithmetic wants.
std::int64_t half(std::int64_t v) { return v / 2; }

// Rounds half to even, then bounds the result so that converting a huge or infinite quotient to
// int64 stays defined.
std::int64_t clampCell(double v) {
  constexpr double limit = 1e15;
  return std::int64_t(std::clamp(roundHalfEven(v), -limit, limit));
}

class Router {
 public:
  // Geometry is evaluated on the active layer, which is also the layer being routed.
  Router(const Board& board, const LayoutObject& a, const LayoutObject& b, const RouteSettings& s,
         PlaneProgress* progress)
      : board_(board), a_(a), b_(b), s_(s), progress_(progress) {
    ctx_ = GeometryContext::forBoard(board.header);
    layer_ = board.header.activeLayerCode();
    ctx_.currentLayer = layer_;
  }

  RoutePlan run();

 private:
  // Cell x grows with board x, while cell y grows downwards as board y falls. With pitch 25 and no
  // offset, cell (4, 2) lies at (100, -50). cellOf is the inverse, rounded to the nearest cell.
  PointD point(CellPos c) const {
    return {roundHalfEven(double(c.x) * s_.pitch) + double(ox_), double(oy_) - roundHalfEven(double(c.y) * s_.pitch)};
  }
  CellPos cellOf(PointD p) const {
    return {clampCell((p.x - double(ox_)) / s_.pitch), -clampCell((p.y - double(oy_)) / s_.pitch)};
  }
  // cells_ holds kRouterCells entries per window row, counted from the window's top-left corner,
  // so the position must lie in the window.
  Cell& at(std::int64_t x, std::int64_t y) {
    return cells_[size_t((y - window_.top) * kRouterCells + (x - window_.left))];
  }
  Cell& at(CellPos c) { return at(c.x, c.y); }
  bool inWindow(std::int64_t x, std::int64_t y) const {
    return x >= window_.left && x <= window_.right && y >= window_.top && y <= window_.bottom;
  }
  bool strictlyInside(std::int64_t x, std::int64_t y) const {
    return x > window_.left && x < window_.right && y > window_.top && y < window_.bottom;
  }
  bool cancelled() { return progress_ && progress_->cancelled(); }

  void collectObstacles();
  void addObstacle(FixedPolygon polygon, CopperShape copper);
  bool touchesObstacle(const FixedPolygon& polygon);
  bool keepsDistance(const std::vector<PointF>& points);
  bool placeWindow();
  int searchPass(const CellRect& r);
  bool blockedCell(CellPos c);
  bool diagonalClear(CellPos a, CellPos b);
  std::optional<std::pair<CellPos, int>> nextCell(CellPos c, int direction);
  bool backtrace(std::vector<PointF>& track);
  FixedPolygon trackOutline(const std::vector<PointF>& points, std::int32_t width) const;

  const Board& board_;
  const LayoutObject& a_;
  const LayoutObject& b_;
  RouteSettings s_;
  PlaneProgress* progress_;
  GeometryContext ctx_;
  int layer_ = 0;
  // Offset of the routing grid from board zero; it stays zero unless the grid follows the editor
  // grid.
  std::int64_t ox_ = 0, oy_ = 0;
  PointD centreA_, centreB_;
  CellPos start_, target_;
  Rect windowUnits_ = Rect::noOutline();
  CellRect window_;
  // obstacles_, obstacleCopper_ and obstacleRects_ run in parallel: the spatial index returns
  // positions valid in all three.
  std::vector<FixedPolygon> obstacles_;
  std::vector<CopperShape> obstacleCopper_;  // the true copper, for the final check
  std::vector<Rect> obstacleRects_;
  SpatialIndex index_;
  std::vector<std::uint32_t> candidates_;
  std::vector<Cell> cells_;
  // The wave: cells still to expand (from head_ on), and cells held back
  // by unclassified neighbours until the search rectangle grows.
  std::vector<CellPos> wave_, parked_;
  size_t head_ = 0;
  bool started_ = false;
  FixedScale scale_{1.0};
};

// The index rectangle is the polygon's bounds in whole units, grown by one unit as a margin.
void Router::addObstacle(FixedPolygon polygon, CopperShape copper) {
  obstacleRects_.push_back(fixedToUnits(polygon.bounds()).grown(1));
  obstacles_.push_back(std::move(polygon));
  obstacleCopper_.push_back(std::move(copper));
}

void Router::collectObstacles() {
  const ObjectList& list = board_.objects;
  // The window estimate starts from the two pads and grows with each obstacle that is not a bare
  // hole.
  windowUnits_ = bounds(a_, ctx_).united(bounds(b_, ctx_));
  // What the two pads' copper already joins on this layer is no obstacle.
  std::vector<std::uint8_t> net(list.size(), 0);
  {
    // net marks everything flooded from either pad that lies on the routed layer. A pad that does
    // not conduct adds nothing.
    Connectivity connectivity(board_);
    for (const LayoutObject* pad : {&a_, &b_}) {
      const long i = list.indexOf(pad->id());
      if (i < 0 || !Connectivity::conducts(*pad)) continue;
      for (std::uint32_t k : connectivity.flood(size_t(i)))
        if (onCopperLayer(list[k], layer_, board_.header)) net[k] = 1;
    }
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (onCopperLayer(o, layer_, board_.header) && !o.cutout && !net[i]) {
      FixedPolygon polygon;
      if (o.type == Kind::Pad && o.form == 1) {
        // A round pad counts as its octagon: the grid cells see corners.
        LayoutObject octagon = o;
        rebuildPadPoints(octagon, 2);
        polygon = outlinePolygon(octagon, 1.0, ctx_);
      } else {
        polygon = outlinePolygon(o, 1.0, ctx_);
      }
      // Outlines without a first contour of at least two points are left out.
      if (polygon.contourCount() > 0 && polygon.contour(0).size() >= 2) {
        addObstacle(std::move(polygon), copperShape(o, ctx_));
        if (!o.isBareHole()) windowUnits_ = windowUnits_.united(bounds(o, ctx_));
      }
    } else if (o.type == Kind::Pad && isCopperLayer(o.layer) && o.id() != a_.id() && o.id() != b_.id() &&
               !(net[i] && !o.isBareHole()) && o.size2 > 0) {
      // The drill hole of a pad on another layer: a square around it.
      const double r = o.size2;
      const auto c = centre(o, ctx_);
      if (!c) continue;
      FixedPolygon square;
      square.addPoint(scale_.toFixed(PointD{c->x - r, c->y - r}));
      square.addPoint(scale_.toFixed(PointD{c->x + r, c->y - r}));
      square.addPoint(scale_.toFixed(PointD{c->x + r, c->y + r}));
      square.addPoint(scale_.toFixed(PointD{c->x - r, c->y + r}));
      square.endContour();
      CopperShape hole;
      hole.addPoint(*c, r);
      addObstacle(std::move(square), std::move(hole));
    }
  }
  // The index is built once, after every obstacle has been added.
  index_ = SpatialIndex(obstacleRects_);
}

bool Router::touchesObstacle(const FixedPolygon& polygon) {
  if (polygon.isEmpty()) return false;
  // Candidates come from the bounds grown by one unit; overlaps() decides on the exact polygons.
  index_.query(fixedToUnits(polygon.bounds()).grown(1), candidates_);
  for (std::uint32_t k : candidates_)
    if (overlaps(polygon, obstacles_[k])) return true;
  return false;
}

// The track keeps the distance to the true copper of every obstacle.
bool Router::keepsDistance(const std::vector<PointF>& points) {
  const CopperShape track = roundTrackShape(points, s_.width);
  // The query box reaches the distance plus one unit around the track, rounded outwards. So any
  // obstacle that could come closer than the distance is a candidate.
  const BoxD reach = track.box.grown(s_.distance + 1);
  const Rect r{std::int32_t(std::floor(reach.minX)), std::int32_t(std::floor(reach.minY)),
               std::int32_t(std::ceil(reach.maxX)), std::int32_t(std::ceil(reach.maxY))};
  index_.query(r, candidates_);
  for (std::uint32_t k : candidates_)
    if (shapeGap(track, obstacleCopper_[k], s_.distance).distance < s_.distance) return false;
  return true;
}

FixedPolygon Router::trackOutline(const std::vector<PointF>& points, std::int32_t width) const {
  LayoutObject track = LayoutObject::makeTrack(width, std::uint8_t(layer_));
  track.points = points;
  return outlinePolygon(track, 1.0, ctx_);
}

// The routing window in cells; false when start or target is not strictly
// inside it.
bool Router::placeWindow() {
  const BoardHeader& h = board_.header;
  const double g = s_.pitch;
  // Step 6: the obstacles' area with a margin, on the board.
  CellRect w;
  // Board y runs upwards and cell y downwards, so the top cell comes from maxY and the bottom from
  // minY. Ten cells of margin go on each side before the clip to the board's cells.
  w.left = clampCell(windowUnits_.minX / g) - 10;
  w.top = clampCell(-double(windowUnits_.maxY) / g) - 10;
  w.right = clampCell(windowUnits_.maxX / g) + 10;
  w.bottom = clampCell(-double(windowUnits_.minY) / g) + 10;
  w.left = std::max<std::int64_t>(w.left, 0);
  w.top = std::max<std::int64_t>(w.top, 0);
  w.right = std::min<std::int64_t>(w.right, clampCell(h.width / g) - 1);
  w.bottom = std::min<std::int64_t>(w.bottom, clampCell(h.height / g) - 1);
  // Step 7: at most 800 cells, centred between start and target.
  const std::int64_t limit = kRouterCells - 1;
  // The excess e is cut from both ends, half(e) + 1 each, then the run is shifted so its middle
  // lands halfway between s and t. Example: a span 201 over the limit moves each end by 101,
  // leaving it one under the limit.
  auto shrink = [&](std::int64_t& lo, std::int64_t& hi, std::int64_t s, std::int64_t t) {
    if (hi - lo > limit) {
      const std::int64_t e = (hi - lo) - limit;
      lo += half(e) + 1;
      hi -= half(e) + 1;
      const std::int64_t shift = (s + half(t - s)) - (lo + half(hi - lo));
      lo += shift;
      hi += shift;
    }
  };
  shrink(w.left, w.right, start_.x, target_.x);
  shrink(w.top, w.bottom, start_.y, target_.y);
  // The shifted window is clipped to the cells whose track square lies on
  // the board, so that a route never leaves it.
  const double margin = s_.width / 2.0;
  auto onBoardX = [&](std::int64_t i) {
    const double x = point({i, 0}).x;
    return x - margin >= 0 && x + margin <= h.width;
  };
  auto onBoardY = [&](std::int64_t j) {
    const double y = point({0, j}).y;
    return y + margin <= 0 && y - margin >= -double(h.height);
  };
  // The usable cells form one run per axis; its ends lie within a cell or
  // two of the estimates.
  auto clip = [](std::int64_t& lo, std::int64_t& hi, double firstGuess, double lastGuess, const auto& ok) {
    // Checks the seven cells around each estimate, taking the lowest usable one near the first and
    // the highest near the last. If none qualifies, the bounds fall to f + 4 and l - 4, and the
    // run is then only ever narrowed.
    const std::int64_t f = clampCell(firstGuess), l = clampCell(lastGuess);
    std::int64_t first = f + 4, last = l - 4;
    for (std::int64_t i = f - 3; i <= f + 3; ++i)
      if (ok(i)) {
        first = i;
        break;
      }
    for (std::int64_t i = l + 3; i >= l - 3; --i)
      if (ok(i)) {
        last = i;
        break;
      }
    lo = std::max(lo, first);
    hi = std::min(hi, last);
  };
  clip(w.left, w.right, (margin - double(ox_)) / g, (h.width - margin - double(ox_)) / g, onBoardX);
  clip(w.top, w.bottom, (double(oy_) + margin) / g, (double(oy_) - margin + h.height) / g, onBoardY);
  window_ = w;
  // Start and target must be strictly inside, because the wave labels only such cells and could
  // never reach a border cell.
  if (w.right - w.left > limit || w.bottom - w.top > limit || w.right < w.left || w.bottom < w.top) return false;
  return strictlyInside(start_.x, start_.y) && strictlyInside(target_.x, target_.y);
}

bool Router::blockedCell(CellPos c) {
  const PointD p = point(c);
  // The square around the cell centre reaches half the track width plus the distance: halfSide =
  // pitch/2 + round((width + 2·distance - pitch)/2). Example: width 20, distance 10, pitch 15 give
  // round(12.5) = 12 (half to even), so halfSide is 19.5.
  const double grow = roundHalfEven((double(s_.width) + 2.0 * s_.distance - s_.pitch) / 2);
  const double halfSide = s_.pitch / 2 + grow;
  FixedRect q;
  q.include(scale_.toFixed(PointD{p.x - halfSide, p.y - halfSide}));
  q.include(scale_.toFixed(PointD{p.x + halfSide, p.y + halfSide}));
  // The index is queried in whole units, one beyond floor and ceil on each side; the fixed-point
  // rectangle q then filters by exact bounds.
  const Rect r{std::int32_t(std::floor(p.x - halfSide)) - 1, std::int32_t(std::floor(p.y - halfSide)) - 1,
               std::int32_t(std::ceil(p.x + halfSide)) + 1, std::int32_t(std::ceil(p.y + halfSide)) + 1};
  index_.query(r, candidates_);
  const FixedPoint centreFixed = scale_.toFixed(p);
  for (std::uint32_t k : candidates_) {
    const FixedPolygon& o = obstacles_[k];
    if (!o.bounds().meets(q)) continue;
    // A square wholly inside a large obstacle touches none of its edges.
    if (touchesRect(q, o) || inside(centreFixed, o)) return true;
  }
  return false;
}

// 0 found, -1 not yet, -2 no progress, -4 cancelled.
int Router::searchPass(const CellRect& r) {
  // Cells are classified only inside r, and only once, so each pass tests just the cells new to
  // the grown rectangle.
  if (cancelled()) return -4;
  bool anyBlocked = false;
  int poll = 0;
  for (std::int64_t y = r.top; y <= r.bottom; ++y)
    for (std::int64_t x = r.left; x <= r.right; ++x) {
      Cell& c = at(x, y);
      if (c != kUnclassified) continue;
      if (++poll == kPollCells) {
        poll = 0;
        if (cancelled()) return -4;
      }
      if (blockedCell({x, y})) {
        c = kBlocked;
        anyBlocked = true;
      } else {
        c = kFree;
      }
    }
  // The target is forced free even if its square would be blocked, so the wave can end on it.
  at(target_) = kFree;
  if (!started_) {
    started_ = true;
    // In one cell the target mark hides the start: the wave never starts.
    if (start_ != target_) {
      at(start_) = 0;
      wave_.push_back(start_);
    }
  }
  // Cells that stopped at unclassified neighbours go on now.
  wave_.insert(wave_.end(), parked_.begin(), parked_.end());
  parked_.clear();
  bool labelled = false;
  // A breadth-first wave: each cell gives free neighbours strictly inside the window its label
  // plus one, so a label is the step count from the start. A cell next to an unclassified
  // neighbour is parked and expanded again in the next pass.
  while (head_ < wave_.size()) {
    if (++poll == kPollCells) {
      poll = 0;
      if (cancelled()) return -4;
    }
    const CellPos c = wave_[head_++];
    const Cell value = at(c);
    const Cell next = value == kMaxLabel ? kMaxLabel : Cell(value + 1);
    bool waiting = false;
    for (int k = 0; k < 4; ++k) {
      const CellPos n{c.x + kSideX[k], c.y + kSideY[k]};
      if (!strictlyInside(n.x, n.y)) continue;
      Cell& v = at(n);
      if (v == kUnclassified) {
        waiting = true;
      } else if (v == kFree) {
        v = next;
        labelled = true;
        if (n == target_) return 0;
        wave_.push_back(n);
      }
    }
    if (waiting) parked_.push_back(c);
  }
  wave_.clear();
  head_ = 0;
  // Gives -2 when this pass labelled nothing, or none of the cells it classified was blocked.
  // run() stops after two such passes in a row.
  return !labelled || !anyBlocked ? -2 : -1;
}

bool Router::diagonalClear(CellPos a, CellPos b) {
  if (a == b) return true;
  const PointD pa = point(a), pb = point(b);
  // The segment is tested with the track width widened by the distance on both sides, against the
  // grid's obstacle polygons.
  return !touchesObstacle(trackOutline({PointF{float(pa.x), float(pa.y)}, PointF{float(pb.x), float(pb.y)}},
                                       s_.width + 2 * s_.distance));
}

// Eight directions clockwise from up: even indexes are orthogonal, odd ones diagonal, and (d + 1)
// % 8 is the next one clockwise.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

std::optional<std::pair<CellPos, int>> Router::nextCell(CellPos c, int direction) {
  // Only labelled, non-negative cells can be stepped to; neighbours outside the window count as
  // absent.
  auto value = [&](int d) -> std::optional<Cell> {
    const CellPos n{c.x + kDx[d], c.y + kDy[d]};
    if (n.x < 0 || n.y < 0 || !inWindow(n.x, n.y)) return std::nullopt;
    const Cell v = at(n);
    if (v < 0) return std::nullopt;
    if (d % 2 == 1) {
      // Beside a diagonal step: a cell not known to be free may hide copper.
      const Cell side1 = inWindow(c.x + kDx[d], c.y) ? at(c.x + kDx[d], c.y) : kBlocked;
      const Cell side2 = inWindow(c.x, c.y + kDy[d]) ? at(c.x, c.y + kDy[d]) : kBlocked;
      // If both side cells are free or labelled, the diagonal passes without a geometric test;
      // otherwise the segment itself must clear the obstacles.
      if ((side1 < kFree || side2 < kFree) && !diagonalClear(c, n)) return std::nullopt;
    }
    return v;
  };
  // The lowest label wins, and on equal labels the first one considered stays. The current
  // direction goes first, then its two neighbours, so straight runs and gentle turns are kept.
  int bestDir = -1;
  Cell best = 0;
  auto consider = [&](int d) {
    if (const auto v = value(d); v && (bestDir < 0 || *v < best)) {
      best = *v;
      bestDir = d;
    }
  };
  auto near = [&](int d) {
    return direction >= 0 && (d == direction || (d + 1) % 8 == direction || (direction + 1) % 8 == d);
  };
  if (direction >= 0) consider(direction);
  for (int d = 0; d < 8; ++d)
    if (near(d)) consider(d);
  for (int d = 0; d < 8; ++d)
    if (!near(d)) consider(d);
  if (bestDir < 0) return std::nullopt;
  return std::pair{CellPos{c.x + kDx[bestDir], c.y + kDy[bestDir]}, bestDir};
}

// Walks from the target to the start along falling labels. A point is written only where the next
// step changes direction, plus each pad centre that differs from its cell's point.
bool Router::backtrace(std::vector<PointF>& track) {
  auto asF = [](PointD p) { return PointF{float(p.x), float(p.y)}; };
  const PointF a = asF(centreA_), b = asF(centreB_);
  if (asF(point(target_)) != b) track.push_back(b);
  CellPos c = target_;
  int direction = -1, written = -1, cuts = 0;
  // The labels fall along the path, so it ends within this many steps.
  for (std::int64_t steps = 0; steps <= std::int64_t(kRouterCells) * kRouterCells; ++steps) {
    const auto next = nextCell(c, direction);
    if (!next) return false;
    direction = next->second;
    const PointF p = asF(point(c));
    bool cut = false;
    if (track.size() >= 2) {
      // Meeting a point already on the track, other than the last, means a loop. The track is cut
      // back to before it and the point is written again; more than ten cuts abandon the route.
      const auto it = std::find(track.begin(), track.end() - 1, p);
      if (it != track.end() - 1) {
        track.erase(it, track.end());
        cut = true;
        if (++cuts > 10) return false;
      }
    }
    // The start cell alone carries label 0, so reaching it ends the walk.
    const bool isStart = at(c) == 0;
    if (direction != written || cut || (isStart && p != a)) {
      track.push_back(p);
      written = direction;
    }
    if (isStart) {
      if (track.back() != a) track.push_back(a);
      return true;
    }
    c = next->first;
  }
  return false;
}

RoutePlan Router::run() {
  RoutePlan plan;
  if (!isCopperLayer(layer_)) return plan;
  const auto ca = centre(a_, ctx_), cb = centre(b_, ctx_);
  if (!ca || !cb) return plan;
  centreA_ = *ca;
  centreB_ = *cb;
  // !(pitch >= 1) also rejects NaN.
  if (!(s_.pitch >= 1) || !std::isfinite(s_.pitch) || s_.width <= 0 || s_.distance < 0) {
    plan.status = RouteStatus::GridTooFine;
    return plan;
  }
  // On the editor grid the routing grid passes through the origin.
  if (s_.onEditorGrid) {
    const double x0 = board_.header.originX, y0 = board_.header.originY;
    // The offset is the origin's distance from the nearest multiple of the pitch. Example: origin
    // x 1010 and pitch 25 give 1010/25 = 40.4, rounded to 40, and 40·25 = 1000. So ox = 10, and
    // cell 40 lies at x 1010.
    ox_ = std::int64_t(x0 - roundHalfEven(roundHalfEven(x0 / s_.pitch) * s_.pitch));
    oy_ = std::int64_t(y0 - roundHalfEven(roundHalfEven(y0 / s_.pitch) * s_.pitch));
  }
  start_ = cellOf(centreA_);
  target_ = cellOf(centreB_);
  collectObstacles();
  if (!placeWindow()) {
    plan.status = RouteStatus::GridTooFine;
    return plan;
  }
  cells_.assign(size_t(kRouterCells) * kRouterCells, kUnclassified);
  // The search starts with the box spanned by start and target. Each round it is clipped to the
  // window and grows five cells on every side; the round that covers the whole window is the last.
  CellRect search{std::min(start_.x, target_.x), std::min(start_.y, target_.y), std::max(start_.x, target_.x),
                  std::max(start_.y, target_.y)};
  const double windowArea = std::max<double>(double(window_.area()), 1);
  bool found = false, last = false, previousStuck = false;
  // The rectangle shown while searching is taken away however the search ends.
  auto* observer = dynamic_cast<RouteProgress*>(progress_);
  struct ClearArea {
    RouteProgress* observer;
    ~ClearArea() {
      if (observer) observer->searchArea(std::nullopt);
    }
  } clearArea{observer};
  while (!found && !last) {
    search.left = std::max(search.left, window_.left);
    search.top = std::max(search.top, window_.top);
    search.right = std::min(search.right, window_.right);
    search.bottom = std::min(search.bottom, window_.bottom);
    if (search == window_) last = true;
    if (observer) {
      // The cells' squares, so that a single row still has an area; on the board.
      const PointD a = point({search.left, search.top}), b = point({search.right, search.bottom});
      const double h = s_.pitch / 2, w = board_.header.width, bottom = -double(board_.header.height);
      observer->searchArea(RouteSearchArea{std::clamp(std::min(a.x, b.x) - h, 0.0, w),
                                           std::clamp(std::min(a.y, b.y) - h, bottom, 0.0),
                                           std::clamp(std::max(a.x, b.x) + h, 0.0, w),
                                           std::clamp(std::max(a.y, b.y) + h, bottom, 0.0)});
    }
    // Progress is the search rectangle's area as a percentage of the window's, rounded and clamped
    // to 0..100.
    if (progress_)
      progress_->progress(size_t(std::clamp(roundHalfEven(double(search.area()) * 100 / windowArea), 0.0, 100.0)),
                          100);
    const int r = searchPass(search);
    if (r == 0) {
      found = true;
    } else if (r == -2) {
      // Two passes in a row without progress end the search. A pass with progress resets this, and
      // cancellation (-4) ends it at once.
      if (previousStuck) last = true;
      previousStuck = true;
    } else {
      previousStuck = false;
      if (r == -4) last = true;
    }
    search = {search.left - 5, search.top - 5, search.right + 5, search.bottom + 5};
  }
  if (observer) observer->searchArea(std::nullopt);
  // Already cleared here, so the destructor does not report it a second time.
  clearArea.observer = nullptr;
  if (progress_) progress_->progress(100, 100);
  if (!found) return plan;
  std::vector<PointF> points;
  // Each failure returns the plan unchanged. The grid used squares around cells, octagons for
  // round pads and squares for drill holes, so the true copper is checked once more below.
  if (!backtrace(points) || points.size() < 2) return plan;
  // The finished track with the distance on both sides must touch nothing.
  if (!keepsDistance(points)) return plan;
  plan.points = std::move(points);
  plan.status = RouteStatus::Successful;
  return plan;
}

}  // namespace

RoutePlan planRoute(const Board& board, ObjectId a, ObjectId b, const RouteSettings& settings,
                    PlaneProgress* progress) {
  const LayoutObject* pa = board.objects.find(a);
  const LayoutObject* pb = board.objects.find(b);
  // Both ends must exist, differ and be pad-like; otherwise a default plan comes back.
  if (!pa || !pb || a == b || !pa->isPadLike() || !pb->isPadLike()) return {};
  // A pad other than a via has copper on its own layer only: a track on
  // another layer ending at its centre would join nothing, so such a
  // connection is not routed.
  const int layer = board.header.activeLayerCode();
  for (const LayoutObject* pad : {pa, pb})
    if (!pad->isVia() && pad->layer != layer) return {};
  return Router(board, *pa, *pb, settings, progress).run();
}

}  // namespace tracora
