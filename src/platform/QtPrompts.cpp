/*
 * Implements the Prompts interface with Qt's modal message boxes and file dialogs, all parented to
 * parent_. A message maps the program's kind and button set onto a QMessageBox icon and standard
 * buttons, runs the box, and maps the pressed button back to an Answer. Open and folder requests
 * go straight to QFileDialog's static helpers. Saving builds its own dialog so the request's
 * default suffix can be applied.
 */
#include "platform/QtPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tracora {
namespace {

// Each enum value returns inside the switch; the return after it covers values outside the
// enumeration.
QMessageBox::Icon iconFor(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// Button sets map to Qt's standard buttons combined as flags, so YesNoCancel shows three buttons.
QMessageBox::StandardButtons buttonsFor(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

}  // namespace

Answer QtPrompts::message(MessageKind kind, const QString& caption, const QString& text, Buttons buttons) {
  QString shown = text;
  // The interface treats "\r" as a line break, and QMessageBox breaks lines on "\n".
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(iconFor(kind), caption, shown, buttonsFor(buttons), parent_);
  // Only questions stay above other windows; for every other kind the flag is cleared.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, kind == MessageKind::Question);
  switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Closing the box with no button reaches here; YesNo has no Cancel, so it answers No, as the
    // interface promises.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  }
}

QString QtPrompts::openFileName(const FileDialogRequest& r) {
  return QFileDialog::getOpenFileName(parent_, r.caption, r.startPath, r.filter);
}

QString QtPrompts::saveFileName(const FileDialogRequest& r) {
  // A dialog object is built here rather than a static helper, because setDefaultSuffix needs an
  // instance.
  QFileDialog dialog(parent_, r.caption, r.startPath, r.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(r.defaultSuffix);
  // A rejected dialog, or an accepted one with no selection, yields an empty string, which callers
  // read as a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

QString QtPrompts::folderName(const QString& caption, const QString& startFolder) {
  return QFileDialog::getExistingDirectory(parent_, caption, startFolder);
}

}  // namespace tracora
