// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/ValueEntryDialog.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "app/widgets/DialogButtons.h"

namespace tracora {

// The whole initial text is selected, so typing replaces it.
ValueEntryDialog::ValueEntryDialog(Language language, const QString& prompt, const QString& value, Prompts& prompts,
                                   QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts) {
  setObjectName(QStringLiteral("WertEingabeDlg"));
  setWindowTitle(prompt);
  auto* layout = new QVBoxLayout(this);
  edit_ = new QLineEdit(value, this);
  edit_->setObjectName(QStringLiteral("Edit1"));
  edit_->setMinimumWidth(220);
  edit_->selectAll();
  layout->addWidget(edit_);
  layout->addWidget(okCancelButtons(this, language));
}

void ValueEntryDialog::setRange(double minimum, double maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

// A range counts only when its bounds differ by more than 0.001, so setNoRange's 0..0 checks
// nothing.
bool ValueEntryDialog::hasRange() const { return std::fabs(maximum_ - minimum_) > 0.001; }

QString ValueEntryDialog::text() const { return edit_->text(); }

// Only the text is converted: the range is checked in done, not here. Infinities and NaN give
// nothing.
std::optional<double> ValueEntryDialog::number() const {
  QString t = edit_->text().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);  // QString::toDouble reads the C locale
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Six decimals, then trailing zeros and a trailing point are cut: 2.500000 becomes 2.5 and
// 3.000000 becomes 3. A value that rounds to -0.000000 ends as "-0", which is shown as "0".
QString ValueEntryDialog::format(double value) {
  QString s = QString::number(value, 'f', 6);
  while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
  return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Only OK with a range is checked, so Cancel always closes. A number outside the range, or an
// entry that is no number, shows the range in a message, and the entry is refocused for
// correction.
void ValueEntryDialog::done(int result) {
  if (result == QDialog::Accepted && hasRange()) {
    const std::optional<double> v = number();
    if (!v || *v < minimum_ || *v > maximum_) {
      prompts_.message(MessageKind::Information, tracora::text(TextId::MessageCaption, language_),
                       tracora::text(TextId::ValueOutOfRange, language_).arg(format(minimum_), format(maximum_)),
                       Buttons::Ok);
      edit_->setFocus();
      edit_->selectAll();
      return;  // stays open
    }
  }
  QDialog::done(result);
}

// The start value is shown formatted. Since done refuses OK outside the range, an accepted entry
// is a number inside it.
std::optional<double> ValueEntryDialog::askNumber(Language language, const QString& prompt, double value,
                                                  double minimum, double maximum, Prompts& prompts, QWidget* parent) {
  ValueEntryDialog d(language, prompt, format(value), prompts, parent);
  d.setRange(minimum, maximum);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return d.number();
}

// With no range, OK accepts any text, including an empty one.
std::optional<QString> ValueEntryDialog::askText(Language language, const QString& prompt, const QString& value,
                                                 Prompts& prompts, QWidget* parent) {
  ValueEntryDialog d(language, prompt, value, prompts, parent);
  d.setNoRange();
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return d.text();
}

}  // namespace tracora
