// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/text/TextDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/widgets/DialogButtons.h"
#include "app/window/UiText.h"
#include "model/Ansi.h"

namespace tracora {

// Lays out the text field, which allows at most 99 characters, and then the height, weight, style,
// mirror, orientation and numbering fields, then OK/Cancel. The height box has this dialog as its
// event filter.
TextDialog::TextDialog(Language language, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TLinienText_Dlg"));
  setWindowTitle(uiText(TextId::TextDlgCaption, language));
  auto* layout = new QVBoxLayout(this);

  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("E_Text"));
  text_->setMaxLength(99);
  layout->addWidget(text_);

  auto* form = new QFormLayout;
  height_ = new QDoubleSpinBox(this);
  height_->setObjectName(QStringLiteral("SE_Hoehe"));
  // Height runs from 0.1 to 50 mm and starts at 2.0.
  height_->setRange(0.1, 50);
  height_->setDecimals(2);
  height_->setSingleStep(0.1);
  height_->setValue(2.0);
  height_->installEventFilter(this);
  form->addRow(uiText(TextId::TextDlgHeight, language), height_);
  layout->addLayout(form);

  // Makes three radio buttons in a group box and stores them in out in order, so index 0, 1 and 2
  // map to the values 0, 1 and 2. The middle button is checked by default.
  auto group = [&](TextId caption, const char* const names[3], const TextId labels[3], QRadioButton* out[3]) {
    auto* box = new QGroupBox(uiText(caption, language), this);
    auto* row = new QHBoxLayout(box);
    for (int i = 0; i < 3; ++i) {
      out[i] = new QRadioButton(uiText(labels[i], language), box);
      out[i]->setObjectName(QString::fromLatin1(names[i]));
      row->addWidget(out[i]);
    }
    out[1]->setChecked(true);
    layout->addWidget(box);
  };
  static const char* const weightNames[3] = {"RB_Duenn", "RB_Normal", "RB_Dick"};
  static const TextId weightLabels[3] = {TextId::TextThin, TextId::TextNormal, TextId::TextBold};
  group(TextId::TextDlgWeight, weightNames, weightLabels, weight_);
  static const char* const styleNames[3] = {"RB_Stil_Eng", "RB_Stil_Normal", "RB_Stil_Weit"};
  static const TextId styleLabels[3] = {TextId::TextNarrow, TextId::TextNormal, TextId::TextWide};
  group(TextId::TextStyle, styleNames, styleLabels, style_);
  // Each weight change reapplies the height limit. toggled fires for both the button that loses
  // its check and the one that gains it.
  for (QRadioButton* b : weight_) connect(b, &QRadioButton::toggled, this, [this] { applyHeightLimit(); });

  auto* mirror = new QGroupBox(uiText(TextId::TextMirror, language), this);
  auto* mirrorRow = new QHBoxLayout(mirror);
  horizontal_ = new QCheckBox(uiText(TextId::TextHorizontal, language), mirror);
  horizontal_->setObjectName(QStringLiteral("CB_Horz"));
  vertical_ = new QCheckBox(uiText(TextId::TextVertical, language), mirror);
  vertical_->setObjectName(QStringLiteral("CB_Vert"));
  mirrorRow->addWidget(horizontal_);
  mirrorRow->addWidget(vertical_);
  layout->addWidget(mirror);

  auto* orientation = new QGroupBox(uiText(TextId::TextOrientation, language), this);
  auto* orientationRow = new QHBoxLayout(orientation);
  angle_ = new QSpinBox(orientation);
  angle_->setObjectName(QStringLiteral("SE_Winkel"));
  angle_->setRange(0, 359);
  angle_->setSuffix(QStringLiteral(" °"));
  orientationRow->addWidget(angle_);
  // Quick buttons for 0, 90, 180 and 270 degrees. With autoDefault off, Enter does not press them.
  for (int a : {0, 90, 180, 270}) {
    auto* b = new QPushButton(QString::number(a) + QStringLiteral("°"), orientation);
    b->setObjectName(QStringLiteral("B_W%1").arg(a));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, a] { angle_->setValue(a); });
    orientationRow->addWidget(b);
  }
  layout->addWidget(orientation);

  auto* automatic = new QGroupBox(uiText(TextId::TextAutomatic, language), this);
  auto* automaticRow = new QHBoxLayout(automatic);
  addNumber_ = new QCheckBox(uiText(TextId::TextAddNumber, language), automatic);
  addNumber_->setObjectName(QStringLiteral("CB_WillsteZahl"));
  start_ = new QSpinBox(automatic);
  start_->setObjectName(QStringLiteral("SE_Start"));
  start_->setRange(0, 9999);
  automaticRow->addWidget(addNumber_);
  automaticRow->addWidget(new QLabel(uiText(TextId::TextStartAt, language), automatic));
  automaticRow->addWidget(start_);
  layout->addWidget(automatic);

  layout->addWidget(okCancelButtons(this, language));
  text_->setFocus();
}

bool TextDialog::eventFilter(QObject* watched, QEvent* event) {
  // Losing focus on the height box applies the limit. Return or Enter in the box applies the limit
  // and then accepts. That key event is consumed so the spin box never sees it, and all other
  // events go on to QDialog.
  if (watched == height_) {
    if (event->type() == QEvent::FocusOut) applyHeightLimit();
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        applyHeightLimit();
        accept();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TextDialog::applyHeightLimit() {
  // Does nothing unless the limit is switched on. Otherwise the height is replaced by
  // limitedTextHeight for the checked weight, with thin as 0, bold as 2 and normal as 1.
  if (!limitHeight_) return;
  const int weight = weight_[0]->isChecked() ? 0 : weight_[2]->isChecked() ? 2 : 1;
  height_->setValue(limitedTextHeight(height_->value(), weight));
}

void TextDialog::setSettings(const TextToolSettings& s) {
  text_->setText(fromAnsi(s.text));
  // The height is set before the weight. A weight toggle from the next line, which reapplies the
  // limit when it is on, therefore acts on the loaded height.
  height_->setValue(s.heightMm);
  // Out-of-range weights and styles are clamped, so a weight of 5 checks the bold button and -1
  // checks the thin one.
  weight_[std::clamp(s.weight, 0, 2)]->setChecked(true);
  style_[std::clamp(s.style, 0, 2)]->setChecked(true);
  horizontal_->setChecked(s.mirrorHorizontal);
  vertical_->setChecked(s.mirrorVertical);
  // Brings any rotation into 0..359. For example, -90 becomes (-90 + 360) % 360 = 270, and 450
  // becomes 90.
  angle_->setValue(((s.rotation % 360) + 360) % 360);
  addNumber_->setChecked(s.addNumber);
  start_->setValue(s.startAt);
}

TextToolSettings TextDialog::settings() const {
  TextToolSettings s;
  s.text = toAnsi(text_->text());
  s.heightMm = height_->value();
  s.weight = weight_[0]->isChecked() ? 0 : weight_[2]->isChecked() ? 2 : 1;
  s.style = style_[0]->isChecked() ? 0 : style_[2]->isChecked() ? 2 : 1;
  s.mirrorHorizontal = horizontal_->isChecked();
  s.mirrorVertical = vertical_->isChecked();
  s.rotation = angle_->value();
  s.addNumber = addNumber_->isChecked();
  s.startAt = start_->value();
  return s;
}

bool runTextDialog(QWidget* parent, Language language, bool limitHeight, TextToolSettings& settings) {
  // The values live in the settings, which the caller keeps for the run.
  TextDialog dialog(language, parent);
  // The limit is set before the settings are loaded, so a non-normal weight loaded through
  // setSettings already triggers the height limit. The caller's settings are replaced only on OK.
  dialog.setLimitHeight(limitHeight);
  dialog.setSettings(settings);
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.settings();
  return true;
}

}  // namespace tracora
