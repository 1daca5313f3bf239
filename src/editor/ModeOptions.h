// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options of the drawing modes that the user sets once (section Optionen),
// and the questions a mode may have to ask.

#include <functional>

namespace tracora {

class CaptureIndex;

struct ModeOptions {
  // Capture of pad centres and vertices (the capture toggle).
  bool capture = true;
  // Finished tracks and zones lose the vertices of straight runs.
  bool optimiseTracks = true;
  // The layer-switch key asks before it turns an existing pad into a via
  // (the window asks the user; unset: yes).
  std::function<bool()> confirmViaConversion;
  // The board's capture targets in a spatial index (not owned; may be
  // null, and is ignored when it no longer fits the board).
  const CaptureIndex* captureIndex = nullptr;
  // The test mode follows connections (rubberbands) too.
  bool testFollowsConnections = false;
};

}  // namespace tracora
