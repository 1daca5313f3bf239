// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/NearestNeighbourOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tracora {
namespace {

// A uniform grid over the points not yet visited. It is rebuilt smaller as
// points are taken out, so a search never walks many empty cells.
class PointGrid {
 public:
  // Cells are sized so that about two members share each one on average, from cell² = w·h·2/n.
  // Example: 1000 points over 1000 × 500 give a first cell of about 31.6, so 32 columns and 16
  // rows. The cell is then recomputed as max(1000/32, 500/16) = 31.25 and widened by a hair, so
  // the largest coordinate still floors to the last column and not one past it.
  PointGrid(const std::vector<PointF>& points, const std::vector<size_t>& members) : points_(points) {
    minX_ = minY_ = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (size_t i : members) {
      minX_ = std::min(minX_, double(points[i].x));
      minY_ = std::min(minY_, double(points[i].y));
      maxX = std::max(maxX, double(points[i].x));
      maxY = std::max(maxY, double(points[i].y));
    }
    // A floor of 1 per side keeps the area and the cell non-zero when all members share an x, a y
    // or one position.
    const double w = std::max(maxX - minX_, 1.0), h = std::max(maxY - minY_, 1.0);
    const double perCell = 2.0;
    cell_ = std::max(std::sqrt(w * h * perCell / double(members.size())), 1.0);
    cols_ = std::min<long>(long(w / cell_) + 1, 4096);
    rows_ = std::min<long>(long(h / cell_) + 1, 4096);
    cell_ = std::max(w / double(cols_), h / double(rows_)) * 1.000001 + 1e-9;
    cells_.assign(size_t(cols_ * rows_), {});
    for (size_t i : members) cells_[size_t(cellIndex(points[i]))].push_back(i);
    count_ = members.size();
  }

  size_t count() const { return count_; }
  size_t builtFor() const { return builtFor_; }
  void setBuiltFor(size_t n) { builtFor_ = n; }

  // The index is swapped with the last entry of its cell and dropped, so the order inside a cell
  // changes; nearest() does not depend on that order because it breaks ties by index.
  void remove(size_t i) {
    auto& v = cells_[size_t(cellIndex(points_[i]))];
    auto it = std::find(v.begin(), v.end(), i);
    *it = v.back();
    v.pop_back();
    --count_;
  }

  // The nearest member to p; ties go to the smallest index.
  size_t nearest(PointF p) const {
    // The query cell is not clamped, since the point may lie outside the grid (the start, or a
    // point taken before a rebuild); rings then reach out to the farthest grid edge instead.
    const long cx = long(std::floor((double(p.x) - minX_) / cell_));
    const long cy = long(std::floor((double(p.y) - minY_) / cell_));
    double bestD2 = std::numeric_limits<double>::max();
    size_t best = std::numeric_limits<size_t>::max();
    const long maxRing = std::max({std::abs(cx), std::abs(cx - cols_ + 1), std::abs(cy), std::abs(cy - rows_ + 1)});
    // Ring r is the border of the (2r+1)-square of cells around (cx, cy). The strict comparison
    // below keeps searching when a point could lie at exactly the best distance and win the tie by
    // index.
    for (long r = 0; r <= maxRing; ++r) {
      auto visit = [&](long x, long y) {
        if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return;
        for (size_t i : cells_[size_t(y * cols_ + x)]) {
          const double dx = double(points_[i].x) - p.x, dy = double(points_[i].y) - p.y;
          const double d2 = dx * dx + dy * dy;
          if (d2 < bestD2 || (d2 == bestD2 && i < best)) {
            bestD2 = d2;
            best = i;
          }
        }
      };
      if (r == 0) {
        visit(cx, cy);
      } else {
        const long x0 = std::max(cx - r, 0L), x1 = std::min(cx + r, cols_ - 1);
        for (long x = x0; x <= x1; ++x) {
          visit(x, cy - r);
          visit(x, cy + r);
        }
        const long y0 = std::max(cy - r + 1, 0L), y1 = std::min(cy + r - 1, rows_ - 1);
        for (long y = y0; y <= y1; ++y) {
          visit(cx - r, y);
          visit(cx + r, y);
        }
      }
      // Cells of the next ring lie at least r cells away.
      if (best != std::numeric_limits<size_t>::max() && double(r) * cell_ > std::sqrt(bestD2)) break;
    }
    return best;
  }

 private:
  // Clamped, unlike the query cell in nearest(), so every member lands in a real cell and remove()
  // finds the cell the constructor used.
  long cellIndex(PointF p) const {
    long x = std::clamp(long(std::floor((double(p.x) - minX_) / cell_)), 0L, cols_ - 1);
    long y = std::clamp(long(std::floor((double(p.y) - minY_) / cell_)), 0L, rows_ - 1);
    return y * cols_ + x;
  }

  const std::vector<PointF>& points_;
  double minX_, minY_, cell_;
  long cols_, rows_;
  std::vector<std::vector<size_t>> cells_;
  size_t count_ = 0;
  size_t builtFor_ = 0;
};

}  // namespace

std::vector<size_t> nearestNeighbourOrder(const std::vector<PointF>& points, PointF start) {
  std::vector<size_t> order;
  order.reserve(points.size());
  if (points.empty()) return order;
  std::vector<char> taken(points.size(), 0);
  auto remaining = [&] {
    std::vector<size_t> m;
    for (size_t i = 0; i < points.size(); ++i)
      if (!taken[i]) m.push_back(i);
    return m;
  };
  std::vector<size_t> all = remaining();
  // Kept in an optional so a new grid can be emplaced in its place: the reference member makes
  // PointGrid unassignable.
  std::optional<PointGrid> grid;
  grid.emplace(points, all);
  grid->setBuiltFor(all.size());
  PointF current = start;
  while (grid->count() > 0) {
    const size_t next = grid->nearest(current);
    grid->remove(next);
    taken[next] = 1;
    order.push_back(next);
    current = points[next];
    // The grid is rebuilt once fewer than a quarter of the points it was built for remain, and
    // only above 64 points. Example: built for 1000, it is rebuilt when 249 remain, over just
    // their bounding box.
    if (grid->count() > 64 && grid->count() * 4 < grid->builtFor()) {
      std::vector<size_t> rest = remaining();
      grid.emplace(points, rest);
      grid->setBuiltFor(rest.size());
    }
  }
  return order;
}

}  // namespace tracora
