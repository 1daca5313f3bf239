// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/EditActions.h"

#include <QGuiApplication>
#include <cmath>
#include <optional>

#include "app/board/BoardPropertiesDialog.h"
#include "app/window/MainWindow.h"
#include "app/window/UiText.h"
#include "app/window/UndoCaptions.h"
#include "app/widgets/ValueEntryDialog.h"
#include "editor/BoardEditCommands.h"
#include "editor/Clipboard.h"
#include "editor/CommandStates.h"
#include "editor/GroupCommands.h"
#include "editor/Selection.h"
#include "model/Ansi.h"

namespace tracora {
namespace {

// The user rotation angle is accepted between -360 and 360 degrees.
constexpr double kMaxUserAngle = 360;

// The settings keep angles in tenths of a degree: 12.34 gives 123, and lround takes halves away
// from zero.
int tenths(double degrees) { return int(std::lround(degrees * 10)); }

}  // namespace

// The tool bar is built before the body runs, because the connections below use its actions. The
// context item starts with no target (-1).
EditActions::EditActions(MainWindow& window)
    : QObject(&window), window_(window), editor_(window.editor()), bar_(EditToolBar::build(&window, window.language())) {
  const Language language = window.language();
  name_ = new QAction(uiText(TextId::NameElements, language), this);
  name_->setObjectName(QStringLiteral("Benennen1"));
  selectByName_ = new QAction(this);
  selectByName_->setObjectName(QStringLiteral("MarkiereNamen1"));
  connectCommands();
  prepareContextMenu(-1);
  updateStates();
}

// Every menu and tool bar command runs through here. Without a board nothing happens. The enabled
// states are refreshed after each command, since the selection or history may have changed.
template <class Command>
void EditActions::run(Command command) {
  if (!editor_.board()) return;
  // A drawing or drag in progress ends first, as ESC would end it.
  editor_.endInteraction();
  command();
  updateStates();
}

// Undo and Redo skip endInteraction and refresh the states afterwards, so their captions name the
// new newest steps.
void EditActions::undoOrRedo(bool redo) {
  if (!editor_.board()) return;
  redo ? editor_.redo() : editor_.undo();
  updateStates();
}

void EditActions::connectCommands() {
  const MainMenu& m = window_.menu();
  const EditToolBar& t = bar_;
  // Each command lambda is copied into the connection and handed to run on each trigger.
  const auto on = [this](QAction* action, auto command) {
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
  };
  // Undo and Redo are refused while something is drawn or dragged.
  for (QAction* a : {m.undo, t.undo}) connect(a, &QAction::triggered, this, [this] { undoOrRedo(false); });
  for (QAction* a : {m.redo, t.redo}) connect(a, &QAction::triggered, this, [this] { undoOrRedo(true); });
  for (QAction* a : {m.copy, t.copy}) on(a, [this] { copySelection(editor_); });
  for (QAction* a : {m.cut, t.cut}) on(a, [this] { cutSelection(editor_); });
  for (QAction* a : {m.paste, t.paste}) on(a, [this] { startPaste(editor_); });
  for (QAction* a : {m.duplicate, t.duplicate}) on(a, [this] { duplicateSelection(editor_); });
  for (QAction* a : {m.deleteSelection, t.deleteSelection}) on(a, [this] { deleteSelection(editor_); });
  on(m.selectAll, [this] { selectAll(editor_); });
  for (QAction* a : {m.rotate, t.rotate}) on(a, [this] { rotate(); });
  for (QAction* a : {m.mirrorHorizontal, t.mirrorHorizontal}) on(a, [this] { mirror(MirrorAxis::Horizontal); });
  for (QAction* a : {m.mirrorVertical, t.mirrorVertical}) on(a, [this] { mirror(MirrorAxis::Vertical); });
  for (QAction* a : {m.snapToGrid, t.snapToGrid}) on(a, [this] { alignToGrid(editor_); });
  for (QAction* a : {m.buildGroup, t.group}) on(a, [this] { groupSelection(editor_); });
  for (QAction* a : {m.splitGroup, t.ungroup}) on(a, [this] { ungroupSelection(editor_); });
  on(m.changeSide, [this] { changeSide(); });
  // The target layer is read from each action's data once and captured per action.
  for (QAction* a : m.setToLayer) {
    const auto layer = std::uint8_t(a->data().toInt());
    on(a, [this, layer] { setLayer(editor_, layer); });
  }
  // Each alignment item carries its kind in its data.
  for (QAction* a : t.alignPopup->actions()) {
    const auto kind = AlignKind(a->data().toInt());
    on(a, [this, kind] { alignSelection(editor_, kind); });
  }
  on(name_, [this] { nameSelection(); });
  on(selectByName_, [this] { selectByName(); });
  connect(m.boardProperties, &QAction::triggered, this, &EditActions::editBoardProperties);

  // The check mark and the user angle's text are brought up to date each time the angle menu
  // opens.
  connect(t.anglePopup, &QMenu::aboutToShow, this, &EditActions::prepareAngleMenu);
  for (size_t i = 0; i < EditToolBar::kFixedAngles.size(); ++i) {
    const double angle = EditToolBar::kFixedAngles[i];
    connect(t.angleItems[i], &QAction::triggered, this, [this, angle] { setRotationAngle(angle); });
  }
  // The last angle item is the user angle, which asks for a value instead of setting a fixed one.
  connect(t.angleItems.back(), &QAction::triggered, this, [this] {
    askUserRotationAngle();
    prepareAngleMenu();  // a cancelled question leaves the mark where it was
  });
}

// All enabled states come from one refreshCommandStates snapshot, and the menu and tool bar twins
// are always set together.
void EditActions::updateStates() {
  const CommandStates s = refreshCommandStates(editor_);
  const MainMenu& m = window_.menu();
  const EditToolBar& t = bar_;
  const auto enable = [](std::initializer_list<QAction*> actions, bool on) {
    for (QAction* a : actions) a->setEnabled(on);
  };
  enable({m.undo, t.undo}, s.undo);
  enable({m.redo, t.redo}, s.redo);
  // Undo and Redo say what they take back or do again.
  const Language language = window_.language();
  const Board* b = editor_.board();
  // The back of each stack is the newest step. Without a board or with an empty stack there is
  // none.
  const auto newest = [b](bool redo) -> const UndoStep* {
    if (!b) return nullptr;
    const auto& stack = redo ? b->history.redo : b->history.undo;
    return stack.empty() ? nullptr : stack.back().get();
  };
  const std::pair<QAction*, QAction*> pairs[] = {{m.undo, t.undo}, {m.redo, t.redo}};
  for (int redo = 0; redo < 2; ++redo) {
    const QString command = text(redo ? TextId::MenuRedo : TextId::MenuUndo, language);
    const QString caption = undoCaption(command, newest(redo), language);
    pairs[redo].first->setText(caption);
    // The tool bar text drops the '&' mnemonic marks of the menu caption.
    pairs[redo].second->setText(QString(caption).remove(QLatin1Char('&')));
  }
  enable({m.copy, t.copy, m.cut, t.cut, m.duplicate, t.duplicate, m.deleteSelection, t.deleteSelection, m.rotate,
          t.rotate, m.mirrorHorizontal, t.mirrorHorizontal, m.mirrorVertical, t.mirrorVertical, m.snapToGrid,
          t.snapToGrid, m.changeSide, name_},
         s.selection);
  // The items for inner layers I1 and I2 also need a board with inner layers.
  for (QAction* a : m.setToLayer) {
    const int layer = a->data().toInt();
    const bool inner = layer == Layer::I1 || layer == Layer::I2;
    a->setEnabled(s.selection && (!inner || s.innerLayers));
  }
  enable({m.paste, t.paste}, s.paste);
  enable({m.buildGroup, t.group, t.align}, s.group);
  enable({m.splitGroup, t.ungroup}, s.ungroup);
}

// Remembers the name that the select-by-name item will act on. An empty name leaves the item
// disabled.
void EditActions::prepareContextMenu(long contextIndex) {
  const Board* b = editor_.board();
  contextName_ = b ? selectByNameTarget(*b, contextIndex) : std::string();
  selectByName_->setText(text(TextId::SelectByNamePrefix, window_.language()) + fromAnsi(contextName_));
  selectByName_->setEnabled(!contextName_.empty());
}

// The editor keeps the exact degrees and the saved settings keep tenths: 22.5 is stored as 225.
void EditActions::setRotationAngle(double degrees) {
  editor_.settings.rotationAngle = degrees;
  window_.settings().rotationAngle = tenths(degrees);
}

void EditActions::setUserRotationAngle(double degrees) {
  editor_.settings.userRotationAngle = degrees;
  window_.settings().userRotationAngle = tenths(degrees);
}

// The entry is rounded to thousandths (12.34567 becomes 12.346) and becomes both the user angle
// and the current rotation angle. Cancel changes nothing and returns false.
bool EditActions::askUserRotationAngle() {
  const Language language = window_.language();
  const std::optional<double> angle =
      ValueEntryDialog::askNumber(language, uiText(TextId::RotationAngleCaption, language),
                                  editor_.settings.userRotationAngle, -kMaxUserAngle, kMaxUserAngle,
                                  window_.prompts(), &window_);
  if (!angle) return false;
  const double rounded = std::round(*angle * 1000) / 1000;
  setUserRotationAngle(rounded);
  setRotationAngle(rounded);
  return true;
}

// A rotation angle that gives no valid item index marks item 4.
void EditActions::prepareAngleMenu() {
  QAction* user = bar_.angleItems.back();
  user->setText(text(TextId::UserRotationAngleItem, window_.language())
                    .arg(ValueEntryDialog::format(editor_.settings.userRotationAngle)));
  const int item = rotationMenuItem(editor_.settings.rotationAngle);
  bar_.angleItems[size_t(item >= 0 && item < int(bar_.angleItems.size()) ? item : 4)]->setChecked(true);
}

// Without a board, or when no complete component is selected, the change goes ahead unasked.
// Otherwise it goes ahead only when the warning is answered with OK.
bool EditActions::confirmComponentChange() {
  const Board* b = editor_.board();
  if (!b || !selectionHasCompleteComponent(*b)) return true;
  const Language language = window_.language();
  return window_.prompts().message(MessageKind::Warning, text(TextId::MessageCaption, language),
                                   text(TextId::ComponentMirrorWarning, language), Buttons::OkCancel) == Answer::Ok;
}

void EditActions::rotate() {
  // Holding Shift while the command triggers passes true to rotateSelection.
  rotateSelection(editor_, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

void EditActions::mirror(MirrorAxis axis) {
  if (confirmComponentChange()) mirrorSelection(editor_, axis);
}

void EditActions::changeSide() {
  if (confirmComponentChange()) flipSide(editor_);
}

// The first selected name is offered as the start text. Cancel leaves the names as they were.
void EditActions::nameSelection() {
  const Board* b = editor_.board();
  if (!b) return;
  const Language language = window_.language();
  const std::optional<QString> name = ValueEntryDialog::askText(
      language, uiText(TextId::NameCaption, language), fromAnsi(firstSelectedName(*b)), window_.prompts(), &window_);
  if (name) tracora::nameSelection(editor_, toAnsi(*name));
}

// Uses the name stored by prepareContextMenu, not the current selection.
void EditActions::selectByName() {
  if (!contextName_.empty()) tracora::selectByName(editor_, contextName_);
}

// Nothing is applied when the dialog gives no properties.
void EditActions::editBoardProperties() {
  Board* b = editor_.board();
  if (!b) return;
  BoardPropertiesDialog dialog(window_.language(), window_.settings().mil, *b, window_.prompts(), &window_);
  const std::optional<BoardProperties> p = dialog.ask();
  if (p) applyBoardProperties(*p);
}

// The board counts as resized when either dimension differs. Inner layers change when the
// multilayer flag disagrees with whether the header has any. The BoardChange exists only when both
// change, and it ends with the block, before the rename.
void EditActions::applyBoardProperties(const BoardProperties& properties) {
  Board* b = editor_.board();
  if (!b) return;
  const BoardProperties* p = &properties;
  const BoardHeader& h = b->header;
  const bool resize = p->width != h.width || p->height != h.height;
  const bool multilayerChanges = p->multilayer != (h.innerLayers != 0);
  // The header gets the working state (active layer, visibility) first,
  // and the working state is loaded again when the inner layers changed it.
  if (multilayerChanges) emit window_.leavingBoard(*b);
  {
    // Size and inner layers are one step for Undo.
    std::optional<BoardChange> step;
    if (resize && multilayerChanges) step.emplace(editor_.change());
    resizeBoard(editor_, p->width, p->height);
    if (multilayerChanges) setInnerLayers(editor_, p->multilayer);
  }
  renameBoard(editor_, toAnsi(p->name));
  // Re-entering the board reloads the working state after the inner layers have changed.
  if (multilayerChanges) emit window_.boardEntered(*b);
  // The states are refreshed because the inner-layer items and the history may have changed.
  updateStates();
}

}  // namespace tracora
