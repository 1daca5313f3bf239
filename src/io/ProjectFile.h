// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing project files (".trc6"), every version 0 to 6.
//
// Reading decodes the whole file into new boards first; nothing touches the
// open project unless the file was read completely and without fault.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/Project.h"
#include "model/Texts.h"

namespace tracora {

inline constexpr std::uint32_t kVersionBase = 0xFFAA3300u;
inline constexpr int kCurrentVersion = 6;

enum class VersionStatus { Readable, Newer, NotAProjectFile };
struct VersionCheck {
  VersionStatus status = VersionStatus::NotAProjectFile;
  long long version = -1;  // d = word - base
};
VersionCheck checkVersionWord(const QByteArray& firstBytes);

// A legacy system-font text (kind 3) of an old file, for the text tool to
// turn into a stroke text.
struct LegacyText {
  std::string text;      // ANSI bytes
  float x = 0, y = 0;    // old position, current units
  double heightMm = 0;   // height of the replacement text, from the old font height
  int rotation = 0;      // 0, 90, 180 or 270
  std::uint8_t layer = 0;
  std::vector<std::int32_t> groups;
  std::uint16_t component = 0;
};
// Returns the replacement stroke text, or nothing to drop the old text.
using LegacyTextConverter = std::function<std::optional<LayoutObject>(const LegacyText&)>;

// The stroke text of the text tool for an old system-font text
// (io/LegacyTextConverter.h).
std::optional<LayoutObject> strokeTextFromLegacy(const LegacyText& old);

struct ReadOptions {
  Language language = Language::English;
  // Turns system-font texts into stroke texts; an empty converter drops them.
  LegacyTextConverter legacyText = strokeTextFromLegacy;
};

// The decoded content of a file, not yet part of any project.
struct LoadedProject {
  int version = 0;
  std::vector<std::unique_ptr<Board>> boards;
  int activeBoard = 0;
  std::optional<ProjectInfo> info;  // versions 4 to 6
  // Version 3 keeps one origin for the whole project, after its boards; it
  // belongs to the active board and, like the info, is only taken over when
  // the file replaces the project.
  std::optional<std::pair<std::int32_t, std::int32_t>> origin;
  bool layersExchanged = false;     // versions 0 to 3: tell the user C1 and C2 were swapped
  // The net names after the known data were damaged and left out; the
  // boards are complete.
  bool netNamesLeftOut = false;
  bool slotsLeftOut = false;
};

struct ReadResult {
  std::optional<LoadedProject> project;  // empty on failure
  QString error;                         // the message for the user on failure
  QString warning;                       // what the user should know of a file that was read
  bool ok() const { return project.has_value(); }
};

ReadResult readProject(const QByteArray& data, const QString& fileName, const ReadOptions& options = {});
ReadResult readProjectFile(const QString& path, const ReadOptions& options = {});

// Takes the loaded boards over. Replacing: the project's boards, active
// board, info and (version 3) origin become the file's, modified is
// cleared. Appending: the boards are added as their headers hold them, the
// last one becomes active, modified is set. Then the
// active board's groups and components are renumbered and its inner-layer
// visibility follows its multilayer flag.
void applyLoadedProject(Project& project, LoadedProject&& loaded, bool append);

// The version-6 image of the project, or of its active board alone, with
// the net names of its pads (io/NetNameBlock.h).
QByteArray writeProject(const Project& project, bool onlyActiveBoard = false);
// Writes through a temporary file in the target folder and renames it over
// the target, so a failure never destroys the old file. On success clears
// the modified flag (unless onlyActiveBoard). On failure returns false and
// sets *error to a message for the user.
bool saveProjectFile(Project& project, const QString& path, bool onlyActiveBoard, Language language,
                     QString* error);

}  // namespace tracora
