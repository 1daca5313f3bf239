// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/components/FootprintWizardDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "app/widgets/NumberField.h"
#include "editor/Clipboard.h"
#include "editor/Editor.h"
#include "view/ListPreview.h"

namespace tracora {

// Builds the controls, wires them to values_ and seeds the distances. values_ is the only state
// the preview and the result are drawn from, and it lives on between openings of the same dialog.
FootprintWizardDialog::FootprintWizardDialog(Language language, bool mil, ColourScheme scheme, Prompts& prompts,
                                             QWidget* parent)
    : QDialog(parent), language_(language), scheme_(std::move(scheme)), prompts_(prompts) {
  setObjectName(QStringLiteral("TBTWizardDlg"));
  setWindowTitle(textIn(language, "Bauteil-Assistent", "Footprint-Wizard", "Assistant d'empreinte"));
  auto* layout = new QHBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("CB_Typ"));
  type_->addItems(footprintTypeNames(language));
  form->addRow(type_);

  // Auto-exclusive checkable buttons with the same parent act as a radio pair, so exactly one of
  // through-hole and SMD is checked at a time.
  auto kindButton = [this](const char* name, const QString& caption) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    return b;
  };
  throughHole_ = kindButton("SB_Rund", textIn(language, "Bedrahtet", "Through-hole", "Traversant"));
  smd_ = kindButton("SB_SMD", QStringLiteral("SMD"));
  throughHole_->setChecked(true);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(throughHole_);
  kinds->addWidget(smd_);
  form->addRow(QStringLiteral("Pads"), kinds);

  // Each length field writes its committed value straight into its own member of values_ through
  // the pointer-to-member, then redraws, which is why takeControls never reads these fields. The
  // fields show three decimals within lo..hi; drill, d, Y and X may be 0.
  auto number = [&](const char* name, double lo, double hi, double FootprintParameters::*value) {
    auto* f = new NumberField(lo, hi, 3, true, this);
    f->setObjectName(QString::fromLatin1(name));
    f->setMil(mil);
    connect(f, &NumberField::committed, this, [this, value](double v) {
      values_.*value = v;
      update();
    });
    return f;
  };
  outer_ = number("SE_XPad", 0.05, 99.9, &FootprintParameters::outer);
  drill_ = number("SE_YPad", 0, 99.9, &FootprintParameters::drill);
  smdX_ = number("SE_SMDX", 0.05, 99.9, &FootprintParameters::smdX);
  smdY_ = number("SE_SMDY", 0.05, 99.9, &FootprintParameters::smdY);
  auto pair = [&](QWidget* a, QWidget* b) {
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    return row;
  };
  form->addRow(textIn(language, "Außen / Bohrung:", "Outer / drill:", "Extérieur / perçage :"), pair(outer_, drill_));
  form->addRow(textIn(language, "SMD X / Y:", "SMD X / Y:", "CMS X / Y :"), pair(smdX_, smdY_));
  d_ = number("SE_D", 0, 499.99, &FootprintParameters::d);
  y_ = number("SE_Y", 0, 99.99, &FootprintParameters::y);
  x_ = number("SE_X", 0, 99.99, &FootprintParameters::x);
  form->addRow(QStringLiteral("d:"), d_);
  form->addRow(QStringLiteral("Y:"), y_);
  form->addRow(QStringLiteral("X:"), x_);
  // Pad counts range from 1 to 99, and every change re-reads the non-length controls.
  auto count = [&](const char* name) {
    auto* s = new QSpinBox(this);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(1, 99);
    connect(s, &QSpinBox::valueChanged, this, &FootprintWizardDialog::takeControls);
    return s;
  };
  n_ = count("SE_HAnz");
  m_ = count("SE_VAnz");
  form->addRow(textIn(language, "Horizontal:", "Horizontal:", "Horizontal :"), n_);
  form->addRow(textIn(language, "Vertikal:", "Vertical:", "Vertical :"), m_);
  total_ = new QLabel(this);
  total_->setObjectName(QStringLiteral("L_Total"));
  form->addRow(textIn(language, "Gesamt:", "Total:", "Total :"), total_);
  auto* defaults = new QPushButton(textIn(language, "Standard", "Default", "Défaut"), this);
  defaults->setObjectName(QStringLiteral("B_Default"));
  form->addRow(defaults);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("B_OK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("B_Cancel"));
  form->addRow(buttons);
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("PB_Vorschau"));
  preview_->setFixedSize(220, 220);
  preview_->setFrameShape(QFrame::Box);
  layout->addWidget(preview_);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Only "Default" resets: another type keeps every value typed so far.
  connect(defaults, &QPushButton::clicked, this, &FootprintWizardDialog::setDefaults);
  connect(type_, &QComboBox::currentIndexChanged, this, &FootprintWizardDialog::takeControls);
  // Only the through-hole button is connected: checking SMD unchecks through-hole through
  // auto-exclusivity, and that toggle reaches takeControls.
  connect(throughHole_, &QToolButton::toggled, this, &FootprintWizardDialog::takeControls);
  // The distances the first type does not set start where the other types
  // want them, so that choosing one of those first gives a usable footprint.
  values_.y = FootprintParameters::defaults(FootprintType::DualRow).y;
  values_.x = FootprintParameters::defaults(FootprintType::Quad).x;
  // setDefaults resets the type-dependent values and then pushes all of values_ into the controls.
  setDefaults();
}

void FootprintWizardDialog::setDefaults() {
  resetToTypeDefaults(values_);
  showValues();
}

void FootprintWizardDialog::showValues() {
  // Filling the combo box, kind buttons and spin boxes emits their change signals. Without this
  // flag, takeControls would read half-updated controls; for example, a type change would store an
  // old count. The flag makes each of those calls return, and one update runs at the end.
  showing_ = true;
  const FootprintParameters& p = values_;
  type_->setCurrentIndex(int(p.type));
  (p.smd ? smd_ : throughHole_)->setChecked(true);
  outer_->setValue(p.outer);
  drill_->setValue(p.drill);
  smdX_->setValue(p.smdX);
  smdY_->setValue(p.smdY);
  d_->setValue(p.d);
  y_->setValue(p.y);
  x_->setValue(p.x);
  n_->setValue(p.n);
  m_->setValue(p.m);
  showing_ = false;
  update();
}

// The type, the pad kind and the counts; the length fields report their own.
void FootprintWizardDialog::takeControls() {
  if (showing_) return;
  FootprintParameters& p = values_;
  // The combo index and the type enumerator are used interchangeably, here and in showValues, so
  // the list must be in enumerator order.
  p.type = static_cast<FootprintType>(type_->currentIndex());
  p.smd = smd_->isChecked();
  p.n = n_->value();
  p.m = m_->value();
  update();
}

void FootprintWizardDialog::setMil(bool mil) {
  // Only the display unit changes; values_ stays in mm and is shown again in the new unit.
  for (NumberField* f : {outer_, drill_, smdX_, smdY_, d_, y_, x_}) f->setMil(mil);
  showValues();
}

void FootprintWizardDialog::setColourScheme(ColourScheme scheme) {
  scheme_ = std::move(scheme);
  update();
}

void FootprintWizardDialog::update() {
  const FootprintParameters& p = values_;
  // Y applies to the two-row types, while X and the vertical count apply only to Quad. Pad sizes
  // follow the pad kind: outer and drill for through-hole, X and Y for SMD.
  const bool rows2 = p.type == FootprintType::DualRow || p.type == FootprintType::Quad || p.type == FootprintType::DualCircle;
  y_->setEnabled(rows2);
  x_->setEnabled(p.type == FootprintType::Quad);
  m_->setEnabled(p.type == FootprintType::Quad);
  outer_->setEnabled(!p.smd);
  drill_->setEnabled(!p.smd);
  smdX_->setEnabled(p.smd);
  smdY_->setEnabled(p.smd);
  total_->setText(QString::number(footprintPadCount(p)));
  // The preview draws from its own list: the clipboard stays untouched until OK.
  ObjectList list;
  // The preview footprint is generated on layer C1, whatever the board's active layer is.
  for (LayoutObject& pad : generateFootprint(p, Layer::C1)) list.append(std::move(pad));
  preview_->setPixmap(QPixmap::fromImage(drawListPreview(list, preview_->size(), scheme_)));
}

void FootprintWizardDialog::done(int result) {
  if (result == QDialog::Accepted) {
    // A field still being typed in counts as committed.
    for (NumberField* f : {outer_, drill_, smdX_, smdY_, d_, y_, x_}) emit f->editingFinished();
    // An invalid set of parameters shows a warning. Returning without calling QDialog::done keeps
    // exec() running, so the user can correct the values.
    if (const auto problem = footprintProblem(parameters(), language_)) {
      prompts_.message(MessageKind::Warning, windowTitle(), *problem, Buttons::Ok);
      return;  // stays open
    }
  }
  QDialog::done(result);
}

std::optional<FootprintParameters> FootprintWizardDialog::ask() {
  // Because done refuses an invalid OK, an Accepted result means the parameters passed
  // footprintProblem.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return parameters();
}

void runFootprintWizard(Editor& editor, FootprintWizardDialog& dialog) {
  Board* b = editor.board();
  // Without a board, the wizard is not shown at all.
  if (!b) return;
  const std::optional<FootprintParameters> p = dialog.ask();
  if (!p) return;
  // The clipboard is replaced only after OK. The pads are generated on the active layer and marked
  // selected, then placed as a paste.
  editor.clipboard.clear();
  for (LayoutObject& pad : generateFootprint(*p, b->header.activeLayerCode())) {
    pad.selected = 1;
    editor.clipboard.push_back(std::move(pad));
  }
  startPaste(editor);
}

}  // namespace tracora
