// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a package are checked on every core; the report must read as
// if they had been checked one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "checks/ParallelChunks.h"
#include "fab/FabricationCheck.h"
#include "fab/FabricationPackage.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

// What a file's check says when run alone.
FileCheck alone(size_t k) { return FileCheck{QString::number(k), k % 3 != 0, QString::number(k % 5)}; }

// Given sizes that grow with the file, the last file is checked first and
// the first last, on one thread or many: the verdicts still stand in file
// order, and only the caller hears progress, ending at the total.
TEST(ParallelCheck, VerdictsKeepFileOrderAndProgressStaysOnTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  const size_t count = 40;
  std::vector<size_t> sizes;
  for (size_t k = 0; k < count; ++k) sizes.push_back(k);
  std::vector<size_t> heard;
  bool otherThread = false;
  const CheckReport r = checkFilesInParallel(count, alone,
                                             [&](size_t done) {
                                               otherThread = otherThread || std::this_thread::get_id() != caller;
                                               heard.push_back(done);
                                               return true;
                                             },
                                             sizes);
  ASSERT_EQ(r.files.size(), count);
  for (size_t k = 0; k < count; ++k) {
    EXPECT_EQ(r.files[k].file, alone(k).file);
    EXPECT_EQ(r.files[k].agrees, alone(k).agrees);
    EXPECT_EQ(r.files[k].problem, alone(k).problem);
  }
  EXPECT_FALSE(r.cancelled);
  EXPECT_FALSE(otherThread);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), count) << "the caller hears that every file is done";
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
}

// Cancelled at the first report, which the caller gives once another
// thread has taken a file. The other threads' files wait for the cancel, so
// that it comes before they are done whatever the scheduler does; the even
// files are checked first, so that file 2 is done and file 1 is not. What is given back is a prefix of the verdicts,
// each the file's own, and only the total may be heard after the cancel.
TEST(ParallelCheck, CancelGivesBackAPrefixOfTheVerdictsInFileOrder) {
  const std::thread::id caller = std::this_thread::get_id();
  const size_t count = 2 * availableJobs() + 8;  // more files than threads: some never start
  std::vector<size_t> sizes;
  for (size_t k = 0; k < count; ++k) sizes.push_back(k % 2 == 0 ? count - k + count : count - k);
  std::mutex m;
  std::condition_variable changed;
  const bool helpers = availableJobs() > 1;
  bool otherStarted = false;  // the caller's file waits for one of another thread
  bool cancelled = false;
  bool otherThread = false;
  std::vector<size_t> heardAfterCancel;
  const CheckReport c = checkFilesInParallel(
      count,
      [&](size_t k) {
        std::unique_lock lock(m);
        if (std::this_thread::get_id() != caller) {
          otherStarted = true;
          changed.notify_all();
          changed.wait(lock, [&] { return cancelled; });
        } else if (helpers) {
          changed.wait(lock, [&] { return otherStarted; });
        }
        return alone(k);
      },
      [&](size_t done) {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        const std::lock_guard lock(m);
        if (cancelled) heardAfterCancel.push_back(done);
        cancelled = true;
        changed.notify_all();
        return false;
      },
      sizes);
  EXPECT_FALSE(otherThread);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(c.cancelled, c.files.size() < count) << "cancelled exactly when verdicts are missing";
  for (size_t k = 0; k < c.files.size(); ++k) {
    EXPECT_EQ(c.files[k].file, alone(k).file);
    EXPECT_EQ(c.files[k].agrees, alone(k).agrees);
    EXPECT_EQ(c.files[k].problem, alone(k).problem);
  }
  for (size_t done : heardAfterCancel) EXPECT_EQ(done, count) << "a report after the cancel";
  if (c.files.size() < count) {
    EXPECT_TRUE(heardAfterCancel.empty());
  }
}

// A cancel heard when every file has been taken: the last one, another
// thread's, waits for the cancel and is finished all the same. Nothing was
// left to cancel, so the full report is not called cancelled, and the caller
// still hears the total.
TEST(ParallelCheck, CancelAfterEveryFileIsTakenKeepsTheFullReport) {
  const std::thread::id caller = std::this_thread::get_id();
  const bool helpers = availableJobs() > 1;  // on one thread the caller takes every file in turn
  const size_t count = 8;
  std::mutex m;
  std::condition_variable changed;
  size_t started = 0;
  bool callerTook = false;  // else the others took every file, and only the total is heard
  bool cancelled = false;
  std::vector<size_t> heard;
  const CheckReport c = checkFilesInParallel(
      count,
      [&](size_t k) {
        std::unique_lock lock(m);
        const bool last = ++started == count;
        changed.notify_all();
        if (std::this_thread::get_id() == caller) {
          callerTook = true;
          if (helpers) changed.wait(lock, [&] { return started == count; });
        } else if (last && callerTook) {
          changed.wait(lock, [&] { return cancelled; });
        }
        return alone(k);
      },
      [&](size_t done) {
        const std::lock_guard lock(m);
        heard.push_back(done);
        cancelled = true;
        changed.notify_all();
        return false;
      });
  ASSERT_EQ(c.files.size(), helpers ? count : 1u);
  EXPECT_EQ(c.cancelled, !helpers);
  for (size_t k = 0; k < c.files.size(); ++k) EXPECT_EQ(c.files[k].file, alone(k).file);
  ASSERT_FALSE(heard.empty());
  if (helpers) {
    EXPECT_EQ(heard.back(), count) << "the caller hears that every file is done";
  }
}

// The package's report equals its files checked one by one, in order and
// word for word, broken files included.
TEST(ParallelCheck, PackageReportEqualsTheFilesCheckedOneByOne) {
  Board b;
  gen::generateBoard(b, 400, 7, true);
  b.header.groundPlane[Layer::C1 - 1] = 1;
  FabricationPackage p = buildFabricationPackage(b, FabricationRequest{});
  ASSERT_TRUE(p.ok());
  // Three files broken: the last draw of two Gerber files and a drill hit.
  int broken = 0;
  for (FabFile& f : p.files) {
    if (f.kind != FabFileKind::Gerber && f.kind != FabFileKind::Drill) continue;
    const qsizetype at = f.bytes.lastIndexOf(f.kind == FabFileKind::Drill ? "\nX" : "D01*");
    if (at < 0 || broken == 3) continue;
    f.bytes.insert(at + (f.kind == FabFileKind::Drill ? 2 : 0), f.kind == FabFileKind::Drill ? "1" : "X1D02*");
    ++broken;
  }
  ASSERT_EQ(broken, 3);
  const CheckReport report = checkFabricationPackage(b, p);
  ASSERT_EQ(report.files.size(), p.files.size());
  int failing = 0;
  for (size_t k = 0; k < p.files.size(); ++k) {
    const FabFile& f = p.files[k];
    FileCheck alone;
    if (f.kind == FabFileKind::Gerber) {
      alone = checkGerberFile(b, f.gerber, p.gerberOptions, kFabricationUsesOrigin, f.name, f.bytes);
    } else if (f.kind == FabFileKind::Drill) {
      ExcellonOptions o = p.drillOptions;
      o.plating = f.plating;
      alone = checkDrillFile(b, o, kFabricationUsesOrigin, f.name, f.bytes);
    } else {
      continue;
    }
    EXPECT_EQ(report.files[k].file, alone.file);
    EXPECT_EQ(report.files[k].agrees, alone.agrees) << f.name.toStdString();
    EXPECT_EQ(report.files[k].problem, alone.problem) << f.name.toStdString();
    failing += !alone.agrees;
  }
  EXPECT_EQ(failing, 3) << "each broken file fails";
}

}  // namespace
}  // namespace tracora
