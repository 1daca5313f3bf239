// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tiles and circular arrangement: copies of the selection in rows and
// columns, or along a circle, placed as one undo step.

#include <cstddef>
#include <vector>

#include "model/LayoutObject.h"

namespace tracora {

class Editor;

struct TileSettings {
  bool circular = false;
  // tiles
  int countX = 2;
  int countY = 1;
  double dxMm = 2.54;
  double dyMm = 2.54;
  // circular arrangement
  int number = 2;
  double radiusMm = 10;
  double angle = 15;  // degrees, clockwise from the top
  bool rotate = true;
  double startXmm = 0;  // start point relative to the selection's centre
  double startYmm = 0;  // (y upwards on screen, so stored negated)
};

// The most tiles for this many selected elements: max(2, 3000 div n).
int tileLimit(std::size_t selectedElements);
// A count change that makes X * Y exceed the limit sets the changed count
// to limit div the other.
void limitTileCounts(TileSettings& s, int limit, bool changedX);

// One copy: turned clockwise by turn degrees about the centre, then moved.
struct CopyPlacement {
  double turn = 0;
  double dx = 0, dy = 0;  // units
};
// Every position of the arrangement; the first is the original's own.
std::vector<CopyPlacement> tilePlacements(const TileSettings& s);

// Copies of the list for the given placements, each with ids of its own,
// references among its own elements, and group and component numbers apart
// from the other copies'. ID texts of turned copies change their placement
// rotation: against the turn on the top side, with it on the bottom side.
std::vector<LayoutObject> arrangedCopies(const std::vector<LayoutObject>& source,
                                         const std::vector<CopyPlacement>& placements, PointF centre);

// The centre the circle arrangement turns about: the selection's centre,
// moved by the start-point offset when the elements turn.
PointF arrangementCentre(const Editor& editor, const TileSettings& s);

// The preview of the dialog: the selection at every position (the start
// included) and, for the circle, thin construction lines on the outline
// layer. The clipboard is left alone.
std::vector<LayoutObject> tilePreview(Editor& editor, const TileSettings& s);

// The command: copies placed as one undo step; copies and originals are
// selected and, when more than one unit, grouped together. The clipboard
// then holds the copies. False when nothing was made.
bool tileSelection(Editor& editor, const TileSettings& s);

// The selected pads and SMD pads, for the start-point chooser.
std::vector<PointF> selectedPadCentres(const Editor& editor);

}  // namespace tracora
