// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A zip file written in one go: every member at the root, in the order
// given, with one fixed time stamp so that the same members give the same
// archive.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace tracora {

struct ZipMember {
  QString name;  // no folders
  QByteArray bytes;
};

// Replaces the file at `path`; false with *error when it cannot be written.
bool writeZip(const QString& path, const std::vector<ZipMember>& members, const QDateTime& stamp, QString* error);

}  // namespace tracora
