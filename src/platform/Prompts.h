// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one door through which the program asks the user something: message
// boxes and file or folder dialogs. The window uses the Qt implementation;
// tests answer with a scripted one.

#include <QString>

namespace tracora {

enum class MessageKind { Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
  QString caption;
  QString startPath;  // a folder, or a file name to suggest
  QString filter;     // Qt filter syntax: "Layout files (*.trc*);;All files (*)"
  QString defaultSuffix;
  int filterIndex = 0;  // the filter selected first, counted from 0
};

// A file named in a save dialog and the filter selected when it was confirmed.
struct SaveChoice {
  QString path;  // empty when the user cancelled
  int filterIndex = 0;
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  // "\r" in the text is a line break. Closing the box without a button
  // answers Cancel (or No when there is no Cancel).
  virtual Answer message(MessageKind kind, const QString& caption, const QString& text, Buttons buttons) = 0;
  // The chosen path, or empty when the user cancelled.
  virtual QString openFileName(const FileDialogRequest& request) = 0;
  virtual QString saveFileName(const FileDialogRequest& request) = 0;
  // The same, also telling which filter the user left selected (by default
  // the one the dialog started with).
  virtual SaveChoice saveFile(const FileDialogRequest& request) {
    return {saveFileName(request), request.filterIndex};
  }
  virtual QString folderName(const QString& caption, const QString& startFolder) = 0;
};

}  // namespace tracora
