// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cursor feedback of the canvas: the info box beside the effective
// point in the drawing modes and during drags, the name of the element
// under the pointer once it rests (a small label when idle in Standard and
// Test, a second box under the info box while a track or zone is drawn or
// a node dragged, and the help line during a node drag), and the diagonal lines
// of the crosshair. With the box switched off the values go to the status
// bar panel P_ExtraKoordinaten.

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

#include "editor/HoverName.h"
#include "view/CursorInfo.h"

class QImage;
class QLabel;

namespace tracora {

class CanvasEditing;
class DrawingArea;
class Editor;
struct ScreenTransform;

class CursorFeedback : public QObject {
  Q_OBJECT

 public:
  // `extra` is the status bar panel for the values when the box is off;
  // `help` the help line (both may be null).
  CursorFeedback(DrawingArea& area, CanvasEditing& editing, Editor& editor, Language language, QLabel* extra,
                 QLabel* help);

  void setStyle(const CursorInfoStyle& style);
  const CursorInfoStyle& style() const { return style_; }

  // What the box reports now, if it is shown.
  std::optional<CursorReadout> readout() const;
  // The name shown now (label or second box), empty when none.
  QString shownName() const { return name_; }
  // Where the box and the name label were last painted (picture pixels).
  QRectF lastBox() const { return lastBox_; }
  QRectF lastLabel() const { return lastLabel_; }
  // The board's elements changed: names are collected again.
  void boardChanged();
  // The window closes: nothing more is looked up or drawn.
  void shutDown();

 private:
  void pointerMoved(QPointF pixel);
  void afterMove();
  void pointerRests();
  void paint(QImage& picture, const ScreenTransform& t);
  QString nameAt(PointF p);
  bool labelMode() const;
  bool nameBoxMode() const;

  DrawingArea& area_;
  CanvasEditing& editing_;
  Editor& editor_;
  Language language_;
  QLabel* extra_;
  QLabel* help_;
  CursorInfoStyle style_;
  std::optional<QPointF> pointer_;
  QString name_;
  QRectF lastBox_, lastLabel_;
  std::unique_ptr<NamedElements> named_;
  std::unique_ptr<PickIndex> pickIndex_;  // built when a name is first looked up near a named element
  bool moveQueued_ = false;
  bool closed_ = false;
  QTimer restTimer_;
};

}  // namespace tracora

namespace tracora {

class MainWindow;

// Puts the cursor feedback and the scrolling at the canvas edge into the
// window's drawing area.
CursorFeedback* installCursorFeedback(MainWindow& window, DrawingArea& area, CanvasEditing& editing);

}  // namespace tracora
