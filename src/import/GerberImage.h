// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The final image of a Gerber layer drawn in dark and clear polarity: every
// clear shape erases what was drawn before it, in file order.
//
// Objects that no later clear shape touches stay the objects they are. The
// dark area that clear shapes cut is computed with a polygon clipper and
// becomes zones; a hole in that area is joined to its outline by a bridge of
// no width, which the even-odd fill of a zone leaves open.

#include <cstdint>
#include <vector>

#include "model/LayoutObject.h"

namespace tracora {

// One shape of the layer in file order; clear ones erase.
struct ImageShape {
  LayoutObject object;
  bool clear = false;
};

// The objects of the layer's image. The clear shapes are gone; zones made
// from cut areas lie on `layer`.
std::vector<LayoutObject> layerImage(std::vector<ImageShape>&& shapes, std::uint8_t layer);

// The image of a negative layer (%IPNEG): dark over the extent of the
// shapes, every shape erasing, and clear shapes drawing dark again.
std::vector<LayoutObject> negativeLayerImage(std::vector<ImageShape>&& shapes, std::uint8_t layer);

// True when at least one shape is clear.
bool hasClearShapes(const std::vector<ImageShape>& shapes);

}  // namespace tracora
