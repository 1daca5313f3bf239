// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse modes of the canvas: in Standard a click selects, a drag moves
// the selection, a node or the origin, a rubber rectangle selects what it
// touches and a right click opens the context menu or the node menu; in
// Place the clipboard follows the pointer until a click drops it; Zoom
// zooms; every other mode goes through the ModeController (modes built
// elsewhere plug their tools into modes()).

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "app/canvas/CanvasInput.h"
#include "app/canvas/ContextMenus.h"
#include "editor/Editor.h"
#include "editor/HelpLine.h"
#include "editor/ModeController.h"
#include "editor/PickElement.h"
#include "editor/PointSnap.h"
#include "editor/SelectionDrag.h"
#include "editor/TransformCommands.h"
#include "model/Rect.h"
#include "platform/Prompts.h"

namespace tracora {

class BoardCanvas;
class DrawingArea;

class CanvasEditing : public QObject, public CanvasInput {
  Q_OBJECT

 public:
  // Takes the canvas's events and routes the origin commands of the area
  // through the editor.
  CanvasEditing(DrawingArea& area, Editor& editor, Prompts& prompts, Language language, QObject* parent = nullptr);
  ~CanvasEditing() override;

  // The context menu's commands that may ask first.
  EditHooks& hooks() { return hooks_; }
  // How a menu is shown (tests look into it instead); the default runs it
  // at the global position.
  std::function<void(QMenu& menu, QPoint globalPosition)> showMenu;

  // After every run of the editor's refresh chain: the canvas takes over
  // origin and size of the board and repaints; Place starts or ends with
  // the editor's mode.
  void editorRefreshed();

  // Place: whether the clipboard follows the pointer, and by how much it
  // is moved where the pointer is now.
  bool placing() const { return placing_; }
  PointF placeDisplacement() const { return displacement_; }
  // The displacement for the pointer at a pixel of the canvas: the
  // clipboard's anchor on the grid point nearest to it (exact: on the point
  // itself), the clipboard kept on the board.
  PointF displacementAt(QPointF pixel, bool exact) const;

  // The mode state machine of the canvas; switching modes goes through it.
  ModeController& modes() { return *modes_; }
  // The current mode's tool, or none (also once the editing has shut down).
  const MouseTool* currentTool() const { return modes_ ? modes_->tool() : nullptr; }
  // Told after every event that may have changed the mode, the busy state
  // or what the help line says.
  std::function<void()> stateChanged;
  // What the help line says now.
  HelpSituation helpSituation() const;
  // The modifier that selects one element without its unit and moves a
  // whole segment (ALT, unless the desktop takes ALT+drag for itself).
  Qt::KeyboardModifier singleModifier = Qt::AltModifier;
  // The editor as it is now, for drags and tools that follow the pointer.
  bool dragging() const { return move_.has_value() || nodeDrag_ != nullptr || originDrag_; }
  // The drag in progress, for the cursor feedback (null when none).
  const SelectionMove* selectionMove() const { return move_ ? &*move_ : nullptr; }
  const NodeDrag* nodeDrag() const { return nodeDrag_.get(); }
  std::optional<PointF> originDragPoint() const { return originDrag_ ? std::optional(originPoint_) : std::nullopt; }
  // Ends every drag and preview and lets go of the editor (the window closes).
  void shutDown();
  // Finishes what is drawn or dragged on the board that is left (another
  // tab, another project).
  void leaveBoard();
  // Ends a drag or rubber rectangle in progress: a moved node keeps where
  // it is, a moved selection and the origin stay where they were.
  void endDrags();

  void mousePressed(QMouseEvent& event) override;
  void mouseMoved(QMouseEvent& event) override;
  void mouseReleased(QMouseEvent& event) override;
  bool keyPressed(QKeyEvent& event) override;
  bool keyReleased(QKeyEvent& event) override;
  void paintOverlay(QImage& picture, const Scene& scene, const ScreenTransform& t) override;

 private:
  void standardPress(QMouseEvent& event);
  void rightPress(QMouseEvent& event);
  void finishRubberRectangle(QPointF pixel, bool singleOnly);
  void startPlace();
  void stopPlace();
  void leavePlace();
  BoardCanvas& canvas() const;
  PointerEvent pointerEvent(const QMouseEvent& event, Button button) const;
  void toolResponded(ToolResponse response);
  void modeSwitched(MouseMode from, MouseMode to);
  bool startDrag(QMouseEvent& event, long hit, bool wasSelected);
  void finishDrag(QMouseEvent& event);
  void hideMoved(bool hide);
  // The floating text of the Text mode is drawn over the board at the
  // pointer, not in the board's picture: hidden there while it floats.
  void hideFloatingText();
  void showFloatingText();
  void paintToolPreview(QImage& picture, const Scene& scene, const ScreenTransform& t);
  void zoomPress(QMouseEvent& event);
  void zoomRelease(QMouseEvent& event);

  DrawingArea& area_;
  Editor& editor_;
  Prompts& prompts_;
  Language language_;
  EditHooks hooks_;
  // The canvas may be gone before this when the window closes.
  QPointer<BoardCanvas> watchedCanvas_;

  // The rubber rectangle, from the press to the pointer (board points).
  bool rubber_ = false;
  QPointF rubberPress_;
  PointF rubberFrom_, rubberTo_;

  std::unique_ptr<ModeController> modes_;
  // Built when the pointer first moves after a change of the board.
  std::unique_ptr<CaptureIndex> captureIndex_;
  void refreshCaptureIndex();
  // Built when a pick first needs it after a change of the board; none
  // while a drag or drawing may change the board unseen.
  std::unique_ptr<PickIndex> pickIndex_;
  const PickIndex* pickIndex();
  // Standard drags.
  std::optional<SelectionMove> move_;
  std::vector<ObjectId> hidden_;  // taken out of normal drawing while moved
  std::vector<AttachedVertex> following_;  // track vertices that follow the moved pads
  ObjectId floatingText_;         // hidden from the board's picture while it floats
  std::unique_ptr<NodeDrag> nodeDrag_;
  bool originDrag_ = false;
  PointF originPoint_;
  bool overNode_ = false;
  bool overSegment_ = false;  // on a midpoint with the single modifier held
  // Zoom: a press, a rectangle when dragged.
  bool zoomPressed_ = false;
  // SPACE held: Zoom for a while, then back.
  bool spaceZoom_ = false;
  MouseMode beforeSpace_ = MouseMode::Standard;

  // Place.
  bool placing_ = false;
  bool pointerKnown_ = false;
  PointF anchor_;
  Rect placeBounds_ = Rect::noOutline();
  PointF displacement_;
};

}  // namespace tracora
