// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The macro library panel: the folder tree of macros, a preview of the
// selected one with its two description lines, and the buttons to save,
// delete, rotate, flip and via-convert. A macro is placed by dragging it
// from the tree or the preview into the drawing area.

#include <QWidget>
#include <functional>

#include "editor/MacroLibrary.h"
#include "io/MacroFile.h"
#include "platform/Prompts.h"

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace tracora {

// The mime type of a dragged macro: the path of its file, UTF-8.
inline constexpr const char* kMacroMimeType = "application/x-tracora-macro";

class MacroPreview : public QWidget {
  Q_OBJECT
 public:
  explicit MacroPreview(QWidget* parent = nullptr);
  void setMacro(const ObjectList* macro) {
    macro_ = macro;
    update();
  }
  std::function<void()> startDrag;
  std::function<void()> doubleClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const ObjectList* macro_ = nullptr;
  QPoint pressAt_;
  bool pressed_ = false;
};

class MacroLibraryPanel : public QWidget {
  Q_OBJECT

 public:
  MacroLibraryPanel(Editor& editor, Prompts& prompts, Language language, QWidget* parent = nullptr);

  // Rebuilds the tree below the macro folder.
  void setRoot(const QString& root);
  // Another macro folder chosen while running: the current macro is written
  // back and let go, the tree shows the new folder.
  void changeRoot(const QString& root);
  // Further read-only folders (KiCad's footprint library), shown after the
  // macro folder's own entries, one node each.
  void setLibraryFolders(const QStringList& folders);
  QString root() const { return root_; }
  void rebuildTree();
  QTreeWidget* tree() const { return tree_; }

  // Loads a macro file or a KiCad footprint into the preview (writing a
  // modified macro back first).
  bool loadMacro(const QString& path);
  // Writes the current macro back when it is modified.
  void writeBack();
  const ObjectList& macro() const { return macro_; }
  // The current macro for the component dialog, which edits it in place.
  ObjectList& editableMacro() { return macro_; }
  // The component data of the current macro was edited: written back now.
  void saveEditedMacro();
  void refreshPreview();
  QString currentFile() const { return current_; }
  bool modified() const { return modified_; }
  bool asComponent() const;
  void setAsComponent(bool on);
  bool viasOn() const;
  bool topSide() const { return top_; }
  // The path of a tree item (folder or macro file).
  QString pathOf(QTreeWidgetItem* item) const;
  QTreeWidgetItem* itemForPath(const QString& path) const;
  // Reads the entries of a library folder that were not read yet (done when opened).
  void readFolder(QTreeWidgetItem* item);

  // "Save as macro..." of the menu and of the panel.
  void saveAsMacro();
  void deleteMacro();
  void rotateMacro();
  void setSide(bool top);
  // Renames a file or folder of the tree; false (with a message) when refused.
  bool renameItem(QTreeWidgetItem* item, const QString& name);
  bool newFolder(QTreeWidgetItem* parentItem, const QString& name);

  void setStrokeGenerator(StrokeGenerator strokes) { strokes_ = std::move(strokes); }
  void setKeepLabelsReadable(bool on) { keepReadable_ = on; }

 signals:
  // Double-click on the preview or a macro: edit the macro's component data.
  void editMacroComponent();
  // For the settings: the macro shown and the "Add as component" box.
  void currentFileChanged(const QString& path);
  void asComponentChanged(bool on);

 private:
  void startDrag();
  void addNodes(QTreeWidgetItem* parent, const std::vector<MacroNode>& nodes, bool editable);
  void markUnread(QTreeWidgetItem* item);
  void warn(const QString& message);
  void updateSideButton();
  void setCurrent(const QString& path);

  Editor& editor_;
  Prompts& prompts_;
  Language language_;
  QString root_;
  QStringList libraries_;
  QString current_;
  ObjectList macro_;
  bool modified_ = false;
  bool top_ = true;
  bool keepReadable_ = true;
  bool renaming_ = false;
  StrokeGenerator strokes_;
  QTreeWidget* tree_ = nullptr;
  MacroPreview* preview_ = nullptr;
  QLineEdit* line1_ = nullptr;
  QLineEdit* line2_ = nullptr;
  QCheckBox* asComponent_ = nullptr;
  QToolButton* side_ = nullptr;
  QToolButton* vias_ = nullptr;
};

}  // namespace tracora
