// SPDX-License-Identifier: GPL-3.0-or-later
// The starter library against KiCad's footprint library (Debian package
// kicad-footprints) read by KiCad's own reader, pcbnew: every starter
// footprint with a counterpart there has the same pads by number at the
// same places, lands of about the same size and the same drills.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "FootprintTable.h"
#include "Footprints.h"
#include "import/KicadLibraryFolder.h"
#include "io/MacroFile.h"

using namespace tracora;
using namespace tracora::footprints;

namespace {

// How far the starter may differ from KiCad, mm, and why. An SMD land has
// an outward axis (toe and heel lie on it: the axis joining a chip's two
// lands, else the long side of the land) and an axis along its row.
//  - Along the row, and for through-hole pads everywhere, centres within
//    0.02 mm: pin pitch and row positions are the makers' and must agree
//    (a pitch 0.02 mm off over four pins is already 0.06 mm).
//  - Toe (the end away from the middle) at most 0.12 mm inside KiCad's: the
//    land must reach past the lead's tip, and KiCad's toe fillet adds up to
//    0.1 mm of fabrication allowance (TQFP-32); heel within 0.4 mm of KiCad's: the
//    starter uses IPC-7351 nominal lands, KiCad's generator its own heel
//    fillet with fabrication allowance (SOT-23: 0.35 mm shorter heel).
//  - Across the row, land widths at most 0.1 mm narrower; through-hole
//    pads at most 0.25 mm smaller on their short side (KiCad's TO-220 has
//    1.9 mm ovals at 2.54 mm pitch, the starter 1.7 mm for a wider gap: the
//    ring stays 0.3 mm), and an oblong pad up to 1.5 mm longer than KiCad's
//    round one (more copper to solder, outward where there is room).
//  - Any land at most 0.6 mm larger: a larger land solders more easily by
//    hand; that it still keeps its neighbours at the rule is the design rule
//    check's part in the starter library's own test.
//  - Drills within 0.1 mm: one drill size step.
constexpr double kRowCentre = 0.02;
constexpr double kToeInside = 0.12;
constexpr double kHeel = 0.4;
constexpr double kNarrower = 0.1;
constexpr double kThtSmaller = 0.25;
constexpr double kOblongLonger = 1.5;
constexpr double kLarger = 0.6;
constexpr double kDrillTolerance = 0.1;

// The KiCad footprint of a starter footprint, "Library:Footprint", or "".
std::string counterpart(const std::string& name) {
  static const std::map<std::string, std::string> named = {
      {"DIP-8", "Package_DIP:DIP-8_W7.62mm"},
      {"DIP-14", "Package_DIP:DIP-14_W7.62mm"},
      {"DIP-16", "Package_DIP:DIP-16_W7.62mm"},
      {"DIP-18", "Package_DIP:DIP-18_W7.62mm"},
      {"DIP-20", "Package_DIP:DIP-20_W7.62mm"},
      {"DIP-24", "Package_DIP:DIP-24_W7.62mm"},
      {"DIP-28", "Package_DIP:DIP-28_W7.62mm"},
      {"DIP-24W", "Package_DIP:DIP-24_W15.24mm"},
      {"DIP-28W", "Package_DIP:DIP-28_W15.24mm"},
      {"DIP-40", "Package_DIP:DIP-40_W15.24mm"},
      {"SOIC-8", "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm"},
      {"SOIC-14", "Package_SO:SOIC-14_3.9x8.7mm_P1.27mm"},
      {"SOIC-16", "Package_SO:SOIC-16_3.9x9.9mm_P1.27mm"},
      {"SOIC-16W", "Package_SO:SOIC-16W_7.5x10.3mm_P1.27mm"},
      {"SOIC-20W", "Package_SO:SOIC-20W_7.5x12.8mm_P1.27mm"},
      {"SOIC-24W", "Package_SO:SOIC-24W_7.5x15.4mm_P1.27mm"},
      {"SOIC-28W", "Package_SO:SOIC-28W_7.5x17.9mm_P1.27mm"},
      {"TSSOP-8", "Package_SO:TSSOP-8_4.4x3mm_P0.65mm"},
      {"TSSOP-14", "Package_SO:TSSOP-14_4.4x5mm_P0.65mm"},
      {"TSSOP-16", "Package_SO:TSSOP-16_4.4x5mm_P0.65mm"},
      {"TSSOP-20", "Package_SO:TSSOP-20_4.4x6.5mm_P0.65mm"},
      {"TSSOP-24", "Package_SO:TSSOP-24_4.4x7.8mm_P0.65mm"},
      {"TSSOP-28", "Package_SO:TSSOP-28_4.4x9.7mm_P0.65mm"},
      {"SSOP-16", "Package_SO:SSOP-16_5.3x6.2mm_P0.65mm"},
      {"SSOP-20", "Package_SO:SSOP-20_5.3x7.2mm_P0.65mm"},
      {"SSOP-24", "Package_SO:SSOP-24_5.3x8.2mm_P0.65mm"},
      {"SSOP-28", "Package_SO:SSOP-28_5.3x10.2mm_P0.65mm"},
      {"MSOP-8", "Package_SO:MSOP-8_3x3mm_P0.65mm"},
      {"MSOP-10", "Package_SO:MSOP-10_3x3mm_P0.5mm"},
      {"TQFP-32", "Package_QFP:TQFP-32_7x7mm_P0.8mm"},
      {"TQFP-44", "Package_QFP:TQFP-44_10x10mm_P0.8mm"},
      {"TQFP-48", "Package_QFP:TQFP-48_7x7mm_P0.5mm"},
      {"TQFP-64", "Package_QFP:TQFP-64_10x10mm_P0.5mm"},
      {"TQFP-100", "Package_QFP:TQFP-100_14x14mm_P0.5mm"},
      {"LQFP-144", "Package_QFP:LQFP-144_20x20mm_P0.5mm"},
      {"SOT-23", "Package_TO_SOT_SMD:SOT-23"},
      {"SOT-23-5", "Package_TO_SOT_SMD:SOT-23-5"},
      {"SOT-23-6", "Package_TO_SOT_SMD:SOT-23-6"},
      {"SOT-223", "Package_TO_SOT_SMD:SOT-223-3_TabPin2"},
      {"SOT-89", "Package_TO_SOT_SMD:SOT-89-3"},
      {"TO-220-standing", "Package_TO_SOT_THT:TO-220-3_Vertical"},
      {"TO-92", "Package_TO_SOT_THT:TO-92_Inline"},
      {"SOD-123", "Diode_SMD:D_SOD-123"},
      {"SOD-323", "Diode_SMD:D_SOD-323"},
      {"SMA", "Diode_SMD:D_SMA"},
      {"SMB", "Diode_SMD:D_SMB"},
      {"SMC", "Diode_SMD:D_SMC"},
  };
  if (auto it = named.find(name); it != named.end()) return it->second;
  static const std::map<std::string, std::string> chips = {
      {"0402", "1005"}, {"0603", "1608"}, {"0805", "2012"}, {"1206", "3216"},
      {"1210", "3225"}, {"1812", "4532"}, {"2010", "5025"}, {"2512", "6332"}};
  static const QRegularExpression chip(QStringLiteral("^(R|C|L|LED)(\\d{4})$"));
  if (const auto m = chip.match(QString::fromStdString(name)); m.hasMatch()) {
    const std::string size = m.captured(2).toStdString(), kind = m.captured(1).toStdString();
    const auto metric = chips.find(size);
    if (metric == chips.end()) return "";
    const std::string library = kind == "R" ? "Resistor_SMD" : kind == "C" ? "Capacitor_SMD" : kind == "L" ? "Inductor_SMD" : "LED_SMD";
    const std::string prefix = kind == "LED" ? "LED" : kind;
    return library + ":" + prefix + "_" + size + "_" + metric->second + "Metric";
  }
  static const QRegularExpression header(QStringLiteral("^(PinHeader|PinSocket)-(\\dx\\d\\d)-(2\\.54|1\\.27)$"));
  if (const auto m = header.match(QString::fromStdString(name)); m.hasMatch()) {
    const QString kind = m.captured(1), pitch = m.captured(3);
    return QStringLiteral("Connector_%1_%2mm:%1_%3_P%2mm_Vertical").arg(kind, pitch, m.captured(2)).toStdString();
  }
  return "";
}

struct Land {
  std::string number;
  double x = 0, y = 0;    // centre, mm, y up
  double w = 0, h = 0;    // copper extent along x and y, mm
  double drill = 0;       // mm, 0 for none
};

// The starter's lands from the shipped file's fields: a through-hole pad
// is its outer radius about its position, doubled along x for forms 4 to
// 6 and along y for 7 to 9; an SMD pad spans its corner points.
std::vector<Land> starterLands(const FootprintRow& row) {
  QFile f(footprintPath(TRACORA_MACRO_DIR, row));
  std::vector<Land> lands;
  if (!f.open(QIODevice::ReadOnly)) return lands;
  const MacroReadResult r = readMacro(f.readAll());
  if (!r.ok()) return lands;
  for (const LayoutObject& o : r.macro->objects) {
    if (!o.isPadLike() || o.name.empty()) continue;
    Land l;
    l.number = o.name;
    if (o.type == Kind::Pad) {
      const double r1 = o.size1 / 1e4;
      l.x = o.x / 1e4;
      l.y = o.y / 1e4;
      l.w = (o.form >= 4 && o.form <= 6 ? 4 : 2) * r1;
      l.h = (o.form >= 7 ? 4 : 2) * r1;
      l.drill = 2 * o.size2 / 1e4;
    } else {
      double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
      for (PointF p : o.points) {
        minX = std::min(minX, double(p.x)), maxX = std::max(maxX, double(p.x));
        minY = std::min(minY, double(p.y)), maxY = std::max(maxY, double(p.y));
      }
      l.x = (minX + maxX) / 2e4;
      l.y = (minY + maxY) / 2e4;
      l.w = (maxX - minX) / 1e4;
      l.h = (maxY - minY) / 1e4;
    }
    lands.push_back(l);
  }
  return lands;
}

// KiCad's copper lands, mm, y turned upwards; pads without a number or
// without copper (paste and mask apertures, mechanical holes) left out.
std::vector<Land> kicadLands(const QJsonObject& footprint, bool mirrored) {
  std::vector<Land> lands;
  for (const QJsonValue v : footprint["pads"].toArray()) {
    const QJsonObject p = v.toObject();
    if (!p["copper"].toBool() || p["number"].toString().isEmpty()) continue;
    Land l;
    l.number = p["number"].toString().toStdString();
    l.x = (mirrored ? -1 : 1) * p["x"].toDouble() / 1e6;
    l.y = -p["y"].toDouble() / 1e6;
    const bool across = std::abs(std::remainder(p["angle"].toDouble(), 180.0)) > 45;
    l.w = (across ? p["h"] : p["w"]).toDouble() / 1e6;
    l.h = (across ? p["w"] : p["h"]).toDouble() / 1e6;
    l.drill = p["drill"].toDouble() / 1e6;
    lands.push_back(l);
  }
  return lands;
}

std::vector<QJsonObject> pcbnewFootprints(const QString& root, const QStringList& names) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(TRACORA_KICAD_COUNTERPARTS_SCRIPT), root} + names);
  std::vector<QJsonObject> out;
  if (!python.waitForStarted() || !python.waitForFinished(600000)) {
    ADD_FAILURE() << "pcbnew (/usr/bin/python3) did not run: " << python.errorString().toStdString();
    return out;
  }
  if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
    ADD_FAILURE() << "the pcbnew oracle failed: " << python.readAllStandardError().toStdString();
  for (const QByteArray& line : python.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) out.push_back(QJsonDocument::fromJson(line).object());
  return out;
}

// KiCad's lands turned counter-clockwise by quarter turns.
std::vector<Land> turned(std::vector<Land> kicad, int quarters) {
  for (int q = 0; q < quarters; ++q)
    for (Land& l : kicad) l = Land{l.number, -l.y, l.x, l.h, l.w, l.drill};
  return kicad;
}

// The starter land of the same number nearest to k (k moved by dx, dy).
const Land* partner(const Land& k, const std::vector<Land>& starter, double dx = 0, double dy = 0) {
  const Land* best = nullptr;
  auto far = [&](const Land& s) { return std::hypot(s.x - k.x - dx, s.y - k.y - dy); };
  for (const Land& s : starter)
    if (s.number == k.number && (!best || far(s) < far(*best))) best = &s;
  return best;
}

// The move of KiCad's lands onto ours: per axis the middle of the least and
// the largest difference of centres, so no land is favoured; from the pads
// whose number each side has once (a tab may repeat a pin's number).
std::pair<double, double> shift(const std::vector<Land>& kicad, const std::vector<Land>& starter) {
  auto once = [](const std::vector<Land>& lands, const std::string& n) {
    return std::count_if(lands.begin(), lands.end(), [&](const Land& l) { return l.number == n; }) == 1;
  };
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (const Land& k : kicad)
    if (const Land* s = partner(k, starter); s && once(kicad, k.number) && once(starter, k.number)) {
      lo[0] = std::min(lo[0], s->x - k.x), hi[0] = std::max(hi[0], s->x - k.x);
      lo[1] = std::min(lo[1], s->y - k.y), hi[1] = std::max(hi[1], s->y - k.y);
    }
  if (lo[0] > hi[0]) return {0, 0};
  return {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2};
}

double worstCentre(const std::vector<Land>& kicad, const std::vector<Land>& starter) {
  const auto [dx, dy] = shift(kicad, starter);
  double worst = 0;
  for (const Land& k : kicad) {
    const Land* s = partner(k, starter, dx, dy);
    worst = std::max(worst, s ? std::hypot(s->x - k.x - dx, s->y - k.y - dy) : 1e9);
  }
  return worst;
}

}  // namespace

TEST(StarterLibrary, EveryFootprintWithAKicadCounterpartMatchesItInPcbnew) {
  const QString root = systemKicadFootprintFolder();
  ASSERT_FALSE(root.isEmpty()) << "the KiCad footprint library is not installed (Debian package kicad-footprints)";
  std::vector<const FootprintRow*> rows;
  QStringList names;
  for (const FootprintRow& row : footprintTable())
    if (const std::string c = counterpart(row.name); !c.empty()) {
      rows.push_back(&row);
      names << QString::fromStdString(c);
    }
  const std::vector<QJsonObject> kicad = pcbnewFootprints(root, names);
  ASSERT_EQ(kicad.size(), rows.size());
  std::set<std::string> families;
  for (size_t i = 0; i < rows.size(); ++i) {
    const FootprintRow& row = *rows[i];
    SCOPED_TRACE(row.name + " against " + names[int(i)].toStdString());
    ASSERT_FALSE(kicad[i].contains("error")) << kicad[i]["error"].toString().toStdString();
    const std::vector<Land> starter = starterLands(row);
    // KiCad numbers a socket as the mirror image of the header it mates
    // with, seen from the socket's board; the starter numbers sockets as
    // headers. Compared with KiCad's mirror image they must agree.
    const bool mirrored = row.name.starts_with("PinSocket-");
    const std::vector<Land> theirs = kicadLands(kicad[i], mirrored);
    ASSERT_FALSE(theirs.empty());
    // Same numbers, once each way.
    std::multiset<std::string> ours, their;
    for (const Land& l : starter) ours.insert(l.number);
    for (const Land& l : theirs) their.insert(l.number);
    EXPECT_EQ(std::set<std::string>(ours.begin(), ours.end()), std::set<std::string>(their.begin(), their.end()))
        << "pad numbers";
    // The quarter turn that lays KiCad's pads best on ours.
    int best = 0;
    for (int q = 1; q < 4; ++q)
      if (worstCentre(turned(theirs, q), starter) < worstCentre(turned(theirs, best), starter)) best = q;
    const std::vector<Land> laid = turned(theirs, best);
    const auto [dx, dy] = shift(laid, starter);
    // The middle of the box of our land centres.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Land& s : starter)
      minX = std::min(minX, s.x), maxX = std::max(maxX, s.x), minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    for (const Land& k : laid) {
      const Land* s = partner(k, starter, dx, dy);
      ASSERT_TRUE(s) << "pad " << k.number << " missing";
      std::ostringstream where;
      where << "pad " << k.number << ": ours (" << s->x << ", " << s->y << ") " << s->w << " x " << s->h << " drill "
            << s->drill << ", KiCad's (" << k.x + dx << ", " << k.y + dy << ") " << k.w << " x " << k.h << " drill "
            << k.drill;
      const double offX = s->x - k.x - dx, offY = s->y - k.y - dy;
      if (k.drill > 0 || s->drill > 0) {
        EXPECT_LE(std::hypot(offX, offY), kRowCentre) << "centre; " << where.str();
        EXPECT_GE(std::min(s->w, s->h), std::min(k.w, k.h) - kThtSmaller) << "pad size; " << where.str();
        for (auto [ours, theirs, other] : {std::tuple{s->w, k.w, s->h}, std::tuple{s->h, k.h, s->w}})
          EXPECT_LE(ours, theirs + (ours > other ? kOblongLonger : kLarger)) << "pad size; " << where.str();
        EXPECT_NEAR(s->drill, k.drill, kDrillTolerance) << "drill; " << where.str();
        continue;
      }
      // Outward: the axis joining the two lands of a chip, else the long
      // side of KiCad's land, for a square land the axis it lies farther out on.
      bool outwardX = std::abs(s->x - midX) > std::abs(s->y - midY);
      if (laid.size() == 2) outwardX = std::abs(laid[0].x - laid[1].x) > std::abs(laid[0].y - laid[1].y);
      else if (std::abs(k.w - k.h) > 1e-6) outwardX = k.w > k.h;
      const double rowOff = outwardX ? offY : offX;
      const double outOurs = outwardX ? s->w : s->h, outTheirs = outwardX ? k.w : k.h;
      const double rowOurs = outwardX ? s->h : s->w, rowTheirs = outwardX ? k.h : k.w;
      EXPECT_LE(std::abs(rowOff), kRowCentre) << "centre along the row; " << where.str();
      EXPECT_GE(rowOurs, rowTheirs - kNarrower) << "land width; " << where.str();
      EXPECT_LE(rowOurs, rowTheirs + kLarger) << "land width; " << where.str();
      // Toe: the end away from the middle; heel: the end towards it.
      const double mid = outwardX ? midX : midY;
      const double cOurs = outwardX ? s->x : s->y, cTheirs = outwardX ? k.x + dx : k.y + dy;
      const double side = cOurs > mid + 0.01 ? 1 : cOurs < mid - 0.01 ? -1 : 0;
      const double toe = side * ((cOurs + side * outOurs / 2) - (cTheirs + side * outTheirs / 2));
      const double heel = (cOurs - side * outOurs / 2) - (cTheirs - side * outTheirs / 2);
      if (side != 0) {
        EXPECT_GE(toe, -kToeInside) << "toe inside KiCad's; " << where.str();
        EXPECT_LE(toe, kLarger) << "toe beyond KiCad's; " << where.str();
      }
      EXPECT_LE(std::abs(heel), kHeel) << "heel; " << where.str();
      if (side == 0) EXPECT_LE(std::abs(outOurs - outTheirs), 2 * kHeel) << "length; " << where.str();
    }
    families.insert(names[int(i)].section(':', 0, 0).toStdString());
  }
  EXPECT_GE(families.size(), 8u) << "counterparts from most KiCad libraries";
}
