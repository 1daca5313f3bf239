// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/components/ComponentDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/components/ComponentTexts.h"
#include "model/Ansi.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// The order here matches the entries of both layer combo boxes, so a combo index is an index into
// this array.
constexpr std::uint8_t kLabelLayers[] = {Layer::C1, Layer::S1, Layer::C2, Layer::S2, Layer::O};
const QColor kSkyBlue(135, 206, 235);

// Returns the combo index for a layer. A layer not in the list falls back to index 1, the S1 (B1)
// entry.
int layerIndex(std::uint8_t layer) {
  for (int i = 0; i < 5; ++i)
    if (kLabelLayers[i] == layer) return i;
  return 1;
}

}  // namespace

// All controls are built once here. Until one of the open overloads creates a session, the
// handlers that need one return early.
ComponentDialog::ComponentDialog(Language language, Prompts& prompts, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts) {
  setObjectName(QStringLiteral("BezWertDlg"));
  build();
}

ComponentDialog::~ComponentDialog() = default;

void ComponentDialog::build() {
  const auto t = [this](ComponentText id) { return componentText(id, language_); };
  setWindowTitle(t(ComponentText::DialogCaption));
  auto* layout = new QVBoxLayout(this);
  auto* labels = new QGridLayout;
  layout->addLayout(labels);
  // named returns a plain QWidget*, so each result is cast back to its own control type.
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  id_ = static_cast<QLineEdit*>(named(new QLineEdit, "E_Bez"));
  value_ = static_cast<QLineEdit*>(named(new QLineEdit, "E_Wert"));
  idLayer_ = static_cast<QComboBox*>(named(new QComboBox, "CB_Layer_Bez"));
  valueLayer_ = static_cast<QComboBox*>(named(new QComboBox, "CB_Layer_Wert"));
  const bool german = language_ == Language::German;
  // Both name lists are index-aligned with kLabelLayers. German uses its own letters for the same
  // five layers.
  const char* kNames[] = {"C1=", "S1=", "C2=", "S2=", "O ="};
  const char* kGermanNames[] = {"K1=", "B1=", "K2=", "B2=", "U ="};
  for (int i = 0; i < 5; ++i) {
    idLayer_->addItem(QString::fromLatin1(german ? kGermanNames[i] : kNames[i]));
    valueLayer_->addItem(QString::fromLatin1(german ? kGermanNames[i] : kNames[i]));
  }
  idVisible_ = static_cast<QCheckBox*>(named(new QCheckBox(t(ComponentText::Visible)), "CB_Bez"));
  valueVisible_ = static_cast<QCheckBox*>(named(new QCheckBox(t(ComponentText::Visible)), "CB_Wert"));
  labels->addWidget(new QLabel(t(ComponentText::Id)), 0, 0);
  labels->addWidget(id_, 0, 1);
  labels->addWidget(idLayer_, 0, 2);
  labels->addWidget(idVisible_, 0, 3);
  labels->addWidget(new QLabel(t(ComponentText::Value)), 1, 0);
  labels->addWidget(value_, 1, 1);
  labels->addWidget(valueLayer_, 1, 2);
  labels->addWidget(valueVisible_, 1, 3);

  auto* look = new QHBoxLayout;
  layout->addLayout(look);
  height_ = static_cast<QDoubleSpinBox*>(named(new QDoubleSpinBox, "SE_Texthoehe"));
  height_->setRange(0.0, 9.9);  // 0 shows empty: the labels differ
  height_->setDecimals(2);
  height_->setSingleStep(0.1);
  // Shows a blank field for 0, which means no common height. lookFromControls then leaves the
  // height unset.
  height_->setSpecialValueText(QStringLiteral(" "));
  height_->setSuffix(QStringLiteral(" mm"));
  style_ = static_cast<QComboBox*>(named(new QComboBox, "CB_TextStil"));
  style_->addItems({t(ComponentText::Narrow), t(ComponentText::Normal), t(ComponentText::Wide)});
  weight_ = static_cast<QComboBox*>(named(new QComboBox, "CB_TextStaerke"));
  weight_->addItems({t(ComponentText::Thin), t(ComponentText::Normal), t(ComponentText::Bold)});
  look->addWidget(new QLabel(t(ComponentText::Height)));
  look->addWidget(height_);
  look->addWidget(new QLabel(t(ComponentText::Style)));
  look->addWidget(style_);
  look->addWidget(new QLabel(t(ComponentText::Weight)));
  look->addWidget(weight_);
  align_ = static_cast<QPushButton*>(named(new QPushButton(t(ComponentText::AlignText)), "B_TexteAusrichten"));
  layout->addWidget(align_);

  expand_ = static_cast<QToolButton*>(named(new QToolButton, "SB_Expand"));
  expand_->setArrowType(Qt::RightArrow);
  expand_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  expand_->setText(t(ComponentText::ShowPickPlace));
  layout->addWidget(expand_);
  placementBox_ = new QWidget;
  placementBox_->setObjectName(QStringLiteral("P_PickPlace"));
  auto* p = new QGridLayout(placementBox_);
  usePlacement_ = static_cast<QCheckBox*>(named(new QCheckBox(t(ComponentText::UsePickPlace)), "CB_PickPlaceData"));
  p->addWidget(usePlacement_, 0, 0, 1, 4);
  rotation_ = static_cast<QDoubleSpinBox*>(named(new QDoubleSpinBox, "SE_Rotation"));
  rotation_->setRange(0, 359.9);
  rotation_->setDecimals(1);
  p->addWidget(new QLabel(t(ComponentText::Rotation)), 1, 0);
  p->addWidget(rotation_, 1, 1);
  auto* angles = new QHBoxLayout;
  // Each button sets its angle. The rotation box's valueChanged then marks the field.
  for (int a : {0, 90, 180, 270}) {
    auto* b = new QPushButton(QString::number(a));
    b->setObjectName(QStringLiteral("B_W%1").arg(a));
    connect(b, &QPushButton::clicked, this, [this, a] { rotation_->setValue(a); });
    angles->addWidget(b);
    angleButtons_.push_back(b);
  }
  p->addLayout(angles, 1, 2, 1, 2);
  package_ = static_cast<QLineEdit*>(named(new QLineEdit, "E_Package"));
  comment_ = static_cast<QLineEdit*>(named(new QLineEdit, "E_Kommentar"));
  p->addWidget(new QLabel(t(ComponentText::Package)), 2, 0);
  p->addWidget(package_, 2, 1, 1, 3);
  p->addWidget(new QLabel(t(ComponentText::Comment)), 3, 0);
  p->addWidget(comment_, 3, 1, 1, 3);
  copper_ = static_cast<QRadioButton*>(named(new QRadioButton(t(ComponentText::Copper)), "RB_Kupfer"));
  silk_ = static_cast<QRadioButton*>(named(new QRadioButton(t(ComponentText::Silkscreen)), "RB_Best"));
  both_ = static_cast<QRadioButton*>(named(new QRadioButton(t(ComponentText::Both)), "RB_KupferBest"));
  p->addWidget(new QLabel(t(ComponentText::Centre)), 4, 0);
  p->addWidget(copper_, 4, 1);
  p->addWidget(silk_, 4, 2);
  p->addWidget(both_, 4, 3);
  offsetX_ = static_cast<QDoubleSpinBox*>(named(new QDoubleSpinBox, "SE_X"));
  offsetY_ = static_cast<QDoubleSpinBox*>(named(new QDoubleSpinBox, "SE_Y"));
  for (QDoubleSpinBox* s : {offsetX_, offsetY_}) {
    s->setRange(-99.9, 99.9);
    s->setDecimals(3);
    s->setSuffix(QStringLiteral(" mm"));
  }
  zeroOffset_ = static_cast<QPushButton*>(named(new QPushButton(t(ComponentText::ZeroOffset)), "B_ZeroOffset"));
  p->addWidget(new QLabel(t(ComponentText::OffsetX)), 5, 0);
  p->addWidget(offsetX_, 5, 1);
  p->addWidget(new QLabel(t(ComponentText::OffsetY)), 5, 2);
  p->addWidget(offsetY_, 5, 3);
  p->addWidget(zeroOffset_, 6, 3);
  layout->addWidget(placementBox_);
  // The pick-and-place section starts hidden and only toggleExpanded shows it.
  placementBox_->setVisible(false);

  auto* buttons = new QHBoxLayout;
  breakUp_ = static_cast<QPushButton*>(named(new QPushButton(t(ComponentText::BreakUp)), "B_Aufloesen"));
  auto* ok = static_cast<QPushButton*>(named(new QPushButton(t(ComponentText::Ok)), "B_OK"));
  auto* cancel = static_cast<QPushButton*>(named(new QPushButton(t(ComponentText::Cancel)), "B_Cancel"));
  // As the default button, OK is the one Enter presses.
  ok->setDefault(true);
  buttons->addWidget(breakUp_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &ComponentDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &ComponentDialog::reject);
  connect(breakUp_, &QPushButton::clicked, this, &ComponentDialog::breakUp);
  connect(expand_, &QToolButton::clicked, this, &ComponentDialog::toggleExpanded);
  // Ignored while fill runs or without a session. Otherwise the session realigns the labels and
  // the canvas is told to repaint.
  connect(align_, &QPushButton::clicked, this, [this] {
    if (initialising_ || !session_) return;
    highlight(align_);
    session_->alignLabels();
    emit liveChanged();
  });
  // textEdited fires only for typing and not for setText. So labelsTyped_ marks only the label
  // fields the user really changed, which matters when several components are open.
  for (QLineEdit* e : {id_, value_})
    connect(e, &QLineEdit::textEdited, this, [this, e] {
      labelsTyped_[e == id_ ? 0 : 1] = true;
      lookChanged(e);
    });
  // valueChanged and the signals below also fire for the setters in fill. lookChanged and
  // placementChanged ignore them while initialising_ is set.
  connect(height_, &QDoubleSpinBox::valueChanged, this, [this] { lookChanged(height_); });
  for (QComboBox* c : {style_, weight_, idLayer_, valueLayer_})
    connect(c, &QComboBox::currentIndexChanged, this, [this, c] { lookChanged(c); });
  for (QCheckBox* c : {idVisible_, valueVisible_})
    connect(c, &QCheckBox::toggled, this, [this, c] { lookChanged(c); });
  // Switching the use box on or off first enables or disables the placement fields, then sends the
  // change live.
  connect(usePlacement_, &QCheckBox::toggled, this, [this](bool on) {
    setPlacementEnabled(on);
    placementChanged(usePlacement_);
  });
  // toggled fires for the button switched off as well as the one switched on. Reacting only to
  // "on" gives one update per choice.
  for (QRadioButton* r : {copper_, silk_, both_})
    connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
      if (on) placementChanged(r);
    });
  for (QDoubleSpinBox* s : {offsetX_, offsetY_})
    connect(s, &QDoubleSpinBox::valueChanged, this, [this, s] { placementChanged(s); });
  // Each setValue fires valueChanged, so zeroing both offsets sends two live updates, one per
  // field.
  connect(zeroOffset_, &QPushButton::clicked, this, [this] {
    offsetX_->setValue(0);
    offsetY_->setValue(0);
  });
  // Only package_ and comment_ pass the cast; rotation_ gets its own connection below. Typing in
  // these only marks the field: their text reaches the session at accept, through
  // placementFromControls.
  for (QWidget* w : {static_cast<QWidget*>(rotation_), static_cast<QWidget*>(package_), static_cast<QWidget*>(comment_)})
    if (auto* e = qobject_cast<QLineEdit*>(w))
      connect(e, &QLineEdit::textEdited, this, [this, e] { highlight(e); });
  connect(rotation_, &QDoubleSpinBox::valueChanged, this, [this] {
    if (!initialising_) highlight(rotation_);
  });
}

// A new session replaces any earlier one. Break-up is offered only when the caller allows it and
// the session's component number is not 0.
void ComponentDialog::open(BoardChange& change, std::uint16_t n, bool breakUpAllowed, const StrokeGenerator& strokes) {
  session_ = std::make_unique<ComponentSession>(change, n, strokes);
  breakUp_->setEnabled(breakUpAllowed && session_->component() != 0);
  fill();
}

// Component editing on a list other than the board's never offers break-up.
void ComponentDialog::open(ObjectList& list, const StrokeGenerator& strokes) {
  session_ = std::make_unique<ComponentSession>(list, strokes);
  breakUp_->setEnabled(false);
  fill();
}

// initialising_ stays set until the end, so the setters here write nothing back into the session.
// Lengths are stored in units of 1/10000 mm: a height of 15000 shows as 1.50 mm.
void ComponentDialog::fill() {
  initialising_ = true;
  const LabelLook& look = session_->look();
  const PlacementFields& p = session_->placement();
  // Several components: their IDs and values differ, so the fields start
  // empty and change nothing unless typed into.
  const bool several = session_->multi();
  const QString various = several ? textIn(language_, "verschiedene", "various", "divers") : QString();
  id_->setText(several ? QString() : fromAnsi(look.idText));
  value_->setText(several ? QString() : fromAnsi(look.valueText));
  id_->setPlaceholderText(various);
  value_->setPlaceholderText(various);
  labelsTyped_ = {false, false};
  lastId_ = id_->text();
  lastValue_ = value_->text();
  idLayer_->setCurrentIndex(layerIndex(look.idLayer));
  valueLayer_->setCurrentIndex(layerIndex(look.valueLayer));
  idVisible_->setChecked(look.idVisible);
  valueVisible_->setChecked(look.valueVisible);
  height_->setValue(look.height ? *look.height / 10000.0 : 0.0);
  // A missing style or weight leaves the combo at -1, with no entry chosen, and lookFromControls
  // then keeps the session's value. A weight of 1.5 rounds half-even to 2, and 0.5 rounds to 0.
  style_->setCurrentIndex(look.style ? std::clamp(*look.style, 0, 2) : -1);
  weight_->setCurrentIndex(look.weight ? std::clamp(int(roundHalfEven(*look.weight)), 0, 2) : -1);
  usePlacement_->setChecked(p.use);
  rotation_->setValue(p.rotation);
  package_->setText(fromAnsi(p.package));
  comment_->setText(fromAnsi(p.comment));
  (p.centreMode == 1 ? silk_ : p.centreMode == 2 ? both_ : copper_)->setChecked(true);
  offsetX_->setValue(p.offsetX / 10000.0);
  offsetY_->setValue(p.offsetY / 10000.0);
  // The placement fields are enabled only when the stored data says to use them.
  setPlacementEnabled(p.use);
  initialising_ = false;
}

// Changing a box outside fill runs lookChanged through its toggled signal, so the new state goes
// straight into the session. A box already in that state fires nothing.
void ComponentDialog::presetVisibility(bool id, bool value) {
  idVisible_->setChecked(id);
  valueVisible_->setChecked(value);
}

void ComponentDialog::showEvent(QShowEvent* event) {
  // Giving every control a default palette clears the sky-blue marks from the dialog's last use.
  for (QWidget* w : findChildren<QWidget*>()) w->setPalette(QPalette());
  // The ID is what one types first: focused and selected, so that typing
  // replaces it.
  id_->setFocus();
  id_->selectAll();
  QDialog::showEvent(event);
}

// Marks a control sky blue only when several components are open. This shows which fields will be
// written to all of them.
void ComponentDialog::highlight(QWidget* control) {
  if (!session_ || !session_->multi()) return;
  QPalette p = control->palette();
  p.setColor(QPalette::Base, kSkyBlue);
  p.setColor(QPalette::Button, kSkyBlue);
  control->setPalette(p);
}

// Starts from the session's look, so whatever the controls leave out keeps its value. With several
// components, an untyped label is skipped. A label that cannot be encoded raises a warning, gets
// its last accepted text back and sets *refused, while the other label is still read.
LabelLook ComponentDialog::lookFromControls(bool* refused) {
  LabelLook look = session_->look();
  QString message;
  for (auto [edit, last, target, typed] : {std::tuple{id_, &lastId_, &look.idText, labelsTyped_[0]},
                                            std::tuple{value_, &lastValue_, &look.valueText, labelsTyped_[1]}}) {
    if (session_->multi() && !typed) continue;
    if (auto bytes = encodeComponentText(edit->text(), language_, &message)) {
      *target = *bytes;
      *last = edit->text();
    } else {
      *refused = true;
      prompts_.message(MessageKind::Warning, text(TextId::AppCaption, language_), message, Buttons::Ok);
      edit->setText(*last);
    }
  }
  // An unselected combo (-1) is read as index 0, the C1 layer.
  look.idLayer = kLabelLayers[std::max(idLayer_->currentIndex(), 0)];
  look.valueLayer = kLabelLayers[std::max(valueLayer_->currentIndex(), 0)];
  look.idVisible = idVisible_->isChecked();
  look.valueVisible = valueVisible_->isChecked();
  // Example: 1.25 mm becomes 12500. A blank height (0) resets the value, so it is not applied.
  if (height_->value() > 0) look.height = float(roundHalfEven(height_->value() * 10000.0));
  else look.height.reset();
  if (style_->currentIndex() >= 0) look.style = style_->currentIndex();
  if (weight_->currentIndex() >= 0) look.weight = float(weight_->currentIndex());
  return look;
}

// If a label was refused, nothing is written and the source is not marked.
void ComponentDialog::lookChanged(QWidget* source) {
  if (initialising_ || !session_) return;
  bool refused = false;
  const LabelLook look = lookFromControls(&refused);
  if (refused) return;
  highlight(source);
  session_->setLook(look);
  emit liveChanged();
}

// Package and comment are cut to kMaxStringBytes bytes after conversion. The centre mode maps back
// as in fill, and an offset of 0.125 mm becomes 1250.
PlacementFields ComponentDialog::placementFromControls() const {
  PlacementFields p;
  p.use = usePlacement_->isChecked();
  p.rotation = rotation_->value();
  p.package = toAnsi(package_->text()).substr(0, kMaxStringBytes);
  p.comment = toAnsi(comment_->text()).substr(0, kMaxStringBytes);
  p.centreMode = silk_->isChecked() ? 1 : both_->isChecked() ? 2 : 0;
  p.offsetX = float(roundHalfEven(offsetX_->value() * 10000.0));
  p.offsetY = float(roundHalfEven(offsetY_->value() * 10000.0));
  return p;
}

// Only the use flag, the centre mode and the offsets go to the session live. Rotation, package and
// comment arrive at accept.
void ComponentDialog::placementChanged(QWidget* source) {
  if (initialising_ || !session_) return;
  highlight(source);
  const PlacementFields p = placementFromControls();
  session_->setPlacementLive(p.use, p.centreMode, p.offsetX, p.offsetY);
  emit liveChanged();
}

// usePlacement_ is not in this list, so it stays enabled and can switch the fields back on.
void ComponentDialog::setPlacementEnabled(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(rotation_), static_cast<QWidget*>(package_),
                     static_cast<QWidget*>(copper_), static_cast<QWidget*>(silk_), static_cast<QWidget*>(both_),
                     static_cast<QWidget*>(offsetX_), static_cast<QWidget*>(offsetY_),
                     static_cast<QWidget*>(zeroOffset_)})
    w->setEnabled(on);
  for (QPushButton* b : angleButtons_) b->setEnabled(on);
}

void ComponentDialog::toggleExpanded() {
  expanded_ = !expanded_;
  placementBox_->setVisible(expanded_);
  expand_->setArrowType(expanded_ ? Qt::DownArrow : Qt::RightArrow);
  expand_->setText(componentText(expanded_ ? ComponentText::HidePickPlace : ComponentText::ShowPickPlace, language_));
  // adjustSize lets the dialog grow or shrink with the section it shows or hides.
  adjustSize();
}

// Asks only when several components on the board are open. Otherwise it returns false without
// asking.
bool ComponentDialog::askApplyToAll() {
  if (!session_->multi() || !session_->onBoard()) return false;
  return prompts_.message(MessageKind::Question, text(TextId::AppCaption, language_),
                          text(TextId::ComponentApplyToAll, language_), Buttons::YesNo) == Answer::Yes;
}

// Without a session, the dialog simply closes. Otherwise package and comment must encode first: a
// failure warns, focuses the field and keeps the dialog open before anything is written. After
// this, the visibility boxes are remembered as defaults and the session is dropped.
void ComponentDialog::accept() {
  if (!session_) return QDialog::accept();
  // Texts refused while typing are back at their last good value.
  QString message;
  for (QLineEdit* e : {package_, comment_}) {
    if (!encodeComponentText(e->text(), language_, &message)) {
      prompts_.message(MessageKind::Warning, text(TextId::AppCaption, language_), message, Buttons::Ok);
      e->setFocus();
      return;
    }
  }
  const bool all = askApplyToAll();
  session_->accept(placementFromControls(), all);
  idVisibleDefault_ = idVisible_->isChecked();
  valueVisibleDefault_ = valueVisible_->isChecked();
  session_.reset();
  QDialog::accept();
}

void ComponentDialog::reject() {
  // The session undoes its live edits.
  if (session_) session_->reject();
  session_.reset();
  QDialog::reject();
}

// Only on the board and only after OK to the question. The result BrokenUp (2) tells the caller
// apart from Accepted (1) and Rejected (0).
void ComponentDialog::breakUp() {
  if (!session_ || !session_->onBoard()) return;
  if (prompts_.message(MessageKind::Question, text(TextId::AppCaption, language_),
                       text(TextId::ComponentBreakUpQuestion, language_), Buttons::OkCancel) != Answer::Ok)
    return;
  const bool all = askApplyToAll();
  session_->breakUp(all);
  session_.reset();
  done(BrokenUp);
}

}  // namespace tracora
