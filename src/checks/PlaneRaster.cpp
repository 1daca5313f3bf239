// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/PlaneRaster.h"

#include <algorithm>
#include <cmath>

#include "checks/GroundPlane.h"
#include "checks/HatchLines.h"
#include "checks/OutlinePolygon.h"
#include "checks/OutlineShapes.h"
#include "checks/PlaneArea.h"
#include "checks/PlaneNetCopper.h"
#include "checks/ThermalSpokes.h"
#include "model/GeometryContext.h"
#include "model/GeometryPick.h"
#include "model/PadShape.h"
#include "model/Rounding.h"

namespace tracora {
namespace {

// Pixels along the board's longer side: a 100000 × 50000 unit board gives 20 units per pixel and a
// 5000 × 2500 raster.
constexpr int kRasterSide = 5000;
constexpr std::int32_t kMinHatchPitch = 5000;

// Fills closed contours by sampling pixel centres (aliased) by the even-odd
// rule, the value painted over what is there.
class ContourFiller {
 public:
  explicit ContourFiller(PlaneRaster& r) : r_(r) {}

  // Fewer than three points enclose nothing, so only the pixels of the points themselves are
  // painted.
  void fill(std::span<const IntPoint> contour, PlaneRaster::Cell value) {
    const size_t n = contour.size();
    if (n < 3) {
      // Degenerate: at least the pixels of its points.
      for (IntPoint p : contour) r_.set(r_.pixelOf(p), value);
      return;
    }
    const std::span<const IntPoint> one[] = {contour};
    fillEvenOdd(one, value);
  }

  // Several contours filled together by the even-odd rule (holes stay).
  void fillEvenOdd(std::span<const std::span<const IntPoint>> contours, PlaneRaster::Cell value) {
    // Crossings of every edge with the pixel-centre rows it spans, grouped
    // by row with a counting sort (most rows hold two).
    long top = long(r_.height()), bottom = -1;
    // Row centres sit at whole numbers; rows from ceil of the lowest y to ceil of the highest y
    // less one, clamped to the raster, can hold a crossing.
    for (std::span<const IntPoint> contour : contours)
      for (IntPoint p : contour) {
        const double y = r_.toPixelY(p.y);
        top = std::min(top, std::max(long(std::ceil(y)), 0L));
        bottom = std::max(bottom, std::min(long(std::ceil(y)) - 1, long(r_.height()) - 1));
      }
    // No row centre lies within the contours on the raster: nothing to paint.
    if (top > bottom) return;
    const size_t rows = size_t(bottom - top + 1);
    rowStart_.assign(rows + 1, 0);
    // Run twice, first to count crossings per row, then to place them; both runs yield the same
    // crossings in the same order, as the counting sort needs.
    auto forEachCrossing = [&](auto&& emit) {
      for (std::span<const IntPoint> contour : contours) {
        const size_t n = contour.size();
        if (n < 3) continue;
        for (size_t i = 0; i < n; ++i) {
          const IntPoint a = contour[i], b = contour[(i + 1) % n];
          const double ay = r_.toPixelY(a.y), by = r_.toPixelY(b.y);
          // Horizontal edges cross no centre. The half-open [lo, hi) counts a vertex once where
          // the outline passes through it and twice or not at all at a peak or trough, so every
          // row gets an even count; edges y 1→3 and 3→5 give rows 1, 2 and 3, 4.
          if (ay == by) continue;
          const double ax = r_.toPixelX(a.x), bx = r_.toPixelX(b.x);
          const double lo = std::min(ay, by), hi = std::max(ay, by);
          // Rows whose centre lies in [lo, hi).
          const long first = std::max(long(std::ceil(lo)), top);
          const long last = std::min(long(std::ceil(hi)) - 1, bottom);
          const double slope = (bx - ax) / (by - ay);
          for (long y = first; y <= last; ++y) emit(size_t(y - top), float(ax + (double(y) - ay) * slope));
        }
      }
    };
    forEachCrossing([&](size_t row, float) { ++rowStart_[row + 1]; });
    for (size_t i = 0; i < rows; ++i) rowStart_[i + 1] += rowStart_[i];
    crossings_.resize(rowStart_[rows]);
    fillPos_.assign(rowStart_.begin(), rowStart_.end() - 1);
    forEachCrossing([&](size_t row, float x) { crossings_[fillPos_[row]++] = x; });
    for (size_t row = 0; row < rows; ++row) {
      float* begin = crossings_.data() + rowStart_[row];
      float* end = crossings_.data() + rowStart_[row + 1];
      std::sort(begin, end);
      // Sorted crossings pair up as inside spans; pixels whose centres lie between are set, so
      // crossings at 2.3 and 5.8 fill columns 3 to 5, and 2.3 and 2.8 fill none.
      for (float* c = begin; c + 1 < end; c += 2) {
        const long x0 = long(std::ceil(c[0])), x1 = long(std::floor(c[1]));
        if (x0 <= x1) r_.setSpan(top + long(row), x0, x1, value);
      }
    }
  }

  // A line one pixel wide, so that copper thinner than a pixel still shows.
  void thinLine(IntPoint a, IntPoint b, PlaneRaster::Cell value) {
    const double ax = r_.toPixelX(a.x), ay = r_.toPixelY(a.y);
    const double bx = r_.toPixelX(b.x), by = r_.toPixelY(b.y);
    // One sample per pixel along the longer axis plus one, capped at 100000; from pixel (0,0) to
    // (3,1) that is 5 samples, rounded half-even to columns 0, 1, 2, 2, 3.
    const long steps = std::min(long(std::max(std::fabs(bx - ax), std::fabs(by - ay))) + 1, 100000L);
    for (long i = 0; i <= steps; ++i) {
      const double t = double(i) / double(steps);
      r_.set({long(roundHalfEven(ax + (bx - ax) * t)), long(roundHalfEven(ay + (by - ay) * t))}, value);
    }
  }

 private:
  PlaneRaster& r_;
  std::vector<float> crossings_;
  // Kept between fills so the buffers keep their capacity.
  std::vector<size_t> rowStart_, fillPos_;
};

std::vector<IntPoint> zonePolygon(const LayoutObject& zone) {
  std::vector<IntPoint> pts;
  pts.reserve(zone.points.size());
  for (PointF p : zone.points) pts.push_back(roundPoint(p));
  return pts;
}

class PlanePainter {
 public:
  PlanePainter(PlaneRaster& raster, const Board& board, int layer, const PlaneNetCopper& netCopper)
      : raster_(raster), filler_(raster), board_(board), layer_(layer), netCopper_(netCopper) {
    ctx_ = GeometryContext::forBoard(board.header);
    ctx_.currentLayer = layer;
    ctx_.spokesEnabled = false;  // spokes are painted in their own step
  }

  // The area the plane fills, or (outside) everything but it.
  void area(const PlaneArea& a, PlaneRaster::Cell value, bool outside) {
    std::vector<std::vector<IntPoint>> rings;
    for (const PlaneContour& c : a.contours) {
      std::vector<IntPoint>& ring = rings.emplace_back();
      for (PointD p : c.points) ring.push_back(roundPoint(p));
    }
    if (outside) {
      const std::int32_t w = std::max(board_.header.width, 1), h = std::max(board_.header.height, 1);
      // This ring, from −w to 2w across and from h to −2h down, encloses the whole board (whose y
      // runs from 0 to −height, as pixelOf negates y) with a margin; filled with the area's
      // contours by the even-odd rule it paints everything but the area.
      rings.push_back({{-w, h}, {2 * w, h}, {2 * w, -2 * h}, {-w, -2 * h}});
    }
    std::vector<std::span<const IntPoint>> spans(rings.begin(), rings.end());
    filler_.fillEvenOdd(spans, value);
  }

  // The area an object removes from the plane.
  void cut(const LayoutObject& o) {
    const PlaneCutout c = planeCutout(o, layer_, netCopper_);
    if (c.cut == PlaneCut::None) return;
    // The same doubled growth PlaneNearby stores, so the raster and the distance check clear the
    // same area.
    const std::int32_t grow = c.cut == PlaneCut::Clearance ? roundToInt32(2.0 * c.grow) : 0;
    if (o.type == Kind::Zone) filler_.fill(zonePolygon(o), PlaneRaster::Free);  // hatched ones too: solid
    kindContours(o, ctx_, grow, [&](std::span<const IntPoint> c) { filler_.fill(c, PlaneRaster::Free); });
  }

  // Each enabled spoke of the eight is a quadrilateral painted as copper; join calls this after
  // every cut, so spokes bridge the cleared rings.
  void spokes(const LayoutObject& o) {
    if (!hasPlaneSpokes(o, board_.header, layer_)) return;
    const std::uint8_t mask = spokeMaskFor(o, layer_);
    const double rotation = o.type == Kind::Smd ? smdRotation(o) : padRotation(o);
    for (int k = 1; k <= 8; ++k) {
      if (!spokeOn(mask, k)) continue;
      const std::array<PointD, 4> q = spokeQuad(o, k, rotation);
      const IntPoint pts[4] = {roundPoint(q[0]), roundPoint(q[1]), roundPoint(q[2]), roundPoint(q[3])};
      filler_.fill(pts, PlaneRaster::Copper);
    }
  }

  // Painted last in join, after spokes and after the outside of the area is cleared, so nothing
  // later removes it; bare holes paint nothing.
  void copper(const LayoutObject& o) {
    if (!isPlaneCopper(o)) return;
    if (o.type == Kind::Pad && o.isBareHole()) return;
    if (o.type == Kind::Zone && o.hatched()) {
      hatchedZone(o);
      return;
    }
    if (o.type == Kind::Zone) filler_.fill(zonePolygon(o), PlaneRaster::Copper);
    kindContours(o, ctx_, 0, [&](std::span<const IntPoint> c) { filler_.fill(c, PlaneRaster::Copper); });
    // One-pixel centre lines keep copper thinner than a pixel continuous in the raster.
    centreLines(o);
  }

 private:
  // Hatched copper is its outline and its hatch lines, not the area between.
  void hatchedZone(const LayoutObject& z) {
    kindContours(z, ctx_, 0, [&](std::span<const IntPoint> c) { filler_.fill(c, PlaneRaster::Copper); });
    // Automatic hatching spaces lines at twice the zone's width, otherwise at its hatch grid;
    // either is raised to at least 5000 units.
    const std::int32_t pitch =
        std::max(z.hatchAuto ? roundToInt32(2.0 * z.width) : z.hatchGrid(), kMinHatchPitch);
    for (const HatchSegment& s : hatchLines(z, pitch)) {
      band_.clear();
      stadium(band_, s.start, s.end, pitch / 2);
      filler_.fill(band_, PlaneRaster::Copper);
      filler_.thinLine(s.start, s.end, PlaneRaster::Copper);
    }
    centreLines(z);
  }

  void centreLines(const LayoutObject& o) {
    auto polyline = [&](const std::vector<PointF>& pts, bool closed) {
      for (size_t i = 0; i + 1 < pts.size(); ++i) filler_.thinLine(roundPoint(pts[i]), roundPoint(pts[i + 1]), PlaneRaster::Copper);
      if (closed && pts.size() > 2) filler_.thinLine(roundPoint(pts.back()), roundPoint(pts.front()), PlaneRaster::Copper);
    };
    switch (o.type) {
      case Kind::Track: polyline(o.points, false); break;
      case Kind::Zone: polyline(o.points, true); break;
      case Kind::Text:
        for (const TextStroke& s : o.strokes) polyline(s.points, false);
        break;
      // Other kinds mark at least the pixel of their reference point.
      default: raster_.set(raster_.pixelOf(referencePoint(o)), PlaneRaster::Copper); break;
    }
  }

  PlaneRaster& raster_;
  ContourFiller filler_;
  const Board& board_;
  int layer_;
  const PlaneNetCopper& netCopper_;
  GeometryContext ctx_;
  std::vector<IntPoint> band_;
};

}  // namespace

// Width and height are at least one pixel; a board side of zero or less gives a scale of 0,
// mapping every point on that axis to pixel 0. All cells start Free.
PlaneRaster::PlaneRaster(int width, int height, std::int32_t boardWidth, std::int32_t boardHeight)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      sx_(boardWidth > 0 ? double(width_) / boardWidth : 0), sy_(boardHeight > 0 ? double(height_) / boardHeight : 0),
      cells_(size_t(width_) * size_t(height_), Free) {}

RasterPixel PlaneRaster::pixelOf(IntPoint p) const {
  // Board y grows upward and rows downward, so y is negated: board y −500 at 0.01 pixels per unit
  // maps to row 5.
  return {long(roundHalfEven(double(p.x) * sx_)), long(-roundHalfEven(double(p.y) * sy_))};
}

void PlaneRaster::fill(Cell value) { std::fill(cells_.begin(), cells_.end(), std::uint8_t(value)); }

void PlaneRaster::setSpan(long y, long x0, long x1, Cell value) {
  if (y < 0 || y >= height_) return;
  // Clamped to the raster; spans wholly outside paint nothing.
  x0 = std::max(x0, 0L);
  x1 = std::min(x1, long(width_) - 1);
  if (x0 > x1) return;
  std::uint8_t* row = cells_.data() + size_t(y) * size_t(width_);
  std::fill(row + x0, row + x1 + 1, std::uint8_t(value));
}

void PlaneRaster::set(RasterPixel p, Cell value) {
  if (contains(p)) cells_[size_t(p.y) * size_t(width_) + size_t(p.x)] = value;
}

// Turns the 4-connected Copper region around start into Reached, returning false when start is not
// Copper; since cells change, a second flood from that region finds nothing. A given extent is set
// by the first span and widened by later ones.
bool PlaneRaster::floodReach(RasterPixel start, RasterExtent* extent) {
  if (!contains(start) || at(start) != Copper) return false;
  // Span fill: each stack entry is a seed pixel; its whole row span is
  // reached, then the rows above and below are scanned for new seeds.
  std::vector<RasterPixel> stack{start};
  auto cell = [&](long x, long y) -> std::uint8_t& { return cells_[size_t(y) * size_t(width_) + size_t(x)]; };
  while (!stack.empty()) {
    const RasterPixel p = stack.back();
    stack.pop_back();
    if (cell(p.x, p.y) != Copper) continue;
    long x0 = p.x, x1 = p.x;
    while (x0 > 0 && cell(x0 - 1, p.y) == Copper) --x0;
    while (x1 + 1 < width_ && cell(x1 + 1, p.y) == Copper) ++x1;
    for (long x = x0; x <= x1; ++x) cell(x, p.y) = Reached;
    if (extent) {
      if (extent->pixels == 0) *extent = {0, x0, p.y, x1, p.y};
      extent->pixels += size_t(x1 - x0 + 1);
      extent->minX = std::min(extent->minX, x0);
      extent->maxX = std::max(extent->maxX, x1);
      extent->minY = std::min(extent->minY, p.y);
      extent->maxY = std::max(extent->maxY, p.y);
    }
    // Only the first pixel of each Copper run in the rows above and below is pushed; that seed's
    // own row scan covers the rest of the run.
    for (long ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= height_) continue;
      bool inRun = false;
      for (long x = x0; x <= x1; ++x) {
        const bool copper = cell(x, ny) == Copper;
        if (copper && !inRun) stack.push_back({x, ny});
        inRun = copper;
      }
    }
  }
  return true;
}

// Shared by bare and join: bare fills area and onLayer, which join reads, so join needs bare first
// on the same painting; own keeps a built PlaneNetCopper alive as long as the painting.
struct PlaneRasterPainting::State {
  State(const Board& b, int l, PlaneProgress* p, const PlaneNetCopper* n) : board(b), layer(l), progress(p) {
    netCopper = n ? n : &own.emplace(PlaneNetCopper::of(b));
  }
  const Board& board;
  int layer;
  PlaneProgress* progress;
  std::optional<PlaneNetCopper> own;
  const PlaneNetCopper* netCopper = nullptr;
  PlaneArea area;
  // What takes part in the plane; only what is on the layer is copper there.
  std::vector<const LayoutObject*> onLayer;
  size_t total = 0;
  size_t done = 0;
  // Progress after an object; false when cancelled.
  bool step() {
    // Progress is reported, and cancellation checked, only every 4096 objects; total counts three
    // passes over onLayer (cuts, spokes, copper), and reportFinished sends the final count.
    if (progress && (++done & 4095) == 0) {
      progress->progress(done, total);
      if (progress->cancelled()) return false;
    }
    return true;
  }
};

PlaneRasterPainting::PlaneRasterPainting(const Board& board, int layer, PlaneProgress* progress,
                                         const PlaneNetCopper* netCopper)
    : s_(std::make_unique<State>(board, layer, progress, netCopper)) {}

PlaneRasterPainting::~PlaneRasterPainting() = default;

std::optional<PlaneRaster> PlaneRasterPainting::bare() {
  const Board& board = s_->board;
  const double w = std::max(board.header.width, 1), h = std::max(board.header.height, 1);
  const double scale = std::max(w, h) / kRasterSide;  // units per pixel
  PlaneRaster raster(int(roundHalfEven(w / scale)), int(roundHalfEven(h / scale)), board.header.width,
                     board.header.height);
  // A layer without a plane gets an all-Free raster, and onLayer stays empty.
  if (!hasGroundPlane(board.header, s_->layer)) return raster;
  PlanePainter painter(raster, board, s_->layer, *s_->netCopper);
  s_->area = planeArea(board);
  // Without a closed outline the plane fills the whole raster, which spans the board rectangle.
  if (s_->area.clipped)
    painter.area(s_->area, PlaneRaster::Copper, false);
  else
    raster.fill(PlaneRaster::Copper);  // the board rectangle

  for (const LayoutObject& o : board.objects)
    if (isInPlaneOf(o, s_->layer, board.header)) s_->onLayer.push_back(&o);
  s_->total = s_->onLayer.size() * 3;
  // Every cut paints Free only, so the order among objects does not change the result.
  for (const LayoutObject* o : s_->onLayer) {
    painter.cut(*o);
    if (!s_->step()) return std::nullopt;
  }
  return raster;
}

bool PlaneRasterPainting::join(PlaneRaster& raster) {
  if (!hasGroundPlane(s_->board.header, s_->layer)) return true;
  PlanePainter painter(raster, s_->board, s_->layer, *s_->netCopper);
  for (const LayoutObject* o : s_->onLayer) {
    painter.spokes(*o);
    if (!s_->step()) return false;
  }
  // Spokes reaching past the area are no plane.
  if (s_->area.clipped) painter.area(s_->area, PlaneRaster::Free, true);
  for (const LayoutObject* o : s_->onLayer) {
    // Only objects on the plane's own layer paint copper; onLayer may hold more.
    if (isOnPlaneLayer(*o, s_->layer, s_->board.header)) painter.copper(*o);
    if (!s_->step()) return false;
  }
  reportFinished();
  return true;
}

void PlaneRasterPainting::reportFinished() {
  if (s_->progress && hasGroundPlane(s_->board.header, s_->layer)) s_->progress->progress(s_->total, s_->total);
}

std::optional<PlaneRaster> planeRaster(const Board& board, int layer, PlaneProgress* progress,
                                       PlaneRasterContent content, const PlaneNetCopper* netCopper) {
  PlaneRasterPainting painting(board, layer, progress, netCopper);
  std::optional<PlaneRaster> raster = painting.bare();
  if (!raster) return std::nullopt;
  // The bare raster stops after the cuts; its progress is marked finished though the spoke and
  // copper passes never ran.
  if (content == PlaneRasterContent::Bare) {
    painting.reportFinished();
    return raster;
  }
  if (!painting.join(*raster)) return std::nullopt;
  return raster;
}

// Floods from a's reference pixel and leaves reached cells Reached, which any later call on the
// same raster sees.
bool planeConnected(PlaneRaster& raster, const LayoutObject& a, const LayoutObject& b) {
  const RasterPixel pa = raster.pixelOf(referencePoint(a));
  const RasterPixel pb = raster.pixelOf(referencePoint(b));
  if (!raster.contains(pa) || !raster.contains(pb)) return false;
  raster.floodReach(pa);
  // b's pixel must have been reached, and no unreached copper may touch it
  // (a remnant narrower than a pixel is not a connection).
  if (raster.at(pb) != PlaneRaster::Reached) return false;
  // The flood is 4-connected, so copper touching b's pixel only diagonally stays Copper and denies
  // the connection.
  for (long dy = -1; dy <= 1; ++dy)
    for (long dx = -1; dx <= 1; ++dx) {
      const RasterPixel n{pb.x + dx, pb.y + dy};
      if (raster.contains(n) && raster.at(n) == PlaneRaster::Copper) return false;
    }
  return true;
}

}  // namespace tracora
