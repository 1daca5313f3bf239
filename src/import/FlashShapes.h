// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a flash (or a region) of a Gerber file stands for on the board.
//
// Without an aperture function the shape decides, as it always did: round,
// square and oblong flashes are pads, rectangles SMD pads, regular octagons
// octagonal pads, everything else zones. A pad function (.AperFunction
// SMDPad, ComponentPad, ViaPad, ...) makes a flash the pad whose outline
// draws it, wherever the model has such a pad; a function of area copper
// (Conductor, NonConductor, CopperBalancing, ...) makes it zones of its area
// even where its shape looks like a pad.

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/LayoutObject.h"

namespace tracora {

enum class FlashRole { Guess, Pad, Area };

// The role of an .AperFunction value (its first field, any case).
FlashRole roleOfFunction(const QByteArray& function);

// The pad (round, octagonal, square, oblong or SMD, at any rotation) whose
// area differs from the flash's by at most 1 %; none when no pad of the
// model draws that shape (rounded or chamfered rectangles, outlines with
// holes, several pieces): such a pad becomes the zones of its area. A flash
// that is one pad already stays that pad.
std::optional<LayoutObject> padDrawing(const std::vector<LayoutObject>& flash, std::uint8_t layer);

// The area the flash's objects cover together, as zones.
std::vector<LayoutObject> areaZones(const std::vector<LayoutObject>& flash, std::uint8_t layer);

// The octagonal pad a zone of 8 equal edges (within 1 %, at most 90 mm) is
// taken for: that is how octagonal pads are written. Vertices closer than
// 50 units count as one.
std::optional<LayoutObject> octagonalPad(const LayoutObject& zone);

// Merges the vertices of every zone that lie closer than 50 units.
void mergeCloseZoneVertices(LayoutObject& zone);

}  // namespace tracora
