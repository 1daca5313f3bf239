// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key panel beside the help line: while the pointer is over the board
// in a mode where the modifiers change what a click means, it names them
// (CTRL: grid off, SHIFT: half grid or, with CTRL, capture off) and lights
// the ones held; while a track or zone is drawn it adds SPACE with the
// bend-mode counter.

#include <QWidget>

#include "editor/KeyPanelState.h"
#include "model/Texts.h"

class QLabel;

namespace tracora {

class BoardCanvas;
class CanvasEditing;
class Editor;

class KeyPanel : public QWidget {
  Q_OBJECT

 public:
  KeyPanel(BoardCanvas& canvas, const Editor& editor, const CanvasEditing& editing, Language language,
           QWidget* parent = nullptr);

  // Shows what the editor's state and the keys held mean now.
  void refresh();
  const KeyPanelState& state() const { return state_; }
  // A length field's knob is dragged: CTRL means fine steps meanwhile.
  void setKnobDrag(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const Editor& editor_;
  const CanvasEditing& editing_;
  Language language_;
  KeySituation keys_;
  KeyPanelState state_;
  QLabel* ctrl_ = nullptr;
  QLabel* ctrlText_ = nullptr;
  QLabel* shift_ = nullptr;
  QLabel* shiftText_ = nullptr;
  QLabel* space_ = nullptr;
  QLabel* spaceText_ = nullptr;
  QLabel* bendCounter_ = nullptr;
};

}  // namespace tracora
