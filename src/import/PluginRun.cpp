// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluginRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace tracora {

// For example, languageCode UK and processId 42 give "/L:UK /P:42 /W:… /H:… /M:… /X:… /Y:…", with
// "/A" appended only when all is set.
QStringList pluginArguments(const PluginFacts& f) {
  QStringList a{QStringLiteral("/L:") + f.languageCode, QStringLiteral("/P:%1").arg(f.processId),
                QStringLiteral("/W:%1").arg(f.boardWidth), QStringLiteral("/H:%1").arg(f.boardHeight),
                QStringLiteral("/M:%1").arg(f.flags), QStringLiteral("/X:%1").arg(f.originX),
                QStringLiteral("/Y:%1").arg(f.originY)};
  if (f.all) a << QStringLiteral("/A");
  return a;
}

PluginOutcome runPlugin(const QString& program, const QByteArray& objects, const PluginFacts& facts,
                        const std::function<bool()>& whileWaiting, int answerWaitMs) {
  PluginOutcome out;
  QTemporaryDir dir;  // private to this user, removed with everything in it
  if (!dir.isValid()) {
    out.kind = PluginOutcome::Kind::FailedToStart;
    out.message = QStringLiteral("no temporary folder: %1").arg(dir.errorString());
    return out;
  }
  // The names are fixed; the answer is expected next to the input in the same folder.
  const QString input = dir.filePath(QStringLiteral("~tm0001.tmp"));
  const QString answer = dir.filePath(QStringLiteral("~tm0001_out.tmp"));
  {
    QFile f(input);
    // A short write counts as a failure, just like a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(objects) != objects.size()) {
      out.kind = PluginOutcome::Kind::FailedToStart;
      out.message = QStringLiteral("the objects could not be written: %1").arg(f.errorString());
      return out;
    }
  }
  QProcess process;
  process.setProgram(program);
  // The input file's path comes first, then the switches.
  process.setArguments(QStringList{input} + pluginArguments(facts));
  process.setWorkingDirectory(dir.path());
  // The program's output goes straight to this process's own standard output and error, and is not
  // collected.
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start();
  if (!process.waitForStarted(10000)) {
    out.kind = PluginOutcome::Kind::FailedToStart;
    out.message = process.errorString();
    return out;
  }
  // waitForFinished answers false for a process that has already ended (for
  // instance while whileWaiting ran the event loop), so the state decides.
  auto cancelled = [&] { return whileWaiting && !whileWaiting(); };
  // The process is polled every 50 ms, with whileWaiting called between polls. On cancel it is
  // killed and given up to 5 s to end.
  while (process.state() != QProcess::NotRunning && !process.waitForFinished(50))
    if (cancelled()) {
      process.kill();
      process.waitForFinished(5000);
      out.kind = PluginOutcome::Kind::Cancelled;
      return out;
    }
  // The input is removed once the program has ended; the answer file stays until the folder goes.
  QFile::remove(input);
  if (process.exitStatus() == QProcess::CrashExit) {
    out.kind = PluginOutcome::Kind::Crashed;
    out.message = process.errorString();
    return out;
  }
  // Only the low byte is kept; for example, 257 becomes 1 and −1 becomes 255.
  out.exitCode = process.exitCode() & 0xFF;
  if (out.exitCode >= 1 && out.exitCode <= 4) {
    QElapsedTimer waited;
    waited.start();
    // The loop polls every 100 ms, still checking for cancel. If the file never appears, the open
    // below fails and answer stays empty.
    while (!QFileInfo::exists(answer) && waited.elapsed() < answerWaitMs) {
      if (cancelled()) {
        out.kind = PluginOutcome::Kind::Cancelled;
        return out;
      }
      QThread::msleep(100);
    }
    QFile f(answer);
    // At most 64 MiB is read. A file that opens but is empty gives an empty array rather than no
    // answer.
    if (f.open(QIODevice::ReadOnly)) out.answer = f.read(64 * 1024 * 1024);
  }
  return out;
}

}  // namespace tracora
