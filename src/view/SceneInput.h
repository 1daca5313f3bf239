// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything one picture of a board depends on, passed in by the caller so
// that painting reads the model and never writes to it.

#include <QColor>
#include <QPainter>
#include <functional>
#include <optional>
#include <vector>

#include "model/Board.h"
#include "model/ObjectList.h"
#include "view/ColourScheme.h"
#include "view/PhotoOptions.h"
#include "view/ScreenTransform.h"

namespace tracora {

class PlaneNetCopper;
class SpatialIndex;

// Where the picture goes; the targets differ in a few passes.
enum class RenderTarget { Screen, MacroPreview, ExternalCanvas, DialogPreview };

// The parts of the editor's mouse mode that change what is drawn.
enum class PaintMode { Normal, SolderMask, Test, Autoroute, Connection };

struct DisplayOptions {
  bool transparent = false;
  int holeColour = 0;  // 0 background, 1 white, 2 black
  bool darkenedGroundPlane = true;
  bool allGroundPlanes = true;
  bool monochrome = false;  // every object white, every clearance black
};

struct GridOptions {
  bool visible = true;
  bool dots = false;
  int markInterval = 4;
  double grid = 12700;
};

struct Scene {
  const ObjectList* objects = nullptr;
  const BoardHeader* header = nullptr;  // layers, active layer, ground planes, origin, size
  ColourScheme scheme = ColourScheme::standard();
  RenderTarget target = RenderTarget::Screen;
  PaintMode mode = PaintMode::Normal;
  DisplayOptions options;
  GridOptions grid;
  // Blink phase: selected objects in the darker selection colour.
  bool blinkDark = false;
  // Placement centres of the components with pick-and-place data, when the
  // list is the board's own.
  std::vector<PointF> placementCentres;
  // Rectangles (clearance bounds) of the objects, by list index, when the
  // caller keeps an index; otherwise every object's rectangle is computed.
  const SpatialIndex* index = nullptr;
  // The copper of the plane nets of `objects` under `header`, when the
  // caller keeps it between pictures (PlaneNetCache.h); otherwise every
  // picture with planes builds its own.
  const PlaneNetCopper* netCopper = nullptr;
  // Passes owned by other parts of the program, drawn at their place.
  std::function<void(QPainter&, const ScreenTransform&)> drawTemplate;
  std::function<void(QPainter&, const ScreenTransform&)> drawMillingOutlines;
  std::function<void(QPainter&, const ScreenTransform&)> drawRuleMarkers;
  // Connections (rubberbands) not to draw, asked with both pads' ids.
  std::function<bool(ObjectId, ObjectId)> hideConnection;
  // Set while the photo view is on: the whole picture is painted in its colours.
  std::optional<PhotoOptions> photo;
};

}  // namespace tracora
