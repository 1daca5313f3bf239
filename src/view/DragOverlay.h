// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a drag shows over the saved picture of the board without the dragged
// objects: their ground-plane cuts, the objects themselves half opaque and
// moved by the drag vector, their drill holes, lines to their components'
// reference points, their rubberbands and, for a vertex drag, angle guides.

#include <QImage>
#include <vector>

#include "view/SceneInput.h"

namespace tracora {

struct DragState {
  // The dragged objects (they have `visible` 0 in the board's list), at
  // their positions before the drag.
  std::vector<const LayoutObject*> objects;
  // The tracks that follow them (rubberband function), their attached
  // vertices already moved: drawn as they are, not moved by the drag vector.
  std::vector<const LayoutObject*> followingTracks;
  double dx = 0, dy = 0;  // board units
  // ID and value texts to their components' reference points (board units,
  // after the move).
  std::vector<std::pair<PointF, PointF>> referenceLines;
  // A single track or zone whose vertex is dragged (-1: none); its points
  // already hold the vertex's new position.
  int draggedVertex = -1;
};

// Whether a segment direction counts as aligned: a multiple of 45 degrees.
bool alignedDirection(double degrees);

// Paints the overlay into `picture`, which holds the saved picture.
void paintDragOverlay(QImage& picture, const Scene& scene, const ScreenTransform& t, const DragState& drag);

}  // namespace tracora
