// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The footprints the generator places: common through-hole and SMD parts
// built about a centre, before they are turned into place.

#include <array>
#include <string>
#include <vector>

#include "generator/Rng.h"
#include "model/LayoutObject.h"

namespace tracora::gen {

enum class FootprintKind { AxialResistor, Chip, Dip, Soic, Header, RadialCap, To92, Qfp, Terminal, Count_ };

// Copper and silkscreen layers of the side a part is mounted on.
struct Side {
  bool bottom = false;
  std::uint8_t smdLayer() const { return bottom ? Layer::C2 : Layer::C1; }
  // Through-hole pads sit on the solder side, opposite the part.
  std::uint8_t padLayer() const { return bottom ? Layer::C1 : Layer::C2; }
  std::uint8_t silkLayer() const { return bottom ? Layer::S2 : Layer::S1; }
};

struct Footprint {
  std::vector<LayoutObject> objects;  // pads first (pins in order), then silkscreen
  size_t pinCount = 0;                // the first pinCount objects are the pins
  std::string prefix;                 // "R", "C", "U", ...
  std::string value;
  std::string package;
  double halfWidth = 0;  // extent of the body about the centre, units
  double halfHeight = 0;
};

// Builds a footprint of this kind about `centre`, unturned. `thermalLayers`
// marks the copper layers whose ground plane is on: some pads there get
// thermal spokes.
Footprint buildFootprint(FootprintKind kind, PointF centre, Side side, Rng& rng,
                         const std::array<std::uint8_t, 7>& groundPlane);

// Turns an object clockwise by `degrees` about c, the way the editor's
// rotate command does: pads and SMD pads through their points, circles
// with their angles, texts with their rotation (strokes are made later).
void turnObject(LayoutObject& o, PointF c, double degrees);

}  // namespace tracora::gen
