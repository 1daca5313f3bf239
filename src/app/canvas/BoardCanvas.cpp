// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/BoardCanvas.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "view/PaintScene.h"

namespace tracora {

// Turns a vertical wheel angle into a zoom step; Qt reports 120 per ordinary notch. On a
// high-resolution event the angle becomes a fractional power of the notch factor: 60 gives the
// square root of kWheelZoomFactor. The remainder stays 0, so the caller's pending angle is
// dropped. Otherwise the pending angle is added first. Pending 60 plus delta 120 gives 180: one
// notch, 60 kept. Division truncates toward zero, so -180 gives -1 notch with -60 kept, and
// pending 60 plus delta -120 gives no notch with -60 kept.
WheelZoom wheelZoomStep(int pending, int delta, bool highResolution) {
  WheelZoom z;
  if (highResolution) {
    z.smoothFactor = std::pow(kWheelZoomFactor, delta / 120.0);
    return z;
  }
  const int total = pending + delta;
  z.notches = total / 120;
  z.remainder = total % 120;
  return z;
}

BoardCanvas::BoardCanvas(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("ScrollBoxEx1"));
  QAbstractScrollArea::viewport()->setObjectName(QStringLiteral("PaintBox1"));
  // Mouse tracking delivers move events with no button held, so pointerMoved and the mouse mode's
  // previews follow a free pointer.
  QAbstractScrollArea::viewport()->setMouseTracking(true);
  // paintEvent always draws an image the full size of the viewport, so Qt need not clear the
  // background first.
  QAbstractScrollArea::viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  blinkTimer_.setInterval(500);
  connect(&blinkTimer_, &QTimer::timeout, this, [this] {
    // Without a selection nothing blinks and nothing needs painting.
    const Board* b = board();
    // While dark the timer always toggles back, so a selection removed in the dark phase is not
    // left dark.
    if (!blinkDark_ && (!b || std::none_of(b->objects.begin(), b->objects.end(),
                                           [](const LayoutObject& o) { return o.selected != 0; })))
      return;
    setBlinkDark(!blinkDark_);
  });
}

void BoardCanvas::setBoard(Board* board) {
  board_ = board;
  enterBoard();
}

void BoardCanvas::setBoardSource(std::function<Board*()> source) {
  source_ = std::move(source);
  enterBoard();
}

void BoardCanvas::enterBoard() {
  // The cached plane copper belongs to the board shown before.
  planeNets_.clear();
  if (Board* b = board()) view_.loadFrom(b->header);
  // The grid value of the options always follows the viewport, which just loaded it from the
  // header.
  grid_.grid = view_.grid();
  afterViewChange();
  emit gridChanged(view_.grid());
}

void BoardCanvas::storeViewState() {
  if (Board* b = board()) view_.storeInto(b->header);
}

void BoardCanvas::setColourScheme(const ColourScheme& scheme) {
  scheme_ = scheme;
  refresh();
}

void BoardCanvas::setDisplayOptions(const DisplayOptions& options) {
  options_ = options;
  refresh();
}

void BoardCanvas::setGridOptions(const GridOptions& grid) {
  grid_ = grid;
  // The options never set the grid spacing itself; it stays the viewport's.
  grid_.grid = view_.grid();
  refresh();
}

void BoardCanvas::setPaintMode(PaintMode mode) {
  mode_ = mode;
  refresh();
}

void BoardCanvas::setBlinkDark(bool dark) {
  blinkDark_ = dark;
  refresh();
}

void BoardCanvas::setBlinking(bool on) {
  // Starting an already running timer would restart its interval.
  if (on == blinkTimer_.isActive()) return;
  if (on) {
    blinkTimer_.start();
  } else {
    blinkTimer_.stop();
    // Stopping in the dark phase would otherwise leave the selection dark.
    setBlinkDark(false);
  }
}

void BoardCanvas::setPlacementCentres(std::vector<PointF> centres) {
  placementCentres_ = std::move(centres);
  refresh();
}

void BoardCanvas::setZoom(double zoom) {
  view_.setZoom(std::nullopt, zoom);
  afterViewChange();
}

void BoardCanvas::zoomBoard() {
  if (Board* b = board()) view_.pushHistory(b->zoomHistory);
  view_.zoomBoard();
  afterViewChange();
}

void BoardCanvas::showWholeBoard() {
  if (!board()) return;
  // No history push, unlike zoomBoard.
  view_.zoomBoard();
  afterViewChange();
}

void BoardCanvas::zoomObjects(const BoardExtent& all) {
  Board* b = board();
  // Extents under 50 board units in either direction are ignored, as are selections under 10
  // below.
  if (!b || all.width() < 50 || all.height() < 50) return;
  view_.pushHistory(b->zoomHistory);
  view_.zoomObjects(all);
  afterViewChange();
}

void BoardCanvas::zoomSelection(const BoardExtent& selection, const BoardExtent& all, double percent) {
  Board* b = board();
  if (!b || selection.width() < 10 || selection.height() < 10) return;
  view_.pushHistory(b->zoomHistory);
  view_.zoomSelection(selection, all, percent);
  afterViewChange();
}

void BoardCanvas::zoomPrevious() {
  Board* b = board();
  // Nothing is repainted when the history is empty.
  if (!b || !view_.zoomPrevious(b->zoomHistory)) return;
  afterViewChange();
}

void BoardCanvas::zoomInAt(QPointF pointer, double factor) {
  // The viewport returns a pixel only when the zoom changed. The pointer is moved there after the
  // scroll bars are set.
  if (const auto moved = view_.zoomInAt(pointer, factor)) {
    afterViewChange();
    movePointerTo(*moved);
  }
}

void BoardCanvas::zoomOutAt(QPointF pointer, double factor) {
  if (const auto moved = view_.zoomOutAt(pointer, factor)) {
    afterViewChange();
    movePointerTo(*moved);
  }
}

void BoardCanvas::zoomModeClick(PointF boardPoint, bool zoomIn) {
  // The history is pushed only with a board, but the zoom happens either way.
  if (Board* b = board()) view_.pushHistory(b->zoomHistory);
  if (zoomIn)
    view_.zoomClickIn(boardPoint);
  else
    view_.zoomClickOut();
  afterViewChange();
}

void BoardCanvas::zoomModeRect(const BoardExtent& rect) {
  if (Board* b = board()) view_.pushHistory(b->zoomHistory);
  view_.zoomToRect(rect);
  afterViewChange();
}

void BoardCanvas::scrollTo(std::int32_t x, std::int32_t y) {
  view_.setScroll(x, y);
  afterViewChange();
}

void BoardCanvas::setGrid(double gridUnits) {
  // Written negated so that zero, negatives and NaN are all rejected.
  if (!(gridUnits > 0)) return;
  view_.setGrid(gridUnits);
  grid_.grid = gridUnits;
  if (Board* b = board()) b->header.grid = gridUnits;
  refresh();
  emit gridChanged(gridUnits);
}

void BoardCanvas::setOrigin(double x, double y) {
  if (Board* b = board()) {
    // The header holds whole units while the view keeps the fraction: 12.5 is stored as 13, -12.5
    // as -13.
    b->header.originX = std::int32_t(std::lround(x));
    b->header.originY = std::int32_t(std::lround(y));
  }
  view_.setOrigin(x, y);
  refresh();
  emit originChanged();
  emit viewChanged();
}

void BoardCanvas::followBoardHeader() {
  Board* b = board();
  if (!b) return;
  const BoardHeader& h = b->header;
  if (h.width != view_.boardWidth() || h.height != view_.boardHeight()) {
    // A size of 0 or less is shown as 1.
    view_.setBoardSize(std::max<std::int32_t>(h.width, 1), std::max<std::int32_t>(h.height, 1));
    afterViewChange();
  }
  if (view_.originX() != h.originX || view_.originY() != h.originY) {
    view_.setOrigin(h.originX, h.originY);
    refresh();
    emit originChanged();
    emit viewChanged();
  }
}

std::optional<QPointF> BoardCanvas::pointerPixel() const {
  const QPoint p = QAbstractScrollArea::viewport()->mapFromGlobal(QCursor::pos());
  if (!QAbstractScrollArea::viewport()->rect().contains(p)) return std::nullopt;
  return QPointF(p);
}

void BoardCanvas::refresh() {
  // The flag makes the next paint build the board picture anew even if refreshOverlay also asked.
  sceneStale_ = true;
  QAbstractScrollArea::viewport()->update();
}

void BoardCanvas::refreshOverlay() {
  // Reset by paintEvent; reuse also needs sceneStale_ false and an unchanged size.
  overlayOnly_ = true;
  QAbstractScrollArea::viewport()->update();
}

void BoardCanvas::movePointerTo(QPointF pixel) {
  QCursor::setPos(QAbstractScrollArea::viewport()->mapToGlobal(pixel.toPoint()));
}

void BoardCanvas::syncScrollBars() {
  // Changing range or value calls scrollContentsBy. The flag stops it from writing half-updated
  // bar values back into the viewport.
  syncing_ = true;
  const int w = view_.clientWidth(), h = view_.clientHeight();
  horizontalScrollBar()->setRange(0, view_.maxScrollX());
  horizontalScrollBar()->setPageStep(w);
  // A line step is 1/16 of the client size: 800 pixels gives 50, under 16 gives 1.
  horizontalScrollBar()->setSingleStep(std::max(1, w / 16));
  horizontalScrollBar()->setValue(view_.scrollX());
  verticalScrollBar()->setRange(0, view_.maxScrollY());
  verticalScrollBar()->setPageStep(h);
  verticalScrollBar()->setSingleStep(std::max(1, h / 16));
  verticalScrollBar()->setValue(view_.scrollY());
  syncing_ = false;
}

void BoardCanvas::afterViewChange() {
  // The bars are set before the state is stored, so the scroll the viewport may have clamped is
  // what the header gets.
  syncScrollBars();
  storeViewState();
  refresh();
  emit viewChanged();
}

void BoardCanvas::scrollContentsBy(int, int) {
  if (syncing_) return;
  // The shift is ignored: bar values are absolute scroll positions, and the whole picture is
  // painted anew instead of moved.
  view_.setScroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  storeViewState();
  refresh();
  emit viewChanged();
}

void BoardCanvas::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const QSize size = QAbstractScrollArea::viewport()->size();
  view_.setClientSize(size.width(), size.height());
  afterViewChange();
}

void BoardCanvas::wheelEvent(QWheelEvent* event) {
  // Accepted even when nothing zooms, so the event does not pass to the parent.
  event->accept();  // the wheel never scrolls the board
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  // An angle that is not a multiple of 120 counts as high resolution even without pixel data.
  const bool highResolution = !event->pixelDelta().isNull() || delta % 120 != 0;
  const WheelZoom step = wheelZoomStep(pendingWheel_, delta, highResolution);
  // Smooth events leave remainder 0, clearing any angle left over by notch events.
  pendingWheel_ = step.remainder;
  const QPointF pointer = event->position();
  if (step.smoothFactor > 1) zoomInAt(pointer, step.smoothFactor);
  if (step.smoothFactor < 1) zoomOutAt(pointer, 1 / step.smoothFactor);
  for (int i = 0; i < step.notches; ++i) zoomInAt(pointer, kWheelZoomFactor);
  for (int i = 0; i < -step.notches; ++i) zoomOutAt(pointer, kWheelZoomFactor);
}

void BoardCanvas::mousePressEvent(QMouseEvent* event) {
  if (input_ && board()) {
    // Focus is taken so that the key events reach the same mouse mode.
    setFocus(Qt::MouseFocusReason);
    input_->mousePressed(*event);
    return;
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void BoardCanvas::mouseMoveEvent(QMouseEvent* event) {
  // Emitted before the mouse mode sees the move, even with no board or mode.
  emit pointerMoved(view_.screenToBoard(event->position(), false), event->position());
  if (input_ && board()) {
    input_->mouseMoved(*event);
    return;
  }
  QAbstractScrollArea::mouseMoveEvent(event);
}

void BoardCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (input_ && board()) {
    input_->mouseReleased(*event);
    return;
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void BoardCanvas::keyPressEvent(QKeyEvent* event) {
  // Keys the mouse mode does not consume go to the scroll area.
  if (input_ && board() && input_->keyPressed(*event)) return;
  QAbstractScrollArea::keyPressEvent(event);
}

void BoardCanvas::keyReleaseEvent(QKeyEvent* event) {
  if (input_ && board() && input_->keyReleased(*event)) return;
  QAbstractScrollArea::keyReleaseEvent(event);
}

void BoardCanvas::paintEvent(QPaintEvent* event) {
  QWidget* surface = QAbstractScrollArea::viewport();
  // Device pixels: 800×600 at ratio 1.5 gives a 1200×900 picture.
  const QSize size = surface->size() * surface->devicePixelRatioF();
  // A preview that follows the pointer is drawn over the picture of the
  // board kept from the last paint, when nothing has changed since.
  const bool reuse = overlayOnly_ && !sceneStale_ && picture_.size() == size;
  overlayOnly_ = false;
  sceneStale_ = false;
  // A new image is only made on a size change; reuse is then already false, so its unset pixels
  // are painted over.
  if (picture_.size() != size) picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
  // The picture is drawn in device pixels, with the transform below scaled by the ratio instead.
  picture_.setDevicePixelRatio(1);
  Board* b = board();
  const double ratio = surface->devicePixelRatioF();
  const ScreenTransform t{view_.zoom() * ratio, view_.scrollX() * ratio, view_.scrollY() * ratio};
  Scene scene;
  if (b) {
    scene.objects = &b->objects;
    scene.header = &b->header;
    scene.scheme = scheme_;
    scene.options = options_;
    scene.grid = grid_;
    scene.grid.grid = view_.grid();
    scene.mode = mode_;
    scene.blinkDark = blinkDark_;
    scene.placementCentres = placementCentres_;
    for (const auto& decorate : decorators_) decorate(scene);
    // Without a count, or while a change is open, netCopper stays unset and the plane copper is
    // built for this picture.
    if (const std::optional<std::uint64_t> edits = editCount_ ? editCount_() : std::nullopt)
      scene.netCopper = &planeNets_.of(*scene.objects, *scene.header, *edits);
    const QRect dirty = event->rect();
    // The logical dirty rectangle in device pixels. Corners are truncated and sizes rounded up: at
    // ratio 1.5, (3,3) with size 5 becomes (4,4) with size 8.
    const QRect repaint(QPoint(int(dirty.left() * ratio), int(dirty.top() * ratio)),
                        QSize(int(std::ceil(dirty.width() * ratio)), int(std::ceil(dirty.height() * ratio))));
    if (!reuse) {
      paintScene(picture_, scene, t, repaint);
      if (boardOverlay_) boardOverlay_(picture_, t);
    }
  } else {
    // Without a board the whole picture is filled with one colour from the scheme, and no overlay
    // is drawn.
    picture_.fill(complement(scheme_.colour(SchemeEntry::Background)));
  }
  QImage* shown = &picture_;
  if (b && input_) {
    // Shares the pixels of the picture until the overlay draws.
    composed_ = picture_;
    input_->paintOverlay(composed_, scene, t);
    shown = &composed_;
  }
  if (b && !overlays_.empty()) {
    // Copied only when the mouse mode has not already filled composed_, so its overlay is kept
    // under these.
    if (shown != &composed_) composed_ = picture_;
    for (const Overlay& overlay : overlays_) overlay(composed_, t);
    shown = &composed_;
  }
  // Back to the surface's ratio so drawImage at logical (0,0) covers the whole viewport.
  shown->setDevicePixelRatio(ratio);
  QPainter p(surface);
  p.drawImage(QPoint(0, 0), *shown);
}

}  // namespace tracora
