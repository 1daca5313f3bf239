// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/DrillListDialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Rounding.h"

namespace tracora {

// Diameters are divided by 10000 for millimetres or by 254 for mil; 8000 gives "0.80 mm", or
// 31.496 rounded to "31 mil".
QString drillListText(const DrillList& drills, bool mil, Language language) {
  QString out;
  size_t total = 0;
  for (const DrillTool& t : drills) {
    const QString size = mil ? QString::number(roundToInt64(t.diameter / 254.0)) + " mil"
                             : QString::number(t.diameter / 10000.0, 'f', 2) + " mm";
    // The count is right-aligned to 4 characters and the size to 8. For example, 12 holes of 8000
    // give "  12 x  0.80 mm".
    out += QStringLiteral("%1 x %2\n").arg(t.holes.size(), 4).arg(size, 8);
    total += t.holes.size();
  }
  out += QString(16, '-') + '\n';
  // The total uses the same width of 4, and the total text follows with no separator and no final
  // newline. An empty list gives only the rule and a total of 0.
  out += QStringLiteral("%1").arg(total, 4) + text(TextId::DrillingsTotal, language);
  return out;
}

// board_ is a reference and the clipboard lambda captures prompts by reference, so both must
// outlive the dialog.
DrillListDialog::DrillListDialog(Language language, Prompts& prompts, const Board& board, bool mil, QWidget* parent)
    : QDialog(parent), language_(language), board_(board), mil_(mil) {
  setObjectName(QStringLiteral("TBohrInfoDlg"));
  setWindowTitle(text(TextId::DrillListCaption, language));
  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  simple_ = new QCheckBox(text(TextId::DrillSimple, language), this);
  vias_ = new QCheckBox(text(TextId::DrillListThroughHolePads, language), this);
  // Both kinds start checked. Each toggle rebuilds the list from the board with the new selection.
  for (QCheckBox* c : {simple_, vias_}) {
    c->setChecked(true);
    connect(c, &QCheckBox::toggled, this, &DrillListDialog::refill);
  }
  auto* clipboard = new QPushButton(text(TextId::ButtonClipboard, language), this);
  connect(clipboard, &QPushButton::clicked, this, [this, &prompts] {
    QGuiApplication::clipboard()->setText(memo_->toPlainText());
    prompts.message(MessageKind::Information, text(TextId::AppCaption, language_),
                    text(TextId::TextInClipboard, language_), Buttons::Ok);
  });
  auto* close = new QPushButton(text(TextId::ButtonCloseDialog, language), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clipboard);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_);
  layout->addWidget(simple_);
  layout->addWidget(vias_);
  layout->addLayout(buttons);
  // Fills the memo once before the dialog is first shown.
  refill();
}

// The drills are collected again from the board on every call, so the list follows the board's
// current state and both checkboxes.
void DrillListDialog::refill() {
  const DrillList drills = collectDrills(board_, DrillQuery{simple_->isChecked(), vias_->isChecked()});
  memo_->setPlainText(drillListText(drills, mil_, language_));
}

}  // namespace tracora
