// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dragging the start or stop handle of the one selected circle or arc.
// The handle follows the pointer's angle around the centre in 15° steps
// (CTRL: 1°; a full turn is stored as 0); with the single-element modifier
// (ALT) the radius follows the pointer's distance instead, in grid steps
// from the mid radius at the press (CTRL: free), and the angles stay. The
// ring keeps its width. One undo step; a drag that changes nothing leaves
// none.

#include <optional>

#include "editor/BoardChange.h"
#include "editor/InputEvents.h"
#include "model/ObjectId.h"

namespace tracora {

class Editor;

// The handles of a circle as its node handles number them.
inline constexpr int kArcStartHandle = 0;
inline constexpr int kArcStopHandle = 1;

// The angle (thousandths of a degree, 0 ≤ a < 360000) a handle takes for a
// pointer at `angleDegrees` around the centre, in steps of `stepDegrees`.
std::int32_t arcHandleAngle(double angleDegrees, double stepDegrees);

class ArcHandleDrag {
 public:
  ArcHandleDrag(Editor& editor, ObjectId circle, int handle, PointF press);
  ~ArcHandleDrag();
  ArcHandleDrag(const ArcHandleDrag&) = delete;
  ArcHandleDrag& operator=(const ArcHandleDrag&) = delete;

  // True when the circle changed.
  bool move(const PointerEvent& event);
  // Ends the step, or drops it when the circle is as it was.
  void release();

  // What the cursor info box shows: the angles in degrees and the diameter
  // of the mid radius, in units.
  double startDegrees() const;
  double stopDegrees() const;
  double diameter() const;

 private:
  const LayoutObject* circle() const;
  Editor& editor_;
  ObjectId id_;
  int handle_;
  PointF press_;
  double pressMid_ = 0;
  float size1_ = 0, size2_ = 0;
  std::int32_t start_ = 0, stop_ = 0;
  std::optional<BoardChange> change_;
};

}  // namespace tracora
