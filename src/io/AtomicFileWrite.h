// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a whole file through a temporary file that is renamed over the
// target, so a failed write never leaves a half-written file behind.

#include <QByteArray>
#include <QString>

namespace tracora {

// False on failure, with the reason in *error (when given).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace tracora
