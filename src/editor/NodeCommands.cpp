// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/NodeCommands.h"

#include <algorithm>
#include <cmath>

#include "editor/TidyOutline.h"
#include "model/GridSnap.h"

namespace tracora {

namespace {

// How close the end of another track must be for Join, in units.
constexpr double kJoinDistance = 2000;

// Resolves a reference to a track or zone and checks that the vertex index lies within its points.
// A missing object, another kind or an out-of-range index gives null, so each command below
// returns early on a stale reference.
const LayoutObject* nodeObject(const Board& board, NodeRef ref) {
  const LayoutObject* o = board.objects.find(ref.object);
  if (!o || (o->type != Kind::Track && o->type != Kind::Zone)) return nullptr;
  if (ref.node < 0 || size_t(ref.node) >= o->points.size()) return nullptr;
  return o;
}

// Only tracks have ends: a zone is closed, so none of its vertices counts as an end.
bool isTrackEnd(const LayoutObject& o, int node) {
  return o.type == Kind::Track && (node == 0 || size_t(node) + 1 == o.points.size());
}

double distance(PointF a, PointF b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

}  // namespace

bool canRemoveNode(const Board& board, NodeRef ref) {
  const LayoutObject* o = nodeObject(board, ref);
  // A track keeps at least 2 vertices and a zone at least 3, so removal needs one more than that
  // minimum.
  return o && o->points.size() > (o->type == Kind::Zone ? 3u : 2u);
}

void removeNode(Editor& editor, NodeRef ref) {
  if (!canRemoveNode(*editor.board(), ref)) return;
  // The vertex is erased through the change's modify, so the edit is recorded in that change.
  BoardChange change = editor.change();
  auto& pts = change.modify(*editor.board()->objects.find(ref.object)).points;
  pts.erase(pts.begin() + ref.node);
}

void insertNode(Editor& editor, NodeRef ref) {
  const Board& board = *editor.board();
  const LayoutObject* o = nodeObject(board, ref);
  if (!o) return;
  const auto& pts = o->points;
  const PointF at = pts[size_t(ref.node)];
  // For node 0 the new vertex is offset by (-254, +254) from the first one. Otherwise it is the
  // midpoint of the segment from the previous vertex: between (0,0) and (1000,0) it is (500,0). It
  // is inserted before ref.node.
  const PointF raw = ref.node == 0 ? PointF{at.x - 254, at.y + 254}
                                   : PointF{float((double(pts[size_t(ref.node) - 1].x) + at.x) / 2),
                                            float((double(pts[size_t(ref.node) - 1].y) + at.y) / 2)};
  PointF added = gridSnap(raw, board.header);
  // Snapping may land on a neighbour; two equal vertices in a row are never made.
  const auto equalsNeighbour = [&](PointF p) {
    return p == at || (ref.node > 0 && p == pts[size_t(ref.node) - 1]);
  };
  // If snapping lands on either neighbour, the unsnapped point is used instead. If that point also
  // equals a neighbour, as when both neighbours coincide, nothing is inserted.
  if (equalsNeighbour(added)) added = raw;
  if (equalsNeighbour(added)) return;
  BoardChange change = editor.change();
  auto& m = change.modify(*editor.board()->objects.find(ref.object)).points;
  m.insert(m.begin() + ref.node, added);
}

void nodeToGrid(Editor& editor, NodeRef ref) {
  const Board& board = *editor.board();
  const LayoutObject* o = nodeObject(board, ref);
  if (!o) return;
  const PointF snapped = gridSnap(o->points[size_t(ref.node)], board.header);
  // Returns before a change is opened when the vertex already lies on the grid.
  if (snapped == o->points[size_t(ref.node)]) return;
  BoardChange change = editor.change();
  change.modify(*editor.board()->objects.find(ref.object)).points[size_t(ref.node)] = snapped;
}

void allNodesToGrid(Editor& editor, NodeRef ref) {
  const Board& board = *editor.board();
  const LayoutObject* o = nodeObject(board, ref);
  if (!o) return;
  BoardChange change = editor.change();
  for (PointF& p : change.modify(*editor.board()->objects.find(ref.object)).points) p = gridSnap(p, board.header);
}

bool canSplitTrack(const Board& board, NodeRef ref) {
  const LayoutObject* o = nodeObject(board, ref);
  // Only inner vertices qualify: splitting at either end would leave a half with a single vertex.
  return o && o->type == Kind::Track && ref.node > 0 && size_t(ref.node) + 1 < o->points.size();
}

void splitTrack(Editor& editor, NodeRef ref) {
  if (!canSplitTrack(*editor.board(), ref)) return;
  BoardChange change = editor.change();
  LayoutObject& old = change.modify(*editor.board()->objects.find(ref.object));
  // The second half is a copy of the track, so it keeps clearance, name,
  // groups and flags; it runs from the last vertex back to the split vertex.
  LayoutObject second = old;
  second.assignFreshId();
  second.selected = 0;
  // Worked: with P0..P4 and node 2, the copy gets P4,P3,P2 and the original is cut to P0,P1,P2.
  // Both halves share the split vertex.
  second.points.assign(old.points.rbegin(), old.points.rend() - ref.node);
  second.autorouted = 0;
  // The route's start and end links are cleared together with the autorouted mark.
  second.routeStart = second.routeEnd = ObjectId{};
  old.points.resize(size_t(ref.node) + 1);
  change.append(std::move(second));
}

bool canJoinTrack(const Board& board, NodeRef ref) {
  const LayoutObject* o = nodeObject(board, ref);
  return o && isTrackEnd(*o, ref.node);
}

bool joinTrack(Editor& editor, NodeRef ref, bool optimise) {
  Board& board = *editor.board();
  const LayoutObject* self = nodeObject(board, ref);
  if (!self || !isTrackEnd(*self, ref.node)) return false;
  const PointF v = self->points[size_t(ref.node)];
  const ObjectList& list = board.objects;
  long partner = -1;
  bool partnerFromFirst = true;
  // Takes the first track in list order that lies on the same layer and has an end within
  // kJoinDistance of V. Its front end is tested before its back end.
  for (size_t i = 0; i < list.size() && partner < 0; ++i) {
    const LayoutObject& o = list[i];
    // The track itself is skipped by address, so it never joins itself.
    if (&o == self || o.type != Kind::Track || o.layer != self->layer || o.points.empty()) continue;
    if (distance(o.points.front(), v) <= kJoinDistance) {
      partner = long(i);
      partnerFromFirst = true;
    } else if (distance(o.points.back(), v) <= kJoinDistance) {
      partner = long(i);
      partnerFromFirst = false;
    }
  }
  if (partner < 0) return false;

  std::vector<PointF> other = list[size_t(partner)].points;
  // After the reversal, other.front() is the partner's end next to V.
  if (!partnerFromFirst) std::reverse(other.begin(), other.end());  // now starts at the end next to V
  BoardChange change = editor.change();
  LayoutObject& track = change.modify(*board.objects.find(ref.object));
  auto& pts = track.points;
  if (ref.node == 0) {
    // Prepended: the far end comes first, V takes the exact position of the near end.
    pts[0] = other.front();
    // Worked: self A,B,C joined at node 0, with the partner ordered X,Y,Z and X next to A. Setting
    // pts[0] = X gives X,B,C, and inserting Z,Y in front gives Z,Y,X,B,C.
    pts.insert(pts.begin(), other.rbegin(), other.rend() - 1);
  } else {
    pts.back() = other.front();
    // Worked: self A,B,C joined at its last vertex, with the partner X,Y,Z and X next to C. The
    // last vertex becomes X, and appending Y,Z gives A,B,X,Y,Z.
    pts.insert(pts.end(), other.begin() + 1, other.end());
  }
  tidyOutline(track, board.objects, optimise);
  // The partner is removed by the index found in the scan above, after the joined track has taken
  // over its points.
  change.removeAt({size_t(partner)});
  return true;
}

}  // namespace tracora
