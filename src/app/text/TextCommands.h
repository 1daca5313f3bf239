// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's side of the text tool, the special shapes and the tiles:
// the menu item "Tile / Arrange circular ...", editing a text by its
// dialog, and the hand-over of the Text and SpecialShape modes.
//
// Hand-over: the canvas's mode controller takes textToolFactory() for
// MouseMode::Text and specialShapeFactory() for MouseMode::SpecialShape
// (ModeController::setToolFactory). Both run their dialog when the mode is
// entered; switchMode is called (queued, after the switch has finished)
// with Standard on Cancel, and with Place after the special-shape dialog's
// OK, when the clipboard holds the shape.

#include <QObject>
#include <functional>
#include <memory>

#include "editor/ModeOptions.h"
#include "editor/MouseMode.h"
#include "editor/MouseTool.h"
#include "editor/ShapeGenerators.h"
#include "editor/TextTool.h"
#include "editor/TileArrange.h"

class QAction;

namespace tracora {

class Editor;
class MainWindow;

class TextCommands : public QObject {
 public:
  explicit TextCommands(MainWindow& window);

  using ToolFactory = std::function<std::unique_ptr<MouseTool>(Editor&, const ModeOptions&)>;
  using ModeSwitch = std::function<void(MouseMode)>;
  ToolFactory textToolFactory(ModeSwitch switchMode);
  ToolFactory specialShapeFactory(ModeSwitch switchMode);

  // The text dialog on a text of the active board; true when it changed.
  bool editText(ObjectId id);
  // The special-shape dialog; on OK the clipboard holds the shape (true).
  bool runShapeDialog();
  // The tile dialog and the copies.
  bool tile();

  void updateStates();

  TextSession& textSession() { return textSession_; }

 private:
  MainWindow& window_;
  Editor& editor_;
  QAction* tile_ = nullptr;
  TextSession textSession_;
  SpecialShapeSettings shapes_;
  TileSettings tiles_;
};

// Creates the window's TextCommands (a child named "TextCommands") and
// connects the menu item.
TextCommands* installTextCommands(MainWindow& window);

}  // namespace tracora
