// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drags of the Standard mode: moving the selection, and dragging a
// vertex or a segment midpoint of the one selected track or zone. Both take
// pointer events in board units and can be driven without a window.

#include <memory>
#include <optional>
#include <vector>

#include "editor/ArcHandleDrag.h"
#include "editor/BoardChange.h"
#include "editor/InputEvents.h"
#include "editor/ModeOptions.h"
#include "model/Rect.h"

namespace tracora {

class Editor;

// Moving the selection: the pressed element's grab point follows the
// pointer; the displacement is captured by unselected pads and vertices (and
// snaps back to the start within 10 pixels), else a whole multiple of the
// grid (CTRL: free), and finally limited so that the selection stays on the
// board. The board changes only on release, in one undo step.
class SelectionMove {
 public:
  SelectionMove(Editor& editor, const ModeOptions& options, size_t pressed, PointF press);
  // True when the displacement or its capture changed.
  bool move(const PointerEvent& event);
  PointF displacement() const { return d_; }
  bool captured() const { return captured_; }
  // The pointer has moved the selection at least once.
  bool started() const { return started_; }
  PointF anchor() const { return anchor_; }
  // Moves the selection by the displacement; false when it is zero.
  bool release();

 private:
  PointF displacementFor(const PointerEvent& event, bool& captured) const;
  Editor& editor_;
  const ModeOptions& options_;
  PointF press_, anchor_;
  Rect bounds_;
  PointF d_{};
  bool captured_ = false;
  bool started_ = false;
};

// Dragging one node of the selected track or zone: a vertex follows the
// pointer (captured, else moved by a grid multiple; CTRL: free); a segment
// midpoint inserts a vertex on the first movement that stays at the
// midpoint within 10 pixels of the press and snaps to the grid beyond;
// with ALT at the press the whole segment moves. A vertex between two
// neighbours dragged with ALT snaps onto right-angle and 45° corners (with
// CTRL too it is first turned onto a 45° ray of its straighter neighbour).
// The start and stop handles of a selected circle go to ArcHandleDrag.
// One undo step; a drag that ends where it started leaves none.
class NodeDrag {
 public:
  // node: a vertex index or kSegmentHandleBase + segment index.
  NodeDrag(Editor& editor, const ModeOptions& options, ObjectId object, int node, PointF press, bool segmentMove);
  ~NodeDrag();
  NodeDrag(const NodeDrag&) = delete;
  NodeDrag& operator=(const NodeDrag&) = delete;

  bool move(const PointerEvent& event);
  // Tidies the element and ends the step (or drops it when nothing moved).
  void release();
  bool midpoint() const { return segment_ >= 0; }
  // The dragged vertex where it was before the drag, and where it is now
  // (for a segment moved whole: its first vertex).
  PointF nodeBefore() const;
  PointF nodeNow() const;
  // The handle drag of a circle or arc, or null for tracks and zones.
  const ArcHandleDrag* arc() const { return arc_.get(); }

 private:
  LayoutObject& object();
  Editor& editor_;
  const ModeOptions& options_;
  ObjectId id_;
  int vertex_ = -1;   // the vertex dragged (after insertion for a midpoint)
  int segment_ = -1;  // the segment whose midpoint was pressed
  bool segmentMove_ = false;
  PointF press_;
  std::vector<PointF> original_;
  std::optional<BoardChange> change_;
  std::unique_ptr<ArcHandleDrag> arc_;
};

}  // namespace tracora
