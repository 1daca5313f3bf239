// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys belong to the drawing area after a click on a tool button, a drop
// from the library or a dialog: the mode hotkeys ("C", "T", ...) then work
// at once instead of going to the widget that had the focus before.

#include <QObject>

class QMainWindow;
class QWidget;

namespace tracora {

// Gives the focus to the canvas (and its window the keyboard) once the
// events being handled are done.
void focusCanvasSoon(QWidget& canvas);

// Returns the focus to the canvas after every click on a button of one of
// the window's tool bars. Lives as a child of the canvas.
class ToolButtonFocusReturn : public QObject {
 public:
  ToolButtonFocusReturn(QMainWindow& window, QWidget& canvas);
  ~ToolButtonFocusReturn() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMainWindow& window_;
  QWidget& canvas_;
};

}  // namespace tracora
