// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Gerber X2 attributes of a set of files say about the set: which
// program made them, when, for which project, and how many copper layers
// the board has. Files with it disabled are plain RS-274X.

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>

namespace tracora {

struct GerberX2Info {
  bool enabled = false;
  std::string software;      // "vendor,application,version"
  std::string creationDate;  // ISO 8601 with the offset from UTC
  std::string projectName;   // without commas
  std::string projectGuid;   // the same for every file of the project
  std::string revision = "1";
  int copperLayers = 2;
};

// The environment variable that fixes the creation date (seconds since
// 1970, UTC) so that the same board gives the same bytes.
inline constexpr const char* kSourceDateEpochVariable = "SOURCE_DATE_EPOCH";

// Enabled attributes for the project name; the creation date is `created`,
// else the time in SOURCE_DATE_EPOCH, else now.
GerberX2Info gerberX2Info(const QString& projectName, int copperLayers,
                          std::optional<QDateTime> created = std::nullopt);

// The creation time the attributes use when none is given.
QDateTime gerberCreationTime();

}  // namespace tracora
