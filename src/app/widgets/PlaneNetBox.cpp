// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/PlaneNetBox.h"

#include <QLineEdit>

#include "editor/Editor.h"
#include "editor/LayerKeys.h"

namespace tracora {

PlaneNetBox::PlaneNetBox(Editor& editor, Language language, QWidget* parent)
    : QComboBox(parent), editor_(editor) {
  // NoInsert keeps typed names out of the list. They reach the board only through commit.
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMinimumContentsLength(8);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  lineEdit()->setPlaceholderText(textIn(language, "(kein Netz)", "(no net)", "(aucun réseau)"));
  setToolTip(textIn(language, "Netz der Massefläche: ihre Pads werden mit Stegen angebunden, alle anderen freigestellt",
                    "Net of the ground plane: its pads are joined with spokes, every other pad is cleared",
                    "Réseau du plan de masse : ses pastilles sont reliées par des rayons, les autres dégagées"));
  // activated comes only from the user's choice, never from the setCurrentIndex calls in
  // showLayer.
  connect(this, &QComboBox::activated, this, [this] { commit(); });
  // Return applies a typed name; leaving the field does not (it also leaves
  // when the window closes, with the board already gone).
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { commit(); });
}

// The list starts with the empty "no net" entry, followed by the board's net names. The layer's
// current net is appended when it is not among them, so it can still be shown. The items are
// rebuilt only when they differ from the list shown. filling_ keeps commit from writing anything
// back meanwhile.
void PlaneNetBox::showLayer(int layer) {
  layer_ = layer;
  const Board* board = editor_.board();
  QStringList names{QString()};
  if (board)
    for (const std::string& n : boardNetNames(*board)) names << QString::fromStdString(n);
  const QString current = board ? QString::fromStdString(board->header.planeNetOf(layer)) : QString();
  if (!names.contains(current)) names << current;
  filling_ = true;
  QStringList shown;
  for (int i = 0; i < count(); ++i) shown << itemText(i);
  if (shown != names) {
    clear();
    addItems(names);
  }
  // setEditText puts the current net into the edit line even when the index leaves it showing
  // something else.
  setCurrentIndex(int(names.indexOf(current)));
  setEditText(current);
  filling_ = false;
}

void PlaneNetBox::commit() {
  // Ignored while the box is being filled and for any layer that is not copper. Surrounding blanks
  // are trimmed before the net is set.
  if (filling_ || !isCopperLayer(layer_)) return;
  setPlaneNet(editor_, layer_, currentText().trimmed().toStdString());
}

QString planeNetCaption(int layer, Language language) {
  // Layer 1 maps to LayerC1's name, and each following layer to the next text ID.
  const QString name = text(TextId(int(TextId::LayerC1) + layer - 1), language);
  return textIn(language, "Netz der Massefläche %1:", "Plane net %1:", "Réseau du plan de masse %1 :").arg(name);
}

}  // namespace tracora
