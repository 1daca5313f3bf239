// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit commands of the window: the Edit and Functions menu items, the
// edit tool bar, naming and selecting by name, and Board > Properties. Each
// runs its command of the editing core on the active board, asking first
// where the command needs the user's word; every item is enabled exactly
// when the command states allow it.

#include <QObject>
#include <string>

#include "app/board/BoardPropertiesDialog.h"
#include "app/window/EditToolBar.h"
#include "editor/TransformCommands.h"

namespace tracora {

class Editor;
class MainWindow;

class EditActions : public QObject {
  Q_OBJECT
 public:
  // Builds the edit tool bar into the window and connects the menu items.
  explicit EditActions(MainWindow& window);

  const EditToolBar& toolBar() const { return bar_; }
  // For the canvas context menu: "Benennen1" names the selection, and
  // "MarkiereNamen1" selects by the name prepareContextMenu found.
  QAction* nameAction() const { return name_; }
  QAction* selectByNameAction() const { return selectByName_; }
  // Before the context menu opens: the element under the click (or -1)
  // decides the name "Select by name" uses, its caption and its state.
  void prepareContextMenu(long contextIndex);

  // Enables every item as the command states of the active board say.
  void updateStates();

  // The angle of rotate (degrees), kept in the settings in tenths.
  void setRotationAngle(double degrees);
  void setUserRotationAngle(double degrees);
  // The user angle from the value entry dialog; false on Cancel.
  bool askUserRotationAngle();
  // Marks the angle menu's item of the current angle and captions the user item.
  void prepareAngleMenu();

  // Mirroring or changing the side of a completely selected component
  // needs the user's OK.
  bool confirmComponentChange();

  void rotate();
  void mirror(MirrorAxis axis);
  void changeSide();
  void nameSelection();
  void selectByName();
  void editBoardProperties();
  // Writes name, size and inner layers to the active board (the caller has
  // asked before switching inner layers with elements off).
  void applyBoardProperties(const BoardProperties& properties);

 private:
  void connectCommands();
  // Runs a command and brings the states up to date (commands that change
  // nothing on the board, such as Copy, run no refresh).
  template <class Command>
  void run(Command command);
  void undoOrRedo(bool redo);

  MainWindow& window_;
  Editor& editor_;
  EditToolBar bar_;
  QAction* name_ = nullptr;
  QAction* selectByName_ = nullptr;
  std::string contextName_;
};

}  // namespace tracora
