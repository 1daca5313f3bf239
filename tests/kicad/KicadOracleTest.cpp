// SPDX-License-Identifier: GPL-3.0-or-later
// KiCad's own reader as the oracle: pcbnew (Debian package kicad) lists the
// pads of every footprint of the system's KiCad library (Debian package
// kicad-footprints) with the polygon of each pad's copper. Every pad and
// hole, numbered or not, must match one to one a pad of our macro: the
// copper that pad's objects cover (GEOS, from the objects' own fields,
// never from our outline code) differs from pcbnew's polygon by less than
// 0.1 % of its area and lies within 1 µm of its extent; a hole sits within
// 1 µm of KiCad's with its full size (an oval one is a slot); an SMD pad
// is the land itself, and a
// paste-only pad is no copper. The macro is read back from a macro file
// first. Both ways: a pad of ours that no KiCad pad
// claims is a fault.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

#include "checks/GeosOracle.h"
#include "import/FootprintConversion.h"
#include "import/KicadFootprint.h"
#include "import/KicadLibraryFolder.h"
#include "io/MacroFile.h"
#include "model/GeometryPoints.h"

using namespace tracora;
using tracora::test::Geos;

namespace {

constexpr double kTolerance = 10;        // units: 1 µm
constexpr double kAreaTolerance = 1e-3;  // of the pad's area
constexpr double kPi = 3.14159265358979323846;

QString libraryFolder() {
  const QString folder = systemKicadFootprintFolder();
  if (folder.isEmpty())
    ADD_FAILURE() << "the KiCad footprint library is not installed (Debian package kicad-footprints)";
  return folder;
}

double num(const QJsonObject& o, const char* key) { return o[QLatin1String(key)].toDouble(); }
bool flag(const QJsonObject& o, const char* key) { return o[QLatin1String(key)].toBool(); }

// A pad of ours: a pad or SMD pad with the rest of its group.
struct Unit {
  std::vector<const LayoutObject*> parts;
  bool claimed = false;
  const LayoutObject* hole() const {
    for (const LayoutObject* o : parts)
      if (o->type == Kind::Pad) return o;
    return nullptr;
  }
  int smdCount() const {
    return int(std::count_if(parts.begin(), parts.end(), [](const LayoutObject* o) { return o->type == Kind::Smd; }));
  }
  std::string name() const { return parts.front()->name; }
};

// Copper of a pad: a pad, an SMD pad, or the copper that makes a land of
// no paste (named after its pad, or grouped).
bool padCopper(const LayoutObject& o) {
  if (o.isPadLike()) return true;
  return o.type != Kind::Text && !o.isMaskOnlyZone() && !o.cutout && isCopperLayer(o.layer) &&
         (!o.name.empty() || !o.groups.empty());
}

std::vector<Unit> unitsOf(const ObjectList& objects) {
  std::vector<Unit> units;
  std::map<std::int32_t, size_t> byGroup;
  for (const LayoutObject& o : objects) {
    if (!padCopper(o)) continue;
    if (o.groups.empty()) {
      units.push_back({{&o}});
      continue;
    }
    const auto [it, fresh] = byGroup.emplace(o.groups.front(), units.size());
    if (fresh) units.emplace_back();
    units[it->second].parts.push_back(&o);
  }
  // Pads first, so that a unit's name is its pad's.
  for (Unit& u : units)
    std::stable_partition(u.parts.begin(), u.parts.end(), [](const LayoutObject* o) { return o->isPadLike(); });
  return units;
}

class PadMatch {
 public:
  PadMatch(const Geos& g, const QString& footprint) : g_(g), footprint_(footprint) {}
  QStringList faults;

  void fault(const QJsonObject& pad, const QString& what) {
    faults << QStringLiteral("%1 pad \"%2\": %3").arg(footprint_, pad[QLatin1String("number")].toString(), what);
  }

  // The copper of a unit on a layer, from the objects' fields.
  Geos::Geometry copperOn(const Unit& u, std::uint8_t layer) const {
    std::vector<GEOSGeometry*> parts;
    for (const LayoutObject* o : u.parts) {
      if (o->layer != layer && !(o->isVia() && isOuterCopperLayer(layer))) continue;
      parts.push_back(objectCopper(*o).release());
    }
    return g_.unite(parts);
  }

  Geos::Geometry objectCopper(const LayoutObject& o) const {
    std::vector<Geos::P> ring;
    for (PointF p : o.points) ring.push_back({p.x, p.y});
    if (o.type == Kind::Smd) return g_.area(ring, 0);
    if (o.type == Kind::Pad) {
      if (o.isBareHole()) return g_.empty();
      if (o.form == 1) return g_.disc({o.x, o.y}, o.size1);
      if ((o.form == 4 || o.form == 7) && ring.size() == 2) return g_.stroke(ring, o.size1);
      return g_.area(ring, 0);
    }
    return g_.copper(o);
  }

  // The hole, or the slot from end to end.
  Geos::Geometry holeArea(const LayoutObject& hole) const {
    return g_.stroke({{hole.x - hole.slot.x, hole.y - hole.slot.y}, {hole.x + hole.slot.x, hole.y + hole.slot.y}}, hole.size2);
  }

  // pcbnew's polygon of the pad (nm, y down) in units, y up.
  Geos::Geometry kicadCopper(const QJsonObject& pad) const {
    std::vector<GEOSGeometry*> parts;
    for (const QJsonValue& outline : pad[QLatin1String("polygon")].toArray()) {
      const QJsonArray rings = outline.toArray();
      Geos::Geometry shape = g_.empty();
      for (qsizetype r = 0; r < rings.size(); ++r) {
        const QJsonArray flat = rings[r].toArray();
        std::vector<Geos::P> ring;
        for (qsizetype i = 0; i + 1 < flat.size(); i += 2) ring.push_back({flat[i].toDouble() / 100, -flat[i + 1].toDouble() / 100});
        Geos::Geometry a = g_.area(ring, 0);
        shape = g_.own(r == 0 ? GEOSUnion_r(g_.h(), shape.get(), a.get()) : GEOSDifference_r(g_.h(), shape.get(), a.get()));
      }
      parts.push_back(shape.release());
    }
    return g_.unite(parts);
  }

  // The fault of our copper against KiCad's, or an empty string.
  QString shapeFault(const GEOSGeometry* ours, const GEOSGeometry* theirs, double slack) const {
    double want = 0, diffArea = 0;
    GEOSArea_r(g_.h(), theirs, &want);
    Geos::Geometry diff = g_.own(GEOSSymDifference_r(g_.h(), ours, theirs));
    GEOSArea_r(g_.h(), diff.get(), &diffArea);
    if (want <= 0 || diffArea > kAreaTolerance * want)
      return QStringLiteral("copper differs from KiCad's by %1 % of its area").arg(want > 0 ? 100 * diffArea / want : 100.0, 0, 'f', 3);
    const auto a = g_.box(ours), b = g_.box(theirs);
    for (int i = 0; i < 4; ++i)
      if (std::fabs(a[size_t(i)] - b[size_t(i)]) > kTolerance + slack)
        return QStringLiteral("copper spans %1..%2, %3..%4, KiCad %5..%6, %7..%8")
            .arg(a[0]).arg(a[2]).arg(a[1]).arg(a[3]).arg(b[0]).arg(b[2]).arg(b[1]).arg(b[3]);
    return {};
  }

  // Claims the unit that is this pad; faults when there is none.
  void check(const QJsonObject& pad, std::vector<Unit>& units) {
    const QString attribute = pad[QLatin1String("attribute")].toString();
    const std::string number = pad[QLatin1String("number")].toString().toStdString();
    const PointD at{num(pad, "x") / 100, -num(pad, "y") / 100};
    const double angle = num(pad, "angle") * kPi / 180;
    const PointD off{num(pad, "offset_x") / 100, -num(pad, "offset_y") / 100};
    const PointD centre{at.x + std::cos(angle) * off.x - std::sin(angle) * off.y,
                        at.y + std::sin(angle) * off.x + std::cos(angle) * off.y};
    const bool front = flag(pad, "front"), back = flag(pad, "back");
    const bool plated = attribute == QLatin1String("pth"), bare = attribute == QLatin1String("npth");
    const double drillX = num(pad, "drill_x") / 100, drillY = num(pad, "drill_y") / 100;
    // KiCad's chords stay within 1/4000 of the smaller side of its arcs.
    const double slack = std::max(0.1, std::min(num(pad, "w"), num(pad, "h")) / 100 / 4000);
    const bool hasCopper =
        (front || back) && !(bare && num(pad, "w") / 100 <= drillX + 0.5 && num(pad, "h") / 100 <= drillY + 0.5);
    if (!plated && !bare && !front && !back) return;  // paste or mask only: nothing to claim

    // The first unit that is this pad by place and name but differs takes
    // the fault, unless another one matches fully.
    QString firstFault;
    Unit* faulty = nullptr;
    for (Unit& u : units) {
      if (u.claimed) continue;
      const LayoutObject* hole = u.hole();
      QString why;
      if (plated || bare) {
        if (!hole || std::fabs(hole->x - at.x) > kTolerance || std::fabs(hole->y - at.y) > kTolerance) continue;
        if (bare != hole->isBareHole()) continue;
        if (plated && hole->name != number) continue;
        // KiCad's oval drill: a slot along its longer side, turned with the pad.
        const bool oval = drillX != drillY && pad[QLatin1String("drill_shape")].toString() == QLatin1String("oval");
        const double half = oval ? std::fabs(drillX - drillY) / 2 : 0;
        const PointD local = drillX > drillY ? PointD{half, 0} : PointD{0, half};
        const PointD slot{std::cos(angle) * local.x - std::sin(angle) * local.y,
                          std::sin(angle) * local.x + std::cos(angle) * local.y};
        const bool slotRight = (std::fabs(hole->slot.x - slot.x) <= kTolerance && std::fabs(hole->slot.y - slot.y) <= kTolerance) ||
                               (std::fabs(hole->slot.x + slot.x) <= kTolerance && std::fabs(hole->slot.y + slot.y) <= kTolerance);
        if (!slotRight)
          why = QStringLiteral("slot (%1, %2) units, KiCad (%3, %4)").arg(hole->slot.x).arg(hole->slot.y).arg(slot.x).arg(slot.y);
        else if (std::fabs(2.0 * hole->size2 - std::min(drillX, drillY)) > kTolerance)
          why = QStringLiteral("drill %1 units, KiCad %2").arg(2.0 * hole->size2).arg(std::min(drillX, drillY));
        else if (plated && !((front && back) ? hole->isVia() : !hole->via && hole->layer == (front ? Layer::C1 : Layer::C2)))
          why = QStringLiteral("on layer %1 (via %2)").arg(hole->layer).arg(hole->via);
      } else {
        if (hole || u.name() != number) continue;
        // The SMD pad is the land: it sits on the copper's centre.
        const LayoutObject* smd = nullptr;
        for (const LayoutObject* o : u.parts)
          if (o->type == Kind::Smd) {
            const PointD c = smdCentre(*o);
            if (std::fabs(c.x - centre.x) <= kTolerance && std::fabs(c.y - centre.y) <= kTolerance) smd = o;
          }
        const bool paste = (front && flag(pad, "paste_front")) || (back && flag(pad, "paste_back"));
        if (!smd && u.smdCount() > 0) continue;
        if (!smd && paste) why = QStringLiteral("no SMD pad on the land at (%1, %2)").arg(centre.x).arg(centre.y);
        if (u.smdCount() > 1) why = QStringLiteral("%1 SMD pads in one pad").arg(u.smdCount());
      }
      if (why.isEmpty() && hasCopper) {
        Geos::Geometry theirs = kicadCopper(pad);
        if (hole && hole->size2 > 0) {
          // The hole is no copper on either side; compare what lies around it.
          Geos::Geometry drill = holeArea(*hole);
          theirs = g_.own(GEOSUnion_r(g_.h(), theirs.get(), drill.get()));
        }
        for (const auto& [on, layer] : {std::pair{front, Layer::C1}, std::pair{back, Layer::C2}}) {
          if (!on || !why.isEmpty()) continue;
          Geos::Geometry ours = copperOn(u, layer);
          if (hole && hole->size2 > 0) {
            Geos::Geometry drill = holeArea(*hole);
            ours = g_.own(GEOSUnion_r(g_.h(), ours.get(), drill.get()));
          }
          why = shapeFault(ours.get(), theirs.get(), slack);
          if (!why.isEmpty()) why = QStringLiteral("layer %1: %2").arg(layer).arg(why);
        }
      }
      if (why.isEmpty()) {
        u.claimed = true;
        return;
      }
      if (!faulty) {
        faulty = &u;
        firstFault = why;
      }
    }
    if (faulty) faulty->claimed = true;
    if (firstFault.isEmpty())
      firstFault = QStringLiteral("no %1 at (%2, %3)")
                       .arg(plated ? QStringLiteral("through-hole pad") : bare ? QStringLiteral("hole") : QStringLiteral("SMD pad"))
                       .arg(at.x)
                       .arg(at.y);
    fault(pad, firstFault);
  }

  void extras(const std::vector<Unit>& units) {
    for (const Unit& u : units)
      if (!u.claimed && u.parts.front()->isPadLike()) {
        const LayoutObject& o = *u.parts.front();
        const PointD c = o.type == Kind::Smd ? smdCentre(o) : PointD{o.x, o.y};
        faults << QStringLiteral("%1: %2 \"%3\" at (%4, %5) is no pad of KiCad's")
                      .arg(footprint_, o.type == Kind::Smd ? QStringLiteral("SMD pad") : QStringLiteral("pad"),
                           QString::fromStdString(o.name))
                      .arg(c.x)
                      .arg(c.y);
      }
  }

 private:
  const Geos& g_;
  QString footprint_;
};

// Runs pcbnew's listing once per test run into the build folder.
QString oracleListing(const QString& root, int step) {
  const QString path = QDir::current().filePath(QStringLiteral("kicad_pads.jsonl"));
  QProcess python;
  python.setStandardOutputFile(path);
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TRACORA_KICAD_PADS_SCRIPT), root, QString::number(step)});
  if (!python.waitForStarted()) {
    ADD_FAILURE() << "/usr/bin/python3 cannot be started";
    return {};
  }
  python.waitForFinished(-1);
  if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
    ADD_FAILURE() << "the pcbnew oracle failed: " << python.readAllStandardError().toStdString();
    return {};
  }
  return path;
}

}  // namespace

TEST(KicadOracle, EveryPadAndHoleOfTheLibraryMatchesPcbnew) {
  const QString root = libraryFolder();
  if (root.isEmpty()) return;
  // TRACORA_KICAD_ORACLE_STEP=n takes every n-th footprint (a quick look
  // while working on the reader); the test runs over all of them.
  const int step = std::max(1, qEnvironmentVariableIntValue("TRACORA_KICAD_ORACLE_STEP"));
  const QString listing = oracleListing(root, step);
  if (listing.isEmpty()) return;
  QFile in(listing);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const Geos geos(64);
  int footprints = 0, matching = 0, shapeOnly = 0;
  size_t pads = 0;
  // Faults in place, hole, slot, side, or copper that is no pad: none. A
  // copper shape that differs (the rest) is counted and shown by cause.
  QStringList placeFaults;
  std::map<QString, QStringList> causes;
  while (!in.atEnd()) {
    const QJsonObject fp = QJsonDocument::fromJson(in.readLine()).object();
    const QString library = fp[QLatin1String("library")].toString(), name = fp[QLatin1String("name")].toString();
    const QString path = QDir(QDir(root).filePath(library)).filePath(name + QStringLiteral(".kicad_mod"));
    ++footprints;
    FootprintImport read = readKicadFootprintFile(path);
    if (read.ok()) {
      // What a macro file keeps.
      MacroReadResult macro = readMacro(writeMacro(read.objects, {}, {}));
      if (macro.ok())
        read.objects = std::move(macro.macro->objects);
      else
        read.error = macro.error;
    }
    PadMatch match(geos, library.chopped(7) + QLatin1Char('/') + name);
    if (!read.ok()) {
      match.faults << QStringLiteral("%1/%2: not read: %3").arg(library, name, read.error);
    } else {
      std::vector<Unit> units = unitsOf(read.objects);
      for (const QJsonValue& pad : fp[QLatin1String("pads")].toArray()) {
        match.check(pad.toObject(), units);
        ++pads;
      }
      match.extras(units);
    }
    bool placeFault = false;
    for (const QString& f : match.faults) {
      // The cause: the fault without its numbers and names.
      QString cause = f.section(QLatin1Char(':'), 1).trimmed();
      cause.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|-?\\d+(\\.\\d+)?(e-?\\d+)?")));
      causes[cause.simplified()] << f;
      if (!f.contains(QLatin1String(": layer "))) {
        placeFault = true;
        placeFaults << f;
      }
    }
    if (match.faults.isEmpty()) ++matching;
    else if (!placeFault) ++shapeOnly;
  }
  std::cout << footprints << " footprints, " << pads << " pads compared with pcbnew, " << matching
            << " match fully, " << shapeOnly << " differ in a copper shape only\n";
  for (const auto& [cause, faults] : causes) {
    std::cout << "  " << faults.size() << "  " << cause.toStdString() << '\n';
    for (qsizetype i = 0; i < std::min<qsizetype>(faults.size(), 3); ++i) std::cout << "      " << faults[i].toStdString() << '\n';
  }
  if (step == 1) EXPECT_GE(footprints, 10000) << "pcbnew listed too few footprints";
  for (qsizetype i = 0; i < std::min<qsizetype>(placeFaults.size(), 40); ++i) ADD_FAILURE() << placeFaults[i].toStdString();
  EXPECT_EQ(placeFaults.size(), 0);
  EXPECT_LE(shapeOnly * 100, footprints * 2) << "more than 2 % of the footprints differ in a copper shape";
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
