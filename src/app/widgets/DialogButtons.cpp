// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/DialogButtons.h"

#include <QPushButton>

#include "app/window/UiText.h"

namespace tracora {

QDialogButtonBox* okCancelButtons(QDialog* dialog, Language language) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setText(uiText(TextId::ButtonOk, language));
  ok->setObjectName(QStringLiteral("B_OK"));
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setText(uiText(TextId::ButtonCancel, language));
  cancel->setObjectName(QStringLiteral("B_Cancel"));
  // accept() and reject() are virtual: dialogs that check their input first
  // get their own versions called.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace tracora
