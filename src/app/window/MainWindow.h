// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window (TForm1): menu, tool panel, drawing area with the board
// tabs along its bottom, status bar; start-up settings and shutdown.

#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <memory>

#include "app/settings/GeneralSettingsDialog.h"
#include "app/window/MainMenu.h"
#include "app/window/ProjectSession.h"
#include "settings/Settings.h"
#include "editor/Editor.h"
#include "platform/Folders.h"
#include "platform/Prompts.h"
#include "view/ColourScheme.h"

class QTabBar;
class QToolBar;
class QVBoxLayout;

namespace tracora {

class EditActions;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `settingsFile` may be null (no settings are read or written).
  MainWindow(Language language, Folders folders, std::unique_ptr<QSettings> settingsFile, Prompts& prompts,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // Replaces the drawing area (a placeholder named "PaintBox1" at first);
  // the window takes ownership.
  void setDrawingArea(QWidget* area);
  QWidget* drawingArea() const { return drawingArea_; }

  // The tool panel along the top: later tools add their buttons here.
  QToolBar* toolPanel() const { return toolPanel_; }
  // The settings file, for the panels and dialogs that own a section of it
  // (null when the window runs without one).
  QSettings* settingsFile() const { return settingsFile_.get(); }

  ProjectSession& session() { return session_; }
  // The editing core of the active board: every change of objects goes through it.
  Editor& editor() { return editor_; }
  // The window side of the edit commands: menu items, edit tool bar, states.
  EditActions& editActions() { return *editActions_; }
  Project& project() { return session_.project(); }
  AppSettings& settings() { return settings_; }
  const Folders& folders() const { return folders_; }
  Language language() const { return language_; }
  const MainMenu& menu() const { return menu_; }
  // The questions and file dialogs of the window and of the commands installed into it.
  Prompts& prompts() { return prompts_; }

  // Shows the window maximised or at the stored bounds.
  void showAsConfigured();
  // Opens the project named on the command line when it is a readable file.
  void openFromCommandLine(const QString& path);
  // Applies the settings that have a visible effect (timer, panel marks) and
  // those of the editing core (undo depth, rotation angles, readable labels).
  void applySettings();
  // The general settings dialog at a page (also the properties panel's
  // current-capacity field opens it, on the Imax page).
  void openGeneralSettings(SettingsPage page);
  // Runs the automatic backup once, as the timer does; the status bar shows
  // "Autosave..." for kAutosaveHintMs from its start. While a tool is busy
  // (drawing, dragging, a floating text) it is tried again every
  // kBackupRetryMs instead.
  void autoSaveNow();
  static constexpr int kAutosaveHintMs = 2000;
  static constexpr int kBackupRetryMs = 3000;
  // Writes every setting into the settings file.
  void writeAllSettings();
  // Refreshes tabs, caption and menu states from the project.
  void refresh();
  QString caption() const;
  // Opens the manual at a topic (dialogs with context help); topic 0 is the
  // table of contents. Nothing happens when no browser can show it.
  void showHelp(int topic = 0);
  // The scheme chosen in the settings: Standard or a user scheme's file.
  ColourScheme currentColourScheme() const;

 signals:
  // The active board is left or written: store the working view state into it.
  void leavingBoard(tracora::Board& board);
  // A board became active: load its state.
  void boardEntered(tracora::Board& board);
  // The settings are written: every other section writes itself here.
  void writingSettings(QSettings& ini);
  void settingsChanged();
  // A command changed the elements of the active board: repaint.
  void elementsChanged();
  // The active board's size changed (resize, Undo, Redo): the canvas follows.
  void boardResized();
  // New project or Add board made the active board: it is shown whole.
  void boardMade();
  // The window is being destroyed: whatever holds the editor lets go now.
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void connectMenu();
  void buildToolPanel();
  void buildCentralArea();
  void rebuildRecentFiles();
  void rememberNormalGeometry();

  void newProject();
  void addBoard();
  void editProjectInfo();
  void showAbout();
  template <class Command>
  void run(Command command);

  Language language_;
  Folders folders_;
  std::unique_ptr<QSettings> settingsFile_;
  Prompts& prompts_;
  AppSettings settings_;
  ProjectSession session_;
  Editor editor_;
  MainMenu menu_;
  EditActions* editActions_ = nullptr;  // owned as a child
  QToolBar* toolPanel_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QVBoxLayout* centralLayout_ = nullptr;
  QWidget* drawingArea_ = nullptr;
  QTimer* autoSaveTimer_;
  QTimer* backupRetry_;
  bool backupFailureReported_ = false;
};

}  // namespace tracora
