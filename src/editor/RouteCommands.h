// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The autorouter in the editor: routing one connection into a track,
// resolving an autorouted track back into its connection, and the Autoroute
// mouse mode that hovers over both and routes or resolves on a press.

#include <functional>
#include <optional>
#include <utility>

#include "checks/AutoRouter.h"
#include "editor/ConnectionTools.h"
#include "editor/Editor.h"
#include "editor/MouseTool.h"

namespace tracora {

// Routes the connection between pads a and b on the active layer. On
// success the track (width w, the clearance tool value, marked autorouted
// from a to b) is appended and the connection removed, in one undo step;
// otherwise the board is unchanged and no undo step is recorded. The
// selection is cleared either way.
RouteStatus routeConnection(Editor& editor, ObjectId a, ObjectId b, const RouteSettings& settings,
                            PlaneProgress* progress = nullptr);

// Dissolves the first selected autorouted track: the track goes and the
// connection between its pads comes back, in one undo step. When either pad
// is gone the track stays and merely loses its mark. Ready when there is
// no such track.
RouteStatus resolveRoute(Editor& editor);

// The hover test for autorouted tracks: the element under p (board units,
// zoom in pixels per unit) becomes the one selected track when it is an
// autorouted track (true); otherwise the selected track is deselected.
bool routedTrackAt(Editor& editor, PointF p, double zoom);

class AutorouteTool : public MouseTool {
 public:
  // settings: asked at every press; status: told of every status change
  // (Analyzing before the search, the result after it).
  AutorouteTool(Editor& editor, std::function<RouteSettings()> settings, std::function<void(RouteStatus)> status,
                PlaneProgress* progress = nullptr);
  ToolResponse press(const PointerEvent& event) override;
  ToolResponse move(const PointerEvent& event) override;
  ToolResponse finish() override;

  // 0 nothing, 1 a connection (its pads are marked, as in the Connection
  // mode, but not selected), 2 an autorouted track (selected).
  int hover() const { return hover_; }
  // The pads of the connection under the pointer, which a press routes.
  std::optional<std::pair<ObjectId, ObjectId>> markedPads() const { return lines_.highlightedLine(); }

 private:
  Editor& editor_;
  ConnectionTool lines_;
  std::function<RouteSettings()> settings_;
  std::function<void(RouteStatus)> status_;
  PlaneProgress* progress_;
  int hover_ = 0;
};

}  // namespace tracora
