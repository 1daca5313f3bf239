// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit tool bar "ToolBar1": undo and redo, the clipboard commands,
// rotate with its angle menu, the mirrors, align to grid, align objects with
// its menu, group and ungroup. Every button carries an object name
// ("TB_Undo", ...) by which tests and the command wiring find it.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <array>

#include "model/Texts.h"

namespace tracora {

struct EditToolBar {
  QToolBar* bar = nullptr;
  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* copy = nullptr;
  QAction* cut = nullptr;
  QAction* paste = nullptr;
  QAction* duplicate = nullptr;
  QAction* deleteSelection = nullptr;
  QAction* rotate = nullptr;
  QAction* mirrorHorizontal = nullptr;
  QAction* mirrorVertical = nullptr;
  QAction* snapToGrid = nullptr;
  QAction* align = nullptr;
  QAction* group = nullptr;
  QAction* ungroup = nullptr;

  // "WinkelPopup", the drop-down of rotate: 90°, 45°, 15°, 5° and the user
  // value, in the order of rotationMenuItem; checkable, one at a time.
  QMenu* anglePopup = nullptr;
  std::array<QAction*, 5> angleItems{};
  static constexpr std::array<double, 4> kFixedAngles{90, 45, 15, 5};
  // "AusrichtenPopup", the drop-down of align objects: its items carry the
  // align kind 1..6 as their data.
  QMenu* alignPopup = nullptr;

  static EditToolBar build(QMainWindow* window, Language language);
};

}  // namespace tracora
