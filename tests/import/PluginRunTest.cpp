// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "import/PluginAnswer.h"
#include "import/PluginRun.h"

namespace tracora {
namespace {

// A Python plug-in in a folder whose name a shell would misread.
QString plugin(QTemporaryDir& dir, const QByteArray& body) {
  // The semicolon and $(...) in the folder name would run touch pwned if the path went through a
  // shell; the later checks for a file named pwned rely on this.
  const QString folder = dir.filePath("odd name; $(touch pwned)");
  QDir().mkpath(folder);
  const QString path = folder + "/plugin.py";
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  // The shebang lets the file run directly, and every body is appended after the import line, so
  // bodies may use os and sys freely.
  f.write("#!/usr/bin/env python3\nimport os, sys\n" + body);
  f.close();
  // Owner-only read, write and execute bits let the script start by its own path.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

TEST(PluginRun, ArgumentsArriveAsGivenAndTheAnswerIsRead) {
  QTemporaryDir dir;
  const QString p = plugin(dir,
                           "src = sys.argv[1]\n"
                           "open(os.path.splitext(src)[0] + '_out.tmp', 'w').write('|'.join(sys.argv[1:]) + '\\n' + open(src).read())\n"
                           "sys.exit(2)\n");
  PluginFacts facts;
  facts.boardWidth = 1600000;
  facts.boardHeight = 1000000;
  facts.all = true;
  // The script writes its arguments, joined by bars, and then the content of the sent file next to
  // that file under the _out.tmp suffix; it then exits with 2, so the answer is read even though
  // the exit code is non-zero.
  const PluginOutcome out = runPlugin(p, "TRACK,LAYER=1;", facts);
  ASSERT_EQ(out.kind, PluginOutcome::Kind::Finished) << out.message.toStdString();
  EXPECT_EQ(out.exitCode, 2);
  ASSERT_TRUE(out.answer.has_value());
  // The arguments carry boardWidth as /W:1600000, boardHeight as /H:1000000 and all as the
  // trailing /A, followed by the sent text echoed back.
  EXPECT_TRUE(out.answer->contains("|/L:UK|/P:0|/W:1600000|/H:1000000|/M:0|/X:0|/Y:0|/A\nTRACK,LAYER=1;"))
      << out.answer->toStdString();
  // Both the temporary folder and the working folder are checked, since a shell could have run
  // touch in either.
  EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
  EXPECT_FALSE(QFile::exists("pwned"));
}

TEST(PluginRun, CrashStartFailureAndMissingAnswerAreToldApart) {
  QTemporaryDir dir;
  // The script sends itself SIGSEGV, so its death is reported as Crashed, not as Finished with
  // some exit code.
  const PluginOutcome crash = runPlugin(plugin(dir, "import signal\nos.kill(os.getpid(), signal.SIGSEGV)\n"), "", {});
  EXPECT_EQ(crash.kind, PluginOutcome::Kind::Crashed);
  // A path with no file behind it never starts and must come with a message.
  const PluginOutcome missing = runPlugin(dir.filePath("nothing-here"), "", {});
  EXPECT_EQ(missing.kind, PluginOutcome::Kind::FailedToStart);
  EXPECT_FALSE(missing.message.isEmpty());
  // A normal exit that writes no answer file is Finished with its exit code and an empty answer.
  const PluginOutcome silent = runPlugin(plugin(dir, "sys.exit(2)\n"), "", {}, {}, 300);
  EXPECT_EQ(silent.kind, PluginOutcome::Kind::Finished);
  EXPECT_EQ(silent.exitCode, 2);
  EXPECT_FALSE(silent.answer.has_value());
}

TEST(PluginRun, ARunningPluginCanBeCancelled) {
  QTemporaryDir dir;
  const QString p = plugin(dir, "import time\ntime.sleep(60)\nsys.exit(2)\n");
  QElapsedTimer clock;
  clock.start();
  // The callback returns true for the first 300 ms and false after that; the Cancelled outcome
  // shows that false stops the run.
  const PluginOutcome out = runPlugin(p, "", {}, [&clock] { return clock.elapsed() < 300; });
  EXPECT_EQ(out.kind, PluginOutcome::Kind::Cancelled);
  // Twenty seconds is far below the script's 60-second sleep, so passing shows the process was
  // stopped rather than waited out.
  EXPECT_LT(clock.elapsed(), 20000);
  EXPECT_FALSE(out.answer.has_value());
}

TEST(PluginRun, ExitCodesMapToActions) {
  EXPECT_EQ(pluginAction(0), PluginAction::Nothing);
  EXPECT_EQ(pluginAction(1), PluginAction::ReplaceSent);
  EXPECT_EQ(pluginAction(2), PluginAction::Insert);
  EXPECT_EQ(pluginAction(3), PluginAction::ReplaceSentAndPlace);
  EXPECT_EQ(pluginAction(4), PluginAction::Place);
  // Codes past the known ones are split: 12 is Nothing and 200 is Error.
  EXPECT_EQ(pluginAction(12), PluginAction::Nothing);
  EXPECT_EQ(pluginAction(200), PluginAction::Error);
}

}  // namespace
}  // namespace tracora

#include "editor/Editor.h"

namespace tracora {
namespace {

TEST(PluginAnswer, ReplacesOnlySentObjectsStillThereInOneUndoStep) {
  Project project;
  project.boards.push_back(std::make_unique<Board>("b", BoardHeader::forSize(1000000, 1000000)));
  project.activeBoard = 0;
  Editor editor(project);
  std::vector<ObjectId> sent;
  {
    BoardChange c = editor.change();
    for (int k = 0; k < 3; ++k) {
      // Three sent tracks of width 100, all in group 4, and one unsent track of width 200 that
      // must survive.
      LayoutObject t = LayoutObject::makeTrack(100, Layer::C1);
      t.points = {{float(k), 0}, {float(k), 10}};
      t.groups = {4};
      sent.push_back(c.append(t).id());
    }
    LayoutObject kept = LayoutObject::makeTrack(200, Layer::C1);
    c.append(kept);
  }
  {  // One sent object goes while the plug-in runs.
    BoardChange c = editor.change();
    // A separate change deletes the middle sent track, as if the user had removed it while the
    // plug-in ran.
    c.removeIf([&](const LayoutObject& o) { return o.id() == sent[1]; });
  }
  std::vector<LayoutObject> answer(1, LayoutObject::makeTrack(300, Layer::C2));
  // The answer's own group 99999 must not be kept.
  answer[0].groups = {99999};
  applyPluginAnswer(editor, PluginAction::ReplaceSent, sent, std::move(answer));
  const ObjectList& list = project.active()->objects;
  // The two sent tracks still present are replaced, the deleted one is not touched again, and the
  // kept track stays first.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].width, 200);
  EXPECT_EQ(list[1].width, 300);
  EXPECT_TRUE(list[1].selected);
  EXPECT_EQ(list[1].groups, std::vector<std::int32_t>{1});  // apart from every group still on the board
  // A single undo restores the state before the answer: the kept track and the two sent tracks
  // left.
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(project.active()->objects.size(), 3u);
}

}  // namespace
}  // namespace tracora
