// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reference points of through-hole pads and SMD pads, and the rotation that
// is read back from them. Rotations are never stored.

#include <vector>

#include "LayoutObject.h"

namespace tracora {

// Mathematical rotation of p about c by a degrees (counter-clockwise).
PointF rotatePoint(PointF p, PointF c, double angleDegrees);
// The same rotation for many points, its sine and cosine taken once.
struct PointTurn {
  PointTurn(PointF centre, double angleDegrees);
  PointF operator()(PointF p) const;
  PointF c;
  long double ca = 1;
  long double sa = 0;
};
// Direction p0 -> p1 in degrees clockwise from +x, in [0, 360).
double direction(PointF p0, PointF p1);

// Unrotated outline points of a through-hole pad of the given form about
// (x, y), grown by d. Empty for unknown forms.
std::vector<PointF> padOutline(double x, double y, double outerRadius, int form, double growBy);
// Number of reference points a pad form stores (0 for unknown forms).
int padPointCount(int form);

// Rotation of a pad in degrees (clockwise), 0.01° resolution; 0 for other kinds.
double padRotation(const LayoutObject& pad);
// Rotation of an SMD pad from its first two corners; 0 for other kinds.
double smdRotation(const LayoutObject& smd);
// The form variant that shows the chosen shape at rotation theta.
int orientedForm(int form, double theta);

// Replaces the pad's points by its outline for newForm (or the current form
// when newForm < 0) grown by growBy, turned by the pad's current rotation.
void rebuildPadPoints(LayoutObject& pad, int newForm, double growBy = 0);

std::vector<PointF> smdCorners(PointF centre, double sizeX, double sizeY);

}  // namespace tracora
