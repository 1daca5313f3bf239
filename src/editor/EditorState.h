// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interaction state of the drawing area: the current mode, whether an
// operation is in progress and the points the drawing modes work with.

#include <cstdint>

#include "editor/MouseMode.h"
#include "model/LayoutObject.h"
#include "model/ObjectId.h"

namespace tracora {

struct EditorState {
  MouseMode mode = MouseMode::Standard;
  // A drag, a drawing or a rubber rectangle is in progress.
  bool busy = false;
  // Press point, or the last vertex placed.
  PointF startPoint;
  // The current effective point (after grid and capture).
  PointF cursorPoint;
  // The corner between startPoint and cursorPoint of a track or zone
  // preview, when there is one.
  PointF bendPoint;
  bool bendUsed = false;
  // How the preview bends (0..4), see bendPoint() in BendPoint.h.
  int bendMode = 0;
  // The effective point came from a capture target.
  bool captured = false;
  // The grid is halved because SHIFT is held.
  bool halfGrid = false;
  // What the last layer-switch key did: 1 placed the via pad viaObject,
  // 2 turned the pad viaObject into a via; 0 nothing to take back.
  int viaChain = 0;
  ObjectId viaObject;
};

}  // namespace tracora
