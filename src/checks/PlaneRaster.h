// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A raster of the ground plane of one copper layer, used to decide which
// objects the plane joins. About 5000 pixels along the board's longer side
// (32 µm on a 160 mm board), aliased; the plane of the board is derived
// from its objects (see GroundPlane.h), never stored.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/Board.h"
#include "model/GeometryPoints.h"

namespace tracora {

// Lets a caller follow a long computation and stop it.
class PlaneProgress {
 public:
  virtual ~PlaneProgress() = default;
  virtual void progress(size_t done, size_t total) = 0;
  virtual bool cancelled() = 0;
};

struct RasterPixel {
  long x = 0;
  long y = 0;
};

// The pixels a flood reached: how many, and their bounding box.
struct RasterExtent {
  size_t pixels = 0;
  long minX = 0, minY = 0, maxX = -1, maxY = -1;
};

class PlaneRaster {
 public:
  enum Cell : std::uint8_t { Free = 0, Copper = 1, Reached = 2 };

  PlaneRaster(int width, int height, std::int32_t boardWidth, std::int32_t boardHeight);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(RasterPixel p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
  Cell at(RasterPixel p) const { return Cell(cells_[size_t(p.y) * size_t(width_) + size_t(p.x)]); }
  bool isCopper(RasterPixel p) const { return contains(p) && at(p) != Free; }
  // The cells of row y (0 <= y < height), width() of them.
  const std::uint8_t* row(long y) const { return cells_.data() + size_t(y) * size_t(width_); }

  // The pixel of a board point: (round(x * width / W), -round(y * height / H)).
  RasterPixel pixelOf(IntPoint p) const;
  // Board units to fractional pixel coordinates (pixel centres at integers).
  double toPixelX(double x) const { return x * sx_; }
  double toPixelY(double y) const { return -y * sy_; }
  // And back: the board point of a pixel's centre, units.
  PointD boardPointOf(double px, double py) const { return {sx_ > 0 ? px / sx_ : 0, sy_ > 0 ? -py / sy_ : 0}; }

  void fill(Cell value);
  void setSpan(long y, long x0, long x1, Cell value);  // x0..x1 inclusive, clipped
  void set(RasterPixel p, Cell value);

  // Frees the cells: only the size and the conversions (pixelOf,
  // boardPointOf) remain, for a caller that keeps the raster's regions.
  void dropCells() { std::vector<std::uint8_t>().swap(cells_); }
  // A raster of the same size and conversions without cells, as after dropCells.
  PlaneRaster withoutCells() const {
    PlaneRaster r(1, 1, 0, 0);
    r.width_ = width_;
    r.height_ = height_;
    r.sx_ = sx_;
    r.sy_ = sy_;
    r.dropCells();
    return r;
  }

  // Turns the copper region around p (4-connected) into Reached; returns
  // whether p was copper not reached before. `extent`, when given, gets
  // what the fill reached.
  bool floodReach(RasterPixel p, RasterExtent* extent = nullptr);

 private:
  int width_, height_;
  double sx_, sy_;
  std::vector<std::uint8_t> cells_;  // one byte per pixel: Free, Copper or Reached
};

enum class PlaneRasterContent {
  Joined,  // the plane with its spokes and every copper object of the layer
  Bare,    // the plane's own copper only: its area less what objects cut
};

class PlaneNetCopper;

// The plane of a copper layer whose switch is on. Nothing when cancelled.
// A layer without ground plane gives a raster without copper. `netCopper`:
// the board's copper of plane nets when the caller has it, else built here.
std::optional<PlaneRaster> planeRaster(const Board& board, int layer, PlaneProgress* progress = nullptr,
                                       PlaneRasterContent content = PlaneRasterContent::Joined,
                                       const PlaneNetCopper* netCopper = nullptr);

// planeRaster in two steps, for a caller that needs the bare and the joined
// raster of a layer from one painting: bare() paints the plane's area less
// what the objects cut (PlaneRasterContent::Bare), join() paints the rest
// of the joined raster over that. Progress runs over both steps.
class PlaneRasterPainting {
 public:
  PlaneRasterPainting(const Board& board, int layer, PlaneProgress* progress = nullptr,
                      const PlaneNetCopper* netCopper = nullptr);
  ~PlaneRasterPainting();
  // Nothing when cancelled.
  std::optional<PlaneRaster> bare();
  // raster: what bare() gave; false when cancelled.
  bool join(PlaneRaster& raster);
  // The whole painting reported done, for a caller that stops after bare().
  void reportFinished();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Whether a and b are joined through the plane. The region reached from a
// stays marked, so later tests of the same flood see every region reached
// so far. An object whose reference point lies off the board is never
// joined.
bool planeConnected(PlaneRaster& raster, const LayoutObject& a, const LayoutObject& b);

}  // namespace tracora
