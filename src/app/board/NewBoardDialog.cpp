// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board/NewBoardDialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/widgets/DialogButtons.h"
#include "app/window/UiText.h"
#include "model/Units.h"

namespace tracora {
namespace {

// Largest side in mm. For a round board, selectKind caps the distance at kMaxRoundDistanceMm
// instead.
constexpr double kMaxSideMm = 500;
constexpr double kMaxRoundDistanceMm = 99.99;

}  // namespace

NewBoardDialog::NewBoardDialog(Language language, bool mil, Prompts& prompts, QWidget* parent)
    : QDialog(parent), language_(language), mil_(mil), prompts_(prompts) {
  setObjectName(QStringLiteral("NewBoardDlg"));
  setWindowTitle(uiText(TextId::NewBoardCaption, language));
  auto* layout = new QVBoxLayout(this);

  auto* kinds = new QHBoxLayout;
  // The three checkable, auto-exclusive buttons share one layout and act as a radio group. A click
  // calls selectKind with that button's kind.
  const auto kindButton = [&](const char* name, TextId caption, NewBoardKind kind) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(uiText(caption, language));
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setMinimumSize(150, 80);
    connect(b, &QToolButton::clicked, this, [this, kind] { selectKind(kind); });
    kinds->addWidget(b);
    return b;
  };
  emptyButton_ = kindButton("SB_Empty", TextId::NewBoardEmpty, NewBoardKind::Empty);
  rectangleButton_ = kindButton("SB_Rectangle", TextId::NewBoardRectangle, NewBoardKind::Rectangle);
  roundButton_ = kindButton("SB_Round", TextId::NewBoardRound, NewBoardKind::Round);
  layout->addLayout(kinds);

  auto* form = new QFormLayout;
  name_ = new QLineEdit(text(TextId::NewBoardName, language), this);
  name_->setObjectName(QStringLiteral("E_Name"));
  name_->setMaxLength(30);
  form->addRow(uiText(TextId::NewBoardNameLabel, language), name_);
  // Defaults in mm: width 160, height 100, distance 20, diameter 100. lengthBox converts them to
  // mil when mil_ is set.
  width_ = lengthBox("SE_Width", 160, kMaxSideMm);
  height_ = lengthBox("SE_Height", 100, kMaxSideMm);
  distance_ = lengthBox("SE_Distance", 20, kMaxSideMm);
  diameter_ = lengthBox("SE_Diameter", 100, kMaxSideMm);
  // Distance may be 0. The other boxes keep lengthBox's lower limit of 1 mm, or its mil
  // equivalent.
  distance_->setMinimum(0);
  widthLabel_ = new QLabel(uiText(TextId::NewBoardWidth, language), this);
  heightLabel_ = new QLabel(uiText(TextId::NewBoardHeight, language), this);
  diameterLabel_ = new QLabel(uiText(TextId::NewBoardDiameter, language), this);
  distanceLabel_ = new QLabel(uiText(TextId::NewBoardDistance, language), this);
  form->addRow(widthLabel_, width_);
  form->addRow(heightLabel_, height_);
  form->addRow(diameterLabel_, diameter_);
  form->addRow(distanceLabel_, distance_);
  layout->addLayout(form);

  workspace_ = new QLabel(this);
  workspace_->setObjectName(QStringLiteral("L_Workspace"));
  layout->addWidget(workspace_);

  QDialogButtonBox* buttons = okCancelButtons(this, language);
  layout->addWidget(buttons);

  // Any size change recomputes the workspace line.
  for (QDoubleSpinBox* box : {width_, height_, distance_, diameter_})
    connect(box, &QDoubleSpinBox::valueChanged, this, &NewBoardDialog::updateWorkspace);
  emptyButton_->setChecked(true);
  // setChecked does not emit clicked, so selectKind is called directly to set the visibility and
  // the workspace text.
  selectKind(NewBoardKind::Empty);
}

QDoubleSpinBox* NewBoardDialog::lengthBox(const char* name, double defaultMm, double maxMm) {
  auto* box = new QDoubleSpinBox(this);
  box->setObjectName(QString::fromLatin1(name));
  box->setDecimals(2);
  // The step is 0.01 in both units.
  box->setSingleStep(0.01);
  const double factor = mil_ ? kMilPerMm : 1.0;
  box->setRange(1 * factor, maxMm * factor);
  box->setValue(defaultMm * factor);
  box->setSuffix(mil_ ? QStringLiteral(" mil") : QStringLiteral(" mm"));
  return box;
}

// Converts back to mm: in mil mode the shown value is divided by kMilPerMm.
double NewBoardDialog::mm(const QDoubleSpinBox* box) const { return mil_ ? box->value() / kMilPerMm : box->value(); }

// Round shows the diameter in place of width and height, and Empty hides the distance too.
// Lowering the distance maximum clamps the current value: a 150 mm distance becomes 99.99 mm on
// switching to Round.
void NewBoardDialog::selectKind(NewBoardKind kind) {
  kind_ = kind;
  const bool round = kind == NewBoardKind::Round;
  const bool outline = kind != NewBoardKind::Empty;
  width_->setVisible(!round);
  widthLabel_->setVisible(!round);
  height_->setVisible(!round);
  heightLabel_->setVisible(!round);
  diameter_->setVisible(round);
  diameterLabel_->setVisible(round);
  distance_->setVisible(outline);
  distanceLabel_->setVisible(outline);
  const double factor = mil_ ? kMilPerMm : 1.0;
  distance_->setMaximum((round ? kMaxRoundDistanceMm : kMaxSideMm) * factor);
  updateWorkspace();
}

// All four sizes are read whatever the kind, including boxes that are hidden; planNewBoard
// receives the kind with them.
NewBoardChoice NewBoardDialog::choice() const {
  NewBoardChoice c;
  c.name = name_->text();
  c.input.kind = kind_;
  c.input.widthMm = mm(width_);
  c.input.heightMm = mm(height_);
  c.input.distanceMm = mm(distance_);
  c.input.diameterMm = mm(diameter_);
  return c;
}

void NewBoardDialog::updateWorkspace() {
  // The plan gives width and height in units. They are shown in mm, or multiplied by kMilPerMm for
  // mil, with two decimals. A plan that is too big turns the text red.
  const NewBoardPlan plan = planNewBoard(choice().input, false);
  const double factor = mil_ ? kMilPerMm : 1.0;
  workspace_->setText(uiText(TextId::NewBoardWorkspace, language_)
                          .arg(unitsToMm(plan.width) * factor, 0, 'f', 2)
                          .arg(unitsToMm(plan.height) * factor, 0, 'f', 2)
                          .arg(mil_ ? QStringLiteral("mil") : QStringLiteral("mm")));
  workspace_->setStyleSheet(plan.tooBig() ? QStringLiteral("color: red") : QString());
}

void NewBoardDialog::done(int result) {
  // The same plan check runs on OK. A board that is too big shows an error and returns without
  // closing.
  if (result == QDialog::Accepted && planNewBoard(choice().input, false).tooBig()) {
    prompts_.message(MessageKind::Error, text(TextId::MessageCaption, language_), text(TextId::BoardTooBig, language_),
                     Buttons::Ok);
    return;  // stays open
  }
  QDialog::done(result);
}

std::optional<NewBoardChoice> NewBoardDialog::ask() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  // choice() is read after exec(), so on OK it reflects a plan that was not too big.
  return choice();
}

}  // namespace tracora
