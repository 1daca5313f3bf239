// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/CursorFeedback.h"

#include <QLabel>
#include <QPainter>

#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "editor/CircleTool.h"
#include "editor/Editor.h"
#include "editor/MeasureTool.h"
#include "editor/PickElement.h"
#include "app/window/MainWindow.h"

namespace tracora {

namespace {

// Offset handed to paintNameLabel for the idle name label in Standard mode; Test mode uses the
// larger kTestLabelOffset just below, so the label stands further from the pointer there.
constexpr double kLabelOffset = 16;
constexpr double kTestLabelOffset = 32;
// How long the pointer rests before the name under it is looked up.
constexpr int kRestMs = 100;

}  // namespace

// Parented to the drawing area, so it lives as long as the area does. The canvas reports every
// pointer move, and the overlay callback runs paint on each redraw of the canvas picture.
CursorFeedback::CursorFeedback(DrawingArea& area, CanvasEditing& editing, Editor& editor, Language language,
                               QLabel* extra, QLabel* help)
    : QObject(&area), area_(area), editing_(editing), editor_(editor), language_(language), extra_(extra), help_(help) {
  setObjectName(QStringLiteral("CursorFeedback"));
  restTimer_.setSingleShot(true);
  restTimer_.setInterval(kRestMs);
  // Single-shot: afterMove restarts it on every move, so pointerRests fires only once the pointer
  // has stayed still for kRestMs.
  connect(&restTimer_, &QTimer::timeout, this, &CursorFeedback::pointerRests);
  BoardCanvas& canvas = area.canvas();
  connect(&canvas, &BoardCanvas::pointerMoved, this, [this](PointF, QPointF pixel) { pointerMoved(pixel); });
  canvas.addOverlay([this](QImage& picture, const ScreenTransform& t) { paint(picture, t); });
}

// When the box is switched on, the values leave the status bar panel, so the panel is cleared. The
// overlay is redrawn in either case so that the new style shows at once.
void CursorFeedback::setStyle(const CursorInfoStyle& style) {
  style_ = style;
  if (style.box && extra_) extra_->clear();
  area_.canvas().refreshOverlay();
}

// The small name label belongs to the idle pointer: no tool busy, no drag, and only in Standard or
// Test mode.
bool CursorFeedback::labelMode() const {
  return !editor_.busy && !editing_.dragging() &&
         (editor_.mode == MouseMode::Standard || editor_.mode == MouseMode::Test);
}

// The name goes into the second box during a node drag, or while a track or zone is being drawn.
bool CursorFeedback::nameBoxMode() const {
  return editing_.nodeDrag() != nullptr ||
         ((editor_.mode == MouseMode::Track || editor_.mode == MouseMode::Zone) && editor_.busy);
}

QString CursorFeedback::nameAt(PointF p) {
  const Board* board = editor_.board();
  if (!board) return {};
  // The named-element cache is built lazily and rebuilt whenever it is missing or no longer fits
  // the board. The near test lets the lookup return early, without building a PickIndex, when
  // nothing named is close to p at this zoom.
  if (!named_ || !named_->fits(*board)) named_ = std::make_unique<NamedElements>(*board);
  const double zoom = area_.canvas().viewport().zoom();
  if (named_->empty() || !named_->near(p, zoom)) return {};
  // A drag or a drawing may change the board before the change is told:
  // then every element is looked at.
  const bool steady = !editor_.busy && !editing_.dragging() && !editing_.nodeDrag();
  // The pick index is kept only while steady; otherwise nullptr makes nameAt scan every element.
  if (steady && (!pickIndex_ || !pickIndex_->fits(*board))) pickIndex_ = std::make_unique<PickIndex>(*board);
  return QString::fromLatin1(named_->nameAt(*board, p, zoom, steady ? pickIndex_.get() : nullptr).c_str());
}

// Dropping both caches is enough, because nameAt rebuilds them on the next lookup.
void CursorFeedback::boardChanged() {
  named_.reset();
  pickIndex_.reset();
}

// After this, afterMove, pointerRests, readout and paint all return early. Stopping the timer
// keeps a pending rest from firing into modes that are going away.
void CursorFeedback::shutDown() {
  closed_ = true;
  restTimer_.stop();
  named_.reset();
  pickIndex_.reset();
}

// Sources are tried in a fixed order: node drag, selection move, origin drag, then the tool of a
// drawing mode. Example for a started move: anchor (100,50) and displacement (20,-10) give point
// (120,40), with from (100,50).
std::optional<CursorReadout> CursorFeedback::readout() const {
  const Board* board = closed_ ? nullptr : editor_.board();
  if (!board) return std::nullopt;
  CursorReadout r;
  r.origin = PointF{float(board->header.originX), float(board->header.originY)};
  if (const NodeDrag* node = editing_.nodeDrag()) {
    if (const ArcHandleDrag* arc = node->arc()) {
      // An arc handle drag reports the raw pointer converted to board coordinates, falling back to
      // the editor's cursor point when no pointer pixel is known yet.
      r.point = pointer_ ? area_.canvas().viewport().screenToBoard(*pointer_, false) : editor_.cursorPoint;
      r.arc = CursorReadout::Arc{arc->startDegrees(), arc->stopDegrees(), arc->diameter()};
    } else {
      r.point = node->nodeNow();
      r.from = node->nodeBefore();
    }
    return r;
  }
  if (const SelectionMove* move = editing_.selectionMove()) {
    if (!move->started()) return std::nullopt;
    const PointF a = move->anchor(), d = move->displacement();
    r.point = PointF{a.x + d.x, a.y + d.y};
    r.from = a;
    return r;
  }
  if (const auto origin = editing_.originDragPoint()) {
    r.point = *origin;
    return r;
  }
  // Modes that do not draw at the pointer have nothing to report.
  if (!drawsAtPointer(editor_.mode)) return std::nullopt;
  r.point = editor_.cursorPoint;
  const MouseTool* tool = editing_.modes().tool();
  // A busy circle shows only its diameter: twice the radius, with start and stop angles both 0.
  if (const auto* circle = dynamic_cast<const CircleTool*>(tool); circle && editor_.busy) {
    r.arc = CursorReadout::Arc{0, 0, 2 * circle->radius()};
  } else if (const auto* measure = dynamic_cast<const MeasureTool*>(tool); measure && measure->shown()) {
    r.from = editor_.startPoint;
    r.angle = measure->result().angleDegrees;
  } else if (editor_.busy) {
    r.from = editor_.startPoint;
  }
  return r;
}

// Only the latest pixel is kept. The queued call runs afterMove once the event loop is reached, so
// a burst of moves costs a single readout and a single timer restart.
void CursorFeedback::pointerMoved(QPointF pixel) {
  pointer_ = pixel;
  // The canvas tells before the mode has taken the move: look once it has
  // (once for all the moves that came in meanwhile).
  if (moveQueued_) return;
  moveQueued_ = true;
  QMetaObject::invokeMethod(this, [this] {
    moveQueued_ = false;
    afterMove();
  }, Qt::QueuedConnection);
}

void CursorFeedback::afterMove() {
  if (closed_ || !pointer_ || !editor_.board()) return;
  if (!style_.box && extra_) {
    const auto r = readout();
    // A missing readout clears the panel rather than leaving stale values in it.
    extra_->setText(r ? cursorInfoLines(*r, area_.unit(), language_).join(QStringLiteral("  ")) : QString());
  }
  // Picking costs too much on a large board to follow every move: the name
  // is looked up once the pointer rests, and hidden while it moves.
  if (!name_.isEmpty()) {
    name_.clear();
    area_.canvas().refreshOverlay();
  }
  // Any other mode stops the timer, so no name lookup happens there.
  if (labelMode() || nameBoxMode())
    restTimer_.start();
  else
    restTimer_.stop();
}

void CursorFeedback::pointerRests() {
  if (closed_ || !pointer_ || !editor_.board()) return;
  const PointF under = area_.canvas().viewport().screenToBoard(*pointer_, false);
  QString name;
  if (labelMode())
    name = nameAt(under);
  else if (nameBoxMode())
    name = nameAt(editing_.nodeDrag() ? under : editor_.cursorPoint);
  // An unchanged name causes no repaint.
  if (name == name_) return;
  name_ = name;
  if (editing_.nodeDrag() && help_ && !name.isEmpty()) help_->setText(name);
  area_.canvas().refreshOverlay();
}

// The last rectangles are reset first, so they describe only this frame. The picture is in device
// pixels, hence the pointer pixel is scaled by the device pixel ratio.
void CursorFeedback::paint(QImage& picture, const ScreenTransform& t) {
  lastBox_ = lastLabel_ = QRectF();
  if (closed_ || !pointer_) return;
  const double ratio = area_.canvas().QAbstractScrollArea::viewport()->devicePixelRatioF();
  const QPointF pointer = *pointer_ * ratio;
  const QRectF canvas(0, 0, picture.width(), picture.height());
  QPainter p(&picture);
  const auto r = readout();
  if (r && style_.diagonal && drawsAtPointer(editor_.mode) && !editing_.dragging())
    paintCrosshairDiagonals(p, canvas, t.map(r->point), editor_.captured);
  if (r && style_.box) {
    const bool drawing = (editor_.mode == MouseMode::Track || editor_.mode == MouseMode::Zone) && editor_.busy;
    // The box is flagged leftwards only when the cursor is both left of and above the start.
    // Example: start (10,10) and cursor (5,3) give true; cursor (5,20) gives false.
    const bool leftwards = drawing && editor_.cursorPoint.x < editor_.startPoint.x &&
                           editor_.cursorPoint.y < editor_.startPoint.y;
    // During an arc handle drag the box is anchored at the scaled pointer; otherwise at the
    // readout point mapped into the picture.
    const QPointF at = r->arc && editing_.nodeDrag() ? pointer : t.map(r->point);
    lastBox_ = paintCursorInfo(p, canvas, at, cursorInfoLines(*r, area_.unit(), language_), style_, leftwards,
                               nameBoxMode() ? name_ : QString());
    // With the box shown, the idle name label is never painted; a name appears only as the second
    // box, and only in name-box mode.
    return;
  }
  if (labelMode() && !name_.isEmpty()) {
    const double offset = editor_.mode == MouseMode::Test ? kTestLabelOffset : kLabelOffset;
    lastLabel_ = paintNameLabel(p, canvas, pointer, name_, offset);
  }
}

}  // namespace tracora

#include <QStatusBar>

#include "app/window/MainWindow.h"
#include "app/canvas/EdgeScroll.h"
#include "app/canvas/PointerConfinement.h"

namespace tracora {

namespace {

CursorInfoStyle styleOf(const AppSettings& s) {
  CursorInfoStyle style;
  style.box = s.crossTextBox;
  style.big = s.crossTextBig;
  style.transparent = s.crossTransparent;
  style.black = s.crossTextBlack;
  style.diagonal = s.crossDiagonal;
  return style;
}

}  // namespace

// EdgeScroll and PointerConfinement each get a predicate that is asked when they need it.
// Confinement also covers busy Circle and Rectangle modes, while edge scrolling does not.
CursorFeedback* installCursorFeedback(MainWindow& window, DrawingArea& area, CanvasEditing& editing) {
  Editor& editor = window.editor();
  // Scrolls while something follows the pointer without a button held.
  new EdgeScroll(area.canvas(), [&editor, &editing] {
    switch (editor.mode) {
      case MouseMode::Track:
      case MouseMode::Zone: return editor.busy;
      case MouseMode::Text: return true;
      case MouseMode::Place: return editing.placing();
      default: return false;
    }
  });
  // Keeps the pointer on the canvas while something is drawn or placed.
  new PointerConfinement(area.canvas(), [&editor, &editing] {
    switch (editor.mode) {
      case MouseMode::Track:
      case MouseMode::Zone:
      case MouseMode::Circle:
      case MouseMode::Rectangle: return editor.busy;
      case MouseMode::Text: return true;
      case MouseMode::Place: return editing.placing();
      default: return false;
    }
  });
  auto* extra = new QLabel(window.statusBar());
  extra->setObjectName(QStringLiteral("P_ExtraKoordinaten"));
  window.statusBar()->addPermanentWidget(extra);
  // Looked up by object name and may be null, which CursorFeedback accepts.
  auto* help = window.findChild<QLabel*>(QStringLiteral("L_Hilfetext"));
  auto* feedback = new CursorFeedback(area, editing, editor, window.language(), extra, help);
  feedback->setStyle(styleOf(window.settings()));
  // The modes go when the window closes; so does what looks into them.
  QObject::connect(&window, &MainWindow::closing, feedback, &CursorFeedback::shutDown);
  // Names are looked up afresh after every change of the board.
  QObject::connect(&window, &MainWindow::elementsChanged, feedback, &CursorFeedback::boardChanged);
  // A change of settings reapplies the whole style, which also redraws the overlay.
  QObject::connect(&window, &MainWindow::settingsChanged, feedback,
                   [feedback, &window] { feedback->setStyle(styleOf(window.settings())); });
  return feedback;
}

}  // namespace tracora
