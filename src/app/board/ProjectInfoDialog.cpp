// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board/ProjectInfoDialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/widgets/DialogButtons.h"
#include "app/window/UiText.h"
#include "model/Ansi.h"

namespace tracora {
namespace {

// Limit in characters, enforced while typing. It is separate from the byte limit that edited()
// applies.
constexpr int kMaxCommentChars = 1900;

// Cuts the ANSI bytes, not the characters, to maxBytes.
std::string limited(const QString& s, size_t maxBytes) {
  std::string bytes = toAnsi(s);
  if (bytes.size() > maxBytes) bytes.resize(maxBytes);
  return bytes;
}

}  // namespace

ProjectInfoDialog::ProjectInfoDialog(Language language, const ProjectInfo& info, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ProjectInfo"));
  setWindowTitle(uiText(TextId::ProjectInfoCaption, language));
  auto* form = new QFormLayout(this);
  const auto line = [&](const char* name, const std::string& value) {
    auto* e = new QLineEdit(fromAnsi(value), this);
    e->setObjectName(QString::fromLatin1(name));
    // The editor limits characters; edited() still cuts the converted bytes to the same number.
    e->setMaxLength(int(kMaxInfoFieldBytes));
    return e;
  };
  title_ = line("E_Title", info.title);
  author_ = line("E_Author", info.author);
  company_ = line("E_Company", info.company);
  QString comment = fromAnsi(info.comment);
  // The stored comment uses CRLF and the editor works with LF. edited() converts back.
  comment.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  comment_ = new QPlainTextEdit(comment, this);
  comment_->setObjectName(QStringLiteral("M_Comment"));
  // Text beyond 1900 characters is cut to the first 1900. The blocker keeps setPlainText from
  // re-entering this slot, and the cursor goes to the end.
  connect(comment_, &QPlainTextEdit::textChanged, this, [this] {
    if (comment_->toPlainText().size() <= kMaxCommentChars) return;
    QString s = comment_->toPlainText().left(kMaxCommentChars);
    const QSignalBlocker block(comment_);
    comment_->setPlainText(s);
    comment_->moveCursor(QTextCursor::End);
  });
  form->addRow(uiText(TextId::ProjectInfoTitle, language), title_);
  form->addRow(uiText(TextId::ProjectInfoAuthor, language), author_);
  form->addRow(uiText(TextId::ProjectInfoCompany, language), company_);
  form->addRow(uiText(TextId::ProjectInfoComment, language), comment_);
  QDialogButtonBox* buttons = okCancelButtons(this, language);
  form->addRow(buttons);
}

ProjectInfo ProjectInfoDialog::edited() const {
  ProjectInfo info;
  info.title = limited(title_->text(), kMaxInfoFieldBytes);
  info.author = limited(author_->text(), kMaxInfoFieldBytes);
  info.company = limited(company_->text(), kMaxInfoFieldBytes);
  QString comment = comment_->toPlainText();
  // CRLF is restored before the byte limit, so each line break counts as two bytes.
  comment.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  info.comment = limited(comment, kMaxCommentBytes);
  return info;
}

std::optional<ProjectInfo> ProjectInfoDialog::ask() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  return edited();
}

}  // namespace tracora
