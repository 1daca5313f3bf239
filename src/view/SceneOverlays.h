// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The passes drawn over the layers: grid, mask-only zones, drill holes, node
// handles, placement crosses, rubberbands and the origin marker.

#include <QPainter>
#include <functional>
#include <vector>

#include "view/PaintRules.h"
#include "view/SceneInput.h"

namespace tracora {

struct OverlayContext {
  const Scene& scene;
  const PaintColours& colours;
  const ScreenTransform& t;
  QRect bitmap;
  // The objects whose rectangles meet the repaint area.
  const std::vector<const LayoutObject*>& candidates;
};

void paintGrid(QPainter& p, const ScreenTransform& t, QSize size, const Scene& scene, const PaintColours& colours);
void paintMaskOnlyZone(QPainter& p, const LayoutObject& zone, const ScreenTransform& t, const PaintColours& colours,
                       const std::function<QColor(const QColor&)>& adjust);
void paintDrillHoles(QPainter& p, const OverlayContext& c);
void paintNodeHandles(QPainter& p, const OverlayContext& c);
// A selected circle that belongs to no group or component shows its centre
// and the radii to its start and stop points.
void paintCircleCentres(QPainter& p, const OverlayContext& c);
void paintPlacementCrosses(QPainter& p, const OverlayContext& c);
void paintRubberbands(QPainter& p, const OverlayContext& c);
void paintOriginMarker(QPainter& p, const OverlayContext& c);

// Drill hole geometry in pixels.
struct HoleDiscs {
  double radius = 0;       // 0: nothing drawn
  double innerRadius = 0;  // bare holes: the fill inside the rim
  bool bare = false;
};
HoleDiscs holeDiscs(const LayoutObject& pad, double zoom);

// Where the node handles of the one selected track, zone or circle lie, in
// pixels, with their radii; midpoint rings of tracks and zones come first.
struct NodeHandle {
  QPointF centre;
  double radius = 3;
  bool midpoint = false;  // a ring at a segment midpoint rather than a disc
};
std::vector<NodeHandle> nodeHandles(const LayoutObject& object, const ScreenTransform& t, QRect bitmap);

}  // namespace tracora
