// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board/GridDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>

#include "app/widgets/DialogButtons.h"
#include "app/window/UiText.h"
#include "view/CustomGrid.h"

namespace tracora {

namespace {
// Digits and one separator; ',' and '.' both enter the locale's separator.
class GridEntryValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Rewrites the text in place: ',' and '.' both become the locale's separator before the check.
  // Text that customGridEntryAllowed rejects is Invalid, so the keystroke is refused; there is no
  // Intermediate state.
  State validate(QString& text, int&) const override {
    const QString separator = QLocale().decimalPoint();
    text.replace(',', separator).replace('.', separator);
    return customGridEntryAllowed(text) ? Acceptable : Invalid;
  }
};
}  // namespace

CustomGridDialog::CustomGridDialog(Language language, QWidget* parent) : QDialog(parent), language_(language) {
  setObjectName(QStringLiteral("TRasterDlg"));
  setWindowTitle(uiText(TextId::NewGridCaption, language));
  // Starts at "1" in the first unit until setCode fills in a code.
  entry_ = new QLineEdit(QStringLiteral("1"), this);
  entry_->setObjectName(QStringLiteral("E_Raster"));
  entry_->setValidator(new GridEntryValidator(entry_));
  unit_ = new QComboBox(this);
  unit_->setObjectName(QStringLiteral("CB_Einheit"));
  // Index plus one gives the GridCodeUnit, so this order must match the enum values that setCode
  // and accept() convert between.
  unit_->addItems({QStringLiteral("mm"), QString::fromUtf8("µm"), QStringLiteral("mil")});
  QDialogButtonBox* buttons = okCancelButtons(this, language);
  auto* row = new QHBoxLayout;
  row->addWidget(entry_);
  row->addWidget(unit_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

void CustomGridDialog::setCode(GridValueCode code) {
  entry_->setText(gridCodeEntry(code));
  // GridCodeUnit counts from 1 and the combo index from 0. This minus one and the plus one in
  // accept() must stay paired.
  unit_->setCurrentIndex(int(gridCodeUnit(code)) - 1);
}

void CustomGridDialog::accept() {
  const auto unit = static_cast<GridCodeUnit>(unit_->currentIndex() + 1);
  const CustomGridResult result = checkCustomGrid(entry_->text(), unit, language_);
  // On a rejected entry the message from checkCustomGrid is shown and QDialog::accept is skipped,
  // so the dialog stays open and code_ keeps its previous value.
  if (!result.code) {
    QMessageBox::warning(this, uiText(TextId::MessageCaption, language_), result.message);
    return;  // the dialog stays open
  }
  code_ = result.code;
  QDialog::accept();
}

GridHotkeysDialog::GridHotkeysDialog(Language language, const std::array<GridValueCode, 9>& codes, LengthUnit unit,
                                     QWidget* parent)
    : QDialog(parent), language_(language), unit_(unit), codes_(codes) {
  setObjectName(QStringLiteral("TRasterHotkeysDlg"));
  setWindowTitle(uiText(TextId::GridHotkeysCaption, language));
  // Nine rows for keys 1..9, with three columns: key number, grid caption and a change button.
  table_ = new QTableWidget(9, 3, this);
  table_->setHorizontalHeaderLabels(
      {uiText(TextId::GridHotkeysKey, language), uiText(TextId::GridHotkeysGrid, language), QString()});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < 9; ++row) {
    table_->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    auto* change = new QPushButton(uiText(TextId::GridHotkeysChange, language), table_);
    // Each button captures its row. The nested dialog starts from that row's current code, and
    // only an accepted dialog that holds a code replaces the entry in codes_, which is the copy
    // that codes() returns.
    connect(change, &QPushButton::clicked, this, [this, row] {
      CustomGridDialog dialog(language_, this);
      dialog.setCode(codes_[size_t(row)]);
      if (dialog.exec() == QDialog::Accepted && dialog.code()) {
        codes_[size_t(row)] = *dialog.code();
        refreshRow(row);
      }
    });
    table_->setCellWidget(row, 2, change);
    refreshRow(row);
  }
  table_->resizeColumnsToContents();
  QDialogButtonBox* buttons = okCancelButtons(this, language);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(buttons);
}

// Replaces the caption item. It runs for every row during construction and again after each
// change.
void GridHotkeysDialog::refreshRow(int row) {
  table_->setItem(row, 1, new QTableWidgetItem(gridMenuCaption(codes_[size_t(row)], unit_)));
}

}  // namespace tracora
