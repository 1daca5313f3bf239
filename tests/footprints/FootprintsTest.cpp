// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped starter library: the files are what the table makes, each
// footprint carries its component data, and every footprint laid alone on
// a board passes the design rule check with the built-in limits, with and
// without the ground plane, without joining the plane.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <set>

#include "FootprintOnBoard.h"
#include "FootprintTable.h"
#include "Footprints.h"
#include "checks/Connectivity.h"
#include "checks/DesignRuleCheck.h"
#include "editor/LabelStrokes.h"
#include "io/MacroFile.h"
#include "checks/ObjectBounds.h"
#include "model/GeometryTransform.h"
#include "model/GeometryPoints.h"

using namespace tracora;
using namespace tracora::footprints;
using tracora::footprint_test::boardWith;
using tracora::footprint_test::findings;

namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ObjectList shippedMacro(const FootprintRow& row) {
  MacroReadResult r = readMacro(fileBytes(footprintPath(TRACORA_MACRO_DIR, row)));
  EXPECT_TRUE(r.ok()) << row.name << ": " << r.error.toStdString();
  return r.ok() ? std::move(r.macro->objects) : ObjectList();
}

// Every land grown by `grow` units on each side, plated pads on both sides
// (the check looks at one side per pad), oblong pads as their grown
// rectangle, and the texts replaced by their strokes (the ink, not the
// text's box).
void growLands(Board& board, float grow) {
  ObjectList grown;
  for (const LayoutObject& o : board.objects) {
    if (o.type == Kind::Text) {
      for (const TextStroke& s : o.strokes) grown.append(LayoutObject::fromStroke(s));
    } else if (o.type == Kind::Smd) {
      const PointD c = smdCentre(o);
      grown.append(LayoutObject::makeSmd({float(c.x), float(c.y)}, o.size1 + 2 * grow, o.layer, o.size2 + 2 * grow));
    } else if (o.type == Kind::Pad && !o.isBareHole()) {
      const std::vector<std::uint8_t> sides =
          o.isVia() ? std::vector<std::uint8_t>{Layer::C1, Layer::C2} : std::vector<std::uint8_t>{o.layer};
      for (std::uint8_t side : sides) {
        const float r = o.size1 + grow;
        if (o.form >= 4) {
          const bool horizontal = o.form <= 6;
          const float along = 2 * (2 * o.size1 + grow), across = 2 * r;
          grown.append(LayoutObject::makeSmd({o.x, o.y}, horizontal ? along : across, side,
                                             horizontal ? across : along));
        } else {
          grown.append(LayoutObject::makePad({o.x, o.y}, side, o.form, o.size2, r));
        }
      }
    } else {
      LayoutObject copy = o;
      copy.assignFreshId();
      grown.append(std::move(copy));
    }
  }
  board.objects = std::move(grown);
}

}  // namespace

TEST(StarterLibrary, ShipsEveryFootprintOfTheTable) {
  std::set<QString> shipped, names;
  QDirIterator it(TRACORA_MACRO_DIR, {"*.lmk"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) shipped.insert(it.next());
  EXPECT_GE(footprintTable().size(), 200u);
  EXPECT_EQ(shipped.size(), footprintTable().size());
  for (const FootprintRow& row : footprintTable()) {
    EXPECT_EQ(shipped.count(footprintPath(TRACORA_MACRO_DIR, row)), 1u) << row.name;
    EXPECT_TRUE(names.insert(QString::fromStdString(row.name)).second) << "twice: " << row.name;
  }
}

// The files are regenerated from the table: byte for byte what the
// generator writes now.
TEST(StarterLibrary, ShippedFilesAreWhatTheTableMakes) {
  for (const FootprintRow& row : footprintTable()) {
    SCOPED_TRACE(row.name);
    EXPECT_LE(row.description.size(), 50u) << "a description line holds 50 characters";
    const QByteArray expected = writeMacro(buildFootprint(row, labelStrokeGenerator()), row.description, padSource(row));
    EXPECT_TRUE(fileBytes(footprintPath(TRACORA_MACRO_DIR, row)) == expected)
        << "run tracora-footprints data/macros";
  }
}

// One component with both labels and its data; plated, cleared copper;
// pin 1 square or rectangular.
TEST(StarterLibrary, EveryFootprintCarriesComponentDataAndPlatedClearedPads) {
  for (const FootprintRow& row : footprintTable()) {
    SCOPED_TRACE(row.name);
    const ObjectList macro = shippedMacro(row);
    int ids = 0, values = 0;
    const LayoutObject* pin1 = nullptr;
    for (const LayoutObject& o : macro) {
      EXPECT_EQ(o.component, 1);
      if (o.isIdText()) {
        ++ids;
        EXPECT_EQ(o.text, row.idPrefix);
        EXPECT_EQ(o.componentData().package, row.name);
      } else if (o.isValueText()) {
        ++values;
        EXPECT_EQ(o.text, row.value);
      }
      if (!o.isPadLike()) continue;
      EXPECT_GT(o.clearance, 0) << "nothing joins the plane";
      EXPECT_EQ(o.thermal, 0);
      if (o.type == Kind::Pad && !o.isBareHole()) {
        EXPECT_TRUE(o.isVia()) << "plated through: copper on both sides";
      }
      if ((o.name == "1" || row.family == Family::UsbC) && !pin1) pin1 = &o;
    }
    EXPECT_EQ(ids, 1);
    EXPECT_EQ(values, 1);
    if (row.family != Family::MountingHole) {
      ASSERT_TRUE(pin1);
      EXPECT_TRUE(pin1->type == Kind::Smd || pin1->form == 3 || pin1->form == 9) << "pin 1 square";
    }
    // SMD and through-hole parts alike carry their placement (positions.csv
    // lists the through-hole ones when asked).
    for (const LayoutObject& o : macro) EXPECT_TRUE(!o.isIdText() || o.componentData().usePickPlace == 1);
  }
}

// The check with the built-in limits finds nothing, with the plane on both
// copper layers and without; silkscreen stays 0.2 mm off every land; a
// probe joined to the plane reaches no pad.
TEST(StarterLibrary, EveryFootprintPassesTheCheckAloneOnABoard) {
  for (const FootprintRow& row : footprintTable()) {
    SCOPED_TRACE(row.name);
    const ObjectList macro = shippedMacro(row);
    for (bool plane : {false, true}) {
      Board board = boardWith(macro, plane);
      const DrcResult r = footprint_test::withoutFloatingPlanes(runDrc(board, DrcSettings{}, wholeBoardArea(board)));
      EXPECT_TRUE(r.entries.empty()) << (plane ? "with" : "without") << " plane:\n" << findings(board, r);
      if (!plane) continue;
      for (std::uint8_t layer : {Layer::C1, Layer::C2}) {
        LayoutObject probe = LayoutObject::makeTrack(3000, layer);
        probe.points = {{5000, -5000}, {6000, -5000}};
        probe.clearance = 0;
        board.objects.append(std::move(probe));
      }
      Connectivity connectivity(board);
      for (size_t probe : {board.objects.size() - 2, board.objects.size() - 1})
        for (std::uint32_t i : connectivity.flood(probe))
          EXPECT_FALSE(board.objects[i].isPadLike()) << "joined to the plane: pad " << board.objects[i].name;
    }
    Board grown = boardWith(macro, false);
    growLands(grown, kSilkToLand);
    const DrcSettings silkOnly{.copper = false, .holes = false, .drillMin = false, .drillMax = false, .trackMin = false,
                .ringMin = false, .silkMin = false, .silkOnPad = true, .holeOnSmd = false, .padWithoutMask = false,
                .maskOnNonPad = false};
    const DrcResult r = runDrc(grown, silkOnly, wholeBoardArea(grown));
    EXPECT_TRUE(r.entries.empty()) << "silkscreen nearer than 0.2 mm to a land:\n" << findings(grown, r);
  }
}

// For single-sided boards the user may write the library with pads on the
// bottom copper only; those footprints pass the check just the same.
TEST(StarterLibrary, BottomOnlyFootprintsKeepTheirCopperOnC2AndPassTheCheck) {
  for (const char* name : {"DIP-8", "TO-92", "PinHeader-2x05-2.54", "JST-PH-4", "USB-C-16", "MountingHole-M3-plated"}) {
    SCOPED_TRACE(name);
    const auto row = std::find_if(footprintTable().begin(), footprintTable().end(),
                                  [&](const FootprintRow& r) { return r.name == name; });
    ASSERT_NE(row, footprintTable().end());
    const ObjectList macro = buildFootprint(*row, labelStrokeGenerator(), true);
    int pads = 0;
    for (const LayoutObject& o : macro) {
      if (o.type != Kind::Pad) continue;
      ++pads;
      EXPECT_FALSE(o.isVia());
      EXPECT_EQ(o.layer, Layer::C2);
    }
    EXPECT_GT(pads, 0);
    for (bool plane : {false, true}) {
      const Board board = boardWith(macro, plane);
      const DrcResult r = footprint_test::withoutFloatingPlanes(runDrc(board, DrcSettings{}, wholeBoardArea(board)));
      EXPECT_TRUE(r.entries.empty()) << findings(board, r);
    }
  }
}
