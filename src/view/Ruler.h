// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tick marks and labels of the two rulers, as plain data for the ruler widgets.

#include <QString>
#include <vector>

#include "view/GridValue.h"
#include "view/Viewport.h"

namespace tracora {

enum class TickSize { Short, Medium, Long };

struct RulerTick {
  int pixel = 0;      // along the ruler
  TickSize size = TickSize::Short;
  QString label;      // empty when the tick has none
};

// Label step f and tick step g in tick units (1 µm, or 0.1 mil).
int rulerLabelStep(int pixelsPerThousandTicks);
int rulerTickStep(int labelStep);

// Ticks of the horizontal ruler; boxLeft is the ruler pixel where the
// drawing area begins, so that each tick stands above its board point.
std::vector<RulerTick> horizontalRulerTicks(const Viewport& view, LengthUnit unit, int boxLeft);
// Ticks of the vertical ruler; boxTop is the ruler pixel where the drawing
// area begins. Labels show distances from the origin without sign.
std::vector<RulerTick> verticalRulerTicks(const Viewport& view, LengthUnit unit, int boxTop);

}  // namespace tracora
