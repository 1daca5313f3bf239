// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ArcHandleDrag.h"

#include <algorithm>
#include <cmath>

#include "editor/Editor.h"
#include "model/GeometryPoints.h"
#include "model/Rounding.h"

namespace tracora {

namespace {
// No ring narrower than this radius comes out of a drag (as none is drawn).
constexpr double kMinimumRadius = 1000;
// Drags an arc handle as one held board change. The constructor records the circle's radii and
// angles at the press. move opens the change on the first real motion and rewrites either the
// grabbed handle's angle or both radii. release, or the destructor, finishes the step, or cancels
// it when the circle ends as it began. The circle is looked up by id on every call, so it may
// vanish meanwhile. Angles are thousandths of a degree, and a full turn is 360000.
constexpr std::int32_t kFullTurn = 360000;
}  // namespace

// Rounds to the nearest step, with ties to even, and wraps the result into 0 to 359999. For 352.6°
// in 15° steps, 23.51 rounds to 24, giving 360°, so 360000 becomes 0. For -20°, -1.33 rounds to
// -1, giving -15000, which becomes 345000.
std::int32_t arcHandleAngle(double angleDegrees, double stepDegrees) {
  const double stepped = roundHalfEven(angleDegrees / stepDegrees) * stepDegrees;
  std::int64_t milli = roundToInt64(stepped * 1000) % kFullTurn;
  if (milli < 0) milli += kFullTurn;
  return std::int32_t(milli);
}

ArcHandleDrag::ArcHandleDrag(Editor& editor, ObjectId circle, int handle, PointF press)
    : editor_(editor), id_(circle), handle_(handle), press_(press) {
  if (const LayoutObject* o = this->circle()) {
    size1_ = o->size1;
    size2_ = o->size2;
    start_ = o->startAngle();
    stop_ = o->stopAngle();
    // The mid radius between size1 and size2: 5000 and 3000 give 4000.
    pressMid_ = double(size1_) - (double(size1_) - size2_) / 2;
  }
}

ArcHandleDrag::~ArcHandleDrag() {
  // A drag dropped without release still closes its step.
  if (change_) release();
}

const LayoutObject* ArcHandleDrag::circle() const {
  const Board* b = editor_.board();
  const LayoutObject* o = b ? b->objects.find(id_) : nullptr;
  // Null when there is no board, the id is gone or the object is no longer a circle.
  return o && o->type == Kind::Circle ? o : nullptr;
}

bool ArcHandleDrag::move(const PointerEvent& e) {
  const LayoutObject* now = circle();
  // A drag whose step was taken back from outside is over.
  if (!now || (change_ && !change_->active())) return false;
  if (!change_) {
    // No change opens while the pointer is still at the press point, so a plain click leaves no
    // step.
    if (e.board == press_) return false;
    change_.emplace(editor_.holdChange());
    editor_.busy = true;
  }
  const LayoutObject before = *now;
  // The object is looked up again mutably; modify records its state before this drag's first
  // change.
  LayoutObject& o = change_->modify(*editor_.board()->objects.find(id_));
  if (e.alt) {
    const double distance = std::hypot(double(e.board.x) - o.x, double(e.board.y) - o.y);
    const BoardHeader& h = editor_.board()->header;
    const double grid = e.shift ? h.grid / 2 : h.grid;
    double r = distance;
    // The mid radius moves in whole grid steps from the press mid radius. With mid 4000, grid 1270
    // and the pointer at 6000, 2000/1270 = 1.57 rounds to 2, giving 6540. SHIFT halves the grid;
    // CTRL, or a zero grid, leaves the radius free.
    if (!e.ctrl && grid > 0) r = pressMid_ + roundHalfEven((distance - pressMid_) / grid) * grid;
    const double half = (double(size1_) - size2_) / 2;
    // The hole never gets a negative radius.
    r = std::max({r, half, kMinimumRadius});
    // Both radii shift by the same amount, so the ring keeps its width.
    o.size1 = float(r + half);
    o.size2 = float(r - half);
  } else {
    // The angle is rounded to 1° steps with CTRL held, otherwise to 15° steps.
    const std::int32_t a = arcHandleAngle(angleAround(o, toPointD(e.board)), e.ctrl ? 1 : 15);
    // The start handle writes spokes and the stop handle writes width, as the fields stand.
    if (handle_ == kArcStartHandle)
      o.spokes = a;
    else
      o.width = a;
  }
  // True only when a field this drag writes has changed, so unchanged moves trigger no repaint.
  return o.size1 != before.size1 || o.size2 != before.size2 || o.spokes != before.spokes || o.width != before.width;
}

void ArcHandleDrag::release() {
  if (!change_) return;
  editor_.busy = false;
  const LayoutObject* o = circle();
  // An end state equal to the press state, or a circle that is gone, is cancelled, so it leaves no
  // undo step.
  if (!o || (o->size1 == size1_ && o->size2 == size2_ && o->startAngle() == start_ && o->stopAngle() == stop_)) {
    change_->cancel();
  } else {
    change_->finish();
  }
  change_.reset();
}

double ArcHandleDrag::startDegrees() const {
  const LayoutObject* o = circle();
  return (o ? o->startAngle() : start_) / 1000.0;
}

double ArcHandleDrag::stopDegrees() const {
  const LayoutObject* o = circle();
  return (o ? o->stopAngle() : stop_) / 1000.0;
}

double ArcHandleDrag::diameter() const {
  const LayoutObject* o = circle();
  const double s1 = o ? o->size1 : size1_, s2 = o ? o->size2 : size2_;
  // The mid radius doubled: radii 5000 and 3000 give 8000.
  return 2 * (s1 - (s1 - s2) / 2);
}

}  // namespace tracora
