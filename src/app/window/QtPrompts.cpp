// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/QtPrompts.h"

#include <QFileDialog>
#include <algorithm>
#include <QMessageBox>

#include "platform/FileFilter.h"

namespace tracora {
namespace {

// Maps the platform-neutral message kind to a Qt icon; a value that none of the cases names gets
// no icon at all.
QMessageBox::Icon iconFor(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// Maps the button set to Qt's standard buttons; a value that none of the cases names falls back to
// a single Ok.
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
  // The program's texts break lines with "\r", which QMessageBox would not show as a break, so
  // each one becomes "\n".
  QString shown = text;
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(iconFor(kind), caption, shown, buttonsFor(buttons), parent_);
  // Only questions are kept above other windows; information, warnings and errors open as normal
  // modal boxes.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, kind == MessageKind::Question);
  switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Any other result, such as a box closed without pressing a button, counts as No for a Yes/No
    // box, because it has no Cancel, and as Cancel for every other set.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  }
}

QString QtPrompts::openFileName(const FileDialogRequest& r) {
  return QFileDialog::getOpenFileName(parent_, r.caption, r.startPath, r.filter);
}

QString QtPrompts::saveFileName(const FileDialogRequest& r) { return saveFile(r).path; }

SaveChoice QtPrompts::saveFile(const FileDialogRequest& r) {
  QFileDialog dialog(parent_, r.caption, r.startPath, r.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = dialog.nameFilters();
  // Index 0 is the filter the dialog selects by itself, so only an index from 1 up to the last
  // filter is applied; an index out of range is ignored.
  if (r.filterIndex > 0 && r.filterIndex < filters.size()) dialog.selectNameFilter(filters[r.filterIndex]);
  // Without a fixed suffix a name typed bare gets the selected filter's
  // extension, before the dialog asks whether to overwrite that file.
  auto suffixFor = [&r](const QString& filter) {
    return r.defaultSuffix.isEmpty() ? filterExtension(filter) : r.defaultSuffix;
  };
  // Sets the suffix for the filter shown at first, because filterSelected fires only when the user
  // changes the filter.
  dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
  // The dialog is the context object, so the connection ends with the dialog and the captured
  // reference is never used after exec returns.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, suffixFor](const QString& filter) { dialog.setDefaultSuffix(suffixFor(filter)); });
  // On cancel, or with no file chosen, the path is empty and the caller's filter index comes back
  // unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {QString(), r.filterIndex};
  // indexOf gives -1 when the selected filter text is not in the list; std::max turns that into 0.
  return {dialog.selectedFiles().constFirst(), std::max(0, int(filters.indexOf(dialog.selectedNameFilter())))};
}

QString QtPrompts::folderName(const QString& caption, const QString& startFolder) {
  return QFileDialog::getExistingDirectory(parent_, caption, startFolder);
}

}  // namespace tracora
