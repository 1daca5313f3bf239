// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped starter library: every macro reads and writes back the same
// bytes, and its pads measure what the dimension table says.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <cmath>
#include <set>

#include "FootprintTable.h"
#include "Footprints.h"
#include "io/MacroFile.h"
#include "model/GeometryPoints.h"

using namespace tracora;
using namespace tracora::footprints;

namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct PadCentre {
  double x, y;   // mm
  double sx, sy; // mm: SMD sizes, or pad and drill diameter of through-hole pads
  bool smd;
};

std::vector<PadCentre> padsOf(const ObjectList& list) {
  std::vector<PadCentre> pads;
  for (const LayoutObject& o : list) {
    if (o.type == Kind::Smd) {
      const PointD c = smdCentre(o);
      pads.push_back({c.x / kUnitsPerMm, c.y / kUnitsPerMm, o.size1 / kUnitsPerMm, o.size2 / kUnitsPerMm, true});
    } else if (o.type == Kind::Pad) {
      pads.push_back({o.x / kUnitsPerMm, o.y / kUnitsPerMm, 2 * o.size1 / kUnitsPerMm, 2 * o.size2 / kUnitsPerMm, false});
    }
  }
  return pads;
}

bool near(double a, double b) { return std::fabs(a - b) < 0.0005; }

}  // namespace

TEST(StarterLibrary, ShipsEveryFootprintOfTheTable) {
  std::set<QString> shipped;
  QDirIterator it(TRACORA_MACRO_DIR, {"*.lmk"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) shipped.insert(it.next());
  EXPECT_GE(footprintTable().size(), 60u);
  EXPECT_EQ(shipped.size(), footprintTable().size());
  for (const FootprintRow& row : footprintTable())
    EXPECT_EQ(shipped.count(footprintPath(TRACORA_MACRO_DIR, row)), 1u) << row.name;
}

TEST(StarterLibrary, EveryMacroRoundTripsByteForByte) {
  for (const FootprintRow& row : footprintTable()) {
    SCOPED_TRACE(row.name);
    const QByteArray bytes = fileBytes(footprintPath(TRACORA_MACRO_DIR, row));
    MacroReadResult r = readMacro(bytes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.macro->description1, row.description);
    EXPECT_TRUE(writeMacro(r.macro->objects, r.macro->description1, r.macro->description2) == bytes);
    // One component with both labels, the ID showing its prefix.
    int ids = 0, values = 0;
    for (const LayoutObject& o : r.macro->objects) {
      EXPECT_EQ(o.component, 1);
      ids += o.isIdText();
      values += o.isValueText() && !o.isIdText();
      if (o.isIdText()) EXPECT_EQ(o.text, row.idPrefix);
    }
    EXPECT_EQ(ids, 1);
    EXPECT_EQ(values, 1);
  }
}

// Pin count, pad size, pitch within a row and row spacing, measured on the
// objects of the shipped files.
TEST(StarterLibrary, PadsMeasureTheTable) {
  for (const FootprintRow& row : footprintTable()) {
    SCOPED_TRACE(row.name);
    MacroReadResult r = readMacro(fileBytes(footprintPath(TRACORA_MACRO_DIR, row)));
    ASSERT_TRUE(r.ok());
    const std::vector<PadCentre> all = padsOf(r.macro->objects);
    // Signal pins: the pads of the table's pad size (either way round).
    std::vector<PadCentre> pins;
    for (const PadCentre& p : all) {
      const bool size = p.smd ? (near(p.sx, row.padX) && near(p.sy, row.padY)) ||
                                    (near(p.sx, row.padY) && near(p.sy, row.padX))
                              : near(p.sx, row.padX) && near(p.sy, row.drill);
      if (size) pins.push_back(p);
    }
    ASSERT_EQ(int(pins.size()), row.pins) << "pins of the table's pad size";
    // Pitch: the smallest distance of two pins in one horizontal row.
    double pitch = 1e9;
    double rows = 0;
    for (size_t i = 0; i < pins.size(); ++i)
      for (size_t j = i + 1; j < pins.size(); ++j) {
        if (near(pins[i].y, pins[j].y)) pitch = std::min(pitch, std::fabs(pins[i].x - pins[j].x));
        rows = std::max(rows, std::fabs(pins[i].y - pins[j].y));
      }
    const double expectedPitch = row.family == Family::Sot23 ? 2 * row.pitch : row.pitch;
    EXPECT_NEAR(pitch, expectedPitch, 0.0005);
    if (row.family == Family::Sot223) {
      // The tab stands opposite the three pins.
      ASSERT_EQ(all.size(), 4u);
      EXPECT_NEAR(std::fabs(all[3].y - all[0].y), row.span, 0.0005);
      EXPECT_NEAR(all[3].sx, row.extra, 0.0005);
    } else {
      EXPECT_NEAR(rows, row.span, 0.0005);
    }
    if (row.family == Family::QuadSmd) {
      // Four rows: the x extent of the pins is the row spacing as well.
      double minX = 1e9, maxX = -1e9;
      for (const PadCentre& p : pins) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
      }
      EXPECT_NEAR(maxX - minX, row.span, 0.0005);
      EXPECT_EQ(all.size(), pins.size() + (row.extra > 0 ? 1u : 0u));
    }
    if (row.drill > 0) {
      // Through-hole copper lies on the bottom side; pin 1 is square.
      for (const LayoutObject& o : r.macro->objects)
        if (o.type == Kind::Pad) EXPECT_EQ(o.layer, Layer::C2);
    }
  }
}

// The tool writes what the library ships (strokes aside, which follow the
// program's font): same pads at the same places.
TEST(StarterLibrary, GeneratorAndShippedFilesAgreeOnPads) {
  for (const FootprintRow& row : footprintTable()) {
    SCOPED_TRACE(row.name);
    MacroReadResult r = readMacro(fileBytes(footprintPath(TRACORA_MACRO_DIR, row)));
    ASSERT_TRUE(r.ok());
    const ObjectList built = buildFootprint(row, {});
    const std::vector<PadCentre> a = padsOf(r.macro->objects), b = padsOf(built);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_FLOAT_EQ(a[i].x, b[i].x);
      EXPECT_FLOAT_EQ(a[i].y, b[i].y);
    }
  }
}
