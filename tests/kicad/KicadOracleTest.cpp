// SPDX-License-Identifier: GPL-3.0-or-later
// KiCad's own reader as the oracle: pcbnew (Debian package kicad) lists the
// pads of the footprints of the system's KiCad library (Debian package
// kicad-footprints); our macro of each footprint must hold the same pads at
// the same places with the same sizes, drills and sides. The sizes are
// measured from the objects' own fields, never from our outline code.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "import/FootprintConversion.h"
#include "import/KicadFootprint.h"
#include "import/KicadLibraryFolder.h"
#include "model/GeometryPoints.h"

using namespace tracora;

namespace {

constexpr double kTolerance = 10;  // units: 1 µm
constexpr double kPi = 3.14159265358979323846;

QString libraryFolder() {
  const QString folder = systemKicadFootprintFolder();
  if (folder.isEmpty())
    ADD_FAILURE() << "the KiCad footprint library is not installed (Debian package kicad-footprints)";
  return folder;
}

// The bounding box of copper in a pad's own frame.
struct Extent {
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = -minX, maxY = -minX;
  PointD origin;
  double angle = 0;  // math. degrees
  PointD local(PointF p) const {
    const double a = -angle * kPi / 180, dx = p.x - origin.x, dy = p.y - origin.y;
    return {std::cos(a) * dx - std::sin(a) * dy, std::sin(a) * dx + std::cos(a) * dy};
  }
  void disc(PointF c, double r) {
    const PointD q = local(c);
    minX = std::min(minX, q.x - r);
    maxX = std::max(maxX, q.x + r);
    minY = std::min(minY, q.y - r);
    maxY = std::max(maxY, q.y + r);
  }
  void add(const LayoutObject& o) {
    switch (o.type) {
      case Kind::Smd:
        for (PointF p : o.points) disc(p, 0);
        break;
      case Kind::Pad:
        if (o.form == 1)
          disc({o.x, o.y}, o.size1);
        else if (o.form == 4 || o.form == 7)
          for (PointF p : o.points) disc(p, o.size1);
        else
          for (PointF p : o.points) disc(p, 0);
        break;
      case Kind::Track:
      case Kind::Zone:
        for (PointF p : o.points) disc(p, o.width / 2.0);
        break;
      case Kind::Circle:
        disc({o.x, o.y}, o.size1);
        break;
      default:
        break;
    }
  }
};

struct PadCheck {
  const ObjectList& objects;
  QString footprint;
  QStringList faults;

  void fault(const QJsonObject& pad, const QString& what) {
    faults << QStringLiteral("%1 pad \"%2\": %3").arg(footprint, pad[QStringLiteral("number")].toString(), what);
  }

  // The objects of a pad on one copper layer: its pad or SMD pad and the
  // rest of its group.
  Extent extentOn(const LayoutObject& main, std::uint8_t layer, PointD origin, double angle) const {
    Extent e;
    e.origin = origin;
    e.angle = angle;
    if (main.layer == layer || main.isVia()) e.add(main);
    if (!main.groups.empty())
      for (const LayoutObject& o : objects)
        if (&o != &main && o.layer == layer && !o.isMaskOnlyZone() && !o.groups.empty() && o.groups.front() == main.groups.front()) e.add(o);
    return e;
  }

  // The fault in size, or an empty string.
  QString sizeFault(const QJsonObject& pad, const LayoutObject& main, std::uint8_t layer) const {
    const QString shape = pad[QStringLiteral("shape")].toString();
    if (shape == QLatin1String("custom") || shape == QLatin1String("trapezoid")) return {};
    const PointD position{pad[QStringLiteral("x")].toDouble() / 100, -pad[QStringLiteral("y")].toDouble() / 100};
    const double angle = pad[QStringLiteral("angle")].toDouble();
    const Extent e = extentOn(main, layer, position, angle);
    const double ox = pad[QStringLiteral("offset_x")].toDouble() / 100, oy = -pad[QStringLiteral("offset_y")].toDouble() / 100;
    const double w = pad[QStringLiteral("w")].toDouble() / 100, h = pad[QStringLiteral("h")].toDouble() / 100;
    const double want[4] = {ox - w / 2, ox + w / 2, oy - h / 2, oy + h / 2};
    const double have[4] = {e.minX, e.maxX, e.minY, e.maxY};
    for (int i = 0; i < 4; ++i)
      if (std::fabs(want[i] - have[i]) > kTolerance)
        return QStringLiteral("%1 copper on layer %2 spans x %3..%4, y %5..%6 units, KiCad %7..%8, %9..%10")
            .arg(shape)
            .arg(layer)
            .arg(have[0]).arg(have[1]).arg(have[2]).arg(have[3])
            .arg(want[0]).arg(want[1]).arg(want[2]).arg(want[3]);
    return {};
  }

  static PointD centreOf(const LayoutObject& o) { return o.type == Kind::Smd ? smdCentre(o) : PointD{o.x, o.y}; }

  // The pads or SMD pads at a place: several when KiCad stacks pads of one
  // number there (thermal pads made of overlapping rectangles).
  std::vector<const LayoutObject*> find(const QJsonObject& pad, std::uint8_t kind, PointD at, std::uint8_t layer,
                                        bool anyName) const {
    const std::string number = pad[QStringLiteral("number")].toString().toStdString();
    std::vector<const LayoutObject*> found;
    for (const LayoutObject& o : objects) {
      if (o.type != kind || (!anyName && o.name != number)) continue;
      if (layer && o.layer != layer) continue;
      const PointD c = centreOf(o);
      if (std::fabs(c.x - at.x) <= kTolerance && std::fabs(c.y - at.y) <= kTolerance) found.push_back(&o);
    }
    return found;
  }

  // The copper objects on a layer that carry the pad's number.
  std::vector<const LayoutObject*> named(const QJsonObject& pad, std::uint8_t layer) const {
    const std::string number = pad[QStringLiteral("number")].toString().toStdString();
    std::vector<const LayoutObject*> found;
    for (const LayoutObject& o : objects)
      if (o.layer == layer && o.name == number && !o.isMaskOnlyZone() && o.type != Kind::Text) found.push_back(&o);
    return found;
  }

  // One of the candidates must have the pad's size on the layer.
  void checkSize(const QJsonObject& pad, const std::vector<const LayoutObject*>& candidates, std::uint8_t layer) {
    QString first;
    for (const LayoutObject* c : candidates) {
      const QString f = sizeFault(pad, *c, layer);
      if (f.isEmpty()) return;
      if (first.isEmpty()) first = f;
    }
    fault(pad, first);
  }

  void check(const QJsonObject& pad) {
    const QString attribute = pad[QStringLiteral("attribute")].toString();
    const PointD position{pad[QStringLiteral("x")].toDouble() / 100, -pad[QStringLiteral("y")].toDouble() / 100};
    const bool front = pad[QStringLiteral("front")].toBool(), back = pad[QStringLiteral("back")].toBool();
    const double drill = std::min(pad[QStringLiteral("drill_x")].toDouble(), pad[QStringLiteral("drill_y")].toDouble()) / 100;
    if (attribute == QLatin1String("npth") || attribute == QLatin1String("pth")) {
      const bool plated = attribute == QLatin1String("pth");
      const std::vector<const LayoutObject*> holes = find(pad, Kind::Pad, position, 0, !plated);
      if (holes.empty()) {
        fault(pad, QStringLiteral("no through-hole pad at (%1, %2)").arg(position.x).arg(position.y));
        return;
      }
      const LayoutObject* hole = holes.front();
      if (std::fabs(2.0 * hole->size2 - drill) > kTolerance)
        fault(pad, QStringLiteral("drill %1 units, KiCad %2").arg(2.0 * hole->size2).arg(drill));
      if (!plated) {
        if (!hole->isBareHole()) fault(pad, QStringLiteral("a hole without plating has a copper ring"));
        return;
      }
      const bool sidesRight = (front && back) ? hole->isVia()
                                              : !hole->via && hole->layer == (front ? Layer::C1 : Layer::C2);
      if (!sidesRight) fault(pad, QStringLiteral("on layer %1 (via %2)").arg(hole->layer).arg(hole->via));
      if (front) checkSize(pad, holes, Layer::C1);
      if (back) checkSize(pad, holes, Layer::C2);
      return;
    }
    // SMD and connector pads: the SMD pad sits on the copper's centre.
    const double angle = pad[QStringLiteral("angle")].toDouble() * kPi / 180;
    const double ox = pad[QStringLiteral("offset_x")].toDouble() / 100, oy = -pad[QStringLiteral("offset_y")].toDouble() / 100;
    const PointD centre{position.x + std::cos(angle) * ox - std::sin(angle) * oy,
                        position.y + std::sin(angle) * ox + std::cos(angle) * oy};
    for (const auto& [on, layer] : {std::pair{front, Layer::C1}, std::pair{back, Layer::C2}}) {
      if (!on) continue;
      std::vector<const LayoutObject*> smds = find(pad, Kind::Smd, centre, layer, false);
      // A pad whose paste openings are its own (KiCad pads on the paste
      // layer only) has its SMD pads there, and copper without paste of a
      // number that has a pad elsewhere has none: then the copper carrying
      // the number (with its group) must span the pad.
      for (const LayoutObject* o : named(pad, layer)) smds.push_back(o);
      if (smds.empty()) {
        fault(pad, QStringLiteral("no SMD pad on layer %1 at (%2, %3)").arg(layer).arg(centre.x).arg(centre.y));
        continue;
      }
      checkSize(pad, smds, layer);
    }
  }
};

std::vector<QJsonObject> oracleFootprints(const QString& root) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TRACORA_KICAD_PADS_SCRIPT), root});
  std::vector<QJsonObject> result;
  if (!python.waitForStarted()) {
    ADD_FAILURE() << "/usr/bin/python3 cannot be started";
    return result;
  }
  QByteArray pending;
  while (python.state() != QProcess::NotRunning) {
    python.waitForReadyRead(1000);
    pending += python.readAllStandardOutput();
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
      result.push_back(QJsonDocument::fromJson(pending.left(end)).object());
      pending.remove(0, end + 1);
    }
  }
  pending += python.readAllStandardOutput();
  for (const QByteArray& line : pending.split('\n'))
    if (!line.isEmpty()) result.push_back(QJsonDocument::fromJson(line).object());
  if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
    ADD_FAILURE() << "the pcbnew oracle failed: " << python.readAllStandardError().toStdString();
  return result;
}

}  // namespace

TEST(KicadOracle, EveryPadOfTheLibraryMatchesPcbnew) {
  const QString root = libraryFolder();
  if (root.isEmpty()) return;
  const std::vector<QJsonObject> footprints = oracleFootprints(root);
  EXPECT_GE(footprints.size(), 1000u) << "pcbnew listed too few footprints";
  size_t pads = 0;
  QStringList faults;
  for (const QJsonObject& fp : footprints) {
    const QString library = fp[QStringLiteral("library")].toString(), name = fp[QStringLiteral("name")].toString();
    const QString path = QDir(QDir(root).filePath(library)).filePath(name + QStringLiteral(".kicad_mod"));
    const FootprintImport read = readKicadFootprintFile(path);
    if (!read.ok()) {
      faults << QStringLiteral("%1/%2: not read: %3").arg(library, name, read.error);
      continue;
    }
    PadCheck check{read.objects, library + QLatin1Char('/') + name, {}};
    for (const QJsonValue& pad : fp[QStringLiteral("pads")].toArray()) {
      check.check(pad.toObject());
      ++pads;
    }
    faults << check.faults;
  }
  std::cout << footprints.size() << " footprints, " << pads << " pads compared with pcbnew\n";
  for (qsizetype i = 0; i < std::min<qsizetype>(faults.size(), 30); ++i) ADD_FAILURE() << faults[i].toStdString();
  EXPECT_EQ(faults.size(), 0);
}

TEST(KicadLibrary, ConvertsWholeWithFewLosses) {
  const QString root = libraryFolder();
  if (root.isEmpty()) return;
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QStringList libraries;
  for (const QString& l : QDir(root).entryList({QStringLiteral("*.pretty")}, QDir::Dirs, QDir::Name))
    libraries << QDir(root).filePath(l);
  const FootprintConversionReport report = convertFootprints(libraries, out.path());
  const int beyondPaste = report.withLoss - report.withPasteLossOnly;
  std::cout << report.found << " footprints, " << report.converted << " converted, " << report.withLoss
            << " with a loss, " << beyondPaste << " of them beyond the paste mask\n";
  for (const auto& [cause, count] : report.footprintsPerCause) std::cout << "  " << count << "  " << cause << '\n';
  EXPECT_GE(report.found, 1000);
  EXPECT_EQ(report.converted, report.found);
  // Tracora makes the paste mask from every SMD pad alike; what differs
  // only there is counted apart.
  EXPECT_LE(beyondPaste * 100, report.found * 3) << "more than 3 % converted with a loss";
}
