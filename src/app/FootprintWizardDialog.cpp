/*
 * Implements the footprint wizard dialog, which edits FootprintParameters through a type combo, a
 * pad-kind toggle, number fields and two count spin boxes. Every edit runs update, which reads the
 * controls back into parameters(), enables only the fields the type and pad kind use, shows the
 * pad count and renders a preview from its own object list. On OK, done validates the parameters
 * with footprintProblem and keeps the dialog open on a problem. runFootprintWizard then replaces
 * the editor's clipboard with the generated pads and starts a paste.
 */
#include "app/FootprintWizardDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "app/NumberField.h"
#include "editor/Clipboard.h"
#include "editor/Editor.h"
#include "view/ListPreview.h"

namespace tracora {

namespace {
}  // namespace

// Builds the form on the left and the fixed-size preview on the right. The closing setDefaults
// call fills every field from the first type's defaults and draws the first preview.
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

  // The buttons are auto-exclusive, so exactly one of through-hole and SMD stays checked;
  // through-hole starts checked.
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

  // Each field redraws the preview when a value is committed. The outer pad size has a lower limit
  // of 0.05, while drill, d, Y and X may be 0.
  auto number = [&](const char* name, double lo, double hi) {
    auto* f = new NumberField(lo, hi, 3, true, this);
    f->setObjectName(QString::fromLatin1(name));
    f->setMil(mil);
    connect(f, &NumberField::committed, this, &FootprintWizardDialog::update);
    return f;
  };
  outer_ = number("SE_XPad", 0.05, 99.9);
  drill_ = number("SE_YPad", 0, 99.9);
  smdX_ = number("SE_SMDX", 0.05, 99.9);
  smdY_ = number("SE_SMDY", 0.05, 99.9);
  auto pair = [&](QWidget* a, QWidget* b) {
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    return row;
  };
  form->addRow(textIn(language, "Außen / Bohrung:", "Outer / drill:", "Extérieur / perçage :"), pair(outer_, drill_));
  form->addRow(textIn(language, "SMD X / Y:", "SMD X / Y:", "CMS X / Y :"), pair(smdX_, smdY_));
  d_ = number("SE_D", 0, 499.99);
  y_ = number("SE_Y", 0, 99.99);
  x_ = number("SE_X", 0, 99.99);
  form->addRow(QStringLiteral("d:"), d_);
  form->addRow(QStringLiteral("Y:"), y_);
  form->addRow(QStringLiteral("X:"), x_);
  // The range 1..99 keeps both counts from ever reaching zero.
  auto count = [&](const char* name) {
    auto* s = new QSpinBox(this);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(1, 99);
    connect(s, &QSpinBox::valueChanged, this, &FootprintWizardDialog::update);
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
  connect(defaults, &QPushButton::clicked, this, &FootprintWizardDialog::setDefaults);
  // Choosing another type resets all sizes and counts to that type's defaults, discarding edits.
  // The pad kind is not reset.
  connect(type_, &QComboBox::currentIndexChanged, this, &FootprintWizardDialog::setDefaults);
  // Only through-hole is connected. Because the two buttons are auto-exclusive, checking SMD also
  // toggles through-hole, so this one connection covers both.
  connect(throughHole_, &QToolButton::toggled, this, &FootprintWizardDialog::update);
  setDefaults();
}

void FootprintWizardDialog::setDefaults() {
  // The combo index is cast straight to FootprintType, so the order of footprintTypeNames must
  // match the enum order.
  const FootprintParameters p = FootprintParameters::defaults(static_cast<FootprintType>(type_->currentIndex()));
  // Blocking the spin boxes keeps their valueChanged from running update with a mix of old and new
  // values. One update runs at the end instead.
  const QSignalBlocker bn(n_), bm(m_);
  outer_->setValue(p.outer);
  drill_->setValue(p.drill);
  smdX_->setValue(p.smdX);
  smdY_->setValue(p.smdY);
  d_->setValue(p.d);
  y_->setValue(p.y);
  x_->setValue(p.x);
  n_->setValue(p.n);
  m_->setValue(p.m);
  update();
}

// An empty number field falls back to the struct's own default for pad sizes and to 0 for the
// distances d, Y and X.
FootprintParameters FootprintWizardDialog::parameters() const {
  FootprintParameters p;
  p.type = static_cast<FootprintType>(type_->currentIndex());
  p.smd = smd_->isChecked();
  p.outer = outer_->value().value_or(p.outer);
  p.drill = drill_->value().value_or(p.drill);
  p.smdX = smdX_->value().value_or(p.smdX);
  p.smdY = smdY_->value().value_or(p.smdY);
  p.d = d_->value().value_or(0);
  p.y = y_->value().value_or(0);
  p.x = x_->value().value_or(0);
  p.n = n_->value();
  p.m = m_->value();
  return p;
}

void FootprintWizardDialog::update() {
  const FootprintParameters p = parameters();
  // Y is used by the two-row types (dual row, quad, dual circle). X and the vertical count are
  // used only by Quad.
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
  // The preview always generates on layer C1, whatever layer is active on the board.
  for (LayoutObject& pad : generateFootprint(p, Layer::C1)) list.append(std::move(pad));
  preview_->setPixmap(QPixmap::fromImage(drawListPreview(list, preview_->size(), scheme_)));
}

// Intercepts OK so that invalid parameters show a warning and leave the dialog open. Cancel always
// closes.
void FootprintWizardDialog::done(int result) {
  if (result == QDialog::Accepted) {
    if (const auto problem = footprintProblem(parameters(), language_)) {
      prompts_.message(MessageKind::Warning, windowTitle(), *problem, Buttons::Ok);
      return;  // stays open
    }
  }
  QDialog::done(result);
}

// parameters() is read after exec returns, while the child widgets still exist.
std::optional<FootprintParameters> FootprintWizardDialog::ask() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  return parameters();
}

void runFootprintWizard(Editor& editor, Language language, bool mil, const ColourScheme& scheme, Prompts& prompts,
                        QWidget* parent) {
  // With no board open, the dialog is never shown.
  Board* b = editor.board();
  if (!b) return;
  FootprintWizardDialog dialog(language, mil, scheme, prompts, parent);
  const std::optional<FootprintParameters> p = dialog.ask();
  if (!p) return;
  editor.clipboard.clear();
  // The pads go onto the board's active layer. Each is marked selected, and startPaste then lets
  // the user place them like pasted objects.
  for (LayoutObject& pad : generateFootprint(*p, b->header.activeLayerCode())) {
    pad.selected = 1;
    editor.clipboard.push_back(std::move(pad));
  }
  startPaste(editor);
}

}  // namespace tracora
