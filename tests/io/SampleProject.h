// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small project with every kind of object, connections and autorouter
// links, for the file tests.

#include "model/BoardOps.h"
#include "model/Project.h"

namespace tracora::fixtures {

// Builds a text with three vertical strokes of width 1500 on the text's layer, each 15000 long and
// 1000 apart; for x = 90000 they stand at 90000, 91000 and 92000. The form argument is set after
// makeText.
inline LayoutObject strokeText(const char* s, std::uint8_t layer, float x, float y, std::uint8_t form = 0) {
  LayoutObject t = LayoutObject::makeText({x, y}, s, false, true, layer, 1, 1, 15000, 90);
  t.form = form;
  for (int i = 0; i < 3; ++i) {
    LayoutObject stroke = LayoutObject::makeTrack(1500, layer);
    stroke.points = {{x + i * 1000.0f, y}, {x + i * 1000.0f, y + 15000.0f}};
    t.strokes.push_back(std::move(stroke));
  }
  return t;
}

// Tests index the main board's list directly: 0 pad, 1 SMD, 2 via, 3 track, 4 to 6 zones, 7 arc, 8
// R1, 9 10k, 10 free text. Appending in another order breaks those tests.
inline Project sampleProject() {
  Project project;
  addBoard(project, "Main", 1600000, 1000000);
  Board& board = project.board(0);
  // Header fields are set away from their defaults so a round trip has values to lose.
  board.header.groundPlane[0] = 1;
  board.header.grid = 6350;
  board.header.innerLayers = 1;
  board.header.layerVisible = {1, 1, 1, 1, 1, 1, 1};
  board.header.templateFile[0] = "C:\\scan.bmp";
  ObjectList& list = board.objects;

  LayoutObject& pad = list.append(LayoutObject::makePad({100000, -100000}, Layer::C1, 5, 4000, 8000));
  pad.component = 1;
  pad.groups = {1, 2};
  pad.name = "pin 1";
  LayoutObject& smd = list.append(LayoutObject::makeSmd({200000, -100000}, 12000, Layer::C2, 6000));
  smd.component = 1;
  LayoutObject& via = list.append(LayoutObject::makePad({150000, -150000}, Layer::C1, 1, 2000, 4000));
  via.via = 1;
  // Connections are set once all three objects exist, since they name ids; each link is listed on
  // both ends.
  pad.connections = {smd.id(), via.id()};
  smd.connections = {pad.id()};
  via.connections = {pad.id()};

  LayoutObject track = LayoutObject::makeTrack(2500, Layer::C1);
  track.points = {{100000, -100000}, {150000, -120000}, {200000, -100000}};
  track.form = 2;
  // The track's route ends name the pad and the SMD, the references the round-trip test resolves
  // again after reading.
  track.autorouted = 1;
  track.routeStart = pad.id();
  track.routeEnd = smd.id();
  list.append(std::move(track));

  LayoutObject zone = LayoutObject::makeZone(3000, Layer::C2);
  zone.points = {{0, 0}, {50000, 0}, {50000, -50000}};
  zone.thermal = 1;
  list.append(std::move(zone));
  LayoutObject mask = LayoutObject::makeZone(0, Layer::C1);
  mask.points = {{0, 0}, {10000, 0}, {10000, -10000}, {0, -10000}};
  mask.maskOnly = 1;
  list.append(std::move(mask));
  LayoutObject keepout = LayoutObject::makeZone(0, Layer::I1);
  keepout.points = {{0, 0}, {20000, 0}, {20000, -20000}};
  keepout.cutout = 1;
  list.append(std::move(keepout));

  LayoutObject arc = LayoutObject::makeCircle({300000, -300000}, 20000, Layer::S1, 18000);
  arc.spokes = 45000;
  arc.width = 270000;
  list.append(std::move(arc));

  // R1 and 10k belong to component 1 with the pads, and only R1 carries component data.
  LayoutObject id = strokeText("R1", Layer::S1, 90000, -80000, 1);
  id.component = 1;
  id.componentData() = {1.5f, -2.5f, 2, 90.0, "0805", "precision", 1};
  list.append(std::move(id));
  LayoutObject value = strokeText("10k", Layer::S1, 90000, -120000, 2);
  value.component = 1;
  list.append(std::move(value));
  // A text on S2 with no component, ending in two bytes above 0x7F.
  list.append(strokeText("Tracora \xE4\x80", Layer::S2, 10000, -900000));

  project.info = {"Demo", "Ann", "Workshop", "line one\r\nline two"};
  // The second board holds one open outline track of width 0 on layer O.
  addBoard(project, "Second", 500000, 400000);
  LayoutObject outline = LayoutObject::makeTrack(0, Layer::O);
  outline.points = {{0, 0}, {500000, 0}, {500000, -400000}};
  project.board(1).objects.append(std::move(outline));
  project.activeBoard = 0;
  return project;
}

}  // namespace tracora::fixtures
