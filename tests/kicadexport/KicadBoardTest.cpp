// SPDX-License-Identifier: GPL-3.0-or-later
// KiCad's own reader as the oracle of the board export: pcbnew loads what
// we write, and its footprints, pads, tracks, arcs, vias, zones, texts and
// nets must be those of the board. The expectations are built from the
// objects' fields here, never from the writer's code.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "../cli/ProgramRun.h"
#include "cam/KicadBoardWriter.h"
#include "cam/SExpressionWriter.h"
#include "checks/Connectivity.h"
#include "generator/BoardGenerator.h"
#include "io/ProjectFile.h"
#include "model/GeometryPoints.h"
#include "model/PadShape.h"
#include "model/TextStrokes.h"

using namespace tracora;

namespace {

constexpr double kToleranceNm = 1000;  // 1 µm
constexpr double kPi = 3.14159265358979323846;

// Board units (0.1 µm, y up) to KiCad's nanometres (y down).
struct Nm {
  double x = 0, y = 0;
};
Nm nm(double x, double y) { return {x * 100.0, -y * 100.0}; }

QJsonObject readByPcbnew(const std::string& text, const QString& folder) {
  const QString path = folder + "/board.kicad_pcb";
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.data(), qint64(text.size()));
  file.close();
  QProcess p;
  p.start("/usr/bin/python3", {TRACORA_KICAD_BOARD_SCRIPT, path});
  EXPECT_TRUE(p.waitForFinished(300000)) << "pcbnew did not finish";
  const QByteArray err = p.readAllStandardError();
  EXPECT_EQ(p.exitCode(), 0) << "pcbnew refused the board: " << err.toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Every expected point has one read point within the tolerance, and no read point is left.
template <typename Key>
void matchPoints(const char* what, std::vector<std::pair<Nm, Key>> expected, std::vector<std::pair<Nm, int>> read,
                 std::map<Key, int>* pairing = nullptr) {
  EXPECT_EQ(read.size(), expected.size()) << what;
  std::sort(read.begin(), read.end(), [](auto& a, auto& b) { return a.first.x < b.first.x; });
  std::vector<bool> used(read.size());
  int missing = 0;
  for (const auto& [p, key] : expected) {
    auto it = std::lower_bound(read.begin(), read.end(), p.x - kToleranceNm,
                               [](const auto& r, double x) { return r.first.x < x; });
    bool found = false;
    for (; it != read.end() && it->first.x <= p.x + kToleranceNm; ++it) {
      const size_t k = size_t(it - read.begin());
      if (used[k] || std::abs(it->first.y - p.y) > kToleranceNm) continue;
      used[k] = found = true;
      if (pairing) (*pairing)[key] = it->second;
      break;
    }
    if (!found && ++missing <= 5) ADD_FAILURE() << what << " missing in KiCad at " << p.x << ", " << p.y << " nm";
  }
  EXPECT_EQ(missing, 0) << what;
}

struct Segment {
  Nm a, b;
};

// The expectations of one board, from the objects' fields.
struct Expected {
  size_t footprints = 0, zones = 0, texts = 0;
  std::vector<std::pair<Nm, size_t>> pads, vias;
  std::map<std::string, std::vector<std::pair<Nm, size_t>>> trackEnds;  // by KiCad layer
  std::vector<std::pair<Nm, size_t>> arcEnds;
};

Expected expectationsOf(const Board& board) {
  Expected e;
  std::set<int> components;
  const bool inner = board.header.innerLayers;
  auto exists = [&](int layer) { return inner || (layer != Layer::I1 && layer != Layer::I2); };
  const ObjectList& list = board.objects;
  for (size_t i = 0; i < list.size(); ++i) {
    const LayoutObject& o = list[i];
    if (!exists(o.layer)) continue;
    if (o.component) components.insert(o.component);
    const bool copper = isCopperLayer(o.layer);
    if (o.type == Kind::Pad && copper && o.via && !o.component) {
      e.vias.push_back({nm(o.x, o.y), i});
    } else if ((o.type == Kind::Pad || o.type == Kind::Smd) && copper) {
      if (!o.component) ++e.footprints;
      if (o.type == Kind::Smd)
        e.pads.push_back({nm((double(o.points[0].x) + o.points[2].x) / 2, (double(o.points[0].y) + o.points[2].y) / 2), i});
      else
        e.pads.push_back({nm(o.x, o.y), i});
    } else if (o.type == Kind::Track && copper) {
      for (size_t k = 0; k + 1 < o.points.size(); ++k) {
        auto& layerEnds = e.trackEnds[kicadLayerName(o.layer)];
        layerEnds.push_back({nm(o.points[k].x, o.points[k].y), i});
        layerEnds.push_back({nm(o.points[k + 1].x, o.points[k + 1].y), i});
      }
    } else if (o.type == Kind::Circle && copper && !o.component && !o.option && o.spokes != o.width) {
      const double r = (double(o.size1) + o.size2) / 2;
      for (double a : {o.spokes / 1000.0, o.width / 1000.0})
        e.arcEnds.push_back({nm(o.x + r * std::cos(a * kPi / 180), o.y + r * std::sin(a * kPi / 180)), i});
    } else if (o.type == Kind::Zone && copper && o.points.size() >= 3 && !(o.maskOnly && (o.layer == 1 || o.layer == 3))) {
      ++e.zones;
    } else if (o.type == Kind::Text && o.form == 0 && o.layer != Layer::O) {
      ++e.texts;
    }
  }
  e.footprints += components.size();
  for (int layer : {1, 3, 5, 6})
    if (board.header.groundPlane[size_t(layer - 1)] && exists(layer)) ++e.zones;
  return e;
}

std::vector<std::pair<Nm, int>> points(const QJsonArray& items, const char* x, const char* y) {
  std::vector<std::pair<Nm, int>> out;
  for (int k = 0; k < items.size(); ++k) {
    const QJsonObject o = items[k].toObject();
    out.push_back({{o[x].toDouble(), o[y].toDouble()}, k});
  }
  return out;
}

// Both ends of each item (of one layer when given), keyed by the item's index.
std::vector<std::pair<Nm, int>> ends(const QJsonArray& items, const QString& layer = {}) {
  std::vector<std::pair<Nm, int>> out;
  for (const char* end : {"1", "2"})
    for (auto& p : points(items, (std::string("x") + end).c_str(), (std::string("y") + end).c_str()))
      if (layer.isEmpty() || items[p.second].toObject()["layer"].toString() == layer) out.push_back(p);
  return out;
}

// pcbnew's nets are the connected groups of the board: objects of one group
// share a net; two groups share one only through a pad's net name.
void checkNets(const Board& board, const QJsonObject& read, const std::map<size_t, int>& padOf,
               const std::map<size_t, int>& segmentOf) {
  const ObjectList& list = board.objects;
  Connectivity connectivity(board);
  FloodOptions options;
  options.followConnections = true;
  std::vector<std::int32_t> group(list.size(), -1);
  std::int32_t groups = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (group[i] >= 0 || !isCopperLayer(list[i].layer) || !Connectivity::conducts(list[i])) continue;
    for (std::uint32_t m : connectivity.flood(i, options, &group)) group[m] = groups;
    ++groups;
  }
  const QJsonArray pads = read["pads"].toArray(), tracks = read["tracks"].toArray();
  std::map<std::int32_t, std::set<int>> netsOfGroup;
  std::map<int, std::set<std::int32_t>> groupsOfNet;
  std::map<std::int32_t, std::set<std::string>> namesOfGroup;
  for (const auto& [i, k] : padOf) {
    const int net = pads[k].toObject()["net"].toInt();
    if (list[i].type == Kind::Pad && list[i].isBareHole()) continue;
    EXPECT_NE(net, 0) << "a pad without a net";
    if (!list[i].net.empty()) namesOfGroup[group[i]].insert(list[i].net);
    else netsOfGroup[group[i]].insert(net);
    groupsOfNet[net].insert(group[i]);
  }
  for (const auto& [i, k] : segmentOf) {
    const int net = tracks[k].toObject()["net"].toInt();
    if (net) groupsOfNet[net].insert(group[i]);
    netsOfGroup[group[i]].insert(net);
  }
  int split = 0, joined = 0;
  for (const auto& [g, nets] : netsOfGroup)
    if (nets.size() > 1 && namesOfGroup[g].empty()) ++split;
  for (const auto& [net, gs] : groupsOfNet)
    if (gs.size() > 1) {
      // Only a netlist name joins groups.
      std::string name;
      for (const QJsonValue& p : pads)
        if (p.toObject()["net"].toInt() == net) name = p.toObject()["net_name"].toString().toStdString();
      for (std::int32_t g : gs)
        if (!namesOfGroup[g].count(name)) ++joined;
    }
  EXPECT_EQ(split, 0) << "connected groups split over several KiCad nets";
  EXPECT_EQ(joined, 0) << "separate groups joined in one KiCad net";
}

// The ground plane of each layer is a zone on the net of pads joined to it
// by thermal spokes, and KiCad fills it (where no zone of ours, drawn over
// the plane and so of higher priority in KiCad, may cover it all).
void checkPlanes(const Board& board, const QJsonObject& read, const std::map<size_t, int>& padOf) {
  const QJsonArray zones = read["zones"].toArray(), pads = read["pads"].toArray();
  for (int layer : {1, 3, 5, 6}) {
    if (!board.header.groundPlane[size_t(layer - 1)] || ((layer == 5 || layer == 6) && !board.header.innerLayers))
      continue;
    const QString name = kicadLayerName(layer);
    std::set<int> spokeNets;
    for (const auto& [i, k] : padOf) {
      const LayoutObject& o = board.objects[i];
      if (o.thermal && (o.layer == layer || (o.type == Kind::Pad && o.via)))
        spokeNets.insert(pads[k].toObject()["net"].toInt());
    }
    const bool zonesOver = std::any_of(board.objects.begin(), board.objects.end(), [&](const LayoutObject& o) {
      return o.type == Kind::Zone && o.layer == layer;
    });
    int planes = 0;
    for (const QJsonValue& v : zones) {
      const QJsonObject z = v.toObject();
      if (z["layer"].toString() != name || z["keepout"].toBool() || z["priority"].toInt() != 0) continue;
      ++planes;
      if (!zonesOver) EXPECT_GT(z["filled_area"].toDouble(), 0) << "the plane of " << name.toStdString() << " is not filled";
      if (!spokeNets.empty())
        EXPECT_TRUE(spokeNets.count(z["net"].toInt())) << "the plane of " << name.toStdString()
                                                       << " is on a net no spoke pad has";
    }
    EXPECT_GE(planes, 1) << "no plane on " << name.toStdString();
  }
}

// Each pad's copper extent and drill, from its fields: the stored corners
// and points grown by the outer radius where the form is round at its ends.
void checkPadExtents(const Board& board, const QJsonObject& read, const std::map<size_t, int>& padOf) {
  const QJsonArray pads = read["pads"].toArray();
  int wrong = 0;
  for (const auto& [i, k] : padOf) {
    const LayoutObject& o = board.objects[i];
    const QJsonObject p = pads[k].toObject();
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    auto add = [&](double x, double y, double r) {
      minX = std::min(minX, x - r), maxX = std::max(maxX, x + r);
      minY = std::min(minY, y - r), maxY = std::max(maxY, y + r);
    };
    const bool hole = o.type == Kind::Pad && std::nearbyint(o.size2) >= std::nearbyint(o.size1);
    if (o.type == Kind::Pad && (o.form == 1 || hole))
      add(o.x, o.y, hole ? o.size2 : o.size1);
    else
      for (PointF q : o.points) add(q.x, q.y, o.type == Kind::Pad && (o.form == 4 || o.form == 7) ? o.size1 : 0);
    const Nm low = nm(minX, maxY), high = nm(maxX, minY);
    const double d[] = {p["left"].toDouble() - low.x, p["right"].toDouble() - high.x,
                        p["top"].toDouble() - low.y, p["bottom"].toDouble() - high.y};
    bool bad = std::any_of(std::begin(d), std::end(d), [](double v) { return std::abs(v) > kToleranceNm; });
    if (o.type == Kind::Pad && o.hasSlot()) {
      // An oval drill as long as the slot's centre line plus the drill, along the slot.
      const double dx = p["drill"].toDouble(), dy = p["drill_y"].toDouble();
      const double along = (2.0 * std::hypot(double(o.slot.x), double(o.slot.y)) + 2.0 * o.size2) * 100.0;
      const double axis = p["orientation"].toDouble() + (dy > dx ? 90.0 : 0.0);
      const double turn = std::fmod(std::fmod(axis - std::atan2(o.slot.y, o.slot.x) * 180.0 / M_PI, 180.0) + 180.0, 180.0);
      bad = bad || std::abs(std::max(dx, dy) - along) > kToleranceNm ||
            std::abs(std::min(dx, dy) - o.size2 * 200.0) > kToleranceNm || std::min(turn, 180.0 - turn) > 0.01;
    } else if (o.type == Kind::Pad) {
      bad = bad || std::abs(p["drill"].toDouble() - o.size2 * 200.0) > kToleranceNm;
    }
    if (bad && ++wrong <= 5)
      ADD_FAILURE() << "pad of form " << int(o.form) << " kind " << int(o.type) << " at " << o.x << ", " << o.y
                    << ": extent differs by " << d[0] << " " << d[1] << " " << d[2] << " " << d[3] << " nm";
  }
  EXPECT_EQ(wrong, 0) << "pads whose copper extent or drill differs";
}

void checkBoard(const Board& board, const std::string& text) {
  QTemporaryDir folder;
  const QJsonObject read = readByPcbnew(text, folder.path());
  ASSERT_FALSE(read.isEmpty());
  const Expected e = expectationsOf(board);
  EXPECT_EQ(size_t(read["footprints"].toArray().size()), e.footprints);
  EXPECT_EQ(size_t(read["zones"].toArray().size()), e.zones);
  EXPECT_EQ(size_t(read["texts"].toInt()), e.texts);
  std::map<size_t, int> padOf, segmentOf, ignored;
  matchPoints("pad", e.pads, points(read["pads"].toArray(), "x", "y"), &padOf);
  matchPoints("via", e.vias, points(read["vias"].toArray(), "x", "y"));
  const QJsonArray tracks = read["tracks"].toArray();
  size_t matched = 0;
  for (const auto& [layer, expected] : e.trackEnds) {
    const auto found = ends(tracks, QString::fromStdString(layer));
    matched += found.size();
    matchPoints("track end", expected, found, &segmentOf);
  }
  EXPECT_EQ(matched, size_t(tracks.size()) * 2) << "tracks on layers without tracks of ours";
  matchPoints("arc end", e.arcEnds, ends(read["arcs"].toArray()));
  checkNets(board, read, padOf, segmentOf);
  checkPlanes(board, read, padOf);
  checkPadExtents(board, read, padOf);
}

std::unique_ptr<Board> generatedBoard(size_t objects, std::uint32_t seed) {
  auto board = std::make_unique<Board>();
  gen::generateBoard(*board, objects, seed, true);
  // Some pads carry netlist names, as after a netlist import.
  int k = 0;
  for (LayoutObject& o : board->objects)
    if (o.isPadLike() && ++k % 7 == 0) o.net = "N" + std::to_string(k % 5);
  return board;
}

// A small board with one of every kind the generator leaves out: copper arcs
// between pads, full rings and discs on copper, loose SMD and single-layer
// pads, a square via, a bare hole, a turned part on the bottom, mirrored
// text, zones on silkscreen and mask, the outline as a track, netlist names.
std::unique_ptr<Board> everyKindBoard() {
  auto board = std::make_unique<Board>();
  board->header = BoardHeader::forSize(600000, 400000);
  board->header.groundPlane[Layer::C2 - 1] = 1;
  ObjectList& list = board->objects;
  auto pad = [](float x, float y, std::uint8_t layer, std::uint8_t form, const char* net) {
    LayoutObject p = LayoutObject::makePad({x, y}, layer, form, 4000, 8000);
    p.via = 1;
    p.net = net;
    return p;
  };
  list.append(pad(100000, -100000, Layer::C2, 1, "GND"));
  list.append(pad(200000, -100000, Layer::C2, 4, "GND"));
  list.back().thermal = 1;
  list.append(pad(300000, -100000, Layer::C1, 3, ""));  // a square via
  LayoutObject single = pad(400000, -100000, Layer::C2, 7, "SIG");
  single.via = 0;
  list.append(single);
  LayoutObject hole = LayoutObject::makePad({500000, -100000}, Layer::C2, 1, 10000, 10000);
  list.append(hole);
  // Slots: across a round pad, along an oblong pad and across it.
  LayoutObject roundSlot = LayoutObject::makePad({150000, -200000}, Layer::C1, 1, 5000, 14000);
  roundSlot.slot = {3000, 2000};
  list.append(roundSlot);
  for (int across = 0; across < 2; ++across) {
    LayoutObject oblong = LayoutObject::makePad({250000.0f + 100000 * across, -200000}, Layer::C1, 4, 5000, 9000);
    const double dx = oblong.points[1].x - oblong.points[0].x, dy = oblong.points[1].y - oblong.points[0].y;
    const double unit = 2500 / std::hypot(dx, dy);
    oblong.slot = across ? PointF{float(-dy * unit), float(dx * unit)} : PointF{float(dx * unit), float(dy * unit)};
    list.append(oblong);
  }
  LayoutObject smd = LayoutObject::makeSmd({100000, -300000}, 15000, Layer::C1, 8000);
  smd.net = "SIG";
  list.append(smd);
  // A quarter arc from the first pad's centre ... around (100000, -150000).
  LayoutObject arc = LayoutObject::makeCircle({100000, -150000}, 52000, Layer::C2, 48000);
  arc.spokes = 90000;
  arc.width = 180000;
  list.append(arc);
  list.append(LayoutObject::makeCircle({450000, -300000}, 20000, Layer::C1, 15000));  // a full ring
  LayoutObject disc = LayoutObject::makeCircle({520000, -300000}, 10000, Layer::C2, 0);
  disc.option = 1;
  list.append(disc);
  LayoutObject track = LayoutObject::makeTrack(6000, Layer::C2);
  track.addPoint({100000, -100000});
  track.addPoint({200000, -100000});
  track.addPoint({200000, -250000});
  track.form = 2;
  list.append(track);
  LayoutObject outline = LayoutObject::makeTrack(0, Layer::O);
  for (PointF p : {PointF{0, 0}, PointF{600000, 0}, PointF{600000, -400000}, PointF{0, -400000}, PointF{0, 0}})
    outline.addPoint(p);
  list.append(outline);
  for (std::uint8_t layer : {Layer::S1, Layer::C1}) {
    LayoutObject zone = LayoutObject::makeZone(2000, layer);
    for (PointF p : {PointF{250000, -200000}, PointF{350000, -200000}, PointF{350000, -260000}}) zone.addPoint(p);
    zone.maskOnly = layer == Layer::C1;
    list.append(zone);
  }
  LayoutObject text = LayoutObject::makeText({300000, -350000}, "Tracora", false, true, Layer::C2, 1, 1, 20000, 90);
  generateStrokes(text);
  list.append(text);
  // A part on the bottom, turned by 30 degrees: two pads, its labels.
  for (int k = 0; k < 2; ++k) {
    LayoutObject p = LayoutObject::makeSmd({float(400000 + 30000 * k), -200000}, 12000, Layer::C2, 6000);
    rotatePoints(p.points, {415000, -200000}, 30);
    p.component = 1;
    p.name = std::to_string(k + 1);
    list.append(p);
  }
  for (std::uint8_t form : {1, 2}) {
    LayoutObject label =
        LayoutObject::makeText({400000, float(-220000 - 20000 * form)}, form == 1 ? "R1" : "10k", false, true,
                               Layer::S2, 1, 1, 12000, 0);
    label.form = form;
    label.component = 1;
    if (form == 1) label.componentData().pnpRotation = 30;
    generateStrokes(label);
    list.append(label);
  }
  // A connection that no copper makes yet: one net in KiCad.
  list[0].connections.push_back(list[3].id());
  list[3].connections.push_back(list[0].id());
  return board;
}

}  // namespace

TEST(KicadBoardTest, EveryKindReadByPcbnew) {
  const std::unique_ptr<Board> board = everyKindBoard();
  const KicadBoardFile file = kicadBoardFile(*board);
  checkBoard(*board, file.text);
  // What KiCad cannot hold is named.
  const std::vector<std::string> expected = {"2 copper circles and discs written as graphics without a net",
                                             "1 flat track ends written round",
                                             "2 non-round vias written round"};
  EXPECT_EQ(file.unmatched.size(), expected.size());
  for (const std::string& line : expected)
    EXPECT_NE(std::find(file.unmatched.begin(), file.unmatched.end(), line), file.unmatched.end()) << line;
}

TEST(KicadBoardTest, ExampleReadByPcbnew) {
  ReadResult read = readProjectFile(TRACORA_EXAMPLE_FILE);
  ASSERT_TRUE(read.ok());
  for (const auto& board : read.project->boards) checkBoard(*board, kicadBoardFile(*board).text);
}

TEST(KicadBoardTest, GeneratedBoardsReadByPcbnew) {
  for (std::uint32_t seed : {1u, 2u}) {
    const std::unique_ptr<Board> board = generatedBoard(3000, seed);
    checkBoard(*board, kicadBoardFile(*board).text);
  }
}

// The numbers are KiCad's: nanometres, no exponent, no locale.
TEST(KicadBoardTest, NumbersInKicadPrecision) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {-2.54, "-2.54"}, {0.0000004, "0"}, {123456.1234567, "123456.123457"},
      {1e-6, "0.000001"}, {100, "100"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(kicadNumber(value), text) << value;
}

TEST(KicadBoardTest, CommandExitStatus) {
  QTemporaryDir folder;
  const QString out = folder.path() + "/out.kicad_pcb";
  const ProgramRun missing = runWithoutDisplay(TRACORA_PROGRAM, {"--kicad-pcb=" + out, folder.path() + "/none.trc6"});
  EXPECT_EQ(missing.exitCode, 2) << missing.err.toStdString();
  const ProgramRun example = runWithoutDisplay(TRACORA_PROGRAM, {"--kicad-pcb=" + out, TRACORA_EXAMPLE_FILE});
  EXPECT_TRUE(QFile::exists(out));
  // The example has flat track ends and hatched zones at most; whatever it lacks is named.
  EXPECT_EQ(example.exitCode == 1, example.err.contains("no KiCad counterpart")) << example.err.toStdString();
  EXPECT_NE(example.exitCode, 2);
  const ProgramRun noBoard =
      runWithoutDisplay(TRACORA_PROGRAM, {"--kicad-pcb=" + out, "--board=9", TRACORA_EXAMPLE_FILE});
  EXPECT_EQ(noBoard.exitCode, 2) << noBoard.err.toStdString();
  // A generated board has flat track ends: named, exit 1, the file written all the same.
  Project project = gen::generateProject({});
  const QString generated = folder.path() + "/generated.trc6";
  QFile file(generated);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(writeProject(project));
  file.close();
  QFile::remove(out);
  const ProgramRun flat = runWithoutDisplay(TRACORA_PROGRAM, {"--kicad-pcb=" + out, generated});
  EXPECT_EQ(flat.exitCode, 1);
  EXPECT_TRUE(flat.err.contains("flat track ends written round")) << flat.err.toStdString();
  EXPECT_TRUE(QFile::exists(out));
}
