// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts components and the macro library into the main window: the component
// list and the macro library as side panels, the component dialog, the
// "Component..." item of the context menu, double-click on a component,
// "Save as macro...", dropping macros on the drawing area, the placement
// crosses, and the starter library in a new user's macro folder.

#include <QObject>
#include <QString>

namespace tracora {

class MainWindow;
class DrawingArea;
class ComponentDialog;
class ComponentListPanel;
class MacroLibraryPanel;

class ComponentTools;

// Installs once, after the drawing area; returns the installed tools.
ComponentTools* installComponentTools(MainWindow& window, DrawingArea& area);

class ComponentTools : public QObject {
  Q_OBJECT

 public:
  ComponentTools(MainWindow& window, DrawingArea& area);

  ComponentDialog& dialog() { return *dialog_; }
  ComponentListPanel& list() { return *list_; }
  MacroLibraryPanel& macros() { return *macros_; }

  // The Component command for the element under a right click (or -1).
  void componentCommand(long element);
  // Edits an existing component of the board (double-click, list).
  int editComponent(std::uint16_t n);
  // Drops the macro of the library panel at a pixel of the canvas.
  void dropMacro(const QString& path, QPointF pixel);
  // The crosses at the placement centres of components with data.
  void updatePlacementCentres();

  // Where the starter library is shipped: beside the program, or in the source tree.
  static QString starterLibraryFolder(const QString& programFolder);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void editMacroComponent();
  // What a tool is drawing is finished and the mode is Standard again.
  void endRunningTool();
  void afterDialog();

  MainWindow& window_;
  DrawingArea& area_;
  ComponentDialog* dialog_;
  ComponentListPanel* list_;
  MacroLibraryPanel* macros_;
};

}  // namespace tracora
