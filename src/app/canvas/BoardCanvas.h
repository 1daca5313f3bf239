// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing area: shows the current board through the viewport, with
// scroll bars over a virtual surface the size of the board at the current
// zoom (no widget of that size exists) and zoom by the mouse wheel.

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/canvas/CanvasInput.h"
#include "model/Board.h"
#include "view/GridValue.h"
#include "view/PlaneNetCache.h"
#include "view/SceneInput.h"
#include "view/Viewport.h"

namespace tracora {

class BoardCanvas : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit BoardCanvas(QWidget* parent = nullptr);

  // The board shown; its view state is loaded into the viewport. Null shows nothing.
  void setBoard(Board* board);
  // Asks for the board at every use instead (the project's active board), so
  // that no pointer to a replaced board is kept.
  void setBoardSource(std::function<Board*()> source);
  // Loads the view state of the board now shown (after a board change).
  void enterBoard();
  Board* board() const { return source_ ? source_() : board_; }
  // Writes zoom, scroll, grid and origin back into the board's header.
  void storeViewState();

  const Viewport& viewport() const { return view_; }
  // Everything that changes the picture but not the model.
  void setColourScheme(const ColourScheme& scheme);
  const ColourScheme& colourScheme() const { return scheme_; }
  void setDisplayOptions(const DisplayOptions& options);
  const DisplayOptions& displayOptions() const { return options_; }
  void setGridOptions(const GridOptions& grid);
  const GridOptions& gridOptions() const { return grid_; }
  void setPaintMode(PaintMode mode);
  PaintMode paintMode() const { return mode_; }
  void setBlinkDark(bool dark);
  // Blinking of the selection every 500 ms (test mode, element browser).
  void setBlinking(bool on);
  bool blinking() const { return blinkTimer_.isActive(); }
  void setPlacementCentres(std::vector<PointF> centres);
  // Lets another part of the program complete every scene before it is
  // painted (template pass, photo view).
  void addSceneDecorator(std::function<void(Scene&)> decorator) { decorators_.push_back(std::move(decorator)); }
  // The count of finished edits of the board shown (the editor's), or none
  // while a change is open: the copper of the plane nets is kept between
  // pictures while it stays. Unset: built for every picture.
  void setEditCount(std::function<std::optional<std::uint64_t>()> count) { editCount_ = std::move(count); }
  const PlaneNetCache& planeNetCache() const { return planeNets_; }

  // Zoom commands; those that the user can take back push the history.
  void setZoom(double zoom);
  void zoomBoard();
  // A board just made is shown whole, with nothing to go back to.
  void showWholeBoard();
  void zoomObjects(const BoardExtent& all);
  void zoomSelection(const BoardExtent& selection, const BoardExtent& all, double percent = 80);
  void zoomPrevious();
  bool canZoomPrevious() const { return board() && !board()->zoomHistory.empty(); }
  void zoomInAt(QPointF pointer, double factor);
  void zoomOutAt(QPointF pointer, double factor);
  void scrollTo(std::int32_t x, std::int32_t y);
  // The Zoom mouse mode: a click zooms in by 1.4 on the board point (or out,
  // keeping the centre), a dragged rectangle is fitted; each can be taken back.
  void zoomModeClick(PointF boardPoint, bool zoomIn);
  void zoomModeRect(const BoardExtent& rect);

  void setGrid(double gridUnits);
  // Moves the origin of the board shown (its header) and of the view,
  // without an undo step; the editor changes it through its change path
  // and the canvas follows with followBoardHeader().
  void setOrigin(double x, double y);
  // Takes over origin and size from the board's header when they changed
  // (an edit, Undo, Redo).
  void followBoardHeader();

  // The mouse mode that gets the mouse and key events and draws over the
  // picture; null: none (the canvas only zooms). Not owned.
  void setInput(CanvasInput* input) { input_ = input; }

  // Drawn over the board after the layers (the milling preview); empty: none.
  using BoardOverlay = std::function<void(QImage& picture, const ScreenTransform& t)>;
  void setBoardOverlay(BoardOverlay overlay) {
    boardOverlay_ = std::move(overlay);
    refresh();
  }
  CanvasInput* input() const { return input_; }

  // Pixel of the drawing area under the pointer, if it is over it.
  std::optional<QPointF> pointerPixel() const;

  // Repaints the board now (after changes of the objects).
  void refresh();
  // Repaints only what the mouse mode draws over the board (a preview
  // following the pointer): the picture of the board is reused.
  void refreshOverlay();
  // Something more drawn over the picture after the mouse mode's overlay
  // (markers of a check), in the order added.
  using Overlay = std::function<void(QImage&, const ScreenTransform&)>;
  void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

 signals:
  // Zoom, scroll or size changed: rulers and the overview follow.
  void viewChanged();
  // The pointer moved over the board (board point, pixel in the drawing area).
  void pointerMoved(tracora::PointF boardPoint, QPointF pixel);
  void gridChanged(double gridUnits);
  void originChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void syncScrollBars();
  void afterViewChange();
  // Moves the pointer onto a pixel of the drawing area.
  void movePointerTo(QPointF pixel);

  Board* board_ = nullptr;
  std::function<Board*()> source_;
  Viewport view_;
  ColourScheme scheme_ = ColourScheme::standard();
  DisplayOptions options_;
  GridOptions grid_;
  PaintMode mode_ = PaintMode::Normal;
  bool blinkDark_ = false;
  QTimer blinkTimer_;
  std::vector<PointF> placementCentres_;
  std::vector<std::function<void(Scene&)>> decorators_;
  std::function<std::optional<std::uint64_t>()> editCount_;
  PlaneNetCache planeNets_;
  QImage picture_;   // the board as the scene shows it
  QImage composed_;  // with the mouse mode's overlay on top
  bool overlayOnly_ = false;  // only the overlay asked for a paint
  bool sceneStale_ = true;    // the board changed since picture_ was painted
  CanvasInput* input_ = nullptr;
  std::vector<Overlay> overlays_;
  BoardOverlay boardOverlay_;
  bool syncing_ = false;
  // Wheel angle not yet turned into a whole notch.
  int pendingWheel_ = 0;
};

// How a wheel event zooms: whole notches of 1.3 each, or smoothly by the
// fraction of a notch for high-resolution wheels and touchpads.
struct WheelZoom {
  int notches = 0;        // > 0 zooms in
  double smoothFactor = 1; // != 1: zoom by this factor once
  int remainder = 0;       // angle kept for the next event
};
WheelZoom wheelZoomStep(int pendingAngle, int angleDelta, bool highResolution);

}  // namespace tracora
