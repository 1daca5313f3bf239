// SPDX-License-Identifier: GPL-3.0-or-later
// The bundled example is a real routed board: the generator in tools/example
// writes it byte for byte, every connection is realised by copper, the check
// with the built-in limits finds nothing, and the ground pads reach the plane.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <map>
#include <set>

#include "ExampleBoard.h"
#include "cam/BatchExport.h"
#include "cam/ComponentExport.h"
#include "checks/Connectivity.h"
#include "checks/DesignRuleCheck.h"
#include "editor/Components.h"
#include "io/ProjectFile.h"

namespace tracora {
namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BundledExample, IsWhatTheGeneratorWrites) {
  std::optional<Project> made = example::makeExampleProject();
  ASSERT_TRUE(made) << "the autorouter found no way";
  EXPECT_TRUE(writeProject(*made) == fileBytes(TRACORA_EXAMPLE_FILE)) << "run tracora-example examples/example.trc6";
}

TEST(BundledExample, IsRoutedAndPassesTheCheck) {
  const ReadResult r = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  ASSERT_EQ(r.project->boards.size(), 1u);
  const Board& board = *r.project->boards.front();
  EXPECT_TRUE(board.header.groundPlaneOn(Layer::C2));

  bool autorouted = false;
  for (const LayoutObject& o : board.objects) {
    EXPECT_TRUE(o.connections.empty()) << "an unrouted connection at pad " << o.name;
    autorouted |= o.type == Kind::Track && o.autorouted;
  }
  EXPECT_TRUE(autorouted);

  std::map<std::uint16_t, std::string> ids;
  for (const LayoutObject& o : board.objects)
    if (o.isIdText()) ids[o.component] = o.text;
  const DrcResult check = runDrc(board, DrcSettings{}, wholeBoardArea(board));
  for (const DrcEntry& e : check.entries) {
    std::string parts;
    for (ObjectId id : e.objects)
      if (const LayoutObject* o = board.objects.find(id)) parts += " " + (o->component ? ids[o->component] : "-");
    ADD_FAILURE() << "finding of kind " << int(e.kind) << " on layer " << e.layer << " at " << e.marker.minX / 1e4
                  << ", " << e.marker.minY / 1e4 << " mm, parts" << parts;
  }

  // Every part named, its value given, with pick-and-place data.
  size_t parts = 0;
  for (const ComponentEntry& c : componentEntries(board.objects)) {
    ++parts;
    EXPECT_FALSE(c.id.empty());
    EXPECT_FALSE(c.value.empty()) << c.id;
    EXPECT_TRUE(c.usePickPlace || c.id[0] == 'H') << c.id << ": every part but the mounting holes is placed";
  }
  EXPECT_GE(parts, 17u);
  std::set<std::string> named;
  for (const ComponentEntry& c : componentEntries(board.objects)) named.insert(c.id);
  for (const char* id : {"R1", "C1", "U1", "Q1", "D1", "J1", "J2"}) EXPECT_TRUE(named.count(id)) << id;

  // The ground pads with thermals are one net through the plane.
  std::vector<size_t> ground;
  for (size_t i = 0; i < board.objects.size(); ++i)
    if (board.objects[i].isPadLike() && board.objects[i].thermal) ground.push_back(i);
  ASSERT_GE(ground.size(), 6u);
  Connectivity connectivity(board);
  const std::vector<std::uint32_t> net = connectivity.flood(ground.front());
  for (size_t g : ground) EXPECT_NE(std::find(net.begin(), net.end(), g), net.end()) << "ground via " << g;
}

// Gerber, drill and placement data come out of it: every SMD part with its
// placement centre on the board.
TEST(BundledExample, WritesItsManufacturingData) {
  QTemporaryDir dir;
  std::ostringstream err;
  ASSERT_EQ(runCamBatchExport(batchExportRequest(TRACORA_EXAMPLE_FILE, dir.path(), nullptr), err), 0) << err.str();
  EXPECT_GE(QDir(dir.path()).entryList(QDir::Files).size(), 6);
  EXPECT_EQ(QDir(dir.path()).entryList({"*.xln"}).size(), 1);

  const ReadResult r = readProjectFile(QStringLiteral(TRACORA_EXAMPLE_FILE));
  ASSERT_TRUE(r.ok());
  const Board& board = *r.project->boards.front();
  size_t placed = 0;
  for (const ExportedComponent& c : exportedComponents(board)) {
    if (!c.smd) continue;
    ++placed;
    EXPECT_TRUE(c.usePickPlace && c.hasPosition) << c.id.toStdString();
    EXPECT_TRUE(c.x > 0 && c.x < board.header.width && c.y < 0 && c.y > -board.header.height) << c.id.toStdString();
  }
  EXPECT_GE(placed, 11u);
}

}  // namespace
}  // namespace tracora
