// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ground plane's area on the screen, as a path filled by the even-odd
// rule, for the painters that lay the plane.

#include <QPainterPath>
#include <QRectF>

#include "checks/PlaneArea.h"
#include "view/ScreenTransform.h"

namespace tracora {

QPainterPath planeAreaPath(const PlaneArea& area, const ScreenTransform& t);

// Everything within `frame` but the area: added to a cut mask, it keeps
// the plane inside the area.
QPainterPath outsidePlanePath(const PlaneArea& area, const ScreenTransform& t, const QRectF& frame);

}  // namespace tracora
