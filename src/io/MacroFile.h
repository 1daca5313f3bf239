// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Macro files (".lmk"): a reusable list of objects, typically a footprint,
// with two description lines. The object list is stored exactly as inside a
// board block of the project file of the same version, so the project
// file's record decoders read it.
//
// A macro file is hostile input like a project file: any damage refuses the
// whole file and nothing partial is handed out.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "io/ProjectFile.h"
#include "model/ObjectList.h"

namespace tracora {

// Room of a description line in the file.
inline constexpr size_t kMacroDescriptionBytes = 50;

struct Macro {
  int version = kCurrentVersion;  // of the file it came from
  ObjectList objects;
  std::string description1;  // ANSI bytes, at most 50
  std::string description2;
};

struct MacroReadResult {
  std::optional<Macro> macro;  // empty on failure
  QString error;               // the message for the user on failure
  bool ok() const { return macro.has_value(); }
};

// Decodes a macro file of any version 0 to 6: the old versions' objects are
// converted as in project files, inner-layer objects of versions below 5
// move to C2 (I1) and S1 (I2), groups and components are numbered densely.
// Bytes after the description lines are damage.
MacroReadResult readMacro(const QByteArray& data, const ReadOptions& options = {});
MacroReadResult readMacroFile(const QString& path, const ReadOptions& options = {});

// The version-6 image: the objects as they are (the caller has moved them to
// their reference point), connections and autorouter links among them only.
QByteArray writeMacro(const ObjectList& objects, const std::string& description1, const std::string& description2);
// Writes through a temporary file, so a failure leaves the old file intact;
// false with a message for the user in *error.
bool saveMacroFile(const QString& path, const ObjectList& objects, const std::string& description1,
                   const std::string& description2, Language language, QString* error);

// The version of a macro file from its first four bytes, or -1 when they
// are no readable version word (cheap enough for a tree of thousands).
int macroFileVersion(const QByteArray& firstBytes);

}  // namespace tracora
