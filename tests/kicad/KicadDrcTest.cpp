// SPDX-License-Identifier: GPL-3.0-or-later
// Every footprint of KiCad's library (Debian package kicad-footprints),
// converted and laid alone on a board, under the design rule check with the
// built-in limits: where its pads and holes are far enough apart for the
// limits, no copper-distance finding; nowhere a silkscreen drawing thinner
// than the limit, nor a silkscreen line on a land. The other findings (drills, rings, holes in SMD pads,
// tented pads: the footprint's own design) are counted by cause. The gaps
// between pads are measured here from the objects' own fields, between
// their bounding boxes (never more than the true gap).

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>

#include "FootprintOnBoard.h"
#include "import/FootprintConversion.h"
#include "import/KicadFootprint.h"
#include "import/KicadLibraryFolder.h"

using namespace tracora;

namespace {

// The bounding box of an object's copper, from its own fields.
struct Box {
  double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
  void add(PointF p, double r) {
    minX = std::min(minX, p.x - r);
    maxX = std::max(maxX, p.x + r);
    minY = std::min(minY, p.y - r);
    maxY = std::max(maxY, p.y + r);
  }
  double gapTo(const Box& o) const {
    const double dx = std::max({0.0, o.minX - maxX, minX - o.maxX});
    const double dy = std::max({0.0, o.minY - maxY, minY - o.maxY});
    return std::hypot(dx, dy);
  }
  bool overlaps(const Box& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
};

Box copperBox(const LayoutObject& o) {
  Box b;
  switch (o.type) {
    case Kind::Pad:
      if (o.form == 1 || o.points.empty())
        b.add({o.x, o.y}, o.size1);
      else
        for (PointF p : o.points) b.add(p, o.form == 4 || o.form == 7 ? o.size1 : 0);
      break;
    case Kind::Smd:
      for (PointF p : o.points) b.add(p, 0);
      break;
    case Kind::Track:
    case Kind::Zone:
      for (PointF p : o.points) b.add(p, o.width / 2.0);
      break;
    case Kind::Circle:
      b.add({o.x, o.y}, o.size1);
      break;
    default:
      break;
  }
  return b;
}

bool onCopper(const LayoutObject& o, std::uint8_t layer) {
  if (o.isMaskOnlyZone() || o.cutout || (o.type == Kind::Pad && o.isBareHole())) return false;
  if (o.type == Kind::Text) return false;
  return o.layer == layer || (o.isVia() && isOuterCopperLayer(layer));
}

// The smallest gap between copper of different pads (by number; unnamed
// copper counts on its own), and between copper of one number that does
// not overlap: what the copper-distance limit is held against.
double smallestPadGap(const ObjectList& objects) {
  double gap = std::numeric_limits<double>::max();
  for (std::uint8_t layer : {Layer::C1, Layer::C2, Layer::I1, Layer::I2}) {
    std::vector<std::pair<const LayoutObject*, Box>> copper;
    for (const LayoutObject& o : objects)
      if (onCopper(o, layer)) copper.emplace_back(&o, copperBox(o));
    for (size_t i = 0; i < copper.size(); ++i)
      for (size_t j = i + 1; j < copper.size(); ++j) {
        const LayoutObject& a = *copper[i].first;
        const LayoutObject& b = *copper[j].first;
        const bool samePad = !a.name.empty() && a.name == b.name;
        const bool sameGroup = !a.groups.empty() && !b.groups.empty() && a.groups.front() == b.groups.front();
        if (sameGroup || (samePad && copper[i].second.overlaps(copper[j].second))) continue;
        gap = std::min(gap, copper[i].second.gapTo(copper[j].second));
      }
  }
  return gap;
}

// The smallest wall between two drilled holes.
double smallestHoleGap(const ObjectList& objects) {
  double gap = std::numeric_limits<double>::max();
  std::vector<const LayoutObject*> holes;
  for (const LayoutObject& o : objects)
    if (o.type == Kind::Pad && o.size2 > 0) holes.push_back(&o);
  for (size_t i = 0; i < holes.size(); ++i)
    for (size_t j = i + 1; j < holes.size(); ++j)
      gap = std::min(gap, std::hypot(double(holes[i]->x) - holes[j]->x, double(holes[i]->y) - holes[j]->y) -
                              holes[i]->size2 - holes[j]->size2);
  return gap;
}

const char* causeOf(DrcKind kind) {
  switch (kind) {
    case DrcKind::Distance: return "copper distance";
    case DrcKind::HolesTooClose: return "holes too close";
    case DrcKind::DrillTooSmall: return "drill too small";
    case DrcKind::DrillTooBig: return "drill too big";
    case DrcKind::TrackTooThin: return "track too thin";
    case DrcKind::AnnularRing: return "annular ring";
    case DrcKind::SilkOnPad: return "silkscreen on a pad";
    case DrcKind::HoleInSmd: return "hole in an SMD pad";
    case DrcKind::SolderMask: return "solder mask";
    case DrcKind::SilkTooThin: return "silkscreen too thin";
    case DrcKind::BoardEdge: return "board edge";
    case DrcKind::Unrouted: return "unrouted";
    case DrcKind::Short: return "short";
  }
  return "other";
}


}  // namespace

TEST(KicadLibrary, EachFootprintAloneUnderTheCheck) {
  const QString root = systemKicadFootprintFolder();
  ASSERT_FALSE(root.isEmpty()) << "the KiCad footprint library is not installed (Debian package kicad-footprints)";
  const DrcSettings limits;
  int checked = 0, clean = 0, tooClose = 0, farButTooClose = 0;
  std::map<std::string, int> footprintsPerCause;
  QStringList faults;
  for (const QString& library : QDir(root).entryList({QStringLiteral("*.pretty")}, QDir::Dirs, QDir::Name)) {
    const QDir folder(QDir(root).filePath(library));
    for (const QString& file : folder.entryList({QStringLiteral("*.kicad_mod")}, QDir::Files, QDir::Name)) {
      FootprintImport read = readKicadFootprintFile(folder.filePath(file));
      if (!read.ok()) continue;  // the conversion test reports these
      const FootprintMacro macro = macroFromFootprint(std::move(read));
      ++checked;
      const Board board = footprint_test::boardWith(macro.objects, false);
      const DrcResult r = runDrc(board, limits, wholeBoardArea(board));
      const bool farEnough = smallestPadGap(macro.objects) >= limits.copperDistance &&
                             smallestHoleGap(macro.objects) >= limits.holeDistance;
      tooClose += !farEnough;
      std::set<std::string> causes;
      for (const DrcEntry& e : r.entries) causes.insert(causeOf(e.kind));
      for (const std::string& c : causes) ++footprintsPerCause[c];
      clean += causes.empty();
      const QString name = library + QLatin1Char('/') + file;
      bool copperFault = false, thinDrawing = false, lineOnLand = false;
      for (const DrcEntry& e : r.entries) {
        const LayoutObject* o = e.objects.empty() ? nullptr : board.objects.find(e.objects.front());
        thinDrawing = thinDrawing || (e.kind == DrcKind::SilkTooThin && o && o->type != Kind::Text);
        for (ObjectId id : e.objects) {
          const LayoutObject* line = board.objects.find(id);
          lineOnLand = lineOnLand || (e.kind == DrcKind::SilkOnPad && line && line->type == Kind::Track &&
                                      isSilkscreenLayer(line->layer));
        }
        // Two pads of one number KiCad joins by the number; the check sees
        // two. The objects of one pad (one group) are one copper.
        const LayoutObject* other = e.objects.size() < 2 ? nullptr : board.objects.find(e.objects[1]);
        const bool onePad = o && other && !o->groups.empty() && other->groups == o->groups;
        const bool oneNumber = o && other && !o->name.empty() && o->name == other->name && !onePad;
        copperFault = copperFault || (farEnough && e.kind == DrcKind::Distance && !oneNumber);
      }
      farButTooClose += copperFault;
      if (thinDrawing || copperFault || lineOnLand)
        faults << name + QStringLiteral(":\n") + QString::fromStdString(footprint_test::findings(board, r));
    }
  }
  std::cout << checked << " footprints checked, " << clean << " without findings, " << tooClose
            << " with pads or holes nearer than the limits, " << farButTooClose
            << " with copper-distance findings although their pads are far enough apart\n";
  for (const auto& [cause, count] : footprintsPerCause) std::cout << "  " << count << "  " << cause << '\n';
  for (qsizetype i = 0; i < std::min<qsizetype>(faults.size(), 20); ++i) ADD_FAILURE() << faults[i].toStdString();
  EXPECT_EQ(faults.size(), 0);
  EXPECT_GE(checked, 1000);
}
