// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How board coordinates map to pixels of the drawing area, and every zoom
// operation on that mapping. No widgets: the canvas feeds in the client size
// and reads back zoom and scroll positions.

#include <QPointF>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Board.h"
#include "model/LayoutObject.h"

namespace tracora {

// A board rectangle in units (y up); minY is the lower edge.
struct BoardExtent {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
};

inline constexpr double kMinZoom = 0.0001;
inline constexpr double kMaxZoom = 2.0;
inline constexpr double kWheelZoomFactor = 1.3;
inline constexpr double kClickZoomFactor = 1.4;

class Viewport {
 public:
  // --- state ---
  double zoom() const { return zoom_; }
  std::int32_t scrollX() const { return scrollX_; }
  std::int32_t scrollY() const { return scrollY_; }
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  std::int32_t boardWidth() const { return boardWidth_; }
  std::int32_t boardHeight() const { return boardHeight_; }
  double originX() const { return originX_; }
  double originY() const { return originY_; }
  double grid() const { return grid_; }

  void setClientSize(int width, int height);
  void setBoardSize(std::int32_t width, std::int32_t height);
  void setOrigin(double x, double y) { originX_ = x; originY_ = y; }
  void setGrid(double grid) { grid_ = grid; }
  // Sets the scroll position, clamped to the range the scroll bars allow.
  void setScroll(std::int32_t x, std::int32_t y);

  // Size of the board surface in pixels at the current zoom.
  int surfaceWidth() const;
  int surfaceHeight() const;
  int maxScrollX() const;
  int maxScrollY() const;

  // --- transform; pixels relative to the top-left of the visible area ---
  QPointF boardToScreen(double x, double y) const;
  PointF screenToBoard(QPointF pixel, bool snap) const;
  PointF gridSnap(PointF p) const;
  // Whether a pixel of the visible area shows a part of the board surface.
  bool onSurface(QPointF pixel) const;

  // --- zoom operations ---
  // centre is (x, -y) in board units; nullopt keeps the current centre.
  void setZoom(std::optional<QPointF> centre, double zoom);
  // Zooms in on the board point under the pointer; returns the pixel where
  // that point now lies (the pointer follows it), or nullopt when nothing
  // happened.
  std::optional<QPointF> zoomInAt(QPointF pointer, double factor);
  std::optional<QPointF> zoomOutAt(QPointF pointer, double factor);
  void zoomBoard();
  // Fit the extent of all objects; false when it is too small to fit.
  bool zoomObjects(const BoardExtent& all);
  // Fit the selection at p percent; false when it is too small to fit.
  bool zoomSelection(const BoardExtent& selection, const BoardExtent& all, double percent);
  // The zoom mouse mode: fit a dragged rectangle, or zoom in by a click.
  void zoomToRect(const BoardExtent& rect);
  void zoomClickIn(PointF boardPoint);
  void zoomClickOut();

  // --- zoom history of the current board ---
  void pushHistory(std::vector<ZoomHistoryEntry>& history) const;
  // Restores and pops the newest entry; false when the history is empty.
  bool zoomPrevious(std::vector<ZoomHistoryEntry>& history);

  // --- the per-board part of the state ---
  // Grid, zoom and scroll positions; the origin is only loaded.
  void storeInto(BoardHeader& header) const;
  void loadFrom(const BoardHeader& header);

 private:
  QPointF currentCentre() const;
  PointF clampToBoard(PointF p) const;

  double zoom_ = 0.001;
  std::int32_t scrollX_ = 0;
  std::int32_t scrollY_ = 0;
  int clientWidth_ = 1;
  int clientHeight_ = 1;
  std::int32_t boardWidth_ = 1600000;
  std::int32_t boardHeight_ = 1000000;
  double originX_ = 0;
  double originY_ = -1000000;
  double grid_ = 12700;
};

// Rounds a zoom to 5 decimals and clamps it to the limits.
double normaliseZoom(double zoom);

// The whole-board overview: panel size and the rectangle of the visible part.
struct BoardZoomPanelGeometry {
  int panelLeft = 0;
  int panelWidth = 0;
  int panelHeight = 0;
  int viewLeft = 0, viewTop = 0, viewWidth = 0, viewHeight = 0;
  double unitsPerPixel = 1;
};
inline constexpr int kBoardZoomStripWidth = 97;
BoardZoomPanelGeometry boardZoomPanelGeometry(const Viewport& view);
// Scroll position for the visible-part rectangle dragged to (left, top).
std::pair<std::int32_t, std::int32_t> scrollForPanelRect(const Viewport& view, const BoardZoomPanelGeometry& panel,
                                                         int left, int top);

}  // namespace tracora
