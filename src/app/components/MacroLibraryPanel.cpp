// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/components/MacroLibraryPanel.h"

#include <QCheckBox>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/components/ComponentTexts.h"
#include "checks/ObjectBounds.h"
#include "import/FootprintConversion.h"
#include "model/Ansi.h"
#include "view/ColourScheme.h"
#include "view/ListPreview.h"

namespace tracora {

namespace {

// These roles sit in column 0 beside Qt::UserRole, which holds the item's name on disk without
// extension. The itemChanged handler compares that stored name with the shown text to detect a
// rename.
constexpr int kFolderRole = Qt::UserRole + 1;
constexpr int kFootprintRole = Qt::UserRole + 2;  // a KiCad footprint file
constexpr int kBaseRole = Qt::UserRole + 3;       // the folder of a library node
constexpr int kUnreadRole = Qt::UserRole + 4;     // a library folder whose entries are read when opened

// The comparison ignores case, so ".LMK" files also count as macros.
bool isMacroFile(const QString& path) { return path.endsWith(QStringLiteral(".lmk"), Qt::CaseInsensitive); }
bool isFootprintFile(const QString& path) {
  return path.endsWith(QStringLiteral(".") + QLatin1String(kKicadFootprintSuffix), Qt::CaseInsensitive);
}

// The drag payload is the file path as UTF-8, not the macro's objects; the drop target has to read
// the file itself.
QMimeData* macroMime(const QString& path) {
  auto* mime = new QMimeData;
  mime->setData(QString::fromLatin1(kMacroMimeType), path.toUtf8());
  return mime;
}

// A tree whose dragged items carry the path of their macro file.
class MacroTree : public QTreeWidget {
 public:
  std::function<QString(QTreeWidgetItem*)> pathOf;

 protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    // Folders, an empty selection or a missing path function give no mime data, so no drag starts;
    // only the first dragged item is used.
    if (items.isEmpty() || items.front()->data(0, kFolderRole).toBool() || !pathOf) return nullptr;
    return macroMime(pathOf(items.front()));
  }
  QStringList mimeTypes() const override { return {QString::fromLatin1(kMacroMimeType)}; }
};

}  // namespace

// --- preview ---

MacroPreview::MacroPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PB_Preview"));
  setMinimumSize(120, 120);
  setAutoFillBackground(false);
}

// Draws the macro on black with a 5-pixel margin on every side; a 120x120 widget gets a 110x110
// picture at (5,5). The box is kept at least 1x1 so a collapsed widget never asks for a zero-sized
// image.
void MacroPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (!macro_) return;
  // Hidden labels are not drawn; an empty macro draws nothing (and fits nothing).
  ObjectList drawable;
  for (const LayoutObject& o : *macro_)
    if (!o.isHiddenComponentText()) drawable.append(o);
  if (drawable.empty()) return;
  const QSize box(std::max(width() - 10, 1), std::max(height() - 10, 1));
  const QImage picture = drawListPreview(drawable, box, ColourScheme::standard());
  p.drawImage(5, 5, picture);
}

// Only a left-button press arms a drag; the press point is kept for the distance test.
void MacroPreview::mousePressEvent(QMouseEvent* event) {
  pressAt_ = event->position().toPoint();
  pressed_ = event->button() == Qt::LeftButton;
}

void MacroPreview::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
  // The pointer must move at least 10 pixels (Manhattan distance) before a drag starts. Clearing
  // pressed_ limits each press to one drag.
  if ((event->position().toPoint() - pressAt_).manhattanLength() < 10) return;
  pressed_ = false;
  if (startDrag) startDrag();
}

void MacroPreview::mouseDoubleClickEvent(QMouseEvent*) {
  // Clearing pressed_ stops a move right after a double-click from starting a drag.
  pressed_ = false;
  if (doubleClicked) doubleClicked();
}

// --- panel ---

MacroLibraryPanel::MacroLibraryPanel(Editor& editor, Prompts& prompts, Language language, QWidget* parent)
    : QWidget(parent), editor_(editor), prompts_(prompts), language_(language) {
  setObjectName(QStringLiteral("P_Makros"));
  const auto t = [language](ComponentText id) { return componentText(id, language); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The tree is created without a parent; adding it to the layout reparents it to the panel.
  auto* tree = new MacroTree;
  tree->pathOf = [this](QTreeWidgetItem* item) { return pathOf(item); };
  tree_ = tree;
  tree_->setObjectName(QStringLiteral("TV_Makros"));
  tree_->header()->hide();
  tree_->setDragEnabled(true);
  tree_->setDragDropMode(QAbstractItemView::DragOnly);
  // Names are edited with the edit key or a click on the selected item, and the itemChanged
  // handler below turns the edit into a rename on disk.
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  layout->addWidget(tree_, 3);
  preview_ = new MacroPreview;
  // The preview reads the panel's macro_ directly, so every change to macro_ must be followed by
  // preview_->update().
  preview_->setMacro(&macro_);
  preview_->startDrag = [this] { startDrag(); };
  preview_->doubleClicked = [this] { emit editMacroComponent(); };
  layout->addWidget(preview_, 2);
  line1_ = new QLineEdit;
  line1_->setObjectName(QStringLiteral("E_Beschreibung1"));
  line2_ = new QLineEdit;
  line2_->setObjectName(QStringLiteral("E_Beschreibung2"));
  for (QLineEdit* e : {line1_, line2_}) {
    e->setMaxLength(int(kMacroDescriptionBytes));
    // textEdited fires only for user typing, not for setText in loadMacro, so loading a macro does
    // not mark it modified.
    connect(e, &QLineEdit::textEdited, this, [this] { modified_ = true; });
    layout->addWidget(e);
  }
  asComponent_ = new QCheckBox(t(ComponentText::AddAsComponent));
  asComponent_->setObjectName(QStringLiteral("CB_Bauteil"));
  asComponent_->setChecked(true);
  // Toggling shows or hides the component labels inside the loaded macro; hidden labels are then
  // left out of the preview.
  connect(asComponent_, &QCheckBox::toggled, this, [this](bool on) {
    showMacroLabels(macro_, on);
    preview_->update();
    emit asComponentChanged(on);
  });
  layout->addWidget(asComponent_);
  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(caption);
    buttons->addWidget(b);
    return b;
  };
  connect(button("SB_MakroSpeichern", t(ComponentText::SaveMacro)), &QToolButton::clicked, this,
          &MacroLibraryPanel::saveAsMacro);
  connect(button("SB_MakroLoeschen", t(ComponentText::DeleteMacro)), &QToolButton::clicked, this,
          &MacroLibraryPanel::deleteMacro);
  connect(button("SB_MakroDrehen", t(ComponentText::RotateMacro)), &QToolButton::clicked, this,
          &MacroLibraryPanel::rotateMacro);
  side_ = button("SB_Seite", QStringLiteral("TOP"));
  connect(side_, &QToolButton::clicked, this, [this] { setSide(!top_); });
  vias_ = button("SB_Vias", t(ComponentText::Vias));
  vias_->setCheckable(true);
  layout->addLayout(buttons);

  // Selecting a file loads it, and loadMacro first writes back the previous macro if it was
  // changed. Selecting a folder changes nothing.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item && !item->data(0, kFolderRole).toBool()) loadMacro(pathOf(item));
  });
  // Library folders are read only when first expanded.
  connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { readFolder(item); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item && !item->data(0, kFolderRole).toBool()) emit editMacroComponent();
  });
  // itemChanged also fires for programmatic setData and setText, which is why rebuildTree,
  // readFolder and renameItem set renaming_ while changing items. A failed rename restores the old
  // text under the same guard, so the restore does not trigger a second rename.
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    if (renaming_) return;
    const QString oldName = item->data(0, Qt::UserRole).toString();
    if (item->text(0) == oldName) return;
    if (!renameItem(item, item->text(0))) {
      renaming_ = true;
      item->setText(0, oldName);
      renaming_ = false;
    }
  });
}

void MacroLibraryPanel::setCurrent(const QString& path) {
  // currentFileChanged is emitted only for a real change of path.
  if (path == current_) return;
  current_ = path;
  emit currentFileChanged(path);
}

bool MacroLibraryPanel::asComponent() const { return asComponent_->isChecked(); }
void MacroLibraryPanel::setAsComponent(bool on) { asComponent_->setChecked(on); }
bool MacroLibraryPanel::viasOn() const { return vias_->isChecked(); }

void MacroLibraryPanel::warn(const QString& message) {
  prompts_.message(MessageKind::Warning, text(TextId::AppCaption, language_), message, Buttons::Ok);
}

void MacroLibraryPanel::setRoot(const QString& root) {
  root_ = root;
  rebuildTree();
}

void MacroLibraryPanel::changeRoot(const QString& root) {
  if (root == root_) return;
  // Unsaved edits are written to the old file before the panel is cleared and the tree is rebuilt
  // for the new root.
  writeBack();
  setCurrent({});
  macro_.clear();
  line1_->clear();
  line2_->clear();
  modified_ = false;
  preview_->update();
  setRoot(root);
}

// Builds items recursively from the scanned nodes. Only the macro root's items are editable. Files
// can be dragged, folders cannot, and each non-editable (library) folder is marked unread so its
// contents load on expansion.
void MacroLibraryPanel::addNodes(QTreeWidgetItem* parent, const std::vector<MacroNode>& nodes, bool editable) {
  for (const MacroNode& n : nodes) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, n.name);
    item->setData(0, Qt::UserRole, n.name);
    item->setData(0, kFolderRole, n.folder);
    if (n.footprint) item->setData(0, kFootprintRole, true);
    item->setFlags(item->flags() | (editable ? Qt::ItemIsEditable : Qt::ItemFlags()) |
                   (n.folder ? Qt::ItemFlags() : Qt::ItemIsDragEnabled));
    addNodes(item, n.children, editable);
    if (n.folder && !editable) markUnread(item);
  }
}

// A library of thousands of footprints is read folder by folder, when opened.
void MacroLibraryPanel::markUnread(QTreeWidgetItem* item) {
  item->setData(0, kUnreadRole, true);
  // ShowIndicator gives an unread folder an expand arrow even though it has no children yet, so
  // the user can open it.
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void MacroLibraryPanel::readFolder(QTreeWidgetItem* item) {
  // Each folder is read only once; after reading, the arrow disappears if the folder turned out to
  // be empty.
  if (!item->data(0, kUnreadRole).toBool()) return;
  // Changing the item is no rename by the user.
  const bool wasRenaming = renaming_;
  renaming_ = true;
  item->setData(0, kUnreadRole, false);
  item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  // The children are added as non-editable, so their subfolders are marked unread in turn.
  addNodes(item, scanMacroFolder(pathOf(item), false), false);
  renaming_ = wasRenaming;
}

void MacroLibraryPanel::setLibraryFolders(const QStringList& folders) {
  libraries_ = folders;
  rebuildTree();
}

void MacroLibraryPanel::rebuildTree() {
  // The guard covers clear() and all the item setup, so building the tree is never mistaken for
  // renames.
  renaming_ = true;
  tree_->clear();
  addNodes(nullptr, scanMacroFolder(root_), true);
  for (const QString& folder : libraries_) {
    // Empty or missing library folders get no node. Each remaining one becomes a top-level node
    // whose kBaseRole holds its full folder path.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) continue;
    auto* item = new QTreeWidgetItem(tree_);
    item->setText(0, QDir(folder).dirName());
    item->setToolTip(0, QDir::toNativeSeparators(folder));
    item->setData(0, kFolderRole, true);
    item->setData(0, kBaseRole, folder);
    markUnread(item);
  }
  renaming_ = false;
}

// Climbs from the item toward the top, prepending stored names until a node carrying kBaseRole is
// found. That node contributes its folder, not its name, and without one the base is root_. For
// example, root "/m" with file item "R" under folder "Passive" gives "/m/Passive/R", which then
// gets ".lmk", or ".LMK" if no ".lmk" file exists.
QString MacroLibraryPanel::pathOf(QTreeWidgetItem* item) const {
  QStringList parts;
  QString base = root_;
  for (QTreeWidgetItem* i = item; i; i = i->parent()) {
    if (i->data(0, kBaseRole).isValid()) {
      base = i->data(0, kBaseRole).toString();
      break;
    }
    parts.prepend(i->data(0, Qt::UserRole).toString());
  }
  QString path = QDir(base).filePath(parts.join(QLatin1Char('/')));
  if (item && item->data(0, kFootprintRole).toBool()) return path + QStringLiteral(".") + QLatin1String(kKicadFootprintSuffix);
  if (item && !item->data(0, kFolderRole).toBool()) {
    // The file keeps the case of its extension.
    const QFileInfo lower(path + QStringLiteral(".lmk"));
    // When neither spelling exists on disk, the ".LMK" path is returned.
    path = lower.exists() ? lower.filePath() : path + QStringLiteral(".LMK");
  }
  return path;
}

// Searches depth-first and returns the first item whose absolute path matches, ignoring case.
// Every file item's pathOf checks the disk, so the cost grows with the size of the tree.
QTreeWidgetItem* MacroLibraryPanel::itemForPath(const QString& path) const {
  const QString wanted = QFileInfo(path).absoluteFilePath();
  std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
    if (QFileInfo(pathOf(item)).absoluteFilePath().compare(wanted, Qt::CaseInsensitive) == 0) return item;
    for (int i = 0; i < item->childCount(); ++i)
      if (QTreeWidgetItem* hit = find(item->child(i))) return hit;
    return nullptr;
  };
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* hit = find(tree_->topLevelItem(i))) return hit;
  return nullptr;
}

void MacroLibraryPanel::writeBack() {
  // KiCad's footprints are only read.
  if (!modified_ || current_.isEmpty() || !isMacroFile(current_) || !QFileInfo::exists(current_)) return;
  QString error;
  if (!saveMacroFile(current_, macro_, toAnsi(line1_->text()), toAnsi(line2_->text()), language_, &error))
    warn(error);
  else
    modified_ = false;
}

void MacroLibraryPanel::saveEditedMacro() {
  // Forces a write of the current macro even when no description was typed.
  modified_ = true;
  writeBack();
  preview_->update();
}

void MacroLibraryPanel::refreshPreview() { preview_->update(); }

bool MacroLibraryPanel::loadMacro(const QString& path) {
  // A path that is neither a macro nor a footprint file, or not an existing file, is refused
  // before any state changes. After a failed read, current_ already names the new path and macro_
  // is empty.
  if ((!isMacroFile(path) && !isFootprintFile(path)) || !QFileInfo(path).isFile()) return false;
  writeBack();
  macro_.clear();
  setCurrent(path);
  std::string description1, description2;
  auto failed = [this](const QString& message) {
    line1_->clear();
    line2_->clear();
    preview_->update();
    warn(message);
    return false;
  };
  if (isFootprintFile(path)) {
    FootprintImportOptions options;
    // KiCad footprints are converted with the editor's clearance setting as the default clearance.
    options.defaultClearance = editor_.settings.clearance;
    FootprintImport footprint = readKicadFootprintFile(path, options);
    if (!footprint.ok())
      return failed(text(TextId::MacroCannotBeLoaded, language_) + QStringLiteral("\n") +
                    QDir::toNativeSeparators(path) + QStringLiteral(": ") + footprint.error);
    FootprintMacro converted = macroFromFootprint(std::move(footprint));
    macro_ = std::move(converted.objects);
    description1 = std::move(converted.description1);
    description2 = std::move(converted.description2);
  } else {
    ReadOptions options;
    options.language = language_;
    MacroReadResult r = readMacroFile(path, options);
    if (!r.ok()) return failed(r.error);
    macro_ = std::move(r.macro->objects);
    description1 = std::move(r.macro->description1);
    description2 = std::move(r.macro->description2);
  }
  line1_->setText(fromAnsi(description1));
  line2_->setText(fromAnsi(description2));
  const Board* board = editor_.board();
  // The macro is flipped to the side chosen on the panel, using the board's header or a default
  // header when no board is open.
  if (macroOnTopSide(macro_) != top_) flipMacro(macro_, board ? board->header : BoardHeader{});
  showMacroLabels(macro_, asComponent());
  // The flip and the label visibility count as part of loading, not as edits.
  modified_ = false;
  preview_->update();
  return true;
}

void MacroLibraryPanel::updateSideButton() { side_->setText(top_ ? QStringLiteral("TOP") : QStringLiteral("BOT")); }

void MacroLibraryPanel::setSide(bool top) {
  top_ = top;
  updateSideButton();
  // A flip marks the macro modified, so the next writeBack stores it on the new side; an empty
  // macro only changes the button text.
  if (!macro_.empty() && macroOnTopSide(macro_) != top_) {
    const Board* board = editor_.board();
    flipMacro(macro_, board ? board->header : BoardHeader{});
    modified_ = true;
    preview_->update();
  }
}

void MacroLibraryPanel::rotateMacro() {
  if (macro_.empty()) return;
  const Board* board = editor_.board();
  // The namespace qualifier calls the free function rather than this member of the same name.
  tracora::rotateMacro(macro_, top_, keepReadable_, board ? board->header : BoardHeader{}, strokes_);
  modified_ = true;
  preview_->update();
}

void MacroLibraryPanel::saveAsMacro() {
  const Board* board = editor_.board();
  if (!board || board->objects.empty()) {
    prompts_.message(MessageKind::Information, text(TextId::MacroSaveCaption, language_),
                     text(TextId::MacroBoardEmpty, language_), Buttons::Ok);
    return;
  }
  bool selectedOnly = false;
  // If any object is selected, only the selection is saved. Otherwise the user is asked whether to
  // save the whole board.
  for (const LayoutObject& o : board->objects)
    if (o.selected) selectedOnly = true;
  if (!selectedOnly && prompts_.message(MessageKind::Question, text(TextId::MacroSaveAsCaption, language_),
                                        text(TextId::MacroNothingSelected, language_), Buttons::YesNo) != Answer::Yes)
    return;
  FileDialogRequest request;
  request.caption = text(TextId::MacroSaveAsCaption, language_);
  QTreeWidgetItem* item = tree_->currentItem();
  QString folder = root_;
  // The dialog starts in the selected folder, in the folder of the selected file, or in the root
  // when nothing is selected.
  if (item) folder = item->data(0, kFolderRole).toBool() ? pathOf(item) : QFileInfo(pathOf(item)).path();
  request.startPath = folder;
  request.filter = componentText(ComponentText::MacroFilter, language_);
  request.defaultSuffix = QStringLiteral("lmk");
  QString path = prompts_.saveFileName(request);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".lmk");
  // Pending edits of the current macro are saved before the new file is written, in case the new
  // path overwrites it.
  writeBack();
  const ObjectList macro = macroFromBoard(board->objects, selectedOnly, board->header);
  QString error;
  // The new macro is written with empty description lines.
  if (!saveMacroFile(path, macro, {}, {}, language_, &error)) {
    warn(error);
    return;
  }
  // Clearing current_ stops the writeBack inside loadMacro from writing the old, still-modified
  // contents over the file just saved.
  if (current_ == path) setCurrent({});  // reloaded below
  rebuildTree();
  if (QTreeWidgetItem* saved = itemForPath(path)) {
    tree_->setCurrentItem(saved);
    loadMacro(path);
  }
}

void MacroLibraryPanel::deleteMacro() {
  QTreeWidgetItem* item = tree_->currentItem();
  // Only macro files can be deleted; folders and library footprints are left alone.
  if (!item || item->data(0, kFolderRole).toBool()) return;
  const QString path = pathOf(item);
  if (!isMacroFile(path)) return;  // footprints of a library are only read
  if (prompts_.message(MessageKind::Question, text(TextId::AppCaption, language_),
                       text(TextId::MacroDeleteFile, language_).arg(item->text(0)), Buttons::OkCancel) != Answer::Ok)
    return;
  if (!QFile::remove(path)) {
    warn(text(TextId::MacroWriteFailed, language_).arg(QDir::toNativeSeparators(path), QStringLiteral("")));
    return;
  }
  // If the deleted file was loaded, its state is dropped without a write-back, because the file is
  // gone.
  if (current_ == path) {
    setCurrent({});
    macro_.clear();
    modified_ = false;
    preview_->update();
  }
  // Deleting the item also removes it from the tree.
  delete item;
}

bool MacroLibraryPanel::renameItem(QTreeWidgetItem* item, const QString& name) {
  if (!isValidLibraryName(name)) {
    warn(text(TextId::MacroInvalidName, language_).arg(name));
    return false;
  }
  const bool folder = item->data(0, kFolderRole).toBool();
  const QString from = pathOf(item);
  // A file keeps its own extension, including its case: "R.LMK" renamed to "C" becomes "C.LMK".
  const QString suffix = folder ? QString() : QStringLiteral(".") + QFileInfo(from).suffix();
  const QString to = QDir(QFileInfo(from).path()).filePath(name + suffix);
  // The rename is refused if any file or folder, or a symbolic link (even a dangling one), already
  // has the target name.
  if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
    warn(text(TextId::MacroNameExists, language_).arg(name));
    return false;
  }
  // Unsaved edits go to the old name before it is moved.
  if (current_ == from) writeBack();
  if (!QDir().rename(from, to)) {
    warn(text(TextId::MacroRenameFailed, language_));
    return false;
  }
  // The loaded macro follows its file to the new name, so later write-backs go to the new path.
  if (current_ == from) setCurrent(to);
  renaming_ = true;
  item->setData(0, Qt::UserRole, name);
  item->setText(0, name);
  renaming_ = false;
  return true;
}

bool MacroLibraryPanel::newFolder(QTreeWidgetItem* parentItem, const QString& name) {
  if (!isValidLibraryName(name)) {
    warn(text(TextId::MacroInvalidName, language_).arg(name));
    return false;
  }
  // The new folder goes under the given item's path, or under the root when no item is given. The
  // tree is then rebuilt from disk so the folder appears.
  const QString base = parentItem ? pathOf(parentItem) : root_;
  const QString path = QDir(base).filePath(name);
  if (QFileInfo::exists(path)) {
    warn(text(TextId::MacroNameExists, language_).arg(name));
    return false;
  }
  if (!QDir().mkpath(path)) {
    warn(text(TextId::MacroRenameFailed, language_));
    return false;
  }
  rebuildTree();
  return true;
}

void MacroLibraryPanel::startDrag() {
  // Dragging needs a loaded macro with a file. The mime data carries the current file's path,
  // which may be a library footprint, and exec() blocks until the drop ends.
  if (macro_.empty() || current_.isEmpty()) return;
  auto* drag = new QDrag(preview_);
  drag->setMimeData(macroMime(current_));
  drag->exec(Qt::CopyAction);
}

}  // namespace tracora
