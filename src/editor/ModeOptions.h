#pragma once
// Options of the drawing modes that the user sets once (section Optionen),
// and the questions a mode may have to ask.

#include <functional>

namespace tracora {

struct ModeOptions {
  // Capture of pad centres and vertices (the capture toggle).
  bool capture = true;
  // Finished tracks and zones lose the vertices of straight runs.
  bool optimiseTracks = true;
  // The layer-switch key asks before it turns an existing pad into a via
  // (the window asks the user; unset: yes).
  std::function<bool()> confirmViaConversion;
};

}  // namespace tracora
