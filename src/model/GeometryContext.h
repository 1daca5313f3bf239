// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of the editor that geometric queries depend on, passed
// explicitly so that no query reads or writes global state.

#include <array>
#include <cstdint>
#include <string>

#include "Board.h"

namespace tracora {

struct GeometryContext {
  // The copper layer whose thermal spokes count (the active layer, or the
  // layer a check is examining).
  int currentLayer = 0;
  // Ground plane switched on, per layer 1..7.
  std::array<std::uint8_t, 7> groundPlane{};
  // The nets of the planes, per layer 1..7 (the board header's), or none:
  // they decide which pads show spokes (PlaneJoint.h).
  const std::array<std::string, 7>* planeNets = nullptr;
  // Pixels per unit, for screen hit tests and node handles.
  double zoom = 0.001;
  // Corner cut of square and rectangular outlines, units; 0 outside the
  // copper-distance check.
  double chamfer = 0;
  // Callers that test silkscreen or holes leave the spokes out.
  bool spokesEnabled = true;
  // How far a spoke reaches beyond the clearance, units (scaled when printing).
  double spokeExtension = 500;
  // Above 0: arcs and round ends of outlines get enough points that no
  // chord lies farther than this from the true arc (units); 0 keeps the
  // outline's own point counts.
  double arcError = 0;

  bool groundPlaneOn(int layer) const { return layer >= 1 && layer <= 7 && groundPlane[layer - 1]; }
  const std::string& planeNetOf(int layer) const {
    static const std::string none;
    return planeNets && layer >= 1 && layer <= 7 ? (*planeNets)[size_t(layer - 1)] : none;
  }

  static GeometryContext forBoard(const BoardHeader& header) {
    GeometryContext c;
    c.currentLayer = header.activeLayerCode();
    c.groundPlane = header.groundPlane;
    c.planeNets = &header.planeNet;
    c.zoom = header.zoom;
    return c;
  }
};

}  // namespace tracora
