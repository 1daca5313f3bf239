// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value entry dialog: one line for a number or a text, with the prompt
// as its caption. Used for the user rotation angle and for names.

#include <QDialog>
#include <optional>

#include "model/Texts.h"
#include "platform/Prompts.h"

class QLineEdit;

namespace tracora {

class ValueEntryDialog : public QDialog {
  Q_OBJECT
 public:
  ValueEntryDialog(Language language, const QString& prompt, const QString& value, Prompts& prompts,
                   QWidget* parent = nullptr);

  // The range OK checks; minimum and maximum within 0.001 of each other
  // check nothing (plain text).
  void setRange(double minimum, double maximum);
  void setNoRange() { setRange(0, 0); }
  bool hasRange() const;

  QString text() const;
  // The entry as a number, with "," read as "."; nothing when it is none.
  std::optional<double> number() const;

  // OK with an entry outside the range says so and keeps the dialog open.
  void done(int result) override;

  // Asks for a number in the range; nothing on Cancel.
  static std::optional<double> askNumber(Language language, const QString& prompt, double value, double minimum,
                                         double maximum, Prompts& prompts, QWidget* parent);
  // Asks for a text; nothing on Cancel.
  static std::optional<QString> askText(Language language, const QString& prompt, const QString& value,
                                        Prompts& prompts, QWidget* parent);

  // A number as the dialog shows it: plain decimals, no exponent.
  static QString format(double value);

 private:
  Language language_;
  Prompts& prompts_;
  QLineEdit* edit_;
  double minimum_ = -1000000;
  double maximum_ = 1000000;
};

}  // namespace tracora
