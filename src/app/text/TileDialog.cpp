// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/text/TileDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/widgets/DialogButtons.h"
#include "app/window/UiText.h"
#include "checks/ObjectBounds.h"
#include "editor/Editor.h"
#include "editor/Selection.h"
#include "model/ObjectList.h"
#include "view/ListPreview.h"

namespace tracora {

namespace {

// Builds a two-decimal spin box for a length in mm under the given object name. The value is set
// after the range, so a start value outside `lo`..`hi` is clamped into it.
QDoubleSpinBox* mmBox(QWidget* parent, const char* name, double lo, double hi, double value) {
  auto* b = new QDoubleSpinBox(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setRange(lo, hi);
  b->setDecimals(2);
  b->setValue(value);
  return b;
}

// Counts the objects flagged as selected on the active board. Without a board the count is zero.
size_t selectedCount(const Editor& editor) {
  size_t n = 0;
  if (const Board* b = editor.board())
    for (const LayoutObject& o : b->objects) n += o.selected ? 1 : 0;
  return n;
}

}  // namespace

// The selection count and the pad centres are read once, here, so the limit and the pad list stay
// fixed while the dialog is open. The final refresh sets the enabled states and draws the first
// preview.
TileDialog::TileDialog(Language language, Editor& editor, QWidget* parent)
    : QDialog(parent), language_(language), editor_(editor) {
  setObjectName(QStringLiteral("TKachel2Dlg"));
  setWindowTitle(uiText(TextId::TileCaption, language));
  limit_ = tileLimit(selectedCount(editor));
  pads_ = selectedPadCentres(editor);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);

  tiles_ = new QRadioButton(uiText(TextId::TileCaption, language), this);
  tiles_->setObjectName(QStringLiteral("RB_Kacheln"));
  tiles_->setChecked(true);
  left->addWidget(tiles_);
  tileGroup_ = new QGroupBox(this);
  auto* tf = new QFormLayout(tileGroup_);
  countX_ = new QSpinBox(tileGroup_);
  countX_->setObjectName(QStringLiteral("SE_X"));
  countX_->setRange(1, 99);
  countX_->setValue(2);
  dx_ = mmBox(tileGroup_, "SE_dX", -499.99, 499.99, 2.54);
  auto* rowX = new QHBoxLayout;
  rowX->addWidget(countX_);
  rowX->addWidget(new QLabel(uiText(TextId::ShapeDistance, language), tileGroup_));
  rowX->addWidget(dx_);
  tf->addRow(uiText(TextId::TileHorizontal, language), rowX);
  countY_ = new QSpinBox(tileGroup_);
  countY_->setObjectName(QStringLiteral("SE_Y"));
  countY_->setRange(1, 99);
  countY_->setValue(1);
  dy_ = mmBox(tileGroup_, "SE_dY", -499.99, 499.99, 2.54);
  auto* rowY = new QHBoxLayout;
  rowY->addWidget(countY_);
  rowY->addWidget(new QLabel(uiText(TextId::ShapeDistance, language), tileGroup_));
  rowY->addWidget(dy_);
  tf->addRow(uiText(TextId::TileVertical, language), rowY);
  maximum_ = new QLabel(uiText(TextId::TileMaximum, language).arg(limit_), tileGroup_);
  maximum_->setObjectName(QStringLiteral("P_MaxKacheln"));
  tf->addRow(maximum_);
  left->addWidget(tileGroup_);

  circular_ = new QRadioButton(uiText(TextId::TileCircular, language), this);
  circular_->setObjectName(QStringLiteral("RB_Kreisfoermig"));
  left->addWidget(circular_);
  circleGroup_ = new QGroupBox(this);
  auto* cf = new QFormLayout(circleGroup_);
  number_ = new QSpinBox(circleGroup_);
  number_->setObjectName(QStringLiteral("SE_Anzahl"));
  // The total number is capped by the tile limit as well as by 99. With a limit of 1 the range is
  // 1..1, and the start value of 2 drops to 1 through the min with the maximum.
  number_->setRange(1, std::min(limit_, 99));
  number_->setValue(std::min(2, number_->maximum()));
  cf->addRow(uiText(TextId::TileNumberTotal, language), number_);
  radius_ = mmBox(circleGroup_, "SE_Radius", -299.99, 299.99, 10);
  cf->addRow(uiText(TextId::ShapeRadius, language), radius_);
  angle_ = mmBox(circleGroup_, "SE_Winkel", -180, 180, 15);
  cf->addRow(uiText(TextId::TileAngle, language), angle_);
  angleRange_ = new QLabel(circleGroup_);
  angleRange_->setObjectName(QStringLiteral("P_Winkel"));
  cf->addRow(angleRange_);
  rotate_ = new QCheckBox(uiText(TextId::TileRotate, language), circleGroup_);
  rotate_->setObjectName(QStringLiteral("CB_Mitdrehen"));
  rotate_->setChecked(true);
  cf->addRow(rotate_);
  startX_ = mmBox(circleGroup_, "SE_MP_XOffset", -99.99, 99.99, 0);
  startY_ = mmBox(circleGroup_, "SE_MP_YOffset", -99.99, 99.99, 0);
  centre_ = new QPushButton(uiText(TextId::TileCenter, language), circleGroup_);
  centre_->setObjectName(QStringLiteral("B_Center"));
  centre_->setAutoDefault(false);
  auto* startRow = new QHBoxLayout;
  startRow->addWidget(new QLabel(QStringLiteral("X:"), circleGroup_));
  startRow->addWidget(startX_);
  startRow->addWidget(new QLabel(QStringLiteral("Y:"), circleGroup_));
  startRow->addWidget(startY_);
  startRow->addWidget(centre_);
  cf->addRow(uiText(TextId::TileStartPoint, language), startRow);
  padMinus_ = new QPushButton(QStringLiteral("-"), circleGroup_);
  padMinus_->setObjectName(QStringLiteral("SB_PadMinus"));
  padPlus_ = new QPushButton(QStringLiteral("+"), circleGroup_);
  padPlus_->setObjectName(QStringLiteral("SB_PadPlus"));
  padCounter_ = new QLabel(circleGroup_);
  padCounter_->setObjectName(QStringLiteral("L_Pads"));
  for (QPushButton* b : {padMinus_, padPlus_}) b->setAutoDefault(false);
  auto* padRow = new QHBoxLayout;
  padRow->addWidget(padMinus_);
  padRow->addWidget(padCounter_);
  padRow->addWidget(padPlus_);
  cf->addRow(uiText(TextId::TileSelectPad, language), padRow);
  left->addWidget(circleGroup_);
  left->addWidget(okCancelButtons(this, language));

  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("PB_Vorschau"));
  preview_->setFixedSize(240, 240);
  preview_->setFrameShape(QFrame::Box);
  layout->addWidget(preview_);

  // Both count boxes go through countChanged, which is told which box changed so that
  // limitTileCounts can cut the counts back with the changed axis in mind.
  connect(countX_, &QSpinBox::valueChanged, this, [this] { countChanged(true); });
  connect(countY_, &QSpinBox::valueChanged, this, [this] { countChanged(false); });
  for (QDoubleSpinBox* b : {dx_, dy_, radius_, angle_, startX_, startY_})
    connect(b, &QDoubleSpinBox::valueChanged, this, [this] { refresh(); });
  connect(number_, &QSpinBox::valueChanged, this, [this] { refresh(); });
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{tiles_, rotate_})
    connect(b, &QAbstractButton::toggled, this, [this] { refresh(); });
  // loading_ holds back the refreshes that the two setValue calls would trigger, so the preview is
  // redrawn once, after both offsets are zero.
  connect(centre_, &QPushButton::clicked, this, [this] {
    loading_ = true;
    startX_->setValue(0);
    startY_->setValue(0);
    loading_ = false;
    refresh();
  });
  connect(padMinus_, &QPushButton::clicked, this, [this] { stepPad(-1); });
  connect(padPlus_, &QPushButton::clicked, this, [this] { stepPad(1); });
  refresh();
}

// When the columns times the rows exceed the limit, the counts are cut back and written to the
// boxes with loading_ set. This keeps the setValue signals from re-entering here or redrawing
// half-updated values. For example, with a limit of 6, 2 columns and the rows raised to 4, the
// product is 8, so the counts are cut.
void TileDialog::countChanged(bool x) {
  if (loading_) return;
  TileSettings s = settings();
  if (s.countX * s.countY > limit_) {
    limitTileCounts(s, limit_, x);
    loading_ = true;
    countX_->setValue(s.countX);
    countY_->setValue(s.countY);
    loading_ = false;
  }
  refresh();
}

// pad_ is -1 until a pad has been chosen. With 3 pads, + from -1 gives (-1+1+3)%3 = 0, the first
// pad, and - from -1 gives (0-1+3)%3 = 2, the last pad. From pad 2, + wraps to (2+1+3)%3 = 0.
// Nothing happens without pads.
void TileDialog::stepPad(int step) {
  if (pads_.empty()) return;
  const int n = int(pads_.size());
  pad_ = ((pad_ < 0 ? (step > 0 ? -1 : 0) : pad_) + step + n) % n;
  // The start point is the chosen pad's offset from the centre of the selection bounds, converted
  // to mm. The Y offset is negated, so it grows where board y shrinks.
  const PointD c = rectCentre(selectionBounds(*editor_.board()));
  loading_ = true;
  startX_->setValue((pads_[size_t(pad_)].x - c.x) / kUnitsPerMm);
  startY_->setValue(-(pads_[size_t(pad_)].y - c.y) / kUnitsPerMm);
  loading_ = false;
  refresh();
}

// Counts whose product exceeds the limit fall back to 1 × 1, and a total number above the box's
// maximum falls back to 1. The start offsets always begin at zero. loading_ keeps every setter
// from refreshing, so the single refresh at the end sees the complete settings.
void TileDialog::setSettings(const TileSettings& in) {
  TileSettings s = in;
  if (s.countX * s.countY > limit_) s.countX = s.countY = 1;
  if (s.number > number_->maximum()) s.number = 1;
  s.startXmm = s.startYmm = 0;
  loading_ = true;
  (s.circular ? circular_ : tiles_)->setChecked(true);
  countX_->setValue(s.countX);
  countY_->setValue(s.countY);
  dx_->setValue(s.dxMm);
  dy_->setValue(s.dyMm);
  number_->setValue(s.number);
  radius_->setValue(s.radiusMm);
  angle_->setValue(s.angle);
  rotate_->setChecked(s.rotate);
  startX_->setValue(0);
  startY_->setValue(0);
  loading_ = false;
  refresh();
}

// Reads every value straight from the widgets. The dialog keeps no other copy of the settings.
TileSettings TileDialog::settings() const {
  TileSettings s;
  s.circular = circular_->isChecked();
  s.countX = countX_->value();
  s.countY = countY_->value();
  s.dxMm = dx_->value();
  s.dyMm = dy_->value();
  s.number = number_->value();
  s.radiusMm = radius_->value();
  s.angle = angle_->value();
  s.rotate = rotate_->isChecked();
  s.startXmm = startX_->value();
  s.startYmm = startY_->value();
  return s;
}

// Returns at once while widgets are being filled. Only the group of the chosen mode is enabled,
// and a distance only when its direction has more than one copy.
void TileDialog::refresh() {
  if (loading_) return;
  const TileSettings s = settings();
  tileGroup_->setEnabled(!s.circular);
  circleGroup_->setEnabled(s.circular);
  dx_->setEnabled(s.countX > 1);
  dy_->setEnabled(s.countY > 1);
  // The start point, the centre button and the pad buttons take effect only when the copies are
  // rotated. The pad buttons also need at least one pad.
  for (QWidget* w : std::initializer_list<QWidget*>{startX_, startY_, centre_}) w->setEnabled(s.rotate);
  const bool pads = s.rotate && !pads_.empty();
  padMinus_->setEnabled(pads);
  padPlus_->setEnabled(pads);
  // Shows the chosen pad as 1-based. Before any pad has been stepped to, this reads "0/n".
  padCounter_->setText(QStringLiteral("%1/%2").arg(pad_ + 1).arg(pads_.size()));
  // The angle range covers the steps between the copies: 5 copies at 15° give (5-1)·15 = 60.00 °.
  angleRange_->setText(uiText(TextId::TileAngleRange, language_) +
                       QString::number((s.number - 1) * s.angle, 'f', 2) + QStringLiteral(" °"));
  // The preview objects are moved into a list of their own and drawn at the label's fixed 240 ×
  // 240 size.
  ObjectList list;
  for (LayoutObject& o : tilePreview(editor_, s)) list.append(std::move(o));
  preview_->setPixmap(QPixmap::fromImage(drawListPreview(list, preview_->size(), scheme_)));
}

// Without a board or a selection, the dialog is not shown and the result is false. On OK, the
// settings are written back before tileSelection runs, so the caller keeps the dialog's values
// even when no copies are made.
bool runTileDialog(QWidget* parent, Language language, Editor& editor, TileSettings& settings) {
  if (!editor.board() || !hasSelection(*editor.board())) return false;
  TileDialog dialog(language, editor, parent);
  dialog.setSettings(settings);
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.settings();
  return tileSelection(editor, settings);
}

}  // namespace tracora
