// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board/BoardPropertiesDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "app/widgets/DialogButtons.h"
#include "app/window/UiText.h"
#include "model/Ansi.h"
#include "model/Rounding.h"
#include "model/Units.h"

namespace tracora {
namespace {

// Allowed side length in mm. lengthBox turns these into each box's range, multiplied by kMilPerMm
// when sizes are shown in mil.
constexpr double kMinSideMm = 1;
constexpr double kMaxSideMm = 500;

// True when any object lies on inner layer I1 or I2. The constructor evaluates it once, so done()
// warns only about elements that were there when the dialog opened.
bool hasInnerLayerElements(const Board& board) {
  return std::any_of(board.objects.begin(), board.objects.end(),
                     [](const LayoutObject& o) { return o.layer == Layer::I1 || o.layer == Layer::I2; });
}

}  // namespace

BoardPropertiesDialog::BoardPropertiesDialog(Language language, bool mil, const Board& board, Prompts& prompts,
                                             QWidget* parent)
    : QDialog(parent), language_(language), mil_(mil), prompts_(prompts), innerLayerElements_(hasInnerLayerElements(board)) {
  setObjectName(QStringLiteral("BoardProperties"));
  setWindowTitle(uiText(TextId::BoardPropertiesCaption, language));
  // initial_ holds the board as opened, with its name trimmed. properties() falls back to its
  // sizes for untouched fields, and done() compares its multilayer flag with the check box.
  initial_ = {fromAnsi(board.name).trimmed(), board.header.width, board.header.height, board.header.innerLayers != 0};

  auto* form = new QFormLayout(this);
  name_ = new QLineEdit(initial_.name, this);
  name_->setObjectName(QStringLiteral("E_Board"));
  name_->setMaxLength(30);  // what a project file keeps of a board name
  form->addRow(uiText(TextId::NewBoardNameLabel, language), name_);
  width_ = lengthBox("SE_BoardX", initial_.width);
  height_ = lengthBox("SE_BoardY", initial_.height);
  // These are read back after setValue, so they hold the value as the box rounded it to two
  // decimals. units() compares against exactly these values.
  shownWidth_ = width_->value();
  shownHeight_ = height_->value();
  form->addRow(uiText(TextId::NewBoardWidth, language), width_);
  form->addRow(uiText(TextId::NewBoardHeight, language), height_);
  multilayer_ = new QCheckBox(uiText(TextId::Multilayer, language), this);
  multilayer_->setObjectName(QStringLiteral("CB_InnerLayer"));
  multilayer_->setChecked(initial_.multilayer);
  form->addRow(multilayer_);
  form->addRow(okCancelButtons(this, language));
}

QDoubleSpinBox* BoardPropertiesDialog::lengthBox(const char* name, std::int32_t units) {
  auto* box = new QDoubleSpinBox(this);
  box->setObjectName(QString::fromLatin1(name));
  box->setDecimals(2);
  // In mil a step is 1 mil; in mm it is 0.01 mm.
  box->setSingleStep(mil_ ? 1 : 0.01);
  const double factor = mil_ ? kMilPerMm : 1.0;
  const double mm = unitsToMm(units);
  // A board from a file may be larger than the dialog would allow; showing
  // it must not shrink it.
  box->setRange(kMinSideMm * factor, std::max(kMaxSideMm, mm) * factor);
  // For example, a 600 mm board shown in mm gets the range 1..600 rather than 1..500.
  box->setValue(mm * factor);
  box->setSuffix(mil_ ? QStringLiteral(" mil") : QStringLiteral(" mm"));
  return box;
}

// Turns a box back into board units. An untouched box returns the stored size unchanged. Otherwise
// a mil value is multiplied by kUnitsPerMil and an mm value goes through mmToUnits, and the result
// is rounded to int32.
std::int32_t BoardPropertiesDialog::units(const QDoubleSpinBox* box, std::int32_t initial, double shown) const {
  // The field shows two decimals: an untouched field keeps the exact size.
  if (box->value() == shown) return initial;
  return roundToInt32(mil_ ? box->value() * kUnitsPerMil : mmToUnits(box->value()));
}

BoardProperties BoardPropertiesDialog::properties() const {
  return {name_->text(), units(width_, initial_.width, shownWidth_), units(height_, initial_.height, shownHeight_),
          multilayer_->isChecked()};
}

void BoardPropertiesDialog::done(int result) {
  // The question is asked only on OK, and only when the board had inner layers, the box is now
  // unchecked and elements lie on I1 or I2. Every other case closes at once.
  if (result == QDialog::Accepted && initial_.multilayer && !multilayer_->isChecked() && innerLayerElements_) {
    const Answer a = prompts_.message(MessageKind::Warning, text(TextId::MessageCaption, language_),
                                      text(TextId::ConfirmDeleteInnerLayers, language_), Buttons::OkCancel);
    // Any answer other than Ok restores the check box and returns without calling QDialog::done,
    // so exec() keeps running.
    if (a != Answer::Ok) {
      multilayer_->setChecked(true);
      return;  // stays open
    }
  }
  QDialog::done(result);
}

std::optional<BoardProperties> BoardPropertiesDialog::ask() {
  // exec() ends through done() above, so the values read here have passed the inner-layer
  // question.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return properties();
}

}  // namespace tracora
