// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/DrillDataDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/widgets/DialogButtons.h"

namespace tracora {

// Each control is created with the stored value as its initial state and is then placed into a
// group box. Placing a radio button into a group box reparents it, so the side and unit radio
// states are set a second time once the layout is complete.
DrillDataDialog::DrillDataDialog(Language language, const ExcellonOptions& o, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TLochDlg"));
  // The lambda binds the language once, so each caption lookup below only needs its TextId.
  auto t = [language](TextId id) { return text(id, language); };
  setWindowTitle(t(TextId::DrillDialogCaption));
  // The object name is set from a Latin-1 literal so each control can be found by name. The box's
  // initial checked state comes straight from the stored option.
  auto box = [this](const QString& caption, const char* name, bool checked) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
  };
  auto radio = [this](const QString& caption, const char* name, bool checked) {
    auto* r = new QRadioButton(caption, this);
    r->setObjectName(QString::fromLatin1(name));
    r->setChecked(checked);
    return r;
  };
  // Adding a widget to the group box's layout reparents it into the box. This is what later gives
  // the radio buttons of each box their own exclusive group.
  auto group = [this](const QString& caption, std::initializer_list<QWidget*> widgets) {
    auto* g = new QGroupBox(caption, this);
    auto* l = new QVBoxLayout(g);
    for (QWidget* w : widgets) l->addWidget(w);
    return g;
  };
  simple_ = box(t(TextId::DrillSimple), "CB_Bohrungen", o.simpleHoles);
  vias_ = box(t(TextId::DrillThroughHoles), "CB_Vias", o.vias);
  // If o.side matches none of the three values, no side radio ends up checked, and options() then
  // reports Top.
  top_ = radio(t(TextId::DrillTop), "RB_Best", o.side == DrillSide::Top);
  bottomGerber_ = radio(t(TextId::DrillBottomGerber), "RB_Kupfer", o.side == DrillSide::BottomGerber);
  bottomHpgl_ = radio(t(TextId::DrillBottomHpgl), "RB_Kupfer_HPGL", o.side == DrillSide::BottomHpgl);
  sort_ = box(t(TextId::DrillSort), "CB_Sortieren", o.sortDrillings);
  // If the stored unit matches none of the three radios, none is checked, and options() then
  // reports Inch24.
  mm32_ = radio(t(TextId::DrillMm32), "RB_MM32", o.format.unit == DrillUnit::Mm32);
  mm33_ = radio(t(TextId::DrillMm33), "RB_MM33", o.format.unit == DrillUnit::Mm33);
  inch_ = radio(t(TextId::DrillInch), "RB_Zoll", o.format.unit == DrillUnit::Inch24);
  deleteZeros_ = box(t(TextId::DrillDeleteZeros), "CB_LeadingZero", o.format.deleteLeadingZeros);
  decimalPoint_ = box(t(TextId::DrillDecimalPoint), "cb_MitKomma", o.format.decimalPoint);
  m71_ = box(t(TextId::DrillM71), "CB_M71", o.m71Units);
  noG90_ = box(t(TextId::DrillNoG90), "CB_NoG90", o.suppressG90);
  noComments_ = box(t(TextId::DrillNoComments), "CB_NoComments", o.suppressComments);

  // The left column holds the hole kinds, the side and sorting; the right column holds the number
  // format and the output switches.
  auto* left = new QVBoxLayout;
  left->addWidget(group(t(TextId::DrillHolesGroup), {simple_, vias_}));
  left->addWidget(group(t(TextId::DrillSideGroup), {top_, bottomGerber_, bottomHpgl_}));
  left->addWidget(sort_);
  auto* right = new QVBoxLayout;
  right->addWidget(group(t(TextId::DrillFormatGroup), {mm32_, mm33_, inch_}));
  right->addWidget(group(t(TextId::CamOptions), {deleteZeros_, decimalPoint_, m71_, noG90_, noComments_}));
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  QDialogButtonBox* buttons = okCancelButtons(this, language);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);
  // Each group box is its own radio group only now that they hold their
  // buttons; the states set while all were siblings cleared each other.
  top_->setChecked(o.side == DrillSide::Top);
  bottomGerber_->setChecked(o.side == DrillSide::BottomGerber);
  bottomHpgl_->setChecked(o.side == DrillSide::BottomHpgl);
  // The unit radios sit in their own group box, so they are restored separately from the side
  // radios and neither set clears the other.
  mm32_->setChecked(o.format.unit == DrillUnit::Mm32);
  mm33_->setChecked(o.format.unit == DrillUnit::Mm33);
  inch_->setChecked(o.format.unit == DrillUnit::Inch24);
}

// A fresh ExcellonOptions is filled from the controls on every call. Any field the dialog has no
// control for keeps its default, not the value passed to the constructor.
ExcellonOptions DrillDataDialog::options() const {
  ExcellonOptions o;
  o.simpleHoles = simple_->isChecked();
  o.vias = vias_->isChecked();
  // Bottom Gerber is tested first, then bottom HPGL, and anything else, including no checked
  // radio, yields Top.
  o.side = bottomGerber_->isChecked() ? DrillSide::BottomGerber
           : bottomHpgl_->isChecked() ? DrillSide::BottomHpgl
                                      : DrillSide::Top;
  o.sortDrillings = sort_->isChecked();
  // Mm32 and Mm33 are tested in turn; with neither checked the unit is Inch24.
  o.format.unit = mm32_->isChecked() ? DrillUnit::Mm32 : mm33_->isChecked() ? DrillUnit::Mm33 : DrillUnit::Inch24;
  o.format.deleteLeadingZeros = deleteZeros_->isChecked();
  o.format.decimalPoint = decimalPoint_->isChecked();
  o.m71Units = m71_->isChecked();
  o.suppressG90 = noG90_->isChecked();
  o.suppressComments = noComments_->isChecked();
  return o;
}

}  // namespace tracora
