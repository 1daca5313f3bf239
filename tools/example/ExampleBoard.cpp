// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExampleBoard.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "FootprintTable.h"
#include "Footprints.h"
#include "editor/BoardChange.h"
#include "editor/ConnectionCommands.h"
#include "editor/Editor.h"
#include "editor/LabelStrokes.h"
#include "editor/RouteCommands.h"
#include "model/GeometryPoints.h"
#include "model/GeometryTransform.h"
#include "model/TextStrokes.h"

namespace tracora::example {

namespace {

float u(double mm) { return float(std::round(mm * kUnitsPerMm)); }

constexpr double kBoardWidth = 50, kBoardHeight = 34;  // mm
constexpr std::int32_t kClearance = 4000;              // 0.4 mm from the plane
constexpr std::int32_t kSignal = 4000;                 // 0.4 mm tracks
constexpr std::int32_t kSupply = 5000;                 // 0.5 mm for the supply

const footprints::FootprintRow& rowNamed(const std::string& name) {
  for (const footprints::FootprintRow& row : footprints::footprintTable())
    if (row.name == name) return row;
  throw std::logic_error("no footprint " + name);
}

class ExampleBuilder {
 public:
  explicit ExampleBuilder(Editor& editor) : editor_(editor) {}

  // Places a footprint of the library with its pin 1 at (x, y) mm, labelled
  // id and value; remembers its pads by "ID.pin".
  void place(const std::string& footprint, const std::string& id, const std::string& value, double x, double y) {
    ObjectList macro = footprints::buildFootprint(rowNamed(footprint), labelStrokeGenerator());
    // Pin 1, or the first pad (a mounting hole has no pins).
    const LayoutObject* first = nullptr;
    for (const LayoutObject& o : macro)
      if (o.isPadLike() && (!first || (o.name == "1" && first->name != "1"))) first = &o;
    const PointD pin1 = first->type == Kind::Smd ? smdCentre(*first) : PointD{first->x, first->y};
    const std::uint16_t component = ++components_;
    BoardChange change = editor_.change();
    for (LayoutObject& o : macro) {
      translate(o, u(x) - pin1.x, u(y) - pin1.y);
      o.component = component;
      if (o.isIdText() || o.isValueText()) {
        o.text = o.isIdText() ? id : value;
        generateStrokes(o);
      }
      // Every part goes on the placement list, through-hole parts too.
      if (o.isIdText() && rowNamed(footprint).family != footprints::Family::MountingHole)
        o.componentData().usePickPlace = 1;
      LayoutObject& placed = change.append(std::move(o));
      if (placed.isPadLike() && !placed.name.empty() && !pads_.count(id + "." + placed.name))
        pads_[id + "." + placed.name] = placed.id();
    }
  }

  ObjectId pad(const std::string& name) const { return pads_.at(name); }

  // A rubberband between two pads, to be realised by copper.
  void connect(const std::string& a, const std::string& b) { toggleConnection(editor_, pad(a), pad(b)); }

  // A track drawn by hand on C1 (or C2), mm.
  void track(std::int32_t width, std::vector<std::pair<double, double>> points, std::uint8_t layer = Layer::C1) {
    LayoutObject t = LayoutObject::makeTrack(width, layer);
    for (auto [x, y] : points) t.points.push_back({u(x), u(y)});
    t.clearance = kClearance;
    editor_.change().append(std::move(t));
  }

  // A via, joined to the plane by its thermal spokes when `ground`.
  void via(double x, double y, bool ground) {
    LayoutObject v = LayoutObject::makePad({u(x), u(y)}, Layer::C2, 1, u(0.2), u(0.4));
    v.via = 1;
    v.thermal = ground ? 1 : 0;
    if (ground) v.net = "GND";
    v.clearance = kClearance;
    editor_.change().append(std::move(v));
  }
  // An SMD ground pad: a short track to its own via.
  void groundThrough(const std::string& smdPad, double viaX, double viaY) {
    const LayoutObject* p = editor_.board()->objects.find(pad(smdPad));
    const PointD c = smdCentre(*p);
    track(kSignal, {{c.x / kUnitsPerMm, c.y / kUnitsPerMm}, {viaX, viaY}});
    via(viaX, viaY, true);
  }
  // Gives pads ("ID.pin") the net of the schematic.
  void net(const std::string& name, std::initializer_list<const char*> pads) {
    BoardChange change = editor_.change();
    for (const char* p : pads) change.modify(*editor_.board()->objects.find(pad(p))).net = name;
  }
  // A through-hole ground pad: thermals into the plane.
  void thermal(const std::string& name) {
    BoardChange change = editor_.change();
    change.modify(*editor_.board()->objects.find(pad(name))).thermal = 1;
  }

  // Moves the ID label of a part to (x, y) mm and its value label below it,
  // where they cover no other part's pads.
  void labelsAt(const std::string& id, double x, double y) {
    BoardChange change = editor_.change();
    std::uint16_t component = 0;
    for (const LayoutObject& o : editor_.board()->objects)
      if (o.isIdText() && o.text == id) component = o.component;
    for (size_t i = 0; i < editor_.board()->objects.size(); ++i) {
      const LayoutObject& o = editor_.board()->objects[i];
      if (o.component != component || !(o.isIdText() || o.isValueText())) continue;
      const double ty = o.isIdText() ? y : y - 1.8;
      LayoutObject& label = change.reposition(i);
      translate(label, u(x) - label.x, u(ty) - label.y);
    }
  }

  // Hides both labels of a part (mounting holes need none on the board).
  void hideLabels(const std::string& id) {
    BoardChange change = editor_.change();
    std::uint16_t component = 0;
    for (const LayoutObject& o : editor_.board()->objects)
      if (o.isIdText() && o.text == id) component = o.component;
    for (LayoutObject& o : editor_.board()->objects)
      if (o.component == component && (o.isIdText() || o.isValueText())) change.modify(o).option = 0;
  }

  void text(const std::string& s, double x, double y, double height) {
    LayoutObject t = LayoutObject::makeText({u(x), u(y)}, s, false, false, Layer::S1, 1, 2, u(height), 0);
    generateStrokes(t);
    editor_.change().append(std::move(t));
  }

 private:
  Editor& editor_;
  std::uint16_t components_ = 0;
  std::map<std::string, ObjectId> pads_;
};

}  // namespace

std::optional<Project> makeExampleProject() {
  Project project;
  project.boards.push_back(std::make_unique<Board>(
      "555 blinker", BoardHeader::forSize(std::int32_t(u(kBoardWidth)), std::int32_t(u(kBoardHeight)), true)));
  project.activeBoard = 0;
  Board& board = *project.boards.front();
  board.header.activeLayer = Layer::C1;
  {
    Editor editor(project);
    ExampleBuilder b(editor);

    // Parts, pin 1 at the place given (mm from the top left corner, y up).
    b.place("DC-Jack-5.5x2.1", "J1", "9V DC", 8, -12);
    b.place("CP-SMD-D5", "C4", "47u", 16, -10);
    b.place("C0805", "C3", "100n", 23.55, -11.5);
    b.place("R0805", "R1", "1k", 25.585, -8);
    b.place("R0805", "R2", "68k", 30.585, -8);
    b.place("SOIC-8", "U1", "NE555", 27.095, -19.475);
    b.place("C0805", "C2", "10n", 34.05, -12.0);
    b.place("C1206", "C1", "10u", 26.5, -24);
    b.place("R0805", "R3", "4k7", 34.085, -22);
    b.place("SOT-23", "Q1", "BC847", 37.6, -23.2);
    b.place("LED0805", "D1", "red", 41.5, -17.5);
    b.place("R0805", "R4", "470", 43.38, -13);
    b.place("PinHeader-1x03-2.54", "J2", "GND OUT VCC", 36.46, -29.5);
    b.place("MountingHole-M3", "H1", "M3", 3.5, -3.5);
    b.place("MountingHole-M3", "H2", "M3", 46.5, -3.5);
    b.place("MountingHole-M3", "H3", "M3", 3.5, -30.5);
    b.place("MountingHole-M3", "H4", "M3", 46.5, -30.5);

    // The connections of the schematic (ground goes through the plane).
    const std::pair<const char*, const char*> nets[] = {
        {"J1.1", "C4.1"}, {"C4.1", "C3.1"}, {"C3.1", "R1.1"}, {"C3.1", "U1.8"}, {"U1.8", "U1.4"},
        {"C4.1", "R4.2"}, {"R4.2", "J2.3"},                                        // supply
        {"R1.2", "R2.1"}, {"R2.1", "U1.7"},                                        // discharge
        {"R2.2", "U1.6"}, {"U1.6", "U1.2"}, {"U1.2", "C1.1"},                      // threshold, trigger
        {"U1.5", "C2.1"},                                                          // control
        {"U1.3", "R3.1"}, {"R3.1", "J2.2"}, {"R3.2", "Q1.1"},                      // output, base
        {"Q1.3", "D1.1"}, {"D1.2", "R4.1"},                                        // LED
    };
    for (auto [a, c] : nets) b.connect(a, c);
    b.net("+9V", {"J1.1", "C4.1", "C3.1", "R1.1", "U1.8", "U1.4", "R4.2", "J2.3"});
    b.net("DIS", {"R1.2", "R2.1", "U1.7"});
    b.net("THR", {"R2.2", "U1.6", "U1.2", "C1.1"});
    b.net("CV", {"U1.5", "C2.1"});
    b.net("OUT", {"U1.3", "R3.1", "J2.2"});
    b.net("BASE", {"R3.2", "Q1.1"});
    b.net("LED_K", {"Q1.3", "D1.1"});
    b.net("LED_A", {"D1.2", "R4.1"});
    b.net("GND", {"U1.1", "C1.2", "C2.2", "C3.2", "C4.2", "Q1.2", "J1.2", "J1.3", "J2.1"});

    // Routed by hand.
    b.track(kSupply, {{8, -12}, {16, -12}, {16, -10}});
    b.track(kSupply, {{16, -10}, {16, -6}, {45.21, -6}, {45.21, -27.5}, {41.54, -27.5}, {41.54, -29.5}});
    b.track(kSupply, {{23.55, -6}, {23.55, -14.525}, {27.095, -14.525}});
    b.track(kSupply, {{23.55, -8}, {25.585, -8}});
    // RESET to the supply: under the chip on the bottom side.
    b.track(kSignal, {{30.905, -19.475}, {32.4, -19.475}});
    b.via(32.4, -19.475, false);
    b.via(24.5, -14.525, false);
    b.track(kSignal, {{32.4, -19.475}, {24.5, -14.525}}, Layer::C2);
    b.track(kSignal, {{27.415, -8}, {30.585, -8}});
    b.track(kSignal, {{28.365, -8}, {28.365, -14.525}});
    b.track(kSignal, {{32.415, -8}, {32.415, -11}, {29.635, -11}, {29.635, -14.525}});
    b.track(kSignal, {{29.635, -14.525}, {29.635, -17}, {28.365, -17}, {28.365, -19.475}});
    b.track(kSignal, {{28.365, -19.475}, {28.365, -21.5}, {26.5, -21.5}, {26.5, -24}});
    b.track(kSignal, {{30.905, -14.525}, {34.05, -14.525}, {34.05, -12.0}});
    b.track(kSignal, {{29.635, -19.475}, {29.635, -22}, {34.085, -22}});
    b.track(kSignal, {{34.085, -22}, {34.085, -27}, {39, -27}, {39, -29.5}});
    b.track(kSignal, {{38.55, -20.9}, {38.55, -17.5}, {41.5, -17.5}});
    b.track(kSignal, {{43.38, -17.5}, {43.38, -13}});

    // Ground: vias beside the SMD pads, thermals on the through-hole pads.
    b.groundThrough("U1.1", 25.6, -19.475);
    b.groundThrough("C1.2", 29.45, -26.0);
    b.groundThrough("C2.2", 37.5, -12.0);
    b.groundThrough("C3.2", 25.45, -13.0);
    b.groundThrough("C4.2", 20, -12.2);
    b.groundThrough("Q1.2", 39.5, -25.2);
    for (const char* pad : {"J1.2", "J1.3", "J2.1"}) b.thermal(pad);
    board.header.groundPlane[Layer::C2 - 1] = 1;
    board.header.planeNet[Layer::C2 - 1] = "GND";

    // The bias of the transistor goes with the autorouter.
    RouteSettings route;
    route.width = kSignal;
    if (routeConnection(editor, b.pad("R3.2"), b.pad("Q1.1"), route) != RouteStatus::Successful) return std::nullopt;
    removeRealisedConnections(editor);

    for (const char* hole : {"H1", "H2", "H3", "H4"}) b.hideLabels(hole);
    b.labelsAt("J1", 4.0, -24.8);
    b.labelsAt("C1", 21.5, -23.6);
    b.text("555 LED blinker  v1.0", 8, -32.4, 1.5);
    b.track(1000, {{0, 0}, {kBoardWidth, 0}, {kBoardWidth, -kBoardHeight}, {0, -kBoardHeight}, {0, 0}}, Layer::O);
  }
  board.history = {};
  project.modified = false;
  return project;
}

}  // namespace tracora::example
