// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MainMenu.h"

#include "app/window/EditKeys.h"

namespace tracora {
namespace {

// Holds only the language, and gives every menu and item its translated caption and an object name
// by which it can be found.
class Builder {
 public:
  explicit Builder(Language language) : language_(language) {}

  // Menus appear on the bar in the order of these calls.
  QMenu* menu(QMenuBar* bar, const char* name, TextId caption) {
    QMenu* m = bar->addMenu(text(caption, language_));
    m->setObjectName(QString::fromLatin1(name));
    return m;
  }
  QMenu* submenu(QMenu* parent, const char* name, TextId caption) {
    QMenu* m = parent->addMenu(text(caption, language_));
    m->setObjectName(QString::fromLatin1(name));
    return m;
  }
  // An item whose command exists.
  QAction* item(QMenu* menu, const char* name, TextId caption, const QKeySequence& shortcut = {}) {
    // Owned by its menu, so a feature can find its items below the menu bar.
    QAction* a = new QAction(text(caption, language_), menu);
    // Items are found by these names, including items that MainMenu does not store.
    a->setObjectName(QString::fromLatin1(name));
    // The default empty sequence leaves the item without a shortcut.
    a->setShortcut(shortcut);
    menu->addAction(a);
    return a;
  }
  // An item of a feature that comes later: visible, disabled.
  QAction* later(QMenu* menu, const char* name, TextId caption, const QKeySequence& shortcut = {}) {
    // The item keeps its shortcut, but Qt does not fire the shortcut of a disabled action, so the
    // key stays unused until the item is enabled.
    QAction* a = item(menu, name, caption, shortcut);
    a->setEnabled(false);
    return a;
  }

 private:
  Language language_;
};

}  // namespace

// The order of calls is the order of the menus and items on screen. The struct keeps pointers to
// the items that features connect, while most items made with later are not stored and can be
// reached only by object name.
MainMenu MainMenu::build(QMenuBar* bar, Language language) {
  MainMenu m;
  Builder b(language);

  m.file = b.menu(bar, "M_File", TextId::MenuFile);
  m.newProject = b.item(m.file, "M_New", TextId::MenuNew, QKeySequence::New);
  m.open = b.item(m.file, "M_Open", TextId::MenuOpen, QKeySequence::Open);
  m.save = b.item(m.file, "M_Save", TextId::MenuSave, QKeySequence::Save);
  // A fixed key, unlike the standard keys of the items above, so Save As gets the same key on
  // every platform.
  m.saveAs = b.item(m.file, "M_SaveAs", TextId::MenuSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  m.file->addSeparator();
  b.later(m.file, "M_SaveAsMacro", TextId::MenuSaveAsMacro);
  m.file->addSeparator();
  m.autoSave = b.item(m.file, "M_AutoSave", TextId::MenuAutoSave);
  m.file->addSeparator();
  b.later(m.file, "M_GerberImport", TextId::MenuGerberImport);
  QMenu* importMenu = b.submenu(m.file, "M_Import", TextId::MenuImport);
  b.later(importMenu, "M_NetlistImport", TextId::MenuNetlistImport);
  m.file->addSeparator();
  QMenu* exportMenu = b.submenu(m.file, "M_Export", TextId::MenuExport);
  b.later(exportMenu, "M_GerberExport", TextId::MenuGerberExport);
  b.later(exportMenu, "M_DrillData", TextId::MenuDrillData);
  exportMenu->addSeparator();
  b.later(exportMenu, "M_IsolationMilling", TextId::MenuIsolationMilling);
  exportMenu->addSeparator();
  b.later(exportMenu, "M_ExportBitmap", TextId::MenuBitmap);
  b.later(exportMenu, "M_ExportJpg", TextId::MenuJpg);
  b.later(exportMenu, "M_ExportGif", TextId::MenuGif);
  b.later(exportMenu, "M_ExportEmf", TextId::MenuEmf);
  m.file->addSeparator();
  m.directories = b.item(m.file, "M_Directories", TextId::MenuDirectories);
  m.file->addSeparator();
  b.later(m.file, "M_PrinterSetup", TextId::MenuPrinterSetup);
  b.later(m.file, "M_Print", TextId::MenuPrint, QKeySequence::Print);
  // The separator above Exit is kept in m; items inserted before it land between Print and Exit.
  m.recentSeparator = m.file->addSeparator();
  m.exit = b.item(m.file, "M_Exit", TextId::MenuExit, QKeySequence(Qt::CTRL | Qt::Key_Q));

  m.edit = b.menu(bar, "M_Edit", TextId::MenuEdit);
  m.undo = b.item(m.edit, "M_Undo", TextId::MenuUndo, QKeySequence::Undo);
  // Both usual keys for Redo, whatever the platform's own choice.
  m.redo = b.item(m.edit, "M_Redo", TextId::MenuRedo);
  // setShortcuts replaces the list set by item, and the first key, CTRL+Y, is the one the menu
  // shows.
  m.redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  m.edit->addSeparator();
  m.copy = b.item(m.edit, "M_Copy", TextId::MenuCopy, QKeySequence::Copy);
  m.cut = b.item(m.edit, "M_Cut", TextId::MenuCut, QKeySequence::Cut);
  m.paste = b.item(m.edit, "M_Paste", TextId::MenuPaste, QKeySequence::Paste);
  m.duplicate = b.item(m.edit, "M_Duplicate", TextId::MenuDuplicate, editKeys::duplicate());
  m.deleteSelection = b.item(m.edit, "M_Delete", TextId::MenuDelete, QKeySequence::Delete);
  m.edit->addSeparator();
  m.selectAll = b.item(m.edit, "M_SelectAll", TextId::MenuSelectAll, QKeySequence::SelectAll);

  m.board = b.menu(bar, "M_Board", TextId::MenuBoard);
  m.addBoard = b.item(m.board, "M_AddBoard", TextId::MenuAddBoard);
  m.boardProperties = b.item(m.board, "M_BoardProperties", TextId::MenuBoardProperties);
  m.copyBoard = b.item(m.board, "M_CopyBoard", TextId::MenuCopyBoard);
  m.deleteBoard = b.item(m.board, "M_DeleteBoard", TextId::MenuDeleteBoard);
  m.board->addSeparator();
  m.boardToFarRight = b.item(m.board, "M_BoardToFarRight", TextId::MenuBoardToFarRight);
  m.boardToFarLeft = b.item(m.board, "M_BoardToFarLeft", TextId::MenuBoardToFarLeft);
  m.board->addSeparator();
  m.boardOneRight = b.item(m.board, "M_BoardOneRight", TextId::MenuBoardOneRight);
  m.boardOneLeft = b.item(m.board, "M_BoardOneLeft", TextId::MenuBoardOneLeft);
  m.board->addSeparator();
  m.importBoards = b.item(m.board, "M_ImportBoards", TextId::MenuImportBoards);
  m.saveBoard = b.item(m.board, "M_SaveBoard", TextId::MenuSaveBoard);

  m.functions = b.menu(bar, "M_Functions", TextId::MenuFunctions);
  m.rotate = b.item(m.functions, "M_Rotate", TextId::MenuRotate, editKeys::rotate());
  m.functions->addSeparator();
  m.mirrorHorizontal =
      b.item(m.functions, "M_MirrorHorizontal", TextId::MenuMirrorHorizontal, editKeys::mirrorHorizontal());
  m.mirrorVertical = b.item(m.functions, "M_MirrorVertical", TextId::MenuMirrorVertical, editKeys::mirrorVertical());
  m.functions->addSeparator();
  m.buildGroup = b.item(m.functions, "M_BuildGroup", TextId::MenuBuildGroup);
  m.splitGroup = b.item(m.functions, "M_SplitGroup", TextId::MenuSplitGroup);
  m.functions->addSeparator();
  m.changeSide = b.item(m.functions, "M_ChangeSide", TextId::MenuChangeSide);
  QMenu* layerMenu = b.submenu(m.functions, "M_SetToLayer", TextId::MenuSetToLayer);
  // The array order sets the layer codes: C1 1, S1 2, C2 3, S2 4, I1 5, I2 6, O 7. The loop runs
  // over m.setToLayer, which must not be longer than these seven entries, or it reads past the end
  // of the array.
  const std::pair<const char*, TextId> layers[] = {
      {"M_SetToLayerC1", TextId::LayerC1}, {"M_SetToLayerS1", TextId::LayerS1}, {"M_SetToLayerC2", TextId::LayerC2},
      {"M_SetToLayerS2", TextId::LayerS2}, {"M_SetToLayerI1", TextId::LayerI1}, {"M_SetToLayerI2", TextId::LayerI2},
      {"M_SetToLayerO", TextId::LayerO}};
  for (size_t i = 0; i < m.setToLayer.size(); ++i) {
    m.setToLayer[i] = b.item(layerMenu, layers[i].first, layers[i].second);
    // The code is i + 1, so it starts at 1, not 0.
    m.setToLayer[i]->setData(int(i + 1));  // the layer code
  }
  m.functions->addSeparator();
  m.snapToGrid = b.item(m.functions, "M_SnapToGrid", TextId::MenuSnapToGrid, editKeys::snapToGrid());
  m.functions->addSeparator();
  b.later(m.functions, "M_TileArrange", TextId::MenuTileArrange);

  m.extras = b.menu(bar, "M_Extras", TextId::MenuExtras);
  m.projectInfo = b.item(m.extras, "M_ProjectInfo", TextId::MenuProjectInfo);
  b.later(m.extras, "M_ListDrillings", TextId::MenuListDrillings);
  m.extras->addSeparator();
  b.later(m.extras, "M_ScannedCopy", TextId::MenuScannedCopy);
  m.extras->addSeparator();
  b.later(m.extras, "M_FootprintWizard", TextId::MenuFootprintWizard);
  m.extras->addSeparator();
  b.later(m.extras, "M_ResetSolderMask", TextId::MenuResetSolderMask);
  b.later(m.extras, "M_RemoveConnections", TextId::MenuRemoveConnections);
  m.deleteOutside = b.item(m.extras, "M_DeleteOutside", TextId::MenuDeleteOutside);
  m.extras->addSeparator();
  b.later(m.extras, "M_TextIoImport", TextId::MenuTextIoImport);
  b.later(m.extras, "M_TextIoExport", TextId::MenuTextIoExport);
  m.extras->addSeparator();
  b.later(m.extras, "M_DefinePlugin", TextId::MenuDefinePlugin);
  b.later(m.extras, "M_RunPlugin", TextId::MenuRunPlugin);

  m.options = b.menu(bar, "M_Options", TextId::MenuOptions);
  m.generalSettings = b.item(m.options, "M_GeneralSettings", TextId::MenuGeneralSettings);
  m.options->addSeparator();
  // The panel items are stored even though they start disabled, so that they can be enabled and
  // checked later.
  m.macroPanel = b.later(m.options, "M_MacroPanel", TextId::MenuMacroPanel);
  m.propertiesPanel = b.later(m.options, "M_PropertiesPanel", TextId::MenuPropertiesPanel);
  m.drcPanel = b.later(m.options, "M_DrcPanel", TextId::MenuDrcPanel);
  m.componentsPanel = b.later(m.options, "M_ComponentsPanel", TextId::MenuComponentsPanel);
  m.selectorPanel = b.later(m.options, "M_SelectorPanel", TextId::MenuSelectorPanel);
  // Each panel item becomes a toggle with a check mark.
  for (QAction* panel : {m.macroPanel, m.propertiesPanel, m.drcPanel, m.componentsPanel, m.selectorPanel})
    panel->setCheckable(true);
  m.options->addSeparator();
  // The zoom keys come from editKeys, so they match the canvas's context menu; while these items
  // are disabled, the menu bar does not fire the keys.
  b.later(m.options, "M_ZoomBoard", TextId::MenuZoomBoard, editKeys::zoomBoard());
  b.later(m.options, "M_ZoomObjects", TextId::MenuZoomObjects, editKeys::zoomObjects());
  b.later(m.options, "M_ZoomSelection", TextId::MenuZoomSelection, editKeys::zoomSelection());
  b.later(m.options, "M_ZoomPrevious", TextId::MenuZoomPrevious, editKeys::zoomPrevious());

  m.help = b.menu(bar, "M_Help", TextId::MenuHelp);
  // HelpContents is the platform's standard help key.
  m.helpIndex = b.item(m.help, "M_HelpIndex", TextId::MenuHelpIndex, QKeySequence::HelpContents);
  m.help->addSeparator();
  m.about = b.item(m.help, "M_About", TextId::MenuAbout);
  // The menus are owned by the bar, so the returned copy carries pointers only.
  return m;
}

}  // namespace tracora
