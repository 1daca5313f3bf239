// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RouteCommands.h"

#include <algorithm>

#include "editor/PickElement.h"
#include "editor/Selection.h"
#include "model/GeometryBounds.h"

namespace tracora {

namespace {

// This tests whether the id is in o's connection lists; resolveRoute uses it so that restoring a
// connection never adds a duplicate.
bool lists(const LayoutObject& o, ObjectId id) {
  return std::find(o.connections.begin(), o.connections.end(), id) != o.connections.end();
}

}  // namespace

RouteStatus routeConnection(Editor& editor, ObjectId a, ObjectId b, const RouteSettings& settings,
                            PlaneProgress* progress) {
  Board* board = editor.board();
  // Without a board, the selection is left as it is and Ready is returned.
  if (!board) return RouteStatus::Ready;
  RoutePlan plan = planRoute(*board, a, b, settings, progress);
  // The selection is cleared before the status check, so a failed search still clears it and
  // reports the area.
  const Rect selectionArea = clearSelectionFlags(*board);
  if (plan.status != RouteStatus::Successful) {
    editor.selectionChanged({false, selectionArea});
    return plan.status;
  }
  // The route becomes a single track on the active layer, drawn along the planned points.
  LayoutObject track = LayoutObject::makeTrack(settings.width, board->header.activeLayerCode());
  track.clearance = editor.settings.clearance;
  track.points = std::move(plan.points);
  track.autorouted = 1;
  // The pads at both ends are stored on the track so that resolveRoute can restore the connection
  // later.
  track.routeStart = a;
  track.routeEnd = b;
  BoardChange change = editor.change();
  change.append(std::move(track));
  // The connection is removed from both pads' lists, since each pad stores the other.
  if (LayoutObject* pa = board->objects.find(a)) std::erase(change.modify(*pa).connections, b);
  if (LayoutObject* pb = board->objects.find(b)) std::erase(change.modify(*pb).connections, a);
  change.finish();
  return RouteStatus::Successful;
}

RouteStatus resolveRoute(Editor& editor) {
  Board* board = editor.board();
  if (!board) return RouteStatus::Ready;
  ObjectList& list = board->objects;
  // Only the first selected autorouted track in list order is resolved.
  const auto it = std::find_if(list.begin(), list.end(), [](const LayoutObject& o) {
    return o.type == Kind::Track && o.autorouted && o.selected;
  });
  if (it == list.end()) return RouteStatus::Ready;
  const ObjectId trackId = it->id();
  const ObjectId a = it->routeStart, b = it->routeEnd;
  LayoutObject* pa = list.find(a);
  LayoutObject* pb = list.find(b);
  BoardChange change = editor.change();
  // When a pad is missing, or both ends are the same pad, only the mark is cleared; this is still
  // a change and Resolved is returned.
  if (!pa || !pb || a == b) {
    change.modify(*it).autorouted = 0;
  } else {
    if (!lists(*pa, b)) change.modify(*pa).connections.push_back(b);
    if (!lists(*pb, a)) change.modify(*pb).connections.push_back(a);
    // A route on two layers is several tracks of the same pads joined by
    // vias: all of it goes.
    auto ofRoute = [a, b](const LayoutObject& o) {
      return o.type == Kind::Track && o.autorouted && o.routeStart == a && o.routeEnd == b;
    };
    // ends collects the endpoints of the tracks of this route, and kept collects the endpoints of
    // every other track.
    std::vector<PointF> ends, kept;
    for (const LayoutObject& o : list)
      if (o.type == Kind::Track && !o.points.empty())
        for (PointF p : {o.points.front(), o.points.back()}) (ofRoute(o) ? ends : kept).push_back(p);
    // A via goes only when it has no connections of its own, lies exactly on an endpoint of the
    // route, and no other track ends there. A via shared with a kept track therefore stays.
    auto routeVia = [&](const LayoutObject& o) {
      const PointF c{o.x, o.y};
      return o.isVia() && o.connections.empty() && std::find(ends.begin(), ends.end(), c) != ends.end() &&
             std::find(kept.begin(), kept.end(), c) == kept.end();
    };
    change.removeIf([&](const LayoutObject& o) { return o.id() == trackId || ofRoute(o) || routeVia(o); });
  }
  change.finish();
  return RouteStatus::Resolved;
}

bool routedTrackAt(Editor& editor, PointF p, double zoom) {
  Board* board = editor.board();
  if (!board) return false;
  ObjectList& list = board->objects;
  const GeometryContext ctx = GeometryContext::forBoard(board->header);
  // Only an autorouted track under the pointer counts as a hit; any other element gives no hit.
  const long index = pickElement(*board, p, zoom);
  LayoutObject* hit = nullptr;
  if (index >= 0 && list[size_t(index)].type == Kind::Track && list[size_t(index)].autorouted)
    hit = &list[size_t(index)];
  // A track that is already selected is left alone, with no notice sent.
  if (hit && hit->selected) return true;
  Rect area = Rect::noOutline();
  for (LayoutObject& o : list)
    if (o.type == Kind::Track && o.selected && &o != hit) {
      setSelected(o, false);
      area = area.united(clearanceBounds(o, ctx));
      break;
    }
  if (hit) {
    setSelected(*hit, true);
    area = area.united(clearanceBounds(*hit, ctx));
  }
  // The notice covers the clearance bounds of both the old and the new track; when nothing
  // changed, none is sent.
  if (!area.isEmpty()) editor.selectionChanged({false, area});
  return hit != nullptr;
}

AutorouteTool::AutorouteTool(Editor& editor, std::function<RouteSettings()> settings,
                             std::function<void(RouteStatus)> status, PlaneProgress* progress)
    : editor_(editor), lines_(editor, false), settings_(std::move(settings)), status_(std::move(status)),
      progress_(progress) {}

ToolResponse AutorouteTool::move(const PointerEvent& e) {
  Board* board = editor_.board();
  if (!board) return ToolResponse::Nothing;
  const int before = hover_;
  lines_.move(e);
  // A connection under the pointer takes priority over a track. The track test runs only when no
  // line is highlighted, so a track selected earlier stays selected while a connection is hovered.
  if (lines_.highlightedLine()) hover_ = 1;
  else hover_ = routedTrackAt(editor_, e.board, board->header.zoom) ? 2 : 0;
  // The preview is redrawn when the hover changes, and on every move while something is hovered.
  return hover_ != before || hover_ != 0 ? ToolResponse::Preview : ToolResponse::Nothing;
}

ToolResponse AutorouteTool::press(const PointerEvent& e) {
  if (e.button == Button::Right) {
    finish();
    return ToolResponse::EndMode;
  }
  if (e.button != Button::Left || !editor_.board()) return ToolResponse::Nothing;
  RouteStatus result = RouteStatus::Ready;
  // The action follows the hover state left by the last move, not a new test at the press point.
  const bool routing = hover_ == 1;
  if (routing) {
    // The marked pair is routed, whatever else is selected.
    const auto pair = lines_.highlightedLine();
    // The line marking is cleared before routing, so it no longer shows once the route is laid.
    lines_.finish();
    if (!pair) return ToolResponse::Nothing;
    if (status_) status_(RouteStatus::Analyzing);
    // The settings are asked for at each press; with no provider, default RouteSettings are used.
    result = routeConnection(editor_, pair->first, pair->second, settings_ ? settings_() : RouteSettings{}, progress_);
  } else if (hover_ == 2) {
    result = resolveRoute(editor_);
  } else {
    return ToolResponse::Nothing;
  }
  hover_ = 0;
  // A routing attempt always reports its result; a resolve reports only when a track was found,
  // that is, when the result is not Ready.
  if (status_ && (routing || result != RouteStatus::Ready)) status_(result);
  // Committed is returned only when the board changed, either by routing or by resolving.
  return result == RouteStatus::Successful || result == RouteStatus::Resolved ? ToolResponse::Committed
                                                                              : ToolResponse::Preview;
}

ToolResponse AutorouteTool::finish() {
  const bool had = hover_ != 0;
  lines_.finish();
  // The track selected by hovering is deselected when the mode ends.
  if (hover_ == 2) deselectAll(editor_);
  hover_ = 0;
  return had ? ToolResponse::Cancelled : ToolResponse::Nothing;
}

}  // namespace tracora
