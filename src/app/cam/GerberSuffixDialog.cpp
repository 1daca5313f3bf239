// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cam/GerberSuffixDialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/DialogButtons.h"
#include "app/cam/GerberKindCaptions.h"

namespace tracora {

GerberSuffixDialog::GerberSuffixDialog(Language language, Prompts& prompts, const GerberSettings& settings,
                                       QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TGerberDateinamenDlg"));
  setWindowTitle(text(TextId::GerberSuffixCaption, language));
  auto* form = new QFormLayout;
  // Each Gerber kind gets one row, and its caption, its stored suffix and its edit all share the
  // same index, so the caption table and the suffix array must list the kinds in one order.
  for (size_t i = 0; i < edits_.size(); ++i) {
    edits_[i] = new QLineEdit(settings.suffixes[i], this);
    form->addRow(text(kGerberKindCaptions[i], language), edits_[i]);
  }
  QDialogButtonBox* buttons = okCancelButtons(this, language);
  QPushButton* defaults = buttons->addButton(text(TextId::ButtonDefaults, language), QDialogButtonBox::ResetRole);
  // The edits are refilled with the default suffixes and the reset is marked only when the
  // question is confirmed; on Cancel nothing changes. Once set, the flag stays set for the rest of
  // the dialog's life.
  connect(defaults, &QPushButton::clicked, this, [this, language, &prompts] {
    if (prompts.message(MessageKind::Question, text(TextId::AppCaption, language),
                        text(TextId::ResetFileNamesQuestion, language), Buttons::OkCancel) != Answer::Ok)
      return;
    reset_ = true;
    const GerberSettings d = GerberSettings::defaults();
    for (size_t i = 0; i < edits_.size(); ++i) edits_[i]->setText(d.suffixes[i]);
  });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

std::array<QString, kGerberKindCount> GerberSuffixDialog::suffixes() const {
  std::array<QString, kGerberKindCount> s;
  // The texts are read as they stand, whether typed by the user or filled in by the defaults
  // button.
  for (size_t i = 0; i < s.size(); ++i) s[i] = edits_[i]->text();
  return s;
}

}  // namespace tracora
