// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/CanvasEditing.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>

#include "app/canvas/BoardCanvas.h"
#include "app/canvas/ConnectionPreview.h"
#include "editor/ConnectionTools.h"
#include "app/canvas/DrawingArea.h"
#include "checks/ObjectBounds.h"
#include "editor/BoardEditCommands.h"
#include "editor/CircleTool.h"
#include "editor/MeasureTool.h"
#include "editor/PadTool.h"
#include "editor/PathTool.h"
#include "editor/PointSnap.h"
#include "editor/RectangleTool.h"
#include "editor/RouteCommands.h"
#include "editor/TextTool.h"
#include "model/GeometryPick.h"
#include "view/ColourScheme.h"
#include "view/CursorInfo.h"
#include "app/canvas/ModeCursors.h"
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
// The origin marker is grabbed within this many pixels (x and y).
constexpr double kOriginGrab = 8;
// A zoom frame smaller than this (pixels, either side) is a click.
constexpr double kZoomFrameMinimum = 8;

// Maps Qt key codes to the editor's keys; Qt::Key_A to Qt::Key_Z are one contiguous range, so
// every letter becomes Key::Letter and anything unlisted becomes Key::Other, which keyPressed does
// not handle.
Key keyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_F9: return Key::F9;
    case Qt::Key_F11: return Key::F11;
    case Qt::Key_F12: return Key::F12;
    default: return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z ? Key::Letter : Key::Other;
  }
}

// Counts selected objects but stops once stopAt is reached, so a test such as selectedCount(list,
// 2) == 1 means exactly one is selected without scanning the rest; with three selected and stopAt
// 2 it returns 2 at the second.
size_t selectedCount(const ObjectList& list, size_t stopAt) {
  size_t n = 0;
  for (const LayoutObject& o : list)
    if (o.selected && ++n >= stopAt) break;
  return n;
}

}  // namespace

CanvasEditing::CanvasEditing(DrawingArea& area, Editor& editor, Prompts& prompts, Language language,
                             QObject* parent)
    : QObject(parent),
      area_(area), editor_(editor), prompts_(prompts), language_(language) {
  // The hooks, mode controller and callbacks are set up before the canvas is given this object as
  // its input, so no event reaches it half built.
  hooks_ = EditHooks::plain(editor, prompts, language);
  modes_ = std::make_unique<ModeController>(editor);
  modes_->modeChanged.push_back([this](MouseMode from, MouseMode to) { modeSwitched(from, to); });
  // A command ends the drag in progress before it changes the board.
  modes_->dragEnders.push_back([this] { endDrags(); });
  modes_->options.confirmViaConversion = [this] {
    return prompts_.message(MessageKind::Question, text(TextId::MessageCaption, language_),
                            text(TextId::ViaConversionQuestion, language_), Buttons::YesNo) == Answer::Yes;
  };
  // showMenu runs the menu modally at the global point; it is a replaceable function, and
  // rightPress always goes through it.
  showMenu = [](QMenu& menu, QPoint at) { menu.exec(at); };
  area.canvas().setInput(this);
  // The canvas is remembered so the destructor can detach from it, but only while the canvas still
  // routes its input here.
  watchedCanvas_ = &area.canvas();
  area.setOriginChanger([&editor](std::int32_t x, std::int32_t y) { setOrigin(editor, x, y); });
}

CanvasEditing::~CanvasEditing() {
  // Clearing the canvas's input only when it is this object leaves a newer input handler in place.
  if (watchedCanvas_ && watchedCanvas_->input() == this) watchedCanvas_->setInput(nullptr);
}

// Teardown order matters: hidden objects are shown again before the move that hid them is dropped,
// and the mode controller goes last, after which the modes_ checks elsewhere skip tool work.
void CanvasEditing::shutDown() {
  captureIndex_.reset();
  hideMoved(false);
  move_.reset();
  nodeDrag_.reset();
  modes_.reset();
}

void CanvasEditing::endDrags() {
  // Whether anything was in progress is read before the flags are cleared, since only then are
  // busy, the refresh and the state notification needed.
  const bool dragged = move_ || nodeDrag_ || originDrag_ || rubber_ || zoomPressed_;
  hideMoved(false);
  showFloatingText();
  move_.reset();
  // The node drag is released as a mouse release would before it is dropped.
  if (nodeDrag_) {
    nodeDrag_->release();
    nodeDrag_.reset();
  }
  originDrag_ = rubber_ = zoomPressed_ = false;
  if (!dragged) return;
  editor_.busy = false;
  canvas().refresh();
  if (stateChanged) stateChanged();
}

void CanvasEditing::leaveBoard() {
  endDrags();
  if (modes_) {
    modes_->finishDrawing();
    // The options lose their pointer to the capture index before the index itself is freed, so
    // they never point at a destroyed index.
    modes_->options.captureIndex = nullptr;
  }
  captureIndex_.reset();
}

// Builds the tool event from a mouse event: the position in board coordinates plus modifier flags;
// alt carries the state of singleModifier, not of the Alt key.
PointerEvent CanvasEditing::pointerEvent(const QMouseEvent& event, Button button) const {
  const Qt::KeyboardModifiers m = event.modifiers();
  PointerEvent e;
  e.board = canvas().viewport().screenToBoard(event.position(), false);
  e.shift = m & Qt::ShiftModifier;
  e.ctrl = m & Qt::ControlModifier;
  e.alt = m & singleModifier;
  e.button = button;
  return e;
}

HelpSituation CanvasEditing::helpSituation() const {
  HelpSituation h;
  // The node hint stays on during a node drag even if the pointer has left the handle.
  h.overNode = overNode_ || nodeDrag_ != nullptr;
  h.rubberRectangle = rubber_ && editor_.mode == MouseMode::Standard;
  if (const auto* connect = dynamic_cast<const ConnectionTool*>(modes_ ? modes_->tool() : nullptr))
    h.connectionPending = bool(connect->pendingFirst());
  return h;
}

void CanvasEditing::modeSwitched(MouseMode from, MouseMode to) {
  // The paint mode changes only when entering or leaving SolderMask, so switches between other
  // modes keep the canvas's paint mode.
  if (from == MouseMode::SolderMask || to == MouseMode::SolderMask)
    canvas().setPaintMode(to == MouseMode::SolderMask ? PaintMode::SolderMask : PaintMode::Normal);
  canvas().QAbstractScrollArea::viewport()->setCursor(modeCursor(to));
  overNode_ = overSegment_ = false;
  // Placing survives a switch to Place or Zoom, so a SPACE zoom taken while placing resumes the
  // placement afterwards.
  if (placing_ && to != MouseMode::Place && to != MouseMode::Zoom) stopPlace();
  hideFloatingText();
  canvas().refresh();
  if (stateChanged) stateChanged();
}

// A Preview response repaints only the overlay, any response other than Nothing or Preview
// repaints the whole board, and either way the state listeners are told.
void CanvasEditing::toolResponded(ToolResponse r) {
  hideFloatingText();
  switch (r) {
    case ToolResponse::Nothing: break;
    case ToolResponse::Preview: canvas().refreshOverlay(); break;
    default: canvas().refresh(); break;
  }
  if (stateChanged) stateChanged();
}

// Hides the text tool's floating text in the board so only the overlay draws it; a different
// earlier floating text is made visible again first. If the id is unchanged, nothing happens.
void CanvasEditing::hideFloatingText() {
  const auto* text = dynamic_cast<const TextTool*>(modes_ ? modes_->tool() : nullptr);
  const ObjectId now = text && text->floating() ? *text->floating() : ObjectId{};
  if (now == floatingText_) return;
  showFloatingText();
  Board* board = editor_.board();
  if (LayoutObject* o = board ? board->objects.find(now) : nullptr) {
    o->visible = 0;
    floatingText_ = now;
  }
  canvas().refresh();
}

// Makes the remembered floating text visible again, if it still exists, and forgets it.
void CanvasEditing::showFloatingText() {
  Board* board = editor_.board();
  if (LayoutObject* o = board ? board->objects.find(floatingText_) : nullptr) o->visible = 1;
  floatingText_ = {};
}

BoardCanvas& CanvasEditing::canvas() const { return area_.canvas(); }

// The capture index is rebuilt when missing or stale, but not while the editor is busy; a stale
// index is then kept yet withheld from the options by passing nullptr.
void CanvasEditing::refreshCaptureIndex() {
  const Board* board = editor_.board();
  if (!modes_) return;
  if (board && (!captureIndex_ || !captureIndex_->fits(*board)) && !editor_.busy)
    captureIndex_ = std::make_unique<CaptureIndex>(*board);
  modes_->options.captureIndex = captureIndex_ && board && captureIndex_->fits(*board) ? captureIndex_.get() : nullptr;
}

const PickIndex* CanvasEditing::pickIndex() {
  const Board* board = editor_.board();
  // During a drag or while busy no pick index is offered, and callers then pass none to
  // pickElement.
  if (!board || editor_.busy || dragging() || nodeDrag_) return nullptr;
  if (!pickIndex_ || !pickIndex_->fits(*board)) pickIndex_ = std::make_unique<PickIndex>(*board);
  return pickIndex_.get();
}

// Any board change makes both indices stale, so they are dropped here and rebuilt lazily.
void CanvasEditing::editorRefreshed() {
  // The board changed: the targets are looked up afresh at the next move.
  captureIndex_.reset();
  pickIndex_.reset();
  if (modes_) modes_->options.captureIndex = nullptr;
  canvas().followBoardHeader();
  canvas().refresh();
  // A command that entered Place, such as Paste, starts the preview here; leaving Place stops it
  // unless the mode only changed for a SPACE zoom.
  if (editor_.mode == MouseMode::Place && !placing_) startPlace();
  // SPACE zooms while placing; the list is placed on afterwards.
  const bool zoomingWhilePlacing = spaceZoom_ && beforeSpace_ == MouseMode::Place;
  if (editor_.mode != MouseMode::Place && placing_ && !zoomingWhilePlacing) stopPlace();
  if (stateChanged) stateChanged();
}

void CanvasEditing::mousePressed(QMouseEvent& event) {
  if (!editor_.board()) return;
  // In Place a left press places the clipboard at the pointer's displacement, with CTRL meaning no
  // grid; the displacement is computed before stopPlace clears the preview. A right press leaves
  // Place.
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
  if (editor_.mode == MouseMode::Zoom || editor_.mode == MouseMode::PhotoView) {
    zoomPress(event);
    return;
  }
  if (editor_.mode == MouseMode::Standard) {
    // While busy, for example during a rubber rectangle or a drag, further presses in Standard are
    // ignored.
    if (editor_.busy) return;
    if (event.button() == Qt::LeftButton) standardPress(event);
    if (event.button() == Qt::RightButton) rightPress(event);
    if (stateChanged) stateChanged();
    return;
  }
  const Button button = event.button() == Qt::LeftButton    ? Button::Left
                        : event.button() == Qt::RightButton ? Button::Right
                                                            : Button::None;
  if (button == Button::None || !modes_) return;
  if (!modes_->tool()) {
    // A mode whose tool is not plugged in: the right click still leaves it.
    if (button == Button::Right) modes_->setMouseMode(MouseMode::Standard);
    return;
  }
  const PointerEvent e = pointerEvent(event, button);
  // The tool first sees a move to the press point, so it works from where the press actually
  // happened.
  modes_->move(e);
  // A text fixed by this press is drawn with the board again.
  showFloatingText();
  toolResponded(modes_->press(e));
}

// In Zoom and PhotoView a right press zooms at once at the board point, while a left press starts
// a zoom frame whose corners are kept in board coordinates and whose start pixel is kept for the
// size test.
void CanvasEditing::zoomPress(QMouseEvent& event) {
  const PointF p = canvas().viewport().screenToBoard(event.position(), false);
  if (event.button() == Qt::RightButton) {
    canvas().zoomModeClick(p, false);
    return;
  }
  if (event.button() != Qt::LeftButton) return;
  zoomPressed_ = true;
  rubberPress_ = event.position();
  rubberFrom_ = rubberTo_ = p;
}

void CanvasEditing::zoomRelease(QMouseEvent& event) {
  if (!zoomPressed_ || event.button() != Qt::LeftButton) return;
  zoomPressed_ = false;
  const QPointF d = event.position() - rubberPress_;
  const PointF p = canvas().viewport().screenToBoard(event.position(), false);
  // The frame must exceed 8 pixels in both x and y; a 20 by 5 pixel drag is a click at the press
  // point. The min and max order the corners whichever way the drag went.
  if (std::fabs(d.x()) > kZoomFrameMinimum && std::fabs(d.y()) > kZoomFrameMinimum) {
    canvas().zoomModeRect({std::min<double>(rubberFrom_.x, p.x), std::min<double>(rubberFrom_.y, p.y),
                           std::max<double>(rubberFrom_.x, p.x), std::max<double>(rubberFrom_.y, p.y)});
  } else {
    canvas().zoomModeClick(rubberFrom_, true);
  }
  canvas().refreshOverlay();
}

// Handles a left press in Standard: grabbing the origin marker comes first, then picking an
// element to select and drag, and otherwise starting a rubber rectangle.
void CanvasEditing::standardPress(QMouseEvent& event) {
  Board& board = *editor_.board();
  const Viewport& view = canvas().viewport();
  const PointF p = view.screenToBoard(event.position(), false);
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  const bool single = event.modifiers() & singleModifier;
  // The grab test is done in pixels, so the marker is equally easy to grab at any zoom.
  const QPointF origin = view.boardToScreen(board.header.originX, board.header.originY);
  if (std::fabs(origin.x() - event.position().x()) <= kOriginGrab &&
      std::fabs(origin.y() - event.position().y()) <= kOriginGrab) {
    originDrag_ = true;
    // Until release the new origin lives only in originPoint_; the board header is changed once,
    // on release.
    originPoint_ = PointF{float(board.header.originX), float(board.header.originY)};
    editor_.busy = true;
    return;
  }
  const long hit = pickElement(board, p, view.zoom(), pickIndex());
  if (hit >= 0) {
    const bool was = board.objects[size_t(hit)].selected != 0;
    // SHIFT toggles the element; a plain press on an unselected element makes it the only
    // selection, and a plain press on a selected one keeps the whole selection so it can be
    // dragged together.
    if (shift) {
      selectElement(editor_, size_t(hit), !was, single);
    } else if (!was) {
      deselectAll(editor_);
      selectElement(editor_, size_t(hit), true, single);
    }
    // The object is read again after the selection calls, and a drag starts only if it ended
    // selected, so a SHIFT click that deselects starts no drag.
    if (editor_.board()->objects[size_t(hit)].selected) startDrag(event, hit, was);
    return;
  }
  // A plain press on empty canvas clears the selection; with SHIFT the selection is kept and the
  // rectangle adds to it.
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
  const long hit = pickElement(board, p, view.zoom(), pickIndex());
  // The element under the click becomes the selection unless it belongs to it.
  if (hit >= 0 && !board.objects[size_t(hit)].selected) {
    deselectAll(editor_);
    selectElement(editor_, size_t(hit), true, event.modifiers() & singleModifier);
  }
  QMenu menu(&canvas());
  // A vertex under the pointer gets the node menu; anything else gets the general popup, which is
  // told the hit index, board point and CTRL state.
  if (const auto node = vertexUnderPointer(board, p, view.zoom())) {
    fillNodeMenu(menu, editor_, *node, prompts_, language_, modes_ ? modes_->options.optimiseTracks : true);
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
  // The capture index is checked on every move, so one dropped by a board change comes back on the
  // next move after the editor is no longer busy.
  refreshCaptureIndex();
  if (editor_.mode == MouseMode::Place) {
    if (!placing_) startPlace();
    displacement_ = displacementAt(event.position(), event.modifiers() & Qt::ControlModifier);
    pointerKnown_ = true;
    canvas().refreshOverlay();
    return;
  }
  const Viewport& view = canvas().viewport();
  if (rubber_ || zoomPressed_) {
    rubberTo_ = view.screenToBoard(event.position(), false);
    canvas().refreshOverlay();
    return;
  }
  if (originDrag_) {
    const Board& b = *editor_.board();
    SnapResult s = snapPoint(b, pointerEvent(event, Button::None), modes_ ? modes_->options.capture : true);
    // The dragged origin is clamped to the board, with board y running downward as negative
    // values: on a 1000 wide board a snapped x of 1200 becomes 1000. Only the right and bottom
    // edges are clamped.
    s.point.x = std::min(s.point.x, float(b.header.width));
    s.point.y = std::max(s.point.y, -float(b.header.height));
    originPoint_ = s.point;
    canvas().refreshOverlay();
    return;
  }
  if (move_) {
    const bool first = !move_->started();
    if (move_->move(pointerEvent(event, Button::None))) {
      // The first real move hides the moved objects and repaints the board without them; later
      // moves repaint only the overlay with the displaced copies.
      if (first) {
        hideMoved(true);
        canvas().refresh();
      } else {
        canvas().refreshOverlay();
      }
    }
    return;
  }
  if (nodeDrag_) {
    if (nodeDrag_->move(pointerEvent(event, Button::None))) canvas().refresh();
    return;
  }
  if (editor_.mode == MouseMode::Standard) {
    // Over a node handle of the one selected track or zone: the node cursor.
    const Board& b = *editor_.board();
    const PointF p = view.screenToBoard(event.position(), false);
    bool over = false, wholeSegment = false;
    // The node hover test only runs with exactly one selected object and asks what lies under the
    // pointer; it can only succeed when that is the selected track, zone or circle.
    const long only = selectedCount(b.objects, 2) == 1 ? pickElement(b, p, view.zoom(), pickIndex()) : -1;
    if (only >= 0) {
      const LayoutObject& o = b.objects[size_t(only)];
      const int node = o.selected && (o.type == Kind::Track || o.type == Kind::Zone || o.type == Kind::Circle)
                           ? nodeHit(o, {roundToInt32(p.x), roundToInt32(p.y)}, view.zoom())
                           : -1;
      over = node >= 0;
      // With the single modifier a press on a midpoint moves the whole segment.
      wholeSegment = node >= kSegmentHandleBase && (event.modifiers() & singleModifier);
    }
    // The cursor and the state listeners are updated only when the hover state changes, not on
    // every move.
    if (over != overNode_ || wholeSegment != overSegment_) {
      overNode_ = over;
      overSegment_ = wholeSegment;
      canvas().QAbstractScrollArea::viewport()->setCursor(wholeSegment ? QCursor(Qt::SizeAllCursor)
                                                          : over       ? nodeCursor()
                                                                       : modeCursor(editor_.mode));
      if (stateChanged) stateChanged();
    }
    return;
  }
  if (modes_ && modes_->tool()) toolResponded(modes_->move(pointerEvent(event, Button::None)));
}

bool CanvasEditing::startDrag(QMouseEvent& event, long hit, bool wasSelected) {
  Board& board = *editor_.board();
  const Viewport& view = canvas().viewport();
  const PointF p = view.screenToBoard(event.position(), false);
  const LayoutObject& o = board.objects[size_t(hit)];
  // A node drag needs the object to have been selected before this press and to be the only
  // selection; otherwise, or when no node is hit, the whole selection is moved from the hit
  // element.
  if (wasSelected && selectedCount(board.objects, 2) == 1 &&
      (o.type == Kind::Track || o.type == Kind::Zone || o.type == Kind::Circle)) {
    const int node = nodeHit(o, {roundToInt32(p.x), roundToInt32(p.y)}, view.zoom());
    if (node >= 0) {
      nodeDrag_ = std::make_unique<NodeDrag>(editor_, modes_->options, o.id(), node, p,
                                             bool(event.modifiers() & singleModifier));
      editor_.busy = true;
      return true;
    }
  }
  move_.emplace(editor_, modes_->options, size_t(hit), p);
  editor_.busy = true;
  return true;
}

// With hide true, every selected object is hidden and its id recorded, then the tracks attached to
// moved pads; with hide false, every recorded object that still exists is shown again.
void CanvasEditing::hideMoved(bool hide) {
  Board* board = editor_.board();
  if (hide) {
    hidden_.clear();
    if (!board) return;
    std::vector<size_t> pads;
    for (size_t i = 0; i < board->objects.size(); ++i) {
      LayoutObject& o = board->objects[i];
      if (!o.selected) continue;
      o.visible = 0;
      hidden_.push_back(o.id());
      if (o.isPadLike()) pads.push_back(i);
    }
    // The tracks that follow the moved pads are drawn with the drag too.
    following_ = attachedTrackVertices(editor_, pads);
    for (const AttachedVertex& v : following_) {
      LayoutObject& track = board->objects[v.track];
      // An already hidden track, such as one that is itself selected, is skipped so it is neither
      // recorded twice nor made visible later against its own state.
      if (!track.visible) continue;
      track.visible = 0;
      hidden_.push_back(track.id());
    }
    return;
  }
  following_.clear();
  if (board)
    for (ObjectId id : hidden_)
      if (LayoutObject* o = board->objects.find(id)) o->visible = 1;
  hidden_.clear();
}

void CanvasEditing::finishDrag(QMouseEvent&) {
  if (move_) {
    hideMoved(false);
    // The move is copied out and reset before release, so the release works on a board with
    // visible objects and busy cleared; if it reports false, the canvas is refreshed here.
    SelectionMove done = *move_;
    move_.reset();
    editor_.busy = false;
    if (!done.release()) canvas().refresh();
  }
  if (nodeDrag_) {
    nodeDrag_->release();
    nodeDrag_.reset();
    editor_.busy = false;
    canvas().refresh();
  }
}

void CanvasEditing::mouseReleased(QMouseEvent& event) {
  // Releases are handled in order of precedence: origin drag, move or node drag, rubber rectangle,
  // zoom frame, then the active tool. The origin is set only if the rounded point differs from the
  // header.
  if (event.button() == Qt::LeftButton && originDrag_) {
    originDrag_ = false;
    editor_.busy = false;
    const Board& b = *editor_.board();
    const auto x = roundToInt32(originPoint_.x), y = roundToInt32(originPoint_.y);
    if (x != b.header.originX || y != b.header.originY) setOrigin(editor_, x, y);
    canvas().refreshOverlay();
  } else if (event.button() == Qt::LeftButton && (move_ || nodeDrag_)) {
    finishDrag(event);
  } else if (rubber_ && event.button() == Qt::LeftButton) {
    finishRubberRectangle(event.position(), event.modifiers() & singleModifier);
  } else if (zoomPressed_) {
    zoomRelease(event);
  } else if (modes_ && modes_->tool() && editor_.mode != MouseMode::Standard && editor_.mode != MouseMode::Place) {
    const Button button = event.button() == Qt::LeftButton ? Button::Left : Button::Right;
    toolResponded(modes_->release(pointerEvent(event, button)));
    return;
  }
  if (stateChanged) stateChanged();
}

void CanvasEditing::finishRubberRectangle(QPointF pixel, bool singleOnly) {
  rubber_ = false;
  editor_.busy = false;
  // Within 2 pixels in both directions the release counts as a click; press at (100,100) and
  // release at (101,102) selects nothing beyond what the press already did.
  const bool dragged = std::fabs(pixel.x() - rubberPress_.x()) > kClickTolerance ||
                       std::fabs(pixel.y() - rubberPress_.y()) > kClickTolerance;
  canvas().refresh();
  if (!dragged || !editor_.board()) return;
  const PointF to = canvas().viewport().screenToBoard(pixel, false);
  // The rectangle is rounded to board units and normalised, so a drag up and left selects the same
  // elements as a drag down and right.
  const Rect r = Rect{roundToInt32(rubberFrom_.x), roundToInt32(rubberFrom_.y), roundToInt32(to.x),
                      roundToInt32(to.y)}
                     .normalised();
  selectElements(editor_, elementsInRectangle(*editor_.board(), r), true, singleOnly);
}

// Returns true when the key was used here and should not go further; Key::Other and a torn-down
// mode controller pass every key on.
bool CanvasEditing::keyPressed(QKeyEvent& event) {
  const Key key = keyOf(event.key());
  if (key == Key::Other || !modes_) return false;
  const Qt::KeyboardModifiers m = event.modifiers();
  KeyEvent e{key, bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier), bool(m & Qt::AltModifier)};
  if (key == Key::Letter) e.letter = char('A' + (event.key() - Qt::Key_A));
  // Escape without CTRL first leaves Place, else cancels a rubber rectangle or zoom frame, before
  // a tool sees it.
  if (key == Key::Escape && !e.ctrl) {
    if (editor_.mode == MouseMode::Place) {
      leavePlace();
      return true;
    }
    if (rubber_ || zoomPressed_) {
      rubber_ = zoomPressed_ = false;
      editor_.busy = false;
      canvas().refreshOverlay();
      return true;
    }
  }
  // During a drag or rubber rectangle every key except letters is swallowed, and letters pass on
  // unchanged.
  if (dragging() || rubber_) return key != Key::Letter;
  const bool drawing = (editor_.mode == MouseMode::Track || editor_.mode == MouseMode::Zone) && editor_.busy;
  if (key == Key::Space) {
    if (drawing) {
      toolResponded(modes_->key(e));
      return true;
    }
    const MouseMode mode = editor_.mode;
    // SPACE starts a temporary Zoom only from a still, fresh press in a mode other than Zoom,
    // SpecialShape or Text; in every other case it is still swallowed, so it never reaches a
    // button or scrolls.
    if (event.isAutoRepeat() || spaceZoom_ || QGuiApplication::mouseButtons() != Qt::NoButton ||
        mode == MouseMode::Zoom || mode == MouseMode::SpecialShape || mode == MouseMode::Text)
      return true;
    spaceZoom_ = true;
    beforeSpace_ = mode;
    modes_->setMouseMode(MouseMode::Zoom);
    return true;
  }
  // Outside drawing, Delete and CTRL or ALT letters are left to the menu commands.
  if (key == Key::Delete && !drawing) return false;  // the Delete command of the menu
  if (key == Key::Letter && (e.ctrl || e.alt)) return false;
  // In Place, keys other than Escape never reach the tool.
  if (editor_.mode == MouseMode::Place && key != Key::Escape) return key != Key::Letter;
  const MouseMode before = editor_.mode;
  const ToolResponse r = modes_->key(e);
  // Arrow keys size the tool values of Pad, SMD pad and a track being
  // drawn: the tool bar shows the new value at once.
  const bool arrow = key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
  if (arrow && r == ToolResponse::Preview)
    for (const auto& listener : editor_.refresh.toolValues) listener();
  toolResponded(r);
  // A letter counts as used only if it changed the mode or the tool reacted, so unused letters can
  // still reach shortcuts.
  if (key == Key::Letter) return editor_.mode != before || r != ToolResponse::Nothing;
  // The arrows never scroll the view.
  return true;
}

bool CanvasEditing::keyReleased(QKeyEvent& event) {
  if (event.key() != Qt::Key_Space || event.isAutoRepeat() || !spaceZoom_) return false;
  spaceZoom_ = false;
  // The previous mode returns only if the view is still in Zoom; a mode chosen during the SPACE
  // zoom is kept.
  if (modes_ && editor_.mode == MouseMode::Zoom) modes_->setMouseMode(beforeSpace_);
  return true;
}

// Prepares the placement preview: the anchor from the clipboard, grid and origin, and the
// clipboard's overall bounds starting from an empty rectangle.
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
  // When the pointer is over the canvas it is moved 12 pixels down, and the displacement is taken
  // there, so the preview appears without waiting for a move.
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
  // selectionChanged lets the command states follow the return to Standard.
  editor_.selectionChanged();  // the command states follow the mode
}

// Gives the offset from the anchor to the pointer's target point: a captured point if any, else
// the grid point unless exact, else the raw point.
PointF CanvasEditing::displacementAt(QPointF pixel, bool exact) const {
  const Viewport& view = canvas().viewport();
  const PointF pointer = view.screenToBoard(pixel, false);
  const Board* board = editor_.board();
  // The anchor is captured by a pad centre or vertex of the board as a
  // drawing point is (the raw point, else the grid point); CTRL: no grid.
  const bool capture = board && modes_ && modes_->options.capture;
  const auto captured = [&](PointF p) {
    return capture ? capturePoint(*board, p, true, modes_->options.captureIndex) : SnapResult{p, false};
  };
  SnapResult target = captured(pointer);
  if (!target.captured && !exact) target = captured(view.gridSnap(pointer));
  double dx = double(target.point.x) - anchor_.x, dy = double(target.point.y) - anchor_.y;
  const Rect& b = placeBounds_;
  // Empty bounds skip the clamp. With a 1000 wide board and bounds 100 to 300 in x, dx stays
  // within -100 and 700; when the list is wider than the board, low exceeds high and dx is kept as
  // it is.
  if (board && b.minX <= b.maxX && b.minY <= b.maxY) {
    // The list stays on the board where it fits on it.
    const auto keep = [](double d, double low, double high) { return low <= high ? std::clamp(d, low, high) : d; };
    dx = keep(dx, -double(b.minX), double(board->header.width) - b.maxX);
    // In y, with board height 800 and bounds -200 to -50, dy stays within -600 and 50, so the list
    // stays between the top edge at 0 and the bottom at -800.
    dy = keep(dy, -double(board->header.height) - b.minY, -double(b.maxY));
  }
  return {float(dx), float(dy)};
}

void CanvasEditing::paintOverlay(QImage& picture, const Scene& scene, const ScreenTransform& t) {
  if (placing_ && pointerKnown_ && editor_.mode == MouseMode::Place && !editor_.clipboard.empty()) {
    DragState drag;
    for (const LayoutObject& o : editor_.clipboard) drag.objects.push_back(&o);
    drag.dx = displacement_.x;
    drag.dy = displacement_.y;
    paintDragOverlay(picture, scene, t, drag);
  }
  if (rubber_ || zoomPressed_) {
    QPainter p(&picture);
    p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The rubber rectangle and the zoom frame share the same dotted red outline, mapped from board
    // to screen.
    p.drawRect(QRectF(t.map(rubberFrom_), t.map(rubberTo_)).normalized());
  }
  if (move_ && move_->started() && editor_.board()) {
    DragState drag;
    for (ObjectId id : hidden_)
      if (const LayoutObject* o = editor_.board()->objects.find(id)) drag.objects.push_back(o);
    drag.dx = move_->displacement().x;
    drag.dy = move_->displacement().y;
    // The following tracks with their attached vertices moved.
    std::map<size_t, LayoutObject> tracks;
    for (const AttachedVertex& v : following_) {
      auto [it, added] = tracks.try_emplace(v.track);
      if (added) it->second = editor_.board()->objects[v.track];
      PointF& p = it->second.points[v.vertex];
      p = {float(p.x + drag.dx), float(p.y + drag.dy)};
    }
    for (const auto& [position, track] : tracks) drag.followingTracks.push_back(&track);
    paintDragOverlay(picture, scene, t, drag);
  }
  if (originDrag_) {
    QPainter p(&picture);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    const QPointF c = t.map(originPoint_);
    p.drawEllipse(c, 6, 6);
    p.drawLine(c - QPointF(10, 0), c + QPointF(10, 0));
    p.drawLine(c - QPointF(0, 10), c + QPointF(0, 10));
  }
  if (modes_ && editor_.mode != MouseMode::Standard && editor_.mode != MouseMode::Place)
    paintToolPreview(picture, scene, t);
}

void CanvasEditing::paintToolPreview(QImage& picture, const Scene& scene, const ScreenTransform& t) {
  MouseTool* tool = modes_->tool();
  if (!tool) return;
  const Board& board = *editor_.board();
  // The tool's highlighted candidate is drawn from a selected copy, so the board object itself
  // stays unselected.
  if (const ObjectId id = tool->highlighted()) {
    // The hovered candidate, drawn like a selection but not selected.
    if (const LayoutObject* o = board.objects.find(id)) {
      LayoutObject marked = *o;
      marked.selected = 1;
      DragState drag;
      drag.objects.push_back(&marked);
      paintDragOverlay(picture, scene, t, drag);
    }
  }
  if (const LayoutObject* text = board.objects.find(floatingText_)) {
    DragState drag;
    drag.objects.push_back(text);
    paintDragOverlay(picture, scene, t, drag);
  }
  if (const auto* connect = dynamic_cast<const ConnectionTool*>(tool))
    paintConnectionMarks(picture, scene, t, board, *connect);
  if (const auto* route = dynamic_cast<const AutorouteTool*>(tool))
    if (const auto pads = route->markedPads()) paintMarkedPads(picture, scene, t, board, {pads->first, pads->second});
  // Over a pad with connections, Track and Zone show where they lead (the
  // pointer sits on a pad when it is captured by one).
  if ((editor_.mode == MouseMode::Track || editor_.mode == MouseMode::Zone) && !editor_.busy && editor_.captured)
    paintMarkedPads(picture, scene, t, board, connectedPadsAt(board, editor_.cursorPoint, canvas().viewport().zoom()));
  // Only modes that draw at the pointer get the shape preview and crosshair below.
  if (!drawsAtPointer(editor_.mode)) return;
  const QColor layerColour = scene.scheme.colour(board.header.activeLayerCode());
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const PointF c = editor_.cursorPoint;
  const ToolValues& tv = editor_.settings;
  if (auto* path = dynamic_cast<PathTool*>(tool)) {
    const double w = std::max(1.0, t.length(tv.trackWidth));
    if (path->drawing()) {
      const std::vector<PointF> points = path->preview();
      QPolygonF line;
      for (PointF q : points) line << t.map(q);
      QColor colour = scene.scheme.colour(path->element()->layer);
      colour.setAlpha(200);
      p.setPen(QPen(colour, std::max(1.0, t.length(path->element()->width)), Qt::SolidLine, Qt::RoundCap,
                    Qt::RoundJoin));
      if (editor_.mode == MouseMode::Zone) line << line.front();
      p.drawPolyline(line);
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(layerColour);
      // Before a track or zone starts, a dot of half the track width marks the pointer, at least 2
      // pixels in radius.
      const double r = std::max(w / 2, 2.0);
      p.drawEllipse(t.map(c), r, r);
    }
  } else if (auto* pad = dynamic_cast<PadTool*>(tool)) {
    // The painter is ended while paintDragOverlay paints the same image and then resumed, so the
    // two never paint it at once.
    p.end();
    const LayoutObject shown = pad->padAt(c);
    DragState drag;
    drag.objects.push_back(&shown);
    paintDragOverlay(picture, scene, t, drag);
    p.begin(&picture);
  } else if (auto* circle = dynamic_cast<CircleTool*>(tool); circle && editor_.busy) {
    const double r = t.length(circle->radius());
    p.setPen(QPen(layerColour, std::max(1.0, t.length(tv.trackWidth))));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(t.map(editor_.startPoint), r, r);
  } else if (auto* rect = dynamic_cast<RectangleTool*>(tool); rect && editor_.busy) {
    QPolygonF outline;
    for (PointF q : rect->corners()) outline << t.map(q);
    p.setPen(QPen(layerColour, std::max(1.0, t.length(tv.trackWidth)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(outline);
  } else if (auto* measure = dynamic_cast<MeasureTool*>(tool); measure && measure->shown()) {
    // The values go to the cursor info box.
    p.setPen(QPen(QColor(255, 255, 0), 1));
    p.drawLine(t.map(editor_.startPoint), t.map(c));
  }
  // The crosshair at the effective point; red and doubled when captured.
  paintCrosshair(p, QRectF(0, 0, picture.width(), picture.height()), t.map(c), editor_.captured);
}

}  // namespace tracora
