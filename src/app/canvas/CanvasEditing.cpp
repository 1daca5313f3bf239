#include "app/canvas/CanvasEditing.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/canvas/BoardCanvas.h"
#include "app/canvas/DrawingArea.h"
#include "checks/ObjectBounds.h"
#include "editor/BoardEditCommands.h"
#include "editor/Clipboard.h"
#include "editor/PickElement.h"
#include "editor/Selection.h"
#include "model/Rounding.h"
#include "view/DragOverlay.h"

namespace tracora {

namespace {

// A press and release closer than this (pixels, in x and y) is a click, not
// a rectangle.
constexpr double kClickTolerance = 2;
// Paste moves the pointer down so that the preview shows at once.
constexpr int kPastePointerDrop = 12;

}  // namespace

CanvasEditing::CanvasEditing(DrawingArea& area, Editor& editor, Prompts& prompts, Language language,
                             QObject* parent)
    : QObject(parent),
      area_(area), editor_(editor), prompts_(prompts), language_(language) {
  hooks_ = EditHooks::plain(editor, prompts, language);
  showMenu = [](QMenu& menu, QPoint at) { menu.exec(at); };
  area.canvas().setInput(this);
  watchedCanvas_ = &area.canvas();
  area.setOriginChanger([&editor](std::int32_t x, std::int32_t y) { setOrigin(editor, x, y); });
}

CanvasEditing::~CanvasEditing() {
  if (watchedCanvas_ && watchedCanvas_->input() == this) watchedCanvas_->setInput(nullptr);
}

BoardCanvas& CanvasEditing::canvas() const { return area_.canvas(); }

void CanvasEditing::editorRefreshed() {
  canvas().followBoardHeader();
  canvas().refresh();
  if (editor_.mode == MouseMode::Place && !placing_) startPlace();
  if (editor_.mode != MouseMode::Place && placing_) stopPlace();
}

void CanvasEditing::mousePressed(QMouseEvent& event) {
  if (!editor_.board()) return;
  if (editor_.mode == MouseMode::Place) {
    if (!placing_) startPlace();
    if (event.button() == Qt::LeftButton) {
      const PointF d = displacementAt(event.position(), event.modifiers() & Qt::ControlModifier);
      stopPlace();
      placeClipboard(editor_, d);
    } else if (event.button() == Qt::RightButton) {
      leavePlace();
    }
    return;
  }
  if (editor_.mode != MouseMode::Standard || editor_.busy) return;
  if (event.button() == Qt::LeftButton) standardPress(event);
  if (event.button() == Qt::RightButton) rightPress(event);
}

void CanvasEditing::standardPress(QMouseEvent& event) {
  Board& board = *editor_.board();
  const Viewport& view = canvas().viewport();
  const PointF p = view.screenToBoard(event.position(), false);
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  const bool single = event.modifiers() & Qt::AltModifier;
  const long hit = pickElement(board, p, view.zoom());
  if (hit >= 0) {
    const bool was = board.objects[size_t(hit)].selected != 0;
    if (shift) {
      selectElement(editor_, size_t(hit), !was, single);
    } else if (!was) {
      deselectAll(editor_);
      selectElement(editor_, size_t(hit), true, single);
    }
    return;
  }
  if (!shift) deselectAll(editor_);
  // A drag from empty canvas draws the rubber rectangle; Undo waits for it.
  rubber_ = true;
  rubberPress_ = event.position();
  rubberFrom_ = rubberTo_ = p;
  editor_.busy = true;
}

void CanvasEditing::rightPress(QMouseEvent& event) {
  Board& board = *editor_.board();
  const Viewport& view = canvas().viewport();
  const QPointF pixel = event.position();
  const PointF p = view.screenToBoard(pixel, false);
  const long hit = pickElement(board, p, view.zoom());
  // The element under the click becomes the selection unless it belongs to it.
  if (hit >= 0 && !board.objects[size_t(hit)].selected) {
    deselectAll(editor_);
    selectElement(editor_, size_t(hit), true, event.modifiers() & Qt::AltModifier);
  }
  QMenu menu(&canvas());
  if (const auto node = vertexUnderPointer(board, p, view.zoom())) {
    fillNodeMenu(menu, editor_, *node, prompts_, language_);
  } else {
    const PopupContext context{hit, p, bool(event.modifiers() & Qt::ControlModifier)};
    fillPopupMenu(menu, editor_, area_, context, hooks_, language_);
  }
  showMenu(menu, canvas().QAbstractScrollArea::viewport()->mapToGlobal(pixel.toPoint()));
  // Paste and Duplicate enter Place.
  if (editor_.mode == MouseMode::Place && !placing_) startPlace();
}

void CanvasEditing::mouseMoved(QMouseEvent& event) {
  if (!editor_.board()) return;
  if (editor_.mode == MouseMode::Place) {
    if (!placing_) startPlace();
    displacement_ = displacementAt(event.position(), event.modifiers() & Qt::ControlModifier);
    pointerKnown_ = true;
    canvas().refreshOverlay();
    return;
  }
  if (rubber_) {
    rubberTo_ = canvas().viewport().screenToBoard(event.position(), false);
    canvas().refreshOverlay();
  }
}

void CanvasEditing::mouseReleased(QMouseEvent& event) {
  if (rubber_ && event.button() == Qt::LeftButton)
    finishRubberRectangle(event.position(), event.modifiers() & Qt::AltModifier);
}

void CanvasEditing::finishRubberRectangle(QPointF pixel, bool singleOnly) {
  rubber_ = false;
  editor_.busy = false;
  const bool dragged = std::fabs(pixel.x() - rubberPress_.x()) > kClickTolerance ||
                       std::fabs(pixel.y() - rubberPress_.y()) > kClickTolerance;
  canvas().refresh();
  if (!dragged || !editor_.board()) return;
  const PointF to = canvas().viewport().screenToBoard(pixel, false);
  const Rect r = Rect{roundToInt32(rubberFrom_.x), roundToInt32(rubberFrom_.y), roundToInt32(to.x),
                      roundToInt32(to.y)}
                     .normalised();
  selectElements(editor_, elementsInRectangle(*editor_.board(), r), true, singleOnly);
}

bool CanvasEditing::keyPressed(QKeyEvent& event) {
  if (event.key() != Qt::Key_Escape) return false;
  if (editor_.mode == MouseMode::Place) {
    leavePlace();
    return true;
  }
  if (rubber_) {
    rubber_ = false;
    editor_.busy = false;
    canvas().refreshOverlay();
    return true;
  }
  return false;
}

void CanvasEditing::startPlace() {
  const Board* board = editor_.board();
  if (!board) return;
  placing_ = true;
  pointerKnown_ = false;
  const std::vector<LayoutObject>& list = editor_.clipboard;
  const Viewport& view = canvas().viewport();
  anchor_ = placeAnchor(list, view.grid(), PointF{float(view.originX()), float(view.originY())});
  const GeometryContext context = GeometryContext::forBoard(board->header);
  placeBounds_ = Rect::noOutline();
  for (const LayoutObject& o : list) placeBounds_ = placeBounds_.united(bounds(o, context));
  if (const auto pointer = canvas().pointerPixel()) {
    const QPointF below = *pointer + QPointF(0, kPastePointerDrop);
    QCursor::setPos(canvas().QAbstractScrollArea::viewport()->mapToGlobal(below.toPoint()));
    displacement_ = displacementAt(below, false);
    pointerKnown_ = true;
  }
  canvas().refreshOverlay();
}

void CanvasEditing::stopPlace() {
  placing_ = false;
  pointerKnown_ = false;
  canvas().refreshOverlay();
}

void CanvasEditing::leavePlace() {
  stopPlace();
  editor_.mode = MouseMode::Standard;
  editor_.selectionChanged();  // the command states follow the mode
}

PointF CanvasEditing::displacementAt(QPointF pixel, bool exact) const {
  const Viewport& view = canvas().viewport();
  const PointF pointer = view.screenToBoard(pixel, false);
  const PointF target = exact ? pointer : view.gridSnap(pointer);
  double dx = double(target.x) - anchor_.x, dy = double(target.y) - anchor_.y;
  const Board* board = editor_.board();
  const Rect& b = placeBounds_;
  if (board && b.minX <= b.maxX && b.minY <= b.maxY) {
    // The list stays on the board where it fits on it.
    const auto keep = [](double d, double low, double high) { return low <= high ? std::clamp(d, low, high) : d; };
    dx = keep(dx, -double(b.minX), double(board->header.width) - b.maxX);
    dy = keep(dy, -double(board->header.height) - b.minY, -double(b.maxY));
  }
  return {float(dx), float(dy)};
}

void CanvasEditing::paintOverlay(QImage& picture, const Scene& scene, const ScreenTransform& t) {
  if (placing_ && pointerKnown_ && !editor_.clipboard.empty()) {
    DragState drag;
    for (const LayoutObject& o : editor_.clipboard) drag.objects.push_back(&o);
    drag.dx = displacement_.x;
    drag.dy = displacement_.y;
    paintDragOverlay(picture, scene, t, drag);
  }
  if (rubber_) {
    QPainter p(&picture);
    p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(t.map(rubberFrom_), t.map(rubberTo_)).normalized());
  }
}

}  // namespace tracora
