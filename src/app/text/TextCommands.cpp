// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/text/TextCommands.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "app/window/MainWindow.h"
#include "app/window/UiText.h"
#include "app/text/ShapeDialog.h"
#include "app/text/TextDialog.h"
#include "app/text/TileDialog.h"
#include "editor/Editor.h"
#include "editor/Selection.h"

namespace tracora {

namespace {

// A refusal of None shows nothing. TooLarge gets its own message, and any other refusal gets the
// not-generated message.
void tellRefusal(MainWindow& w, TextRefusal r) {
  if (r == TextRefusal::None) return;
  w.prompts().message(MessageKind::Warning, uiText(TextId::TextLayoutCaption, w.language()),
                      text(r == TextRefusal::TooLarge ? TextId::TextTooLarge : TextId::TextNotGenerated, w.language()),
                      Buttons::Ok);
}

}  // namespace

// The window is the QObject parent, so the window owns this object and deletes it.
TextCommands::TextCommands(MainWindow& window) : QObject(&window), window_(window), editor_(window.editor()) {
  setObjectName(QStringLiteral("TextCommands"));
  // The text tool asks through this callback. It uses the window's limitTextHeight setting, and s
  // is overwritten only when the dialog ends with OK.
  textSession_.askText = [this](TextToolSettings& s) {
    return runTextDialog(&window_, window_.language(), window_.settings().limitTextHeight, s);
  };
  textSession_.refused = [this](TextRefusal r) { tellRefusal(window_, r); };
  // The tile item is looked up by object name. If no such action exists, nothing is connected and
  // updateStates does nothing.
  tile_ = window.findChild<QAction*>(QStringLiteral("M_TileArrange"));
  if (tile_) {
    connect(tile_, &QAction::triggered, this, [this] { tile(); });
    // Opening the menu brings the item up to date whatever changed the board.
    for (QObject* p = tile_->parent(); p; p = p->parent())
      if (auto* menu = qobject_cast<QMenu*>(p)) {
        connect(menu, &QMenu::aboutToShow, this, [this] { updateStates(); });
        break;
      }
  }
  // Also refreshes the item whenever the editor refreshes its command states.
  editor_.refresh.commandStates.push_back([this] { updateStates(); });
  updateStates();
}

void TextCommands::updateStates() {
  // Enabled only when there is a board and that board has a selection.
  if (tile_) tile_->setEnabled(editor_.board() && hasSelection(*editor_.board()));
}

TextCommands::ToolFactory TextCommands::textToolFactory(ModeSwitch switchMode) {
  // Each entry into the mode makes a new TextTool that shares textSession_. If start() fails, no
  // tool is returned and the switch back to Standard is queued with a zero timer, so it runs after
  // the current mode switch returns.
  return [this, switchMode](Editor& editor, const ModeOptions& options) -> std::unique_ptr<MouseTool> {
    auto tool = std::make_unique<TextTool>(editor, options, textSession_);
    if (tool->start()) return tool;
    QTimer::singleShot(0, this, [switchMode] { switchMode(MouseMode::Standard); });
    return nullptr;
  };
}

TextCommands::ToolFactory TextCommands::specialShapeFactory(ModeSwitch switchMode) {
  // Never returns a tool. The dialog runs modally inside the factory, and the queued switch goes
  // to Place only when the clipboard got a non-empty shape.
  return [this, switchMode](Editor&, const ModeOptions&) -> std::unique_ptr<MouseTool> {
    const bool ok = runShapeDialog();
    QTimer::singleShot(0, this, [switchMode, ok] { switchMode(ok ? MouseMode::Place : MouseMode::Standard); });
    return nullptr;
  };
}

bool TextCommands::runShapeDialog() {
  Board* board = editor_.board();
  if (!board) return false;
  ShapeDialog dialog(window_.language(), window_.prompts(), board->header, editor_.settings.clearance,
                            &window_);
  // shapes_ keeps the last accepted settings, so the dialog reopens with them. On Cancel they stay
  // as they were.
  dialog.setSettings(shapes_);
  if (dialog.exec() != QDialog::Accepted) return false;
  shapes_ = dialog.settings();
  // Only now the clipboard changes: the preview worked on its own list.
  editor_.clipboard = dialog.shape();
  // OK with a shape that generates nothing still returns false, and the mode then falls back to
  // Standard.
  return !editor_.clipboard.empty();
}

bool TextCommands::editText(ObjectId id) {
  Board* board = editor_.board();
  const LayoutObject* t = board ? board->objects.find(id) : nullptr;
  if (!t || t->type != Kind::Text) return false;
  // Only Text objects of the active board can be edited. The dialog shows the session's start
  // number instead of the one derived from the text.
  TextToolSettings s = settingsOfText(*t);
  s.startAt = textSession_.settings.startAt;
  if (!runTextDialog(&window_, window_.language(), window_.settings().limitTextHeight, s)) return false;
  // The running number and the session start are updated from the dialog before the edit is
  // applied, and they are kept even if the edit is refused.
  textSession_.runningNumber = s.startAt;
  textSession_.settings.startAt = s.startAt;
  const TextRefusal r = tracora::editText(editor_, id, s);
  tellRefusal(window_, r);
  return r == TextRefusal::None;
}

bool TextCommands::tile() {
  const bool done = runTileDialog(&window_, window_.language(), editor_, tiles_);
  // Brings the menu item's enabled state up to date after the dialog closes.
  updateStates();
  return done;
}

TextCommands* installTextCommands(MainWindow& window) { return new TextCommands(window); }

}  // namespace tracora
