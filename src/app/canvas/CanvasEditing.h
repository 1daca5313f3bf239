#pragma once
// The editing mouse modes of the canvas: in Standard a click selects, a
// rubber rectangle selects what it touches and a right click opens the
// context menu or the node menu; in Place the clipboard follows the pointer
// until a click drops it.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

#include "app/canvas/CanvasInput.h"
#include "app/canvas/ContextMenus.h"
#include "editor/Editor.h"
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

  void mousePressed(QMouseEvent& event) override;
  void mouseMoved(QMouseEvent& event) override;
  void mouseReleased(QMouseEvent& event) override;
  bool keyPressed(QKeyEvent& event) override;
  void paintOverlay(QImage& picture, const Scene& scene, const ScreenTransform& t) override;

 private:
  void standardPress(QMouseEvent& event);
  void rightPress(QMouseEvent& event);
  void finishRubberRectangle(QPointF pixel, bool singleOnly);
  void startPlace();
  void stopPlace();
  void leavePlace();
  BoardCanvas& canvas() const;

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

  // Place.
  bool placing_ = false;
  bool pointerKnown_ = false;
  PointF anchor_;
  Rect placeBounds_ = Rect::noOutline();
  PointF displacement_;
};

}  // namespace tracora
