// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small hand-made boards for edit command tests, and a one-line-per-element
// description of a board that tables of expected results compare against.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "model/TextStrokes.h"
#include "io/ProjectFile.h"

namespace tracora::sketch {

// A through pad with fixed sizes, on C1 unless another layer is given.
inline LayoutObject pad(float x, float y, std::uint8_t layer = Layer::C1) {
  return LayoutObject::makePad({x, y}, layer, 1, 4000, 8000);
}

// A pad on C1 with its via flag set; describe lists it as VIA.
inline LayoutObject via(float x, float y) {
  LayoutObject o = pad(x, y, Layer::C1);
  o.via = 1;
  return o;
}

inline LayoutObject smd(float x, float y, std::uint8_t layer = Layer::C1) {
  return LayoutObject::makeSmd({x, y}, 10000, layer, 6000);
}

// A horizontal track 10000 long, starting at (x, y).
inline LayoutObject track(float x, float y, std::uint8_t layer = Layer::C1) {
  LayoutObject o = LayoutObject::makeTrack(2000, layer);
  o.points = {{x, y}, {x + 10000, y}};
  return o;
}

inline LayoutObject circle(float x, float y, std::uint8_t layer = Layer::S1) {
  return LayoutObject::makeCircle({x, y}, 6000, layer, 4000);
}

// Strokes are generated here, so chosen() can select them and describe can compare their selection
// with the object's.
inline LayoutObject text(float x, float y, const std::string& s, std::uint8_t layer = Layer::S1) {
  LayoutObject o = LayoutObject::makeText({x, y}, s, false, false, layer, 1, 1, 15000, 0);
  generateStrokes(o);
  return o;
}

// A component's ID (form 1) or value (form 2) text.
inline LayoutObject label(std::uint8_t form, const std::string& s, std::uint16_t component, bool shown = true) {
  LayoutObject o = text(0, 30000, s);
  o.form = form;
  o.component = component;
  o.option = shown ? 1 : 0;
  // Only an ID text carries package data, named after the text: "R1" gives "P-R1".
  if (form == 1) o.componentData().package = "P-" + s;
  return o;
}

// Sets the component and replaces the whole group list, which runs from innermost to outermost.
inline LayoutObject in(LayoutObject o, std::uint16_t component, std::vector<std::int32_t> groups = {}) {
  o.component = component;
  o.groups = std::move(groups);
  return o;
}

inline LayoutObject grouped(LayoutObject o, std::vector<std::int32_t> groups) {
  o.groups = std::move(groups);
  return o;
}

inline LayoutObject named(LayoutObject o, const std::string& name) {
  o.name = name;
  return o;
}

// Strokes are selected together with the object; otherwise describe would add "strokes-differ".
inline LayoutObject chosen(LayoutObject o) {
  o.selected = 1;
  for (TextStroke& s : o.strokes) s.selected = 1;
  return o;
}

// One line per element: kind, position, layer, component, groups,
// selection, connections and route references (as list positions), name.
inline std::string describe(const ObjectList& list, const LayoutObject& o) {
  // For example, a selected pad at (1000, -2000) on layer 1, in component 2 and group 3, with a
  // rubberband to the element at position 1, reads "PAD 1000,-2000 L1 c2 g3 sel -> 1".
  std::string s;
  switch (o.type) {
    case Kind::Pad: s = o.via ? "VIA" : "PAD"; break;
    case Kind::Smd: s = "SMD"; break;
    case Kind::Track: s = "TRACK"; break;
    case Kind::Zone: s = "ZONE"; break;
    case Kind::Circle: s = "CIRCLE"; break;
    case Kind::Text: s = o.isIdText() ? "ID" : o.isValueText() ? "VALUE" : "TEXT"; break;
    default: s = "?";
  }
  if (o.type == Kind::Text) s += " '" + o.text + "'" + (o.isHiddenComponentText() ? " hidden" : "");
  PointF p{o.x, o.y};
  // An SMD is placed at the midpoint of its corner points 0 and 2.
  if (o.type == Kind::Smd) p = {(o.points[0].x + o.points[2].x) / 2, (o.points[0].y + o.points[2].y) / 2};
  if (o.type == Kind::Track || o.type == Kind::Zone) p = o.points.front();
  // The long() casts cut off fractions toward zero, so 10000.7 is shown as 10000.
  s += " " + std::to_string(long(p.x)) + "," + std::to_string(long(p.y)) + " L" + std::to_string(o.layer);
  if (o.component) s += " c" + std::to_string(o.component);
  if (!o.groups.empty()) {
    s += " g";
    for (size_t i = 0; i < o.groups.size(); ++i) s += (i ? "," : "") + std::to_string(o.groups[i]);
  }
  if (o.selected) s += " sel";
  bool strokesSelected = false;
  for (const TextStroke& st : o.strokes) strokesSelected = strokesSelected || st.selected;
  // Any one selected stroke counts as selected, and the tag appears only when that differs from
  // the object's own flag.
  if (!o.strokes.empty() && strokesSelected != bool(o.selected)) s += " strokes-differ";
  if (!o.connections.empty()) {
    s += " ->";
    // Connections are given as list positions rather than ids, so expected tables can be written
    // without knowing ids.
    for (ObjectId id : o.connections) s += " " + std::to_string(list.indexOf(id));
  }
  if (o.autorouted) s += " route " + std::to_string(list.indexOf(o.routeStart)) + "," + std::to_string(list.indexOf(o.routeEnd));
  if (!o.name.empty()) s += " '" + o.name + "'";
  return s;
}

inline std::vector<std::string> describe(const ObjectList& list) {
  std::vector<std::string> lines;
  for (const LayoutObject& o : list) lines.push_back(describe(list, o));
  return lines;
}

// A project with one board of 100 x 100 mm built from a list of elements.
struct Sketch : ::testing::Test {
  Project project;
  // Declared after project, so the project already exists when the editor is constructed with it.
  Editor editor{project};

  Board& board() { return *editor.board(); }
  ObjectList& objects() { return board().objects; }
  // Replaces every board with one empty 1000000 x 1000000 board, then clears the clipboard and
  // puts the mouse mode back to Standard, so each table starts from the same state.
  void build(std::vector<LayoutObject> elements) {
    project.boards.clear();
    project.boards.push_back(std::make_unique<Board>("Board 1", BoardHeader::forSize(1000000, 1000000)));
    project.activeBoard = 0;
    for (LayoutObject& o : elements) objects().append(std::move(o));
    editor.clipboard.clear();
    editor.mode = MouseMode::Standard;
  }
  // Rubberband between the elements at positions i and j, stored on both.
  void connect(size_t i, size_t j) {
    objects()[i].connections.push_back(objects()[j].id());
    objects()[j].connections.push_back(objects()[i].id());
  }
  // Marks the track at trackAt as autorouted between the two given elements, which describe shows
  // as "route from,to".
  void route(size_t trackAt, size_t from, size_t to) {
    LayoutObject& t = objects()[trackAt];
    t.autorouted = 1;
    t.routeStart = objects()[from].id();
    t.routeEnd = objects()[to].id();
  }
  QByteArray file() const { return writeProject(project); }
  std::vector<std::string> lines() { return describe(objects()); }
  // Drops the first " sel" from each line, for comparisons where only the selection may differ.
  std::vector<std::string> unselectedLines() {
    std::vector<std::string> out;
    for (std::string s : lines()) {
      if (auto at = s.find(" sel"); at != std::string::npos) s.erase(at, 4);
      out.push_back(s);
    }
    return out;
  }

  // Runs an edit and checks that it leaves the expected board, that Undo
  // gives back the file byte for byte and that Redo gives the edited one.
  void expectEdit(const std::function<void(Editor&)>& command, const std::vector<std::string>& expected) {
    // The file before the edit and the number of undo steps are kept so the result can be checked
    // against both.
    const QByteArray before = file();
    const size_t steps = board().history.undo.size();
    command(editor);
    EXPECT_EQ(lines(), expected);
    const QByteArray after = file();
    // An edit that leaves the file unchanged must add no step, and undo and redo are then not
    // tried.
    if (after == before) {
      EXPECT_EQ(board().history.undo.size(), steps) << "a change that changes nothing leaves no step";
      return;
    }
    EXPECT_EQ(board().history.undo.size(), steps + 1) << "one undo step";
    const std::vector<std::string> edited = unselectedLines();
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(file(), before);
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(file(), after);
    // After redo the lines are compared without selection, since only the file bytes are required
    // to match exactly.
    EXPECT_EQ(lines(), edited);
  }
};

}  // namespace tracora::sketch
