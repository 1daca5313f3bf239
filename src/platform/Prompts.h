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
  virtual QString folderName(const QString& caption, const QString& startFolder) = 0;
};

}  // namespace tracora
