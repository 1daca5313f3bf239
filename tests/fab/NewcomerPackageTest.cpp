// SPDX-License-Identifier: GPL-3.0-or-later
// A newcomer's board: 40 x 30 mm inside a 100 x 70 mm working area, two
// through-hole parts from the starter library and one SMD part converted
// from a KiCad footprint. The package names every footprint, places the SMD
// part (all three on request) and gives the outline's size.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "BoardFixture.h"
#include "cam/ComponentExport.h"
#include "fab/FabricationCheck.h"
#include "fab/FabricationPackage.h"
#include "import/FootprintConversion.h"
#include "import/KicadFootprint.h"
#include "io/MacroFile.h"
#include "model/GeometryTransform.h"

namespace tracora {
namespace {

// The macro's objects as component n with the ID, moved to (x, y) mm of the
// board frame.
void place(Board& b, ObjectList objects, std::uint16_t n, const char* id, double x, double y) {
  for (LayoutObject& o : objects) {
    translate(o, x * 10000, y * 10000);
    o.component = n;
    if (o.isIdText()) o.text = id;
    b.objects.append(std::move(o));
  }
}

ObjectList starter(const char* file) {
  MacroReadResult r = readMacroFile(QStringLiteral(TRACORA_MACRO_DIR "/") + QString::fromLatin1(file));
  EXPECT_TRUE(r.ok()) << file << ": " << r.error.toStdString();
  return r.ok() ? std::move(r.macro->objects) : ObjectList{};
}

Board newcomerBoard() {
  Board b = test::emptyBoard(1000000, 700000);
  test::addTrack(b, {{200000, -200000}, {600000, -200000}, {600000, -500000}, {200000, -500000}, {200000, -200000}},
                 2000, Layer::O);
  place(b, starter("Resistors THT/R-axial-10.16.lmk"), 1, "R1", 30, -30);
  place(b, starter("Capacitors THT/C-disc-5.08.lmk"), 2, "C1", 45, -30);
  FootprintImport kicad = readKicadFootprintFile(QStringLiteral(TRACORA_SOURCE_DIR "/fuzz/corpus-kicad/smd-two-pads.kicad_mod"));
  EXPECT_TRUE(kicad.ok()) << kicad.error.toStdString();
  place(b, macroFromFootprint(std::move(kicad)).objects, 3, "U1", 40, -42);
  return b;
}

QByteArray member(const FabricationPackage& p, const QString& suffix) {
  for (const FabFile& f : p.files)
    if (f.name.endsWith(suffix)) return f.bytes;
  ADD_FAILURE() << "no " << suffix.toStdString();
  return {};
}

TEST(NewcomerPackage, EveryPartHasItsFootprintAndPlaceAndTheJobTheOutlinesSize) {
  const Board b = newcomerBoard();
  for (bool throughHole : {false, true}) {
    SCOPED_TRACE(throughHole ? "with through-hole parts" : "SMD parts");
    FabricationRequest r;
    r.boardName = QStringLiteral("newcomer");
    r.throughHolePlacements = throughHole;
    const FabricationPackage p = buildFabricationPackage(b, r);
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    const CheckReport report = checkFabricationPackage(b, p);
    EXPECT_TRUE(report.ok()) << report.problems().join('\n').toStdString();
    EXPECT_TRUE(p.warnings.isEmpty()) << p.warnings.join('\n').toStdString();

    const QString bom = QString::fromUtf8(member(p, "bom.csv"));
    for (const char* line : {",R1,R-axial-10.16,1", ",C1,C-disc-5.08,1", ",U1,Two_Pads,1"})
      EXPECT_TRUE(bom.contains(QLatin1String(line))) << line << "\n" << bom.toStdString();
    const QString positions = QString::fromUtf8(member(p, "positions.csv"));
    EXPECT_EQ(positions.count(QStringLiteral("\r\n")), throughHole ? 4 : 2) << positions.toStdString();
    EXPECT_TRUE(positions.contains(QStringLiteral("\r\nU1,"))) << positions.toStdString();
    EXPECT_EQ(positions.contains(QStringLiteral("\r\nR1,")), throughHole) << positions.toStdString();
    EXPECT_EQ(positions.contains(QStringLiteral("\r\nC1,")), throughHole) << positions.toStdString();

    const QJsonObject size =
        QJsonDocument::fromJson(member(p, "newcomer-job.gbrjob")).object()["GeneralSpecs"].toObject()["Size"].toObject();
    EXPECT_DOUBLE_EQ(size["X"].toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(size["Y"].toDouble(), 30.0);
    const QString readme = QString::fromUtf8(member(p, "README.txt"));
    EXPECT_TRUE(readme.contains(QStringLiteral("the outline runs from (20.000, 20.000) to (60.000, 50.000) mm")))
        << readme.toStdString();
  }
}

// A converted KiCad part is placed by its footprint's origin, here pad 1.
TEST(NewcomerPackage, ConvertedFootprintIsPlacedAtItsOrigin) {
  FootprintImport kicad =
      readKicadFootprintFile(QStringLiteral(TRACORA_SOURCE_DIR "/fuzz/corpus-kicad/tht-module.kicad_mod"));
  ASSERT_TRUE(kicad.ok()) << kicad.error.toStdString();
  Board b = test::emptyBoard(500000, 500000);
  place(b, macroFromFootprint(std::move(kicad)).objects, 1, "J1", 20, -20);
  const LayoutObject* pin1 = nullptr;
  for (const LayoutObject& o : b.objects)
    if (o.type == Kind::Pad && o.name == "1") pin1 = &o;
  ASSERT_TRUE(pin1);
  const std::vector<ExportedComponent> parts = exportedComponents(b);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_TRUE(parts[0].hasPosition);
  EXPECT_EQ(parts[0].package, "THT_Old") << "the footprint's name";
  // Within 1 µm: the library's placement centre and the exported one take
  // the pads' extents each their own way.
  EXPECT_NEAR(parts[0].x, pin1->x, 10);
  EXPECT_NEAR(parts[0].y, pin1->y, 10);
}

}  // namespace
}  // namespace tracora
