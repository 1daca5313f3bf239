// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting units, select all, names and the command states.
#include "BoardSketch.h"
#include "checks/ObjectBounds.h"
#include "editor/CommandStates.h"
#include "editor/Selection.h"

namespace tracora {
namespace {

using namespace sketch;

// Adds nothing to Sketch, so each TEST_F below works on the editor, board and helpers that Sketch
// provides.
struct SelectionTest : Sketch {};

// Groups 1 and 3 (3 nests 2), component 1 with a shown ID text and a hidden
// value text, a plain text and a single pad.
std::vector<LayoutObject> unitsBoard() {
  // The trailing index comments are the positions the cases refer to; element 2 sits in groups 2
  // and 3, and since 3 nests 2, the outermost group 3 binds it to element 3.
  return {
      grouped(pad(0, 0), {1}),                  // 0
      grouped(pad(20000, 0), {1}),              // 1
      grouped(track(0, 20000), {2, 3}),         // 2
      grouped(track(0, 40000), {3}),            // 3
      in(pad(0, 60000), 1),                     // 4
      in(pad(20000, 60000), 1),                 // 5
      label(1, "R1", 1),                        // 6
      label(2, "10k", 1, false),                // 7
      text(0, 80000, "T"),                      // 8
      pad(40000, 0),                            // 9
  };
}

TEST_F(SelectionTest, SelectingAnElementSelectsItsUnitUnlessAltIsHeld) {
  // Each row is one selection command, run against a fresh copy of unitsBoard.
  struct Case {
    const char* name;
    // Optional edit of the element list before the board is built, used to preselect elements or
    // to regroup them.
    std::function<void(std::vector<LayoutObject>&)> before;
    std::function<void(Editor&)> command;
    // The indices expected to be selected afterwards, in ascending order because the check
    // collects them in a forward scan.
    std::vector<int> selected;
  };
  const std::vector<Case> cases = {
      {"a group member selects the group", {}, [](Editor& e) { selectElement(e, 0, true); }, {0, 1}},
      {"ALT selects the element alone", {}, [](Editor& e) { selectElement(e, 0, true, true); }, {0}},
      {"nested groups go by the outermost group", {}, [](Editor& e) { selectElement(e, 2, true); }, {2, 3}},
      {"a component member selects the component with its hidden label", {},
       [](Editor& e) { selectElement(e, 5, true); }, {4, 5, 6, 7}},
      {"an ID text selects only itself", {}, [](Editor& e) { selectElement(e, 6, true); }, {6}},
      {"a hidden label cannot be selected", {}, [](Editor& e) { selectElement(e, 7, true); }, {}},
      {"a text with its strokes", {}, [](Editor& e) { selectElement(e, 8, true); }, {8}},
      {"a single element", {}, [](Editor& e) { selectElement(e, 9, true); }, {9}},
      {"deselecting a member deselects its unit",
       [](auto& l) { l[0] = chosen(l[0]); l[1] = chosen(l[1]); },
       [](Editor& e) { selectElement(e, 1, false); }, {}},
      {"an element already in the state changes nothing", [](auto& l) { l[0] = chosen(l[0]); },
       [](Editor& e) { selectElement(e, 0, true); }, {0}},
      {"a component joined to a group by one member",
       [](auto& l) { l[4].groups = {1}; },
       [](Editor& e) { selectElement(e, 4, true); }, {0, 1, 4, 5, 6, 7}},
      {"several at once with one look-up", {},
       [](Editor& e) { selectElements(e, {0, 3, 9}, true); }, {0, 1, 2, 3, 9}},
      {"deselect all", [](auto& l) { for (auto& o : l) o = chosen(o); }, [](Editor& e) { deselectAll(e); }, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<LayoutObject> elements = unitsBoard();
    // The preselection is applied before build, so it is already part of the snapshot taken below.
    if (k.before) k.before(elements);
    build(std::move(elements));
    int refreshes = 0;
    editor.refresh.toolValues.push_back([&] { ++refreshes; });
    // Selecting must leave file() as it was, so the selected flags are expected not to reach that
    // content.
    const QByteArray file0 = file();
    k.command(editor);
    std::vector<int> selected;
    for (size_t i = 0; i < objects().size(); ++i) {
      const LayoutObject& o = objects()[i];
      if (o.selected) selected.push_back(int(i));
      // Each stroke of a text carries its own selected flag, which must follow the element's flag
      // whether it is set or cleared.
      for (const TextStroke& s : o.strokes) EXPECT_EQ(s.selected, o.selected) << "strokes of " << i;
    }
    EXPECT_EQ(selected, k.selected);
    EXPECT_EQ(file(), file0);
    EXPECT_FALSE(editor.canUndo()) << "selecting is not an undo step";
  }
}

TEST_F(SelectionTest, UnitIndexJoinsComponentAndOutermostGroup) {
  std::vector<LayoutObject> elements = unitsBoard();
  // Element 4 also joins group 3, which ties component 1 to that group through this one member.
  elements[4].groups = {3};
  build(std::move(elements));
  const UnitIndex units(objects());
  // Asked from element 4, the unit is group 3 (2, 3, 4) together with the whole component (4 to
  // 7), hidden label 7 included.
  EXPECT_EQ(units.unitOf(4), (std::vector<size_t>{2, 3, 4, 5, 6, 7}));
  // Asked from group member 3, only group 3 comes back: 4 is a member, but its component partners
  // 5, 6 and 7 are not pulled in.
  EXPECT_EQ(units.unitOf(3), (std::vector<size_t>{2, 3, 4}));
  EXPECT_EQ(units.unitOf(9), (std::vector<size_t>{9}));
  // The free unitOf must agree with the index, here giving group 1 for element 0.
  EXPECT_EQ(unitOf(objects(), 0), (std::vector<size_t>{0, 1}));
}

TEST_F(SelectionTest, SelectAllTakesVisibleLayersAndIsRefusedInConnectionAndAutoroute) {
  auto elements = [] {
    return std::vector<LayoutObject>{
        pad(0, 0, Layer::C1),             // 0: C1 is hidden
        via(10000, 0),                    // 1: a via shows through C2
        track(0, 10000, Layer::C2),       // 2
        text(0, 20000, "S", Layer::S1),   // 3
        in(pad(0, 30000, Layer::C2), 1),  // 4
        label(2, "v", 1, false),          // 5: goes with component 1
        in(pad(0, 40000, Layer::C1), 2),  // 6: component 2 lies on the hidden layer
        label(2, "w", 2, false),          // 7
        track(0, 50000, Layer::I1),       // 8: inner layers are not shown
    };
  };
  build(elements());
  // layerVisible is indexed by layer number minus one; only C1 is switched off here.
  board().header.layerVisible[Layer::C1 - 1] = 0;
  selectAll(editor);
  std::vector<int> selected;
  for (size_t i = 0; i < objects().size(); ++i)
    if (objects()[i].selected) selected.push_back(int(i));
  // Element 0, and component 2 with its label 7, lie on the hidden C1, and 8 is on an inner layer,
  // so they stay out; label 5 comes in with component 1.
  EXPECT_EQ(selected, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(hasSelection(board()));

  // In these two modes select all is expected to select nothing, on a freshly built board each
  // time.
  for (MouseMode m : {MouseMode::Connection, MouseMode::Autoroute}) {
    build(elements());
    editor.mode = m;
    selectAll(editor);
    EXPECT_FALSE(hasSelection(board()));
  }

  // With no copper layer shown a via is hidden too.
  build(elements());
  // With C1 and C2 both hidden, the via at index 1 is left out of select all.
  for (std::uint8_t l : {Layer::C1, Layer::C2}) board().header.layerVisible[l - 1] = 0;
  selectAll(editor);
  EXPECT_FALSE(objects()[1].selected);
}

TEST_F(SelectionTest, ASelectionCountsOnlyOnVisibleLayersAndItsBoundsAreExact) {
  build({chosen(smd(0, 0, Layer::C2)), chosen(smd(50000, -20000, Layer::C1)), smd(-90000, 0)});
  EXPECT_TRUE(hasSelection(board()));
  // The SMD pads are 10000 wide and 6000 high.
  EXPECT_EQ(selectionBounds(board()), (Rect{-5000, -23000, 55000, 3000}));
  // Both pads keep their selected flag, yet with their layers hidden there is no selection left to
  // count.
  for (std::uint8_t l : {Layer::C1, Layer::C2}) board().header.layerVisible[l - 1] = 0;
  EXPECT_FALSE(hasSelection(board()));
}

TEST_F(SelectionTest, SelectByNameMakesTheSelectionExactlyTheNamedElements) {
  build({named(pad(0, 0), "gnd"), chosen(named(pad(10000, 0), "vcc")), named(track(0, 10000), "gnd"),
         chosen(track(0, 20000)), named(text(0, 30000, "x"), "gnd")});
  EXPECT_EQ(selectByNameTarget(board(), 0), "gnd");
  // Element 3 is an unnamed track, so the target falls back to the name of the first selected
  // element.
  EXPECT_EQ(selectByNameTarget(board(), 3), "vcc") << "no name under the click: the first selected one";
  EXPECT_EQ(selectByNameTarget(board(), -1), "vcc");
  EXPECT_EQ(firstSelectedName(board()), "vcc");
  // Afterwards exactly the elements named gnd are selected, the text included, while the
  // previously selected vcc pad and track 3 are dropped.
  selectByName(editor, "gnd");
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "PAD 0,0 L1 sel 'gnd'", "PAD 10000,0 L1 'vcc'", "TRACK 0,10000 L1 sel 'gnd'",
                         "TRACK 0,20000 L1", "TEXT 'x' 0,30000 L2 sel 'gnd'"}));
  deselectAll(editor);
  // With nothing selected and no click, there is no target name.
  EXPECT_EQ(selectByNameTarget(board(), -1), "");
  EXPECT_FALSE(editor.canUndo());
}

TEST_F(SelectionTest, NamingGivesEverySelectedElementTheTrimmedNameInOneStep) {
  auto elements = [] {
    return std::vector<LayoutObject>{chosen(pad(0, 0)), named(pad(10000, 0), "old"),
                                     chosen(named(track(0, 0), "old"))};
  };
  struct Case {
    const char* name;
    std::string entered;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"trimmed", "  clk \t", {"PAD 0,0 L1 sel 'clk'", "PAD 10000,0 L1 'old'", "TRACK 0,0 L1 sel 'clk'"}},
      {"empty removes names", "   ", {"PAD 0,0 L1 sel", "PAD 10000,0 L1 'old'", "TRACK 0,0 L1 sel"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    build(elements());
    expectEdit([&](Editor& e) { nameSelection(e, k.entered); }, k.after);
  }
  // A name that equals the present one after trimming leaves the element as it was.
  build({chosen(named(pad(0, 0), "same"))});
  expectEdit([](Editor& e) { nameSelection(e, "same "); }, {"PAD 0,0 L1 sel 'same'"});
}

// Joins the set flags with single spaces in this fixed order, so each expected string below must
// list them in the same order.
std::string flags(const CommandStates& s) {
  std::string out;
  auto add = [&](bool on, const char* name) {
    if (on) out += out.empty() ? name : std::string(" ") + name;
  };
  add(s.selection, "selection");
  add(s.paste, "paste");
  add(s.group, "group");
  add(s.ungroup, "ungroup");
  add(s.undo, "undo");
  add(s.redo, "redo");
  add(s.removeConnections, "connections");
  add(s.boardCommands, "boards");
  add(s.innerLayers, "inner");
  add(s.viaOption, "via");
  return out;
}

TEST_F(SelectionTest, CommandStatesFollowTheSelectionTheClipboardAndTheBoard) {
  struct Case {
    const char* name;
    std::vector<LayoutObject> elements;
    std::function<void(SelectionTest&)> setup;
    std::string expected;
  };
  // The via flag shows with nothing selected, and with a selection that holds a pad on copper; two
  // tracks, a silkscreen pad, or a selection only on a hidden layer leave it off. In these rows
  // group appears once two units are selected, and ungroup once a group is among them.
  const std::vector<Case> cases = {
      {"nothing selected", {pad(0, 0), track(0, 0)}, {}, "via"},
      {"one unit: a group", {chosen(grouped(track(0, 0), {1})), chosen(grouped(smd(0, 0), {1}))}, {},
       "selection ungroup"},
      {"one unit: a component", {chosen(in(smd(0, 0), 1)), chosen(in(track(0, 0), 1))}, {}, "selection"},
      {"two single elements", {chosen(track(0, 0)), chosen(track(0, 10000))}, {}, "selection group"},
      {"a group and a component", {chosen(grouped(track(0, 0), {1})), chosen(in(smd(0, 0), 1))}, {},
       "selection group ungroup"},
      {"selected only on a hidden layer", {chosen(track(0, 0, Layer::I1))}, {}, ""},
      {"a selected pad on copper allows the via option", {chosen(pad(0, 0)), chosen(track(0, 0))}, {},
       "selection group via"},
      {"a pad on silkscreen does not", {chosen(pad(0, 0, Layer::S1))}, {}, "selection"},
      {"a connection", {pad(0, 0), smd(10000, 0)}, [](SelectionTest& t) { t.connect(0, 1); },
       "connections via"},
      {"clipboard, boards, inner layers, undo and redo", {pad(0, 0)},
       [](SelectionTest& t) {
         t.editor.clipboard.push_back(track(0, 0));
         t.project.boards.push_back(std::make_unique<Board>());
         // One inner layer turns on the inner flag, and the second board added just before turns
         // on boards.
         t.board().header.innerLayers = 1;
         t.editor.change().modify(0).x += 1;
         t.editor.change().modify(0).x += 1;
         // Two modifications followed by one undo leave a step on each side, so undo and redo both
         // show.
         t.editor.undo();
       },
       "paste undo redo boards inner via"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    build(k.elements);
    // The setup runs after build, on the board that build made.
    if (k.setup) k.setup(*this);
    EXPECT_EQ(flags(refreshCommandStates(editor)), k.expected);
  }
}

}  // namespace
}  // namespace tracora
