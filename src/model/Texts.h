#pragma once
// Every user-visible text of the program in German, English and French.
// The texts live as data in Texts.cpp; code names them by id.

#include <QString>

namespace tracora {

enum class Language { German = 0, English = 1, French = 2 };

enum class TextId {
  DefaultBoardName,
  NewBoardName,
  CopyOfPrefix,
  LastBoardCannotBeDeleted,
  BoardTooBig,
  ConfirmDeleteBoard,     // %1 = board name
  BoardAdded,             // %1 = board name
  ConfirmDeleteInnerLayers,
  NotATracoraFile,        // %1 = file name
  NewerVersion,           // %1 = file name, %2 = version
  OlderVersionLayerSwap,
  FileNotFound,
  OpenCaption,
  KeepOldFileQuestion,
  CouldNotDeleteFile,     // %1 = path
  FileCorrupt,            // %1 = file name, %2 = what is wrong
  CouldNotWriteFile,      // %1 = path, %2 = reason
  Count_
};

// The text in the given language; "\r" stands for a line break as in the
// original message boxes.
QString text(TextId id, Language language);

}  // namespace tracora
