// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built program as a script would, with no display at all: no X11,
// no Wayland and no platform chosen for it.

#include <QProcess>
#include <QString>
#include <QStringList>

struct ProgramRun {
  int exitCode = -1;  // -1: crashed or did not finish
  QString out, err;
};

inline ProgramRun runWithoutDisplay(const QString& program, const QStringList& arguments,
                                    const QString& dataDir = QString()) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  if (!dataDir.isEmpty()) env.insert("TRACORA_DATA_DIR", dataDir);
  p.setProcessEnvironment(env);
  p.start(program, arguments);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
