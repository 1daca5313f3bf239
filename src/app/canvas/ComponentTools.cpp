// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/ComponentTools.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QTreeWidget>

#include "app/canvas/CanvasFocus.h"
#include "app/window/MainWindow.h"
#include "app/widgets/ScrolledDock.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/components/ComponentDialog.h"
#include "app/components/ComponentListPanel.h"
#include "app/components/ComponentTexts.h"
#include "app/components/MacroLibraryPanel.h"
#include "settings/StarterLibrary.h"
#include "editor/LabelStrokes.h"
#include "editor/PickElement.h"
#include "model/ComponentSide.h"

namespace tracora {

namespace {

// Creates a closable, movable dock in the right dock area holding `content` in a scrolled widget;
// the object name lets Qt's saved window state find the dock again when it is restored.
QDockWidget* dock(MainWindow& window, const char* name, const QString& title, QWidget* content) {
  auto* d = new QDockWidget(title, &window);
  d->setObjectName(QString::fromLatin1(name));
  setScrolledWidget(*d, content);
  d->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  window.addDockWidget(Qt::RightDockWidgetArea, d);
  return d;
}

// Ties a dock to its menu action and to the setting `shown`. The dock starts as the setting says,
// and toggling the action writes the setting and shows or hides the dock. Without an action, only
// the starting visibility is applied. `shown` is captured by reference, so it must live as long as
// the dock and action do.
void linkPanel(QDockWidget* d, QAction* action, bool& shown) {
  d->setVisible(shown);
  if (!action) return;
  action->setEnabled(true);
  action->setChecked(shown);
  QObject::connect(action, &QAction::toggled, d, [d, &shown](bool on) {
    shown = on;
    d->setVisible(on);
  });
  // Goes by isHidden rather than the signal's argument, so a dock that is only covered by another
  // tab keeps its action checked. A dock closed with its own button unchecks the action, and the
  // toggled signal that follows also writes the setting.
  QObject::connect(d, &QDockWidget::visibilityChanged, action, [d, action](bool) {
    if (!d->isHidden() != action->isChecked()) action->setChecked(!d->isHidden());
  });
}

}  // namespace

// The tools are children of the window, which deletes them; the caller need not keep the returned
// pointer.
ComponentTools* installComponentTools(MainWindow& window, DrawingArea& area) {
  return new ComponentTools(window, area);
}

ComponentTools::ComponentTools(MainWindow& window, DrawingArea& area)
    : QObject(&window), window_(window), area_(area) {
  setObjectName(QStringLiteral("ComponentTools"));
  const Language language = window.language();
  Editor& editor = window.editor();
  const StrokeGenerator strokes = labelStrokeGenerator();
  AppSettings& settings = window.settings();

  dialog_ = new ComponentDialog(language, window.prompts(), &window);
  dialog_->setVisibilityDefaults(settings.idVisibleDefault, settings.valueVisibleDefault);
  // The board shows live edits of the dialog at once.
  connect(dialog_, &ComponentDialog::liveChanged, this, [this] {
    updatePlacementCentres();
    area_.canvas().refresh();
    macros_->refreshPreview();
  });
  list_ = new ComponentListPanel(editor, window.prompts(), language);
  list_->setStrokeGenerator(strokes);
  macros_ = new MacroLibraryPanel(editor, window.prompts(), language);
  macros_->setStrokeGenerator(strokes);
  macros_->setKeepLabelsReadable(settings.idValueFlip);
  macros_->setAsComponent(settings.macroAsComponent);
  // The list reads its saved state only when the window has a settings file.
  if (QSettings* ini = window.settingsFile()) list_->readSettings(*ini);

  QDockWidget* listDock = dock(window, "DockBauteile", componentText(ComponentText::ComponentsCaption, language), list_);
  QDockWidget* macroDock = dock(window, "DockMakros", componentText(ComponentText::MacrosCaption, language), macros_);
  linkPanel(listDock, window.findChild<QAction*>(QStringLiteral("M_ComponentsPanel")), settings.showComponentPanel);
  linkPanel(macroDock, window.findChild<QAction*>(QStringLiteral("M_MacroPanel")), settings.showMacroPanel);
  // A requested width below 60 pixels is raised to 60 before the dock is resized horizontally.
  connect(list_, &ComponentListPanel::widthRequested, this, [listDock, &window](int w) {
    window.resizeDocks({listDock}, {std::max(w, 60)}, Qt::Horizontal);
  });

  // The macro folder: a new user's gets the starter library, once.
  const QString root = settings.macroRoot;
  // An empty macro root installs nothing, and an existing folder is left untouched.
  if (!root.isEmpty() && !QDir(root).exists())
    installStarterMacros(starterLibraryFolder(window.folders().program), root);
  macros_->setRoot(root);
  macros_->setLibraryFolders(settings.footprintLibraries);
  if (!settings.macroFolder.isEmpty()) {
    // The setting keeps the macro path without its ".lmk" extension (see the handler below), so
    // the extension is added back to find the tree item; a path with no item leaves the current
    // item as it is.
    if (QTreeWidgetItem* item = macros_->itemForPath(settings.macroFolder + QStringLiteral(".lmk")))
      macros_->tree()->setCurrentItem(item);
  }

  // The menu item stays disabled when the window has no such action.
  if (QAction* save = window.findChild<QAction*>(QStringLiteral("M_SaveAsMacro"))) {
    save->setEnabled(true);
    connect(save, &QAction::triggered, macros_, &MacroLibraryPanel::saveAsMacro);
  }
  connect(macros_, &MacroLibraryPanel::editMacroComponent, this, &ComponentTools::editMacroComponent);
  connect(list_, &ComponentListPanel::editComponent, this, [this](std::uint16_t n) { editComponent(n); });
  // The list's "Export..." is the component export of the menu.
  connect(list_, &ComponentListPanel::exportRequested, this, [&window] {
    if (QAction* a = window.findChild<QAction*>(QStringLiteral("M_ExportComponents"))) a->trigger();
  });
  // A macro folder chosen in the settings takes effect at once.
  connect(&window, &MainWindow::settingsChanged, this, [this] {
    const AppSettings& s = window_.settings();
    macros_->setKeepLabelsReadable(s.idValueFlip);
    macros_->changeRoot(s.macroRoot);
  });

  // The refresh chain: the list follows every change and the selection.
  editor.refresh.componentList.push_back([this] {
    list_->rebuild();
    updatePlacementCentres();
  });
  // Entering another board rebuilds the list and the crosses the same way.
  connect(&window, &MainWindow::boardEntered, this, [this](Board&) {
    list_->rebuild();
    updatePlacementCentres();
  });
  connect(&window, &MainWindow::writingSettings, this, [this](QSettings& ini) {
    list_->writeSettings(ini);
    macros_->writeBack();
  });
  // The settings follow the panel at once: they are written before the
  // panels are told to write theirs.
  connect(macros_, &MacroLibraryPanel::currentFileChanged, this, [this](const QString& current) {
    // Cuts the last four characters, the ".lmk" extension: "lib/amp.lmk" is stored as "lib/amp".
    // An empty path clears the setting.
    window_.settings().macroFolder = current.isEmpty() ? QString() : current.left(current.size() - 4);
  });
  connect(macros_, &MacroLibraryPanel::asComponentChanged, this,
          [this](bool on) { window_.settings().macroAsComponent = on; });

  // The hook is set only if the area already has a CanvasEditing child at this point; otherwise it
  // stays empty and the context menu shows its Component item disabled.
  if (auto* editing = area.findChild<CanvasEditing*>())
    editing->hooks().component = [this](long element) { componentCommand(element); };
  // The widget that gets the canvas's mouse and drop events.
  QWidget* surface = static_cast<QAbstractScrollArea&>(area.canvas()).viewport();
  surface->setAcceptDrops(true);
  surface->installEventFilter(this);
  updatePlacementCentres();
}

QString ComponentTools::starterLibraryFolder(const QString& programFolder) {
  return starterMacroFolder(programFolder);
}

void ComponentTools::updatePlacementCentres() {
  const Board* board = window_.editor().board();
  // With no board, an empty list clears the crosses.
  area_.canvas().setPlacementCentres(board ? placementCentres(board->objects, GeometryContext::forBoard(board->header))
                                           : std::vector<PointF>{});
}

// Keeps the label visibility the user last chose in the dialog as the new default. It then
// rebuilds the list and the crosses, signals the changed elements and hands the keyboard back to
// the canvas, which the modal dialog had taken.
void ComponentTools::afterDialog() {
  AppSettings& s = window_.settings();
  s.idVisibleDefault = dialog_->idVisibleDefault();
  s.valueVisibleDefault = dialog_->valueVisibleDefault();
  list_->rebuild();
  updatePlacementCentres();
  emit window_.elementsChanged();
  focusCanvasSoon(area_.canvas());
}

int ComponentTools::editComponent(std::uint16_t n) {
  Editor& editor = window_.editor();
  // Component number 0 stands for no component, so it is rejected like a missing board, without
  // opening the dialog.
  if (!editor.board() || n == 0) return QDialog::Rejected;
  int result;
  {
    // The change lives only in this block, so it has ended before afterDialog rebuilds the list
    // from the board.
    BoardChange change = editor.change();
    dialog_->open(change, n, true, labelStrokeGenerator());
    result = dialog_->exec();
    // The session is still open only when neither accept nor reject ran; rejecting ends it while
    // the change still exists.
    if (dialog_->session()) dialog_->reject();  // closed without a button
  }
  afterDialog();
  return result;
}

void ComponentTools::componentCommand(long element) {
  Editor& editor = window_.editor();
  Board* board = editor.board();
  if (!board) return;
  // Takes the component of the element under the click; -1 or an index past the end counts as no
  // component. Failing that, it takes the first selected object with a component. Example: a right
  // click on empty space, with a selected pad of component 7, edits component 7.
  std::uint16_t n = element >= 0 && size_t(element) < board->objects.size() ? board->objects[size_t(element)].component : 0;
  if (n == 0)
    for (const LayoutObject& o : board->objects)
      if (o.selected && o.component) {
        n = o.component;
        break;
      }
  if (n != 0) {
    editComponent(n);
    return;
  }
  // Only when no component was found does the selection become a new component, after the user
  // answers the question with OK.
  std::vector<const LayoutObject*> selected;
  for (const LayoutObject& o : board->objects)
    if (o.selected) selected.push_back(&o);
  if (selected.empty()) return;
  const Language language = window_.language();
  if (window_.prompts().message(MessageKind::Question, text(TextId::AppCaption, language),
                                text(TextId::ComponentCreateQuestion, language), Buttons::OkCancel) != Answer::Ok)
    return;
  LabelLook look;
  // Both labels go on S1 when isTopSide holds for the selection, otherwise on S2.
  look.idLayer = look.valueLayer = isTopSide(selected) ? Layer::S1 : Layer::S2;
  {
    BoardChange change = editor.change();
    // The new component is created in the same change that the dialog then edits; the dialog is
    // opened with number 0.
    createComponent(change, look, labelStrokeGenerator());
    dialog_->open(change, 0, false, labelStrokeGenerator());
    dialog_->exec();
    if (dialog_->session()) dialog_->reject();
  }
  afterDialog();
}

void ComponentTools::editMacroComponent() {
  ObjectList& macro = macros_->editableMacro();
  // An empty macro opens nothing. A macro with more than one component is refused with a warning
  // before any setting changes.
  if (macro.empty()) return;
  const Language language = window_.language();
  if (macroHasSeveralComponents(macro)) {
    window_.prompts().message(MessageKind::Warning, text(TextId::AppCaption, language),
                              text(TextId::MacroSeveralComponents, language), Buttons::Ok);
    return;
  }
  // The labels being edited must show, in the preview and when dropped.
  macros_->setAsComponent(true);
  dialog_->open(macro, labelStrokeGenerator());
  const bool accepted = dialog_->exec() == QDialog::Accepted;
  if (dialog_->session()) dialog_->reject();
  // Only an accepted dialog saves the macro; otherwise the preview is only redrawn.
  if (accepted) macros_->saveEditedMacro();
  else macros_->refreshPreview();
}

void ComponentTools::endRunningTool() {
  Editor& editor = window_.editor();
  // Nothing to end when the mode is already Standard and the editor is not busy. Otherwise the
  // mode is switched through the ModeController rather than by setting the editor's mode.
  if (editor.mode == MouseMode::Standard && !editor.busy) return;
  if (auto* editing = area_.findChild<CanvasEditing*>()) editing->modes().setMouseMode(MouseMode::Standard);
}

void ComponentTools::dropMacro(const QString& path, QPointF pixel) {
  Editor& editor = window_.editor();
  if (!editor.board()) return;
  // The file is loaded only if it is not already the panel's current file. A failed load or an
  // empty macro drops nothing, and afterDialog is skipped as well.
  if (path != macros_->currentFile() && !macros_->loadMacro(path)) return;
  if (macros_->macro().empty()) return;
  endRunningTool();
  const PointF at = area_.canvas().viewport().screenToBoard(pixel, true);
  MacroPlacement options;
  options.asComponent = macros_->asComponent();
  options.vias = macros_->viasOn();
  options.strokes = labelStrokeGenerator();
  const std::uint16_t n = placeMacro(editor, macros_->macro(), at, options);
  // The dialog opens only when the macro is placed as a component, placeMacro returned a component
  // number and the macro holds a single component. Its label visibility is preset from the saved
  // defaults. afterDialog runs after every placement, with or without the dialog.
  if (options.asComponent && n != 0 && !macroHasSeveralComponents(macros_->macro())) {
    {
      BoardChange change = editor.change();
      dialog_->open(change, n, true, labelStrokeGenerator());
      dialog_->presetVisibility(window_.settings().idVisibleDefault, window_.settings().valueVisibleDefault);
      dialog_->exec();
      if (dialog_->session()) dialog_->reject();
    }
  }
  afterDialog();
}

// Drags are taken only with the macro MIME type, whose data is the macro's path in UTF-8, and only
// while a board is open. Entering ends a running tool, so the drop lands in Standard mode.
// Returning false passes every other event on to the canvas.
bool ComponentTools::eventFilter(QObject* watched, QEvent* event) {
  const QString mime = QString::fromLatin1(kMacroMimeType);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDropEvent*>(event);
      if (!e->mimeData()->hasFormat(mime) || !window_.editor().board()) return false;
      if (event->type() == QEvent::DragEnter) endRunningTool();
      e->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      // A drop does not check for a board here; dropMacro returns early without one.
      if (!e->mimeData()->hasFormat(mime)) return false;
      e->acceptProposedAction();
      dropMacro(QString::fromUtf8(e->mimeData()->data(mime)), e->position());
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      Editor& editor = window_.editor();
      const Board* board = editor.board();
      // A double click is handled only with the left button, without ALT, and in Standard mode;
      // anything else reaches the canvas as usual.
      if (!board || e->button() != Qt::LeftButton || (e->modifiers() & Qt::AltModifier) ||
          editor.mode != MouseMode::Standard)
        return false;
      const PointF p = area_.canvas().viewport().screenToBoard(e->position(), false);
      const long i = pickElement(*board, p, board->header.zoom);
      // A miss, or an element that belongs to no component, passes the event on; a hit opens that
      // component and consumes the event.
      if (i < 0 || board->objects[size_t(i)].component == 0) return false;
      editComponent(board->objects[size_t(i)].component);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tracora
