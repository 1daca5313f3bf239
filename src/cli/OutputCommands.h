// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Headless outputs of the command line: pictures, print to PDF, component
// list and placement file. They need no display and never write settings.

#include <QString>
#include <QStringList>

namespace tracora {

// Checks the switches together; false with the reason.
bool checkOutputSwitches(const QStringList& switches, QString* error);
// Writes every requested output of the project. 0 success, 1 a failure,
// 2 the project could not be read; reasons on standard error.
int runOutputCommands(const QString& projectFile, const QStringList& switches);

}  // namespace tracora
