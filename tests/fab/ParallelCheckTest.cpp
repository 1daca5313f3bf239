// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a package are checked on every core; the report must read as
// if they had been checked one after the other.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fab/FabricationCheck.h"
#include "fab/FabricationPackage.h"
#include "generator/BoardGenerator.h"

namespace tracora {
namespace {

// Later files are cheap, earlier ones dear: with two threads the later ones
// finish first, and must still be reported in their places.
TEST(ParallelCheck, VerdictsKeepFileOrderAndProgressStaysOnTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<long> sink{0};
  size_t last = 0;
  bool otherThread = false;
  const CheckReport r = checkFilesInParallel(
      40,
      [&](size_t k) {
        long s = 0;
        for (long i = 0; i < long(40 - k) * 20000; ++i) s += i % 7;
        sink += s;
        return FileCheck{QString::number(k), k % 3 != 0, {}};
      },
      [&](size_t done) {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        last = done;
        return true;
      });
  ASSERT_EQ(r.files.size(), 40u);
  for (size_t k = 0; k < 40; ++k) {
    EXPECT_EQ(r.files[k].file, QString::number(k));
    EXPECT_EQ(r.files[k].agrees, k % 3 != 0);
  }
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(last, 40u) << "the caller hears that every file is done";
  EXPECT_FALSE(otherThread);

  // Checked biggest first, still reported in file order.
  std::vector<size_t> sizes;
  for (size_t k = 0; k < 40; ++k) sizes.push_back(k * 7 % 40);
  const CheckReport bySize = checkFilesInParallel(
      40, [](size_t k) { return FileCheck{QString::number(k), true, {}}; }, [](size_t) { return true; }, sizes);
  ASSERT_EQ(bySize.files.size(), 40u);
  for (size_t k = 0; k < 40; ++k) EXPECT_EQ(bySize.files[k].file, QString::number(k));

  // Cancelled at the first report: what is given back is a prefix.
  const CheckReport c = checkFilesInParallel(
      40, [](size_t k) { return FileCheck{QString::number(k), true, {}}; }, [](size_t) { return false; });
  EXPECT_TRUE(c.cancelled);
  EXPECT_LT(c.files.size(), 40u);
  for (size_t k = 0; k < c.files.size(); ++k) EXPECT_EQ(c.files[k].file, QString::number(k));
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
