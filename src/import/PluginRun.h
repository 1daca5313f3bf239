// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a plug-in: an outside program that gets the board's objects as an
// exchange text file and answers with a text file and an exit code.
//
// The program is started directly with an argument list (never through a
// shell); the exchange files live in a private temporary folder that is
// removed afterwards; a crash or a failure to start is reported as such and
// never read as an exit code.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tracora {

struct PluginFacts {
  QString languageCode = QStringLiteral("UK");  // DE, UK or FR
  qint64 processId = 0;
  qint64 boardWidth = 0, boardHeight = 0;
  int flags = 0;  // 1 plane C1, 2 plane C2, 4 plane I1, 8 plane I2, 16 multilayer
  qint64 originX = 0, originY = 0;  // originY already negated
  bool all = false;                 // "/A"
};

// The arguments after the file name: /L: /P: /W: /H: /M: /X: /Y: [/A].
QStringList pluginArguments(const PluginFacts& facts);

struct PluginOutcome {
  enum class Kind { Finished, FailedToStart, Crashed, Cancelled };
  Kind kind = Kind::Finished;
  int exitCode = 0;                 // low byte, as a signed number 0..255
  std::optional<QByteArray> answer;  // the answer file, when the code asks for one and it came
  QString message;                  // why it failed to start or crashed
};

// Runs the program with the objects and waits for it; `whileWaiting` is
// called often (the window keeps its events flowing there) and answers false
// when the user cancelled: the program is then ended and nothing is read.
// The answer file is read for the exit codes 1 to 4, waiting up to
// `answerWaitMs` for it.
PluginOutcome runPlugin(const QString& program, const QByteArray& objects, const PluginFacts& facts,
                        const std::function<bool()>& whileWaiting = {}, int answerWaitMs = 5000);

}  // namespace tracora
