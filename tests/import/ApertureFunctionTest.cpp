// SPDX-License-Identifier: GPL-3.0-or-later
// A flash's aperture function decides pad or area copper before its shape
// is looked at: pads become the pad that draws them, copper areas zones, and
// what they draw stays gerbv's picture of the file.

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "CorpusPictures.h"
#include "GerbvReader.h"
#include "checks/ObjectBounds.h"
#include "import/GerberReader.h"
#include "model/GeometryContext.h"
#include "model/PadShape.h"

namespace tracora {
namespace {

// The fixture sits in the directory given by TRACORA_IMPORT_DATA_DIR.
const QString kFixture = QStringLiteral(TRACORA_IMPORT_DATA_DIR "/aperture-functions.gbr");

GerberReadResult readFixture() {
  QFile file(kFixture);
  // EXPECT rather than ASSERT: a failed open is reported, and readGerber then gets empty bytes.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kFixture.toStdString();
  // The fixture is read onto Layer::C1.
  return readGerber(file.readAll(), Layer::C1);
}

// The objects whose bounding box centre lies within 1.5 mm of (x, y) mm.
std::vector<LayoutObject> objectsAt(const std::vector<LayoutObject>& objects, double x, double y) {
  const GeometryContext context;
  std::vector<LayoutObject> out;
  for (const LayoutObject& o : objects) {
    const Rect r = bounds(o, context);
    // The centre is taken in double so that summing two large int32 coordinates cannot overflow.
    const double cx = (double(r.minX) + r.maxX) / 2, cy = (double(r.minY) + r.maxY) / 2;
    // Coordinates are 10000 units per mm, so 15000 is 1.5 mm. The test is per axis: a square
    // around (x, y), not a circle.
    if (std::fabs(cx - x * 10000) <= 15000 && std::fabs(cy - y * 10000) <= 15000) out.push_back(o);
  }
  return out;
}

TEST(ApertureFunction, DecidesPadOrZoneBeforeTheShape) {
  const GerberReadResult r = readFixture();
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_TRUE(r.skipped.isEmpty()) << r.skipped.join(' ').toStdString();
  // A sentinel kind: every object found must be a zone, and their count is not checked.
  constexpr std::uint8_t kZones = 255;  // only zones, however many
  struct Case {
    const char* what;
    double x, y;  // mm
    std::uint8_t kind;
    int form;                // pads
    float size1, size2;      // pads: outer radius; SMD pads: the sides
    double rotation;         // degrees clockwise, modulo the shape's symmetry
  } cases[] = {
      {"round Conductor", 0, 0, kZones, 0, 0, 0, 0},
      {"square CopperBalancing", 5, 0, kZones, 0, 0, 0, 0},
      {"rectangle NonConductor", 10, 0, kZones, 0, 0, 0, 0},
      {"octagon Conductor", 15, 0, kZones, 0, 0, 0, 0},
      {"macro rectangle at 30 degrees, SMDPad", 0, 5, Kind::Smd, 0, 16000, 8000, 330},
      {"macro circle, ComponentPad", 5, 5, Kind::Pad, 1, 6000, 0, 0},
      {"square polygon on its corner, ViaPad", 10, 5, Kind::Pad, 3, 4243, 0, 45},
      {"rounded rectangle, SMDPad", 15, 5, kZones, 0, 0, 0, 0},
      {"oblong, ConnectorPad", 15, 10, Kind::Pad, 7, 4000, 0, 0},
      {"square without a function", 0, 15, Kind::Pad, 3, 5000, 0, 0},
      {"line drawn with a square, Conductor", 10, 10, kZones, 0, 0, 0, 0},
      {"region rectangle, SMDPad", 0, 10, Kind::Smd, 0, 10000, 6000, 0},
      {"region octagon, Conductor", 5, 10, kZones, 0, 0, 0, 0},
      {"SMDPad aperture flashed as Conductor object", 5, 15, kZones, 0, 0, 0, 0},
      {"SMDPad aperture", 10, 15, Kind::Smd, 0, 12000, 6000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<LayoutObject> found = objectsAt(r.objects, c.x, c.y);
    ASSERT_FALSE(found.empty());
    if (c.kind == kZones) {
      for (const LayoutObject& o : found) EXPECT_EQ(o.type, Kind::Zone);
      continue;
    }
    // A pad or SMD case must find exactly one object at its place.
    ASSERT_EQ(found.size(), 1u);
    const LayoutObject& o = found.front();
    ASSERT_EQ(o.type, c.kind);
    // Sizes may differ by 2 units (0.0002 mm).
    EXPECT_NEAR(o.size1, c.size1, 2);
    double rotation = 0, period = 360;
    if (o.type == Kind::Pad) {
      EXPECT_EQ(o.form, c.form);
      EXPECT_FLOAT_EQ(o.size2, 0);  // drills come from the drill file
      rotation = padRotation(o);
      // The period of a pad's symmetry. Form 1 (round) gets 1, so any rotation passes; form 3 gets
      // 90; other forms get 180.
      period = o.form == 1 ? 1 : o.form == 3 ? 90 : 180;
    } else {
      EXPECT_NEAR(o.size2, c.size2, 2);
      rotation = smdRotation(o);
      period = 180;
    }
    // Folds the difference into [0, period). For example, rotation 150 against an expected 330
    // with period 180 gives fmod(-180, 180) = -0, then + 180 and fmod again gives 0.
    const double off = std::fmod(std::fmod(rotation - c.rotation, period) + period, period);
    // The nearer distance either way around the period must be under 0.05 degrees.
    EXPECT_LT(std::min(off, period - off), 0.05) << rotation;
  }
}

TEST(ApertureFunction, PadsAndZonesDrawGerbvsPicture) {
  // Fails rather than skips when gerbv is missing.
  ASSERT_TRUE(test::gerbvAvailable()) << "gerbv is needed (scripts/setup.sh installs it)";
  const GerberReadResult r = readFixture();
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const test::PictureWindow window = test::windowAround(r.objects, 100, 4000);
  QString log;
  // gerbv's complaints about the fixture are allowed in its picture.
  const QImage gerbv = test::gerbvPicture(kFixture, window, &log, test::GerbvComplaints::Allow);
  ASSERT_FALSE(gerbv.isNull()) << log.toStdString();
  const test::PictureDifference d =
      test::compareAwayFromEdges(test::importedPicture(r.objects, window), gerbv, window);
  // Only the stray-pixel bound is allowed between our picture and gerbv's.
  EXPECT_LE(d.differing, test::kStrayPixelBound) << d.differing << " pixels differ at" << d.where.toStdString();
}

}  // namespace
}  // namespace tracora
