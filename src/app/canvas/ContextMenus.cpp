// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/ContextMenus.h"

#include <QGuiApplication>

#include "app/window/EditKeys.h"
#include "app/canvas/DrawingArea.h"
#include "editor/Clipboard.h"
#include "editor/CommandStates.h"
#include "editor/Selection.h"
#include "model/Ansi.h"

namespace tracora {

namespace {

// Enables an item only when `enabled` holds and a command exists, so an empty hook gives a greyed
// item. The shortcut is shown as a reminder. The command is copied into the slot, and the
// connection ends with the menu.
QAction* addItem(QMenu& menu, Editor& editor, const char* name, const QString& caption, bool enabled,
                 const std::function<void()>& command, const QKeySequence& key = {}) {
  QAction* a = menu.addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  // The key the menu bar's item has, shown here to be learnt.
  a->setShortcut(key);
  a->setShortcutVisibleInContextMenu(true);
  a->setEnabled(enabled && bool(command));
  // A drawing or drag in progress ends first, as ESC would end it.
  if (command)
    QObject::connect(a, &QAction::triggered, &menu, [&editor, command] {
      editor.endInteraction();
      command();
    });
  return a;
}

// Reads the keyboard at the moment of the call, since a triggered action carries no modifiers.
bool shiftHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

// Mirroring or changing the side of a whole component needs the user's OK.
bool componentChangeConfirmed(Editor& editor, Prompts& prompts, Language language) {
  const Board* b = editor.board();
  // Asks only when there is a board and a complete component is selected; otherwise the command
  // goes ahead. Only an OK answer continues.
  if (!b || !selectionHasCompleteComponent(*b)) return true;
  return prompts.message(MessageKind::Warning, text(TextId::MessageCaption, language),
                         text(TextId::ComponentMirrorWarning, language), Buttons::OkCancel) == Answer::Ok;
}

}  // namespace

// Fills only rotate, mirror and changeSide. The other hooks stay empty, so their items are
// disabled until someone else sets them.
EditHooks EditHooks::plain(Editor& editor, Prompts& prompts, Language language) {
  EditHooks h;
  h.rotate = [&editor] { rotateSelection(editor, shiftHeld()); };
  h.mirror = [&editor, &prompts, language](MirrorAxis axis) {
    if (componentChangeConfirmed(editor, prompts, language)) mirrorSelection(editor, axis);
  };
  h.changeSide = [&editor, &prompts, language] {
    if (componentChangeConfirmed(editor, prompts, language)) flipSide(editor);
  };
  return h;
}

void fillPopupMenu(QMenu& menu, Editor& editor, DrawingArea& area, const PopupContext& context,
                   const EditHooks& hooks, Language language) {
  menu.setObjectName(QStringLiteral("PopupMenu"));
  const Board* board = editor.board();
  // Without a board the menu stays empty. The command states are computed once and used for every
  // item.
  if (!board) return;
  const CommandStates s = refreshCommandStates(editor);
  const auto t = [language](TextId id) { return text(id, language); };
  const bool sel = s.selection;

  addItem(menu, editor, "Kopieren2", t(TextId::MenuCopy), sel, [&editor] { copySelection(editor); },
          QKeySequence::Copy);
  addItem(menu, editor, "Ausschneiden2", t(TextId::MenuCut), sel, [&editor] { cutSelection(editor); },
          QKeySequence::Cut);
  addItem(menu, editor, "Einfgen2", t(TextId::MenuPaste), s.paste, [&editor] { startPaste(editor); },
          QKeySequence::Paste);
  addItem(menu, editor, "Duplizieren2", t(TextId::MenuDuplicate), sel, [&editor] { duplicateSelection(editor); },
          editKeys::duplicate());
  addItem(menu, editor, "Lschen2", t(TextId::MenuDelete), sel, [&editor] { deleteSelection(editor); },
          QKeySequence::Delete);
  menu.addSeparator();
  addItem(menu, editor, "Rotieren2", t(TextId::MenuRotate), sel, hooks.rotate, editKeys::rotate());
  // Binds an axis to the mirror hook and copies the hook, so the item does not refer to `hooks`
  // once the menu is filled. An empty hook gives an empty function and a disabled item.
  const auto mirror = [&hooks](MirrorAxis axis) -> std::function<void()> {
    if (!hooks.mirror) return {};
    return [mirror = hooks.mirror, axis] { mirror(axis); };
  };
  addItem(menu, editor, "HSpiegeln2", t(TextId::MenuMirrorHorizontal), sel, mirror(MirrorAxis::Horizontal),
          editKeys::mirrorHorizontal());
  addItem(menu, editor, "VSpiegeln2", t(TextId::MenuMirrorVertical), sel, mirror(MirrorAxis::Vertical),
          editKeys::mirrorVertical());
  addItem(menu, editor, "AmRasterausrichten3", t(TextId::MenuSnapToGrid), sel, [&editor] { alignToGrid(editor); },
          editKeys::snapToGrid());
  addItem(menu, editor, "Layerwechseln2", t(TextId::MenuChangeSide), sel, hooks.changeSide);
  QMenu* layers = menu.addMenu(t(TextId::MenuSetToLayer));
  layers->setObjectName(QStringLiteral("AufLayer1"));
  layers->setEnabled(sel);
  struct LayerItem {
    const char* name;
    TextId caption;
    std::uint8_t layer;
  };
  static constexpr LayerItem kLayers[] = {
      {"AufLayerK1", TextId::LayerC1, Layer::C1}, {"AufLayerB1", TextId::LayerS1, Layer::S1},
      {"AufLayerK2", TextId::LayerC2, Layer::C2}, {"AufLayerB2", TextId::LayerS2, Layer::S2},
      {"AufLayerI1", TextId::LayerI1, Layer::I1}, {"AufLayerI2", TextId::LayerI2, Layer::I2},
      {"AufLayerU", TextId::LayerO, Layer::O}};
  for (const LayerItem& item : kLayers) {
    const bool inner = item.layer == Layer::I1 || item.layer == Layer::I2;
    const std::uint8_t layer = item.layer;
    // The inner layers also need the board's inner layers to be on.
    addItem(*layers, editor, item.name, t(item.caption), sel && (!inner || s.innerLayers),
            [&editor, layer] { setLayer(editor, layer); });
  }
  addItem(menu, editor, "Kacheln2", t(TextId::MenuTileArrange), sel, hooks.tile);
  menu.addSeparator();
  std::function<void()> component;
  // The element under the right click is captured now. The item is enabled with a selection or
  // with an element under the pointer, and componentCommand decides what to do with either.
  if (hooks.component) component = [c = hooks.component, e = context.element] { c(e); };
  addItem(menu, editor, "Bauteil1", t(TextId::MenuComponent), sel || context.element >= 0, component);
  addItem(menu, editor, "Benennen1", t(TextId::NameElements), sel, hooks.name);
  // An empty name disables the item; otherwise the caption ends with the name converted from ANSI.
  const std::string name = selectByNameTarget(*board, context.element);
  addItem(menu, editor, "MarkiereNamen1", t(TextId::SelectByNamePrefix) + fromAnsi(name), !name.empty(),
          [&editor, name] { selectByName(editor, name); });
  menu.addSeparator();
  // The area adds its origin items for the clicked point, told whether CTRL was held.
  area.addOriginMenu(menu, context.point, context.ctrl);
  menu.addSeparator();
  // Properties depends only on its hook being set.
  addItem(menu, editor, "Eigenschaften1", t(TextId::MenuProperties), true, hooks.properties);
}

void fillNodeMenu(QMenu& menu, Editor& editor, NodeRef node, Prompts& prompts, Language language,
                  bool optimiseTracks) {
  menu.setObjectName(QStringLiteral("KnotenPopup"));
  const Board* board = editor.board();
  if (!board) return;
  const auto t = [language](TextId id) { return text(id, language); };
  // Remove, split and join are enabled by their checks on the node; insert and the two grid items
  // always are.
  addItem(menu, editor, "Knotenentfernen1", t(TextId::NodeRemove), canRemoveNode(*board, node),
          [&editor, node] { removeNode(editor, node); });
  addItem(menu, editor, "Knoteneinfuegen1", t(TextId::NodeInsert), true, [&editor, node] { insertNode(editor, node); });
  addItem(menu, editor, "KnotenamRaster1", t(TextId::NodeToGrid), true, [&editor, node] { nodeToGrid(editor, node); });
  addItem(menu, editor, "AlleKnotenamRaster1", t(TextId::AllNodesToGrid), true,
          [&editor, node] { allNodesToGrid(editor, node); });
  menu.addSeparator();
  addItem(menu, editor, "Leiterbahnauftrennen1", t(TextId::SplitTrack), canSplitTrack(*board, node),
          [&editor, node] { splitTrack(editor, node); });
  addItem(menu, editor, "Leiterbahnverbinden1", t(TextId::JoinTrack), canJoinTrack(*board, node),
          [&editor, &prompts, node, language, optimiseTracks] {
            // A failed join shows a message instead of silently doing nothing; whether tracks are
            // optimised is passed on as given.
            if (!joinTrack(editor, node, optimiseTracks))
              prompts.message(MessageKind::Information, text(TextId::MessageCaption, language),
                              text(TextId::NoTrackToJoin, language), Buttons::Ok);
          });
}

}  // namespace tracora
