// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas/toolpanel/KeyPanel.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "app/canvas/BoardCanvas.h"
#include "app/canvas/CanvasEditing.h"
#include "editor/Editor.h"

namespace tracora {

namespace {

// The look of a held key's label. An empty style sheet in its place brings back the default look.
const QString kLit = QStringLiteral("QLabel { color: white; background: green; }");

}  // namespace

KeyPanel::KeyPanel(BoardCanvas& canvas, const Editor& editor, const CanvasEditing& editing, Language language,
                   QWidget* parent)
    : QWidget(parent), editor_(editor), editing_(editing), language_(language) {
  setObjectName(QStringLiteral("KeyPanel"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Each label gets its object name and is added to the row in call order, so the order of the
  // calls below is the left-to-right order of the panel.
  const auto label = [&](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    row->addWidget(l);
    return l;
  };
  const auto in = [language](const char* de, const char* en, const char* fr) { return textIn(language, de, en, fr); };
  ctrl_ = label("L_Key_Strg", in(" STRG ", " CTRL ", " CTRL "));
  // The meaning texts start empty; refresh fills them from the state.
  ctrlText_ = label("L_Key_Strg2", QString());
  shift_ = label("L_Key_Shift", in(" SHIFT ", " SHIFT ", " MAJ "));
  shiftText_ = label("L_Key_Shift2", QString());
  space_ = label("L_Key_Leer", in(" LEERTASTE ", " SPACE ", " ESPACE "));
  spaceText_ = label("L_Key_Leer2",
                     in(" = Knickmodus wechseln  ", " = Change bend mode  ", " = Changer le mode de coude  "));
  bendCounter_ = label("L_Key_Leer3", QString());
  // The pointer and the modifiers over the board; keys reach the canvas
  // or its viewport, whichever has the focus.
  canvas.installEventFilter(this);
  canvas.QAbstractScrollArea::viewport()->installEventFilter(this);
  // Refreshing once here makes the panel's visibility match the editor before any event arrives.
  refresh();
}

// The filter never consumes an event. It only updates keys_ and, for the event types listed,
// refreshes the panel.
bool KeyPanel::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter: keys_.pointerOverCanvas = true; break;
    case QEvent::Leave: keys_.pointerOverCanvas = false; break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      const Qt::KeyboardModifiers m = static_cast<QMouseEvent*>(event)->modifiers();
      // A mouse event proves the pointer is over the canvas, even if no Enter was seen.
      keys_.pointerOverCanvas = true;
      // Mouse events carry the modifiers held, so CTRL and SHIFT are read from them as well as
      // from keys.
      keys_.ctrl = m & Qt::ControlModifier;
      keys_.shift = m & Qt::ShiftModifier;
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(event);
      const bool down = event->type() == QEvent::KeyPress;
      // The modifier's own key event may or may not carry the modifier.
      if (k->key() == Qt::Key_Control) keys_.ctrl = down;
      else if (k->key() == Qt::Key_Shift) keys_.shift = down;
      else {
        // For any other key the event's modifiers are used. Pressing A with CTRL held sets ctrl
        // and clears shift.
        keys_.ctrl = k->modifiers() & Qt::ControlModifier;
        keys_.shift = k->modifiers() & Qt::ShiftModifier;
      }
      break;
    }
    // Events not listed return here without a refresh, so the panel is not restyled for them.
    default: return QWidget::eventFilter(watched, event);
  }
  refresh();
  return QWidget::eventFilter(watched, event);
}

void KeyPanel::setKnobDrag(bool on) {
  // Set by the tool bar while a length knob is dragged; keyPanelState reads it together with the
  // held keys.
  keys_.knobDrag = on;
  refresh();
}

void KeyPanel::refresh() {
  // The drag state is read fresh on each refresh rather than kept from events.
  keys_.dragging = editing_.dragging();
  state_ = keyPanelState(editor_, keys_);
  setVisible(state_.shown);
  // A hidden panel skips all label updates.
  if (!state_.shown) return;
  // Restyling is not free; this runs on every pointer move.
  const auto light = [](QLabel* l, bool lit) {
    const QString style = lit ? kLit : QString();
    if (l->styleSheet() != style) l->setStyleSheet(style);
  };
  light(ctrl_, state_.ctrlLit);
  // Any meaning other than FineAdjustment shows the grid-off text.
  ctrlText_->setText(state_.ctrlMeaning == KeyPanelState::CtrlMeaning::FineAdjustment
                         ? textIn(language_, " = Feineinstellung   ", " = Fine adjustment   ", " = Réglage fin   ")
                         : textIn(language_, " = Raster aus   ", " = Grid off   ", " = Grille désactivée   "));
  light(shift_, state_.shiftLit);
  shiftText_->setText(state_.shiftMeaning == KeyPanelState::ShiftMeaning::CaptureOff
                          ? textIn(language_, " = Fangen aus   ", " = Capture off   ", " = Capture désactivée   ")
                          : textIn(language_, " = 1/2 Raster   ", " = 1/2 grid   ", " = 1/2 grille   "));
  // The SPACE key, its meaning and the bend counter are shown or hidden as a group.
  for (QLabel* l : {space_, spaceText_, bendCounter_}) l->setVisible(state_.spaceShown);
  bendCounter_->setText(QString::fromStdString(state_.bendCounter));
}

}  // namespace tracora
