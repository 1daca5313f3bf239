// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menus of a right click on the canvas: the context menu ("PopupMenu")
// with the edit commands of the selection, and the node menu
// ("KnotenPopup") for a vertex of the one selected track or zone. Every
// item is enabled as the command states say and runs its editor command.

#include <QMenu>
#include <functional>

#include "editor/Editor.h"
#include "editor/NodeCommands.h"
#include "editor/TransformCommands.h"
#include "model/Texts.h"
#include "platform/Prompts.h"

namespace tracora {

class DrawingArea;

// What the right click remembers for the commands of the context menu.
struct PopupContext {
  long element = -1;  // the element under the click, or -1
  PointF point;       // the board point of the click
  bool ctrl = false;  // CTRL was held
};

// The commands of the context menu that may ask the user first. They start
// as the plain editor commands (mirroring and changing the side of a whole
// component ask through the prompts); the window may put its own in, so
// that the menu bar, the tool bar and this menu behave alike. A command
// left empty disables its item.
struct EditHooks {
  std::function<void()> rotate;
  std::function<void(MirrorAxis)> mirror;
  std::function<void()> changeSide;
  std::function<void()> name;
  std::function<void()> properties;
  // "Tile / Arrange circular ..." on the selection.
  std::function<void()> tile;
  // The component dialog for the element under the click (or -1).
  std::function<void(long element)> component;

  static EditHooks plain(Editor& editor, Prompts& prompts, Language language);
};

void fillPopupMenu(QMenu& menu, Editor& editor, DrawingArea& area, const PopupContext& context,
                   const EditHooks& hooks, Language language);

void fillNodeMenu(QMenu& menu, Editor& editor, NodeRef node, Prompts& prompts, Language language, bool optimiseTracks);

}  // namespace tracora
