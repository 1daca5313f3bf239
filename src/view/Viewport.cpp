// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/Viewport.h"

#include <algorithm>
#include <cmath>

#include "model/GridSnap.h"
#include "model/Rounding.h"

namespace tracora {

// Rounds half-even to five decimals before clamping. For example, 0.0123456 becomes 1234.56, then
// 1235, then 0.01235.
double normaliseZoom(double zoom) {
  double z = roundHalfEven(zoom * 100000.0) / 100000.0;
  return std::clamp(z, kMinZoom, kMaxZoom);
}

// The scroll is clamped again because the maximum scroll depends on the client size.
void Viewport::setClientSize(int width, int height) {
  clientWidth_ = std::max(width, 1);
  clientHeight_ = std::max(height, 1);
  setScroll(scrollX_, scrollY_);
}

void Viewport::setBoardSize(std::int32_t width, std::int32_t height) {
  boardWidth_ = std::max<std::int32_t>(width, 1);
  boardHeight_ = std::max<std::int32_t>(height, 1);
  setScroll(scrollX_, scrollY_);
}

// The board scaled by zoom, plus one pixel. For example, 100000 units at zoom 0.001 give 101 px.
int Viewport::surfaceWidth() const { return roundToInt32(boardWidth_ * zoom_ + 1); }
int Viewport::surfaceHeight() const { return roundToInt32(boardHeight_ * zoom_ + 1); }
int Viewport::maxScrollX() const { return std::max(0, surfaceWidth() - clientWidth_); }
int Viewport::maxScrollY() const { return std::max(0, surfaceHeight() - clientHeight_); }

// When the client is larger than the surface, the maximum is 0 and the scroll stays at 0.
void Viewport::setScroll(std::int32_t x, std::int32_t y) {
  scrollX_ = std::clamp<std::int32_t>(x, 0, maxScrollX());
  scrollY_ = std::clamp<std::int32_t>(y, 0, maxScrollY());
}

QPointF Viewport::boardToScreen(double x, double y) const {
  return {x * zoom_ - scrollX_, -y * zoom_ - scrollY_};
}

// Inverse of boardToScreen, returned in float. With snap set, the point goes to the grid about the
// board origin.
PointF Viewport::screenToBoard(QPointF pixel, bool snap) const {
  PointF p{float((pixel.x() + scrollX_) / zoom_), float(-(pixel.y() + scrollY_) / zoom_)};
  return snap ? gridSnap(p) : p;
}

PointF Viewport::gridSnap(PointF p) const { return tracora::gridSnap(p, grid_, originX_, originY_); }

bool Viewport::onSurface(QPointF pixel) const {
  const double sx = pixel.x() + scrollX_, sy = pixel.y() + scrollY_;
  return sx >= 0 && sy >= 0 && sx < surfaceWidth() && sy < surfaceHeight();
}

// The client's middle in board units with y pointing down, which is board y negated. The halves
// use integer division. For example, scroll 500, client width 801 and zoom 0.01 give
// (500+400)/0.01 = 90000.
QPointF Viewport::currentCentre() const {
  return {roundHalfEven((scrollX_ + clientWidth_ / 2) / zoom_), roundHalfEven((scrollY_ + clientHeight_ / 2) / zoom_)};
}

// The centre uses the same y-down units as currentCentre, and the scroll puts it at the client's
// middle. For example, x 90000, zoom 0.01 and half-width 400 give 0.01×(90000−40000) = 500.
void Viewport::setZoom(std::optional<QPointF> centre, double zoom) {
  const QPointF c = centre ? *centre : currentCentre();
  zoom_ = normaliseZoom(zoom);
  const double sx = zoom_ * (c.x() - roundHalfEven((clientWidth_ / 2) / zoom_));
  const double sy = zoom_ * (c.y() - roundHalfEven((clientHeight_ / 2) / zoom_));
  setScroll(roundToInt32(sx), roundToInt32(sy));
}

PointF Viewport::clampToBoard(PointF p) const {
  return {std::clamp<float>(p.x, 0.0f, float(boardWidth_)), std::clamp<float>(p.y, -float(boardHeight_), 0.0f)};
}

// Keeps the board point under the pointer, clamped to the board, as the new centre and returns
// where it now lies on screen. Returns nothing off the surface or at maximum zoom.
std::optional<QPointF> Viewport::zoomInAt(QPointF pointer, double factor) {
  if (!onSurface(pointer) || zoom_ >= kMaxZoom) return std::nullopt;
  const PointF p = clampToBoard(screenToBoard(pointer, false));
  setZoom(QPointF(p.x, -p.y), zoom_ * factor);
  return boardToScreen(p.x, p.y);
}

std::optional<QPointF> Viewport::zoomOutAt(QPointF pointer, double factor) {
  // Zooming out keeps the current centre, not the pointer.
  if (!onSurface(pointer) || zoom_ <= 0.000105) return std::nullopt;
  const PointF p = screenToBoard(pointer, false);
  setZoom(std::nullopt, zoom_ / factor);
  return boardToScreen(p.x, p.y);
}

void Viewport::zoomBoard() {
  // Fits the whole board, leaving 10 pixels of the client unused in each direction.
  setZoom(std::nullopt, std::min(double(clientWidth_ - 10) / boardWidth_, double(clientHeight_ - 10) / boardHeight_));
}

bool Viewport::zoomObjects(const BoardExtent& all) {
  const double w = all.width(), h = all.height();
  // Extents under 50 units in either direction are left alone. The absolute value of the sum turns
  // the board's negative y into the y-down centre.
  if (w < 50 || h < 50) return false;
  const double z = std::min(std::fabs((clientWidth_ - 20) / w), std::fabs((clientHeight_ - 20) / h));
  const double cx = std::trunc(std::fabs(all.minX + all.maxX) / 2);
  const double cy = std::trunc(std::fabs(all.minY + all.maxY) / 2);
  setZoom(QPointF(cx, cy), z);
  return true;
}

bool Viewport::zoomSelection(const BoardExtent& sel, const BoardExtent& all, double percent) {
  double w = sel.width(), h = sel.height();
  if (w < 10 || h < 10) return false;
  // A percent below 100 widens the view. For example, 50 doubles it, but never beyond the extent
  // of all objects.
  if (percent > 0) {
    w = w * 100 / percent;
    h = h * 100 / percent;
  }
  w = std::min(w, all.width());
  h = std::min(h, all.height());
  if (!(w > 0) || !(h > 0)) return false;
  const double z = std::min((clientWidth_ - 20) / w, (clientHeight_ - 20) / h);
  const double cx = std::trunc(std::fabs(sel.minX + sel.maxX) / 2);
  const double cy = std::trunc(std::fabs(sel.minY + sel.maxY) / 2);
  setZoom(QPointF(cx, cy), z);
  return true;
}

// Unlike the methods above, this one leaves no margin, does not truncate, and negates y directly.
void Viewport::zoomToRect(const BoardExtent& r) {
  const double w = std::fabs(r.width()), h = std::fabs(r.height());
  if (!(w > 0) || !(h > 0)) return;
  const double z = std::min(clientWidth_ / w, clientHeight_ / h);
  setZoom(QPointF((r.minX + r.maxX) / 2, -(r.minY + r.maxY) / 2), z);
}

void Viewport::zoomClickIn(PointF boardPoint) {
  const PointF p = clampToBoard(boardPoint);
  setZoom(QPointF(p.x, -p.y), zoom_ * kClickZoomFactor);
}

void Viewport::zoomClickOut() { setZoom(std::nullopt, zoom_ / kClickZoomFactor); }

void Viewport::pushHistory(std::vector<ZoomHistoryEntry>& history) const {
  history.push_back({scrollX_, scrollY_, zoom_});
}

bool Viewport::zoomPrevious(std::vector<ZoomHistoryEntry>& history) {
  if (history.empty()) return false;
  const ZoomHistoryEntry e = history.back();
  history.pop_back();
  // The zoom is set first because setZoom computes its own scroll. The stored scroll then
  // overrides it exactly.
  setZoom(std::nullopt, e.zoom);
  setScroll(e.scrollX, e.scrollY);
  return true;
}

void Viewport::storeInto(BoardHeader& h) const {
  h.grid = grid_;
  h.zoom = zoom_;
  h.scrollX = scrollX_;
  h.scrollY = scrollY_;
  // The origin is the board's own: it changes through the editor (with an
  // undo step), never by storing the view.
}

void Viewport::loadFrom(const BoardHeader& h) {
  // The board size is set before the zoom and scroll so that both are clamped against the new
  // surface.
  boardWidth_ = std::max<std::int32_t>(h.width, 1);
  boardHeight_ = std::max<std::int32_t>(h.height, 1);
  grid_ = h.grid;
  setZoom(std::nullopt, h.zoom);
  setScroll(h.scrollX, h.scrollY);
  originX_ = h.originX;
  originY_ = h.originY;
}

BoardZoomPanelGeometry boardZoomPanelGeometry(const Viewport& v) {
  BoardZoomPanelGeometry g;
  // The longer board side maps to 80 panel pixels. For example, a 160000×80000 board gives s =
  // 2000 and an 80×40 panel, centred in the strip.
  const double s = std::max(v.boardWidth(), v.boardHeight()) / 80.0;
  g.unitsPerPixel = s;
  g.panelWidth = roundToInt32(v.boardWidth() / s);
  g.panelHeight = roundToInt32(v.boardHeight() / s);
  g.panelLeft = (kBoardZoomStripWidth - g.panelWidth) / 2;
  g.viewWidth = roundToInt32(v.clientWidth() / v.zoom() / s);
  g.viewHeight = roundToInt32(v.clientHeight() / v.zoom() / s);
  g.viewLeft = roundToInt32(v.scrollX() / v.zoom() / s);
  g.viewTop = roundToInt32(v.scrollY() / v.zoom() / s);
  return g;
}

std::pair<std::int32_t, std::int32_t> scrollForPanelRect(const Viewport& v, const BoardZoomPanelGeometry& panel,
                                                         int left, int top) {
  // Keeps the view rectangle inside the panel, then converts panel pixels to board units and then
  // to scroll pixels.
  left = std::clamp(left, 0, std::max(0, panel.panelWidth - panel.viewWidth));
  top = std::clamp(top, 0, std::max(0, panel.panelHeight - panel.viewHeight));
  return {roundToInt32(v.zoom() * left * panel.unitsPerPixel), roundToInt32(v.zoom() * top * panel.unitsPerPixel)};
}

}  // namespace tracora
