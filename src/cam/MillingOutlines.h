// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The isolation outlines of one copper side: the boundary of the union of
// the side's copper objects, each grown by half the milling width (and
// further for more passes), as closed lists of whole-unit points.
//
// Every object is described by its exact shape (a circle, a stroked line, a
// polygon) and grown by a polygon offset with round joins whose chord error
// stays below a fraction of a micrometre; the union is taken by a
// sweep-line polygon clipper on integer coordinates. Outer boundaries run
// clockwise (y up), boundaries of free islands inside copper anticlockwise.

#include <cstdint>
#include <span>
#include <vector>

#include "model/GeometryPoints.h"
#include "model/LayoutObject.h"

namespace tracora {

// The progress steps of the outline computation, in the order they run.
enum class MillingStep { Shapes = 1, Offsets = 2, Union = 3, Outlines = 4, Optimize = 5, Sort = 6 };

// Long computations report here and stop early when cancelled() says so.
class MillingProgress {
 public:
  virtual ~MillingProgress() = default;
  virtual void step(MillingStep step, int pass, int passes) = 0;
  virtual void progress(size_t done, size_t total) = 0;
  virtual bool cancelled() = 0;
};

using MillingOutline = std::vector<IntPoint>;  // closed from the last point back to the first

struct MillingOutlineResult {
  std::vector<MillingOutline> outlines;  // every pass, pass by pass
  std::vector<int> passOf;               // the pass of each outline
  size_t droppedSlivers = 0;             // free specks too small for any cutter, left out
  bool cancelled = false;
};

struct MillingOutlineOptions {
  std::int32_t width = 0;  // milling width, units
  int overlap = 25;        // percent, 0 .. 99
  int passes = 1;          // 1 .. 10
  // Largest distance between a true arc and its chords, units.
  double arcTolerance = 0.5;
};

// The total grow of pass k (0-based): w + round(2 k w (100 - overlap) / 100)
// - 10 units; the pass runs at half of it from the copper edge.
std::int32_t millingPassGrow(std::int32_t width, int overlap, int pass);

// Outlines around the objects (all on one copper side, chosen by the
// caller). The objects are only read. Coordinates are board units.
MillingOutlineResult millingOutlines(std::span<const LayoutObject* const> objects,
                                     const MillingOutlineOptions& options, MillingProgress* progress = nullptr);

// Doubled signed area of an outline (positive when anticlockwise, y up).
double outlineArea2(const MillingOutline& outline);

}  // namespace tracora
