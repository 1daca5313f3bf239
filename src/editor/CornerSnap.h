// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The corner a dragged vertex makes with its two neighbours, pulled onto
// right angles and 45° bends while the single-element modifier (ALT) is
// held.

#include "model/LayoutObject.h"

namespace tracora {

// How far (units, in x and in y) a vertex is pulled onto a corner, and how
// far from a 45° ray it is still turned onto it.
inline constexpr double kCornerSnapReach = 8000;

// The vertex `target` between its neighbours `before` and `after`. P is the
// neighbour whose direction from the vertex is nearer to a multiple of 45°
// (`before` on a tie), Q the other. With rotateFirst (CTRL too) the vertex
// is first turned about P onto the nearest 45° ray when it lies closer to
// it than the reach. Then the first of the six corners that make both
// segments orthogonal or 45° and lie within the reach (in x and y) is
// taken: (P.x, Q.y), (Q.x, P.y), and with d = Q - P, if |d.y| >= |d.x|,
// (P.x, Q.y - d.x), (Q.x, P.y + d.x), (P.x, Q.y + d.x), (Q.x, P.y - d.x),
// else (P.x - d.y, Q.y), (Q.x + d.y, P.y), (P.x + d.y, Q.y), (Q.x - d.y, P.y).
// None within reach: the (turned) vertex stays.
PointF cornerSnap(PointF target, PointF before, PointF after, bool rotateFirst);

}  // namespace tracora
