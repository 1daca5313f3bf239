// SPDX-License-Identifier: GPL-3.0-or-later
// KiCad's demo boards as the oracle of the netlist import: pcbnew writes
// each board's netlist, footprints and placement; the footprints are
// converted and placed as on the demo board, the netlist is imported (as
// written, and rewritten in the Tango format), and the nets Tracora then
// holds, the flood over its copper and connections, must be pcbnew's nets
// pad for pad; the net names, saved and reopened, must be pcbnew's names.
// A script converts each netlist into the other formats read (KiCad's older
// format, Protel 2.0, Tango with either node separator): each reads to the
// same components and nets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "KicadDemoBoards.h"
#include "checks/Connectivity.h"
#include "checks/ObjectBounds.h"
#include "editor/Editor.h"
#include "import/KicadFootprint.h"
#include "import/NetlistMatch.h"
#include "io/ProjectFile.h"
#include "model/GeometryPoints.h"
#include "model/GeometryTransform.h"

namespace tracora {
namespace {

// Checks one demo board; returns the number of pads compared.
size_t checkBoard(const QString& folder, const QString& netlistFile) {
  const std::string name = QDir(folder).dirName().toStdString();
  Project project;
  if (!placeDemoBoard(project, folder)) return 0;
  Board& board = *project.active();

  // Placement: every pad of pcbnew has a pad of that name within 1 µm.
  std::map<std::pair<std::string, std::string>, std::string> netOfPad;  // (ref, number) -> pcbnew net
  std::map<std::string, std::uint16_t> componentOf;
  for (const LayoutObject& o : board.objects)
    if (o.isIdText()) componentOf[o.text] = o.component;
  for (const QStringList& r : rows(folder + "/pads.tsv")) {
    const std::string ref = r[0].toStdString(), pad = r[1].toStdString();
    netOfPad[{ref, pad}] = r.size() > 4 ? r[4].toStdString() : std::string();
    const PointD want{r[2].toDouble() / 100.0, -r[3].toDouble() / 100.0};
    double nearest = 1e30;
    for (const LayoutObject& o : board.objects)
      if (o.isPadLike() && o.component == componentOf[ref] && o.name == pad) {
        const PointD c = o.type == Kind::Smd ? smdCentre(o) : PointD{o.x, o.y};
        nearest = std::min(nearest, std::hypot(c.x - want.x, c.y - want.y));
      }
    // Copper without paste whose number has a pad elsewhere is converted
    // as copper carrying the number: then that copper must cover the pad.
    bool covered = false;
    if (nearest >= 10.0)
      for (const LayoutObject& o : board.objects)
        if (o.component == componentOf[ref] && o.name == pad && isCopperLayer(o.layer) && !o.isMaskOnlyZone()) {
          const Rect r = bounds(o, GeometryContext{}, 10);
          covered = covered || (want.x >= r.minX && want.x <= r.maxX && want.y >= r.minY && want.y <= r.maxY);
        }
    EXPECT_TRUE(nearest < 10.0 || covered) << name << " " << ref << " pad " << pad << " nearest " << nearest;
  }

  Editor editor{project};
  const NetlistRead read = readNetlistFile(netlistFile);
  EXPECT_TRUE(read.ok()) << name << ": " << read.error.toStdString();
  const NetlistPlan plan = planNetlistImport(board, read.netlist);
  EXPECT_TRUE(plan.report.allMatched())
      << name << ": " << netlistReportLines(plan.report, Language::English).join(" / ").toStdString();
  applyNetlistImport(editor, plan);

  // The names survive the project file: after saving and reopening, every
  // pad carries pcbnew's name of its net, or none. Reading drops the ID
  // texts (they have no strokes here), never a pad: the pads pair up in order.
  std::map<std::uint16_t, std::string> refOf;
  for (const auto& [ref, n] : componentOf) refOf[n] = ref;
  ReadResult reopened = readProject(writeProject(project), QStringLiteral("demo.trc6"));
  EXPECT_TRUE(reopened.ok() && reopened.warning.isEmpty()) << name << ": " << reopened.error.toStdString();
  if (reopened.ok()) {
    std::vector<const LayoutObject*> before, after;
    for (const LayoutObject& o : board.objects)
      if (o.isPadLike()) before.push_back(&o);
    for (const LayoutObject& o : reopened.project->boards[0]->objects)
      if (o.isPadLike()) after.push_back(&o);
    EXPECT_EQ(after.size(), before.size()) << name;
    size_t named = 0;
    for (size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
      const auto net = netOfPad.find({refOf[before[i]->component], before[i]->name});
      if (net == netOfPad.end()) continue;
      EXPECT_EQ(after[i]->net, net->second) << name << " " << refOf[before[i]->component] << " pad " << before[i]->name;
      named += net->second.empty() ? 0 : 1;
    }
    // A board whose pads pcbnew leaves without a net (microwave) names none.
    const bool pcbnewNames = std::any_of(netOfPad.begin(), netOfPad.end(), [](auto& n) { return !n.second.empty(); });
    EXPECT_EQ(named > 0, pcbnewNames) << name;
  }

  // Tracora's nets: the flood over copper and connections from each pad.
  Connectivity connectivity(board);
  std::vector<int> classOf(board.objects.size(), -1);
  std::map<int, std::set<std::string>> pcbnewNetsOfClass;
  std::map<std::string, std::set<int>> classesOfNet;
  size_t compared = 0;
  int classes = 0;
  for (size_t i = 0; i < board.objects.size(); ++i) {
    const LayoutObject& o = board.objects[i];
    if (!o.isPadLike() || o.name.empty()) continue;
    if (classOf[i] < 0) {
      for (std::uint32_t j : connectivity.flood(i, {.followConnections = true})) classOf[j] = classes;
      ++classes;
    }
    const auto key = std::make_pair(refOf[o.component], o.name);
    const auto net = netOfPad.find(key);
    if (net == netOfPad.end()) continue;  // copper that completes a pad's shape
    pcbnewNetsOfClass[classOf[i]].insert(net->second);
    if (!net->second.empty()) classesOfNet[net->second].insert(classOf[i]);
    ++compared;
  }
  // A class of joined pads holds one net of pcbnew, or only pads without a
  // net (footprint copper may join those, as on the microwave board).
  for (const auto& [c, nets] : pcbnewNetsOfClass)
    EXPECT_EQ(nets.size(), 1u)
        << name << ": copper or connections join the nets \"" << *nets.begin() << "\" and \"" << *nets.rbegin()
        << "\"";
  for (const auto& [net, cs] : classesOfNet)
    EXPECT_EQ(cs.size(), 1u) << name << ": the net " << net << " falls apart into " << cs.size() << " pieces";
  return compared;
}

// Component IDs and each net's name with its pads.
using NetsByName = std::map<std::string, std::set<std::pair<std::string, std::string>>>;

NetsByName netsOf(const Netlist& n) {
  NetsByName out;
  for (const Net& net : n.nets)
    for (const NetlistNode& node : net.nodes) out[net.name].insert({node.component, node.pad});
  return out;
}

std::set<std::string> idsOf(const Netlist& n) {
  std::set<std::string> out;
  for (const NetlistComponent& c : n.components) out.insert(c.id);
  return out;
}

void checkOtherFormats(const QString& folder, const Netlist& kicad) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(TRACORA_CONVERT_NETLIST_SCRIPT), folder + "/netlist.net", folder});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList files = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(files.size(), 4);
  const NetlistFormat expected[] = {NetlistFormat::KicadLegacy, NetlistFormat::Protel2, NetlistFormat::Tango,
                                    NetlistFormat::Tango};
  for (qsizetype i = 0; i < files.size() && i < 4; ++i) {
    SCOPED_TRACE(files[i].toStdString());
    const NetlistRead r = readNetlistFile(files[i]);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.netlist.format, expected[i]);
    EXPECT_EQ(idsOf(r.netlist), idsOf(kicad));
    EXPECT_EQ(netsOf(r.netlist), netsOf(kicad));
  }
}

TEST(KicadDemoNets, ImportedNetsArePcbnewsNetsPadForPad) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TRACORA_DEMO_NETS_SCRIPT), out.path()});
  ASSERT_TRUE(python.waitForFinished(600000)) << "pcbnew did not finish";
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList boards = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(boards.size(), 14);
  for (const QString& folder : boards) {
    SCOPED_TRACE(folder.toStdString());
    EXPECT_GT(checkBoard(folder, folder + "/netlist.net"), 0u);
    // The same netlist in the Tango format.
    const NetlistRead kicad = readNetlistFile(folder + "/netlist.net");
    QFile tango(folder + "/netlist.tng");
    ASSERT_TRUE(tango.open(QIODevice::WriteOnly));
    tango.write(writeTangoNetlist(kicad.netlist));
    tango.close();
    EXPECT_GT(checkBoard(folder, tango.fileName()), 0u);
    checkOtherFormats(folder, kicad.netlist);
  }
}

}  // namespace
}  // namespace tracora
