#pragma once
// Options of the drawing modes that the user sets once (section Optionen).

namespace tracora {

struct ModeOptions {
  // Capture of pad centres and vertices (the capture toggle).
  bool capture = true;
  // Finished tracks and zones lose the vertices of straight runs.
  bool optimiseTracks = true;
  // The test mode follows connections (rubberbands) too.
  bool testFollowsConnections = false;
};

}  // namespace tracora
