// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The net of a ground plane: an editable list of the board's net names. The
// empty entry is "no net" (the thermal marks decide). Used by the board page
// of the properties panel and beside the ground-plane button.

#include <QComboBox>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/Texts.h"

namespace tracora {

class Editor;

class PlaneNetBox : public QComboBox {
  Q_OBJECT
 public:
  PlaneNetBox(Editor& editor, Language language, QWidget* parent);

  // Shows the net of this copper layer's plane on the active board.
  void showLayer(int layer);
  int layer() const { return layer_; }

 private:
  void commit();

  Editor& editor_;
  int layer_ = 0;
  bool filling_ = false;
};

// "Plane net C2:" in the language (German layer names).
QString planeNetCaption(int layer, Language language);

}  // namespace tracora
