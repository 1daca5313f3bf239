// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "BoardFixture.h"
#include "GerbvReader.h"
#include "fab/FabricationPackage.h"
#include "import/ExcellonReader.h"
#include "io/AtomicFileWrite.h"

namespace tracora {
namespace {

// A plated pad, a via, a bare mounting hole and a bare oblong pad (a slot).
Board holesBoard() {
  // The expected drill lines below show this default board is 100 mm tall: the pad at y = -100000
  // comes out at Y090.000.
  Board b = test::emptyBoard();
  test::addPad(b, 100000, -100000, 8000, 16000);
  test::addPad(b, 200000, -100000, 4000, 8000).via = 1;
  // Hole and pad are the same size, so no copper ring is left. This mounting hole therefore
  // belongs in the NPTH file, at (30, 70) mm from the bottom-left corner.
  test::addPad(b, 300000, -300000, 32000, 32000);
  // Form 4 with equal sizes makes a bare oblong pad, which is written as a slot. It is appended
  // last so the test can find it again at the end of the object list.
  LayoutObject slot = LayoutObject::makePad({500000, -300000}, Layer::C1, 4, 10000, 10000);
  b.objects.append(std::move(slot));
  return b;
}

// Returns the first package file whose name ends in the suffix, or null if none does.
const FabFile* fileNamed(const FabricationPackage& p, const QString& suffix) {
  for (const FabFile& f : p.files)
    if (f.name.endsWith(suffix)) return &f;
  return nullptr;
}

TEST(FabricationDrills, PlatedAndUnplatedHolesGoToTheirOwnFiles) {
  const Board b = holesBoard();
  FabricationRequest r;
  r.boardName = QStringLiteral("holes");
  const FabricationPackage p = buildFabricationPackage(b, r);
  ASSERT_TRUE(p.ok()) << p.error.toStdString();
  // File names are the request's boardName followed by -PTH.drl or -NPTH.drl.
  const FabFile* pth = fileNamed(p, "holes-PTH.drl");
  const FabFile* npth = fileNamed(p, "holes-NPTH.drl");
  ASSERT_TRUE(pth && npth);
  const QString plated = QString::fromLatin1(pth->bytes), unplated = QString::fromLatin1(npth->bytes);
  EXPECT_TRUE(plated.contains("M48\r\n; #@! TF.GenerationSoftware,Tracora,Tracora,"));
  EXPECT_TRUE(plated.contains("; #@! TF.FileFunction,Plated,1,2,PTH\r\n"));
  EXPECT_TRUE(unplated.contains("; #@! TF.FileFunction,NonPlated,1,2,NPTH\r\n"));
  for (const QString& f : {plated, unplated}) EXPECT_TRUE(f.contains("METRIC,LZ,000.000\r\n"));
  // Output from the bottom-left corner, mm with a point and three decimals, leading zeros kept.
  EXPECT_TRUE(plated.contains("T01C0.4\r\nT02C0.8\r\n"));
  EXPECT_TRUE(plated.contains("X010.000Y090.000\r\n"));
  EXPECT_TRUE(plated.contains("X020.000Y090.000\r\n"));
  // The mounting hole's y of 70 mm must not leak into the plated file.
  EXPECT_FALSE(plated.contains("Y070.000"));
  EXPECT_TRUE(unplated.contains("X030.000Y070.000\r\n"));
  const LayoutObject& slot = b.objects[b.objects.size() - 1];
  ASSERT_GE(slot.points.size(), 2u);
  // Turns board units into the file's LZ format. Dividing by 10 gives thousandths of a mm, which
  // are zero-padded to six digits and split after three. For example, 500000 becomes 50000, then
  // "050000", then "050.000". This only holds for non-negative values below 1000 mm.
  const auto mm = [](double units) {
    const QString digits = QStringLiteral("%1").arg(qRound64(units / 10), 6, 10, QChar('0'));
    return digits.left(3) + '.' + digits.mid(3);
  };
  // The slot is written as its first endpoint, then G85, then its second endpoint. Adding 1000000
  // (the 100 mm height) moves each y into the bottom-left frame.
  EXPECT_TRUE(unplated.contains("X" + mm(slot.points[0].x) + "Y" + mm(slot.points[0].y + 1000000) + "G85X" +
                                mm(slot.points[1].x) + "Y" + mm(slot.points[1].y + 1000000)))
      << unplated.toStdString();

  // Both read back, by our own import and by gerbv, as the holes they hold.
  ASSERT_TRUE(test::gerbvAvailable());
  QTemporaryDir dir;
  const struct {
    const FabFile* file;
    size_t holes;
  } cases[] = {{pth, 2}, {npth, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file->name.toStdString());
    std::vector<LayoutObject> read;
    DrillImportOptions o;
    // The number format is detected from the file's own header. createVias is off so every hole is
    // counted as a plain read object.
    o.numbers = detectDrillNumbers(c.file->bytes);
    o.createVias = false;
    // An empty error string means the import succeeded.
    ASSERT_EQ(applyExcellon(c.file->bytes, o, read), QString());
    EXPECT_EQ(read.size(), c.holes);
    const QString path = dir.filePath(c.file->name);
    // The bytes must be on disk because gerbv reads from a path.
    ASSERT_TRUE(writeFileAtomically(path, c.file->bytes, nullptr));
    const test::GerbvResult g = test::gerbvRead(path);
    EXPECT_TRUE(g.ran) << g.log.toStdString();
    EXPECT_TRUE(test::gerbvComplaints(g.log).isEmpty()) << g.log.toStdString();
  }
  // A second import of the unplated file with default options, this time to find the slot among
  // the holes read back.
  std::vector<LayoutObject> read;
  DrillImportOptions o;
  o.numbers = detectDrillNumbers(npth->bytes);
  ASSERT_EQ(applyExcellon(npth->bytes, o, read), QString());
  const auto slotRead = std::find_if(read.begin(), read.end(), [](const LayoutObject& h) { return h.form == 4; });
  ASSERT_NE(slotRead, read.end()) << "the slot reads back as an oblong hole";
  // Coordinates come back in the file's bottom-left frame, not the board's, so y is -300000 +
  // 1000000. The slot reads back at its centre, within one unit.
  EXPECT_NEAR(slotRead->x, 500000, 1);
  EXPECT_NEAR(slotRead->y, -300000 + 1000000, 1);
}

// Without bare holes there is no unplated file.
TEST(FabricationDrills, NoUnplatedFileWithoutUnplatedHoles) {
  Board b = test::emptyBoard();
  // Only a plated pad is present, so the package has a PTH file and no NPTH file at all.
  test::addPad(b, 100000, -100000, 8000, 16000);
  const FabricationPackage p = buildFabricationPackage(b, {});
  EXPECT_TRUE(fileNamed(p, "-PTH.drl"));
  EXPECT_FALSE(fileNamed(p, "-NPTH.drl"));
}

}  // namespace
}  // namespace tracora
