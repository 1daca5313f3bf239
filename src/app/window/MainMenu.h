// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main menu: every item of every menu, with its caption in the user's
// language. Items whose feature is not part of the program yet are shown
// disabled.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "model/Texts.h"

namespace tracora {

struct MainMenu {
  QMenu* file = nullptr;
  QMenu* edit = nullptr;
  QMenu* board = nullptr;
  QMenu* functions = nullptr;
  QMenu* extras = nullptr;
  QMenu* options = nullptr;
  QMenu* help = nullptr;

  QAction* newProject = nullptr;
  QAction* open = nullptr;
  QAction* save = nullptr;
  QAction* saveAs = nullptr;
  QAction* autoSave = nullptr;
  QAction* directories = nullptr;
  QAction* recentSeparator = nullptr;  // the recent files go between this and exit
  QAction* exit = nullptr;

  // Edit; their enabled states follow the edit command states.
  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* copy = nullptr;
  QAction* cut = nullptr;
  QAction* paste = nullptr;
  QAction* duplicate = nullptr;
  QAction* deleteSelection = nullptr;
  QAction* selectAll = nullptr;

  QAction* addBoard = nullptr;
  QAction* boardProperties = nullptr;
  QAction* copyBoard = nullptr;
  QAction* deleteBoard = nullptr;
  QAction* boardToFarRight = nullptr;
  QAction* boardToFarLeft = nullptr;
  QAction* boardOneRight = nullptr;
  QAction* boardOneLeft = nullptr;
  QAction* importBoards = nullptr;
  QAction* saveBoard = nullptr;

  // Functions.
  QAction* rotate = nullptr;
  QAction* mirrorHorizontal = nullptr;
  QAction* mirrorVertical = nullptr;
  QAction* buildGroup = nullptr;
  QAction* splitGroup = nullptr;
  QAction* changeSide = nullptr;
  // Set to layer C1, S1, C2, S2, I1, I2, O: the item of layer code n is
  // setToLayer[n - 1] and carries n as its data.
  std::array<QAction*, 7> setToLayer{};
  QAction* snapToGrid = nullptr;

  QAction* projectInfo = nullptr;
  QAction* deleteOutside = nullptr;

  QAction* generalSettings = nullptr;
  QAction* macroPanel = nullptr;
  QAction* propertiesPanel = nullptr;
  QAction* drcPanel = nullptr;
  QAction* componentsPanel = nullptr;
  QAction* selectorPanel = nullptr;

  QAction* helpIndex = nullptr;
  QAction* about = nullptr;

  // Builds the menus into the bar; every item belongs to its menu and
  // carries an object name ("M_Open", ...) by which tests and later
  // features find it.
  static MainMenu build(QMenuBar* bar, Language language);
};

}  // namespace tracora
