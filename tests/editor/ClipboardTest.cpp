// SPDX-License-Identifier: GPL-3.0-or-later
// Delete, copy, cut, paste and duplicate of the selection.
#include "BoardSketch.h"
#include "checks/ObjectBounds.h"
#include "editor/Clipboard.h"
#include "editor/Selection.h"

namespace tracora {
namespace {

using namespace sketch;

// Tests delete, copy, cut, paste and duplicate of the selection on small sketched boards. Each
// case builds a fresh board from a factory, runs a before hook that selects objects and may fill
// the clipboard, then expectEdit runs the command and compares the describe() lines of the result.
// In those lines c and g give component and group numbers, sel marks a selected object, -> lists
// connected positions and route gives the two end positions, with -1 for an end that has gone.
// clipboardLines puts the clipboard through the same describe format by copying its objects into a
// temporary list, so tests can check what a copy holds.
struct ClipboardTest : Sketch {
  std::vector<std::string> clipboardLines() {
    ObjectList list;
    for (const LayoutObject& o : editor.clipboard) list.append(o);
    return describe(list);
  }
};

// Component 1 (two pads, a shown ID text, a hidden value text), component 2
// (one pad and two shown labels), group 1 of two tracks and group 2.
std::vector<LayoutObject> componentsBoard() {
  // The describe lines of these ten objects, in this order, are kComponentsBoard.
  return {
      in(pad(0, 0), 1),                   // 0
      in(pad(20000, 0), 1),               // 1
      label(1, "R1", 1),                  // 2
      label(2, "10k", 1, false),          // 3
      in(pad(0, 50000), 2),               // 4
      label(1, "R2", 2),                  // 5
      label(2, "1k", 2),                  // 6
      grouped(track(0, 80000), {1}),      // 7
      grouped(track(0, 90000), {1}),      // 8
      grouped(track(0, 100000), {2}),     // 9
  };
}

// Three connected pads and an autorouted track between the first two.
std::vector<LayoutObject> connectedBoard() { return {pad(0, 0), pad(10000, 0), smd(20000, 0), track(0, 0)}; }

// board is a factory, so every case starts from a newly built list; after is the expected describe
// output once the command has run.
struct Case {
  const char* name;
  std::vector<LayoutObject> (*board)();
  std::function<void(ClipboardTest&)> before;  // selects, fills the clipboard
  std::function<void(Editor&)> command;
  std::vector<std::string> after;
};

// Connects every pair of the three pads and routes track 3 between pads 0 and 1.
void connectAll(ClipboardTest& t) {
  t.connect(0, 1);
  t.connect(0, 2);
  t.connect(1, 2);
  t.route(3, 0, 1);
}

// Sets exactly these flags; unlike selectElement, which also takes in the rest of a clicked
// component or group.
void choose(ClipboardTest& t, std::initializer_list<size_t> positions) {
  for (size_t i : positions) setSelected(t.objects()[i], true);
}

// The componentsBoard as described with nothing selected, used as the expected result of commands
// that change nothing.
const std::vector<std::string> kComponentsBoard = {
    "PAD 0,0 L1 c1",          "PAD 20000,0 L1 c1",     "ID 'R1' 0,30000 L2 c1",  "VALUE '10k' hidden 0,30000 L2 c1",
    "PAD 0,50000 L1 c2",      "ID 'R2' 0,30000 L2 c2", "VALUE '1k' 0,30000 L2 c2", "TRACK 0,80000 L1 g1",
    "TRACK 0,90000 L1 g1",    "TRACK 0,100000 L1 g2"};

// Appends more to a copy of lines, for results that are the unchanged board plus pasted objects.
std::vector<std::string> plus(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The board with only the group-2 track at position 9 selected, as a refused delete leaves it.
std::vector<std::string> withNineSelected() {
  std::vector<std::string> l = kComponentsBoard;
  l[9] += " sel";
  return l;
}

// A whole paste: startPaste enters Place and placeClipboard drops the clipboard offset by d.
void paste(Editor& e, PointF d) {
  startPaste(e);
  placeClipboard(e, d);
}

// The cases show the rules: a component goes only when its pads go, and a lone label stays.
// Component and group numbers close up after a delete. Connection and Autoroute modes refuse it.
// Partners drop links to a deleted pad, while a route keeps its other end and marks the lost one
// -1.
TEST_F(ClipboardTest, DeleteRemovesTheSelectionWithTheLabelAndConnectionRules) {
  const std::vector<Case> cases = {
      {"deleting a component's body removes its labels; numbers close up", componentsBoard,
       [](ClipboardTest& t) { choose(t, {0, 1}); }, deleteSelection,
       {"PAD 0,50000 L1 c1", "ID 'R2' 0,30000 L2 c1", "VALUE '1k' 0,30000 L2 c1", "TRACK 0,80000 L1 g1",
        "TRACK 0,90000 L1 g1", "TRACK 0,100000 L1 g2"}},
      {"a clicked component goes with both labels", componentsBoard,
       [](ClipboardTest& t) { selectElement(t.editor, 4, true); }, deleteSelection,
       {"PAD 0,0 L1 c1", "PAD 20000,0 L1 c1", "ID 'R1' 0,30000 L2 c1", "VALUE '10k' hidden 0,30000 L2 c1",
        "TRACK 0,80000 L1 g1", "TRACK 0,90000 L1 g1", "TRACK 0,100000 L1 g2"}},
      {"deleting only the ID text does nothing", componentsBoard, [](ClipboardTest& t) { choose(t, {2}); },
       deleteSelection,
       {"PAD 0,0 L1 c1", "PAD 20000,0 L1 c1", "ID 'R1' 0,30000 L2 c1 sel", "VALUE '10k' hidden 0,30000 L2 c1",
        "PAD 0,50000 L1 c2", "ID 'R2' 0,30000 L2 c2", "VALUE '1k' 0,30000 L2 c2", "TRACK 0,80000 L1 g1",
        "TRACK 0,90000 L1 g1", "TRACK 0,100000 L1 g2"}},
      {"one pad of a component: the component and its labels stay", componentsBoard,
       [](ClipboardTest& t) { choose(t, {1, 2}); }, deleteSelection,
       {"PAD 0,0 L1 c1", "ID 'R1' 0,30000 L2 c1 sel", "VALUE '10k' hidden 0,30000 L2 c1", "PAD 0,50000 L1 c2",
        "ID 'R2' 0,30000 L2 c2", "VALUE '1k' 0,30000 L2 c2", "TRACK 0,80000 L1 g1", "TRACK 0,90000 L1 g1",
        "TRACK 0,100000 L1 g2"}},
      {"a deleted group closes the gap in the group numbers", componentsBoard,
       [](ClipboardTest& t) { selectElement(t.editor, 8, true); }, deleteSelection,
       {"PAD 0,0 L1 c1", "PAD 20000,0 L1 c1", "ID 'R1' 0,30000 L2 c1", "VALUE '10k' hidden 0,30000 L2 c1",
        "PAD 0,50000 L1 c2", "ID 'R2' 0,30000 L2 c2", "VALUE '1k' 0,30000 L2 c2", "TRACK 0,100000 L1 g1"}},
      {"refused in Connection", componentsBoard,
       [](ClipboardTest& t) { choose(t, {9}); t.editor.mode = MouseMode::Connection; }, deleteSelection,
       withNineSelected()},
      {"refused in Autoroute", componentsBoard,
       [](ClipboardTest& t) { choose(t, {9}); t.editor.mode = MouseMode::Autoroute; }, deleteSelection,
       withNineSelected()},
      {"partners forget a deleted pad; the route reference stays", connectedBoard,
       [](ClipboardTest& t) { connectAll(t); choose(t, {0}); }, deleteSelection,
       {"PAD 10000,0 L1 -> 1", "SMD 20000,0 L1 -> 0", "TRACK 0,0 L1 route -1,0"}},
      {"two connected pads go together", connectedBoard,
       [](ClipboardTest& t) { connectAll(t); choose(t, {0, 1}); }, deleteSelection,
       {"SMD 20000,0 L1", "TRACK 0,0 L1 route -1,-1"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Every case builds its own board, so no case sees what an earlier one left.
    build(k.board());
    k.before(*this);
    expectEdit(k.command, k.after);
  }
}

TEST_F(ClipboardTest, PasteAddsRenumberedSelectedCopiesInOneStep) {
  // Pasted objects move 200000 down; for example the pad at 0,0 is pasted at 0,-200000, and a
  // label at 0,30000 lands at 0,-170000.
  const PointF d{0, -200000};
  // The cases show that half a component pastes as plain pads and texts in a new group, while a
  // whole component becomes a new component. Separate objects get one new group around them.
  // Connections and routes point to the copies, and a route end left behind becomes -1. Only the
  // newest paste is selected.
  const std::vector<Case> cases = {
      {"copying half a component pastes plain elements and texts", componentsBoard,
       [](ClipboardTest& t) { choose(t, {0, 2}); copySelection(t.editor); },
       [d](Editor& e) { paste(e, d); },
       plus(kComponentsBoard, {"PAD 0,-200000 L1 g3 sel", "TEXT 'R1' 0,-170000 L2 g3 sel"})},
      {"a hidden label of a partial component stays behind", componentsBoard,
       [](ClipboardTest& t) {
         selectElement(t.editor, 0, true);
         selectElement(t.editor, 1, false, true);
         copySelection(t.editor);
       },
       [d](Editor& e) { paste(e, d); },
       plus(kComponentsBoard, {"PAD 0,-200000 L1 g3 sel", "TEXT 'R1' 0,-170000 L2 g3 sel"})},
      {"a whole component becomes a new component with its hidden label", componentsBoard,
       [](ClipboardTest& t) { selectElement(t.editor, 1, true); copySelection(t.editor); },
       [d](Editor& e) { paste(e, d); },
       plus(kComponentsBoard, {"PAD 0,-200000 L1 c3 sel", "PAD 20000,-200000 L1 c3 sel",
                               "ID 'R1' 0,-170000 L2 c3 sel", "VALUE '10k' hidden 0,-170000 L2 c3 sel"})},
      {"pasting a group twice gives two groups", componentsBoard,
       [d](ClipboardTest& t) {
         selectElement(t.editor, 7, true);
         copySelection(t.editor);
         paste(t.editor, d);
       },
       [d](Editor& e) { paste(e, {d.x, 2 * d.y}); },
       plus(kComponentsBoard, {"TRACK 0,-120000 L1 g3", "TRACK 0,-110000 L1 g3", "TRACK 0,-320000 L1 g4 sel",
                               "TRACK 0,-310000 L1 g4 sel"})},
      {"two separate tracks become one new group", [] { return std::vector<LayoutObject>{track(0, 0), track(0, 5000)}; },
       [](ClipboardTest& t) { choose(t, {0, 1}); copySelection(t.editor); },
       [](Editor& e) { paste(e, {1000, 2000}); },
       {"TRACK 0,0 L1", "TRACK 0,5000 L1", "TRACK 1000,2000 L1 g1 sel", "TRACK 1000,7000 L1 g1 sel"}},
      {"a component and a group get one more group around them", componentsBoard,
       [](ClipboardTest& t) {
         selectElement(t.editor, 4, true);
         selectElement(t.editor, 9, true);
         copySelection(t.editor);
       },
       [d](Editor& e) { paste(e, d); },
       plus(kComponentsBoard, {"PAD 0,-150000 L1 c3 g4 sel", "ID 'R2' 0,-170000 L2 c3 g4 sel",
                               "VALUE '1k' 0,-170000 L2 c3 g4 sel", "TRACK 0,-100000 L1 g3,4 sel"})},
      {"connections and routes point to the new copies", connectedBoard,
       [](ClipboardTest& t) { connectAll(t); choose(t, {0, 1, 3}); copySelection(t.editor); },
       [](Editor& e) { paste(e, {0, 50000}); },
       {"PAD 0,0 L1 -> 1 2", "PAD 10000,0 L1 -> 0 2", "SMD 20000,0 L1 -> 0 1", "TRACK 0,0 L1 route 0,1",
        "PAD 0,50000 L1 g1 sel -> 5", "PAD 10000,50000 L1 g1 sel -> 4", "TRACK 0,50000 L1 g1 sel route 4,5"}},
      {"a route to a pad left behind is dropped", connectedBoard,
       [](ClipboardTest& t) { connectAll(t); choose(t, {1, 3}); copySelection(t.editor); },
       [](Editor& e) { paste(e, {0, 50000}); },
       {"PAD 0,0 L1 -> 1 2", "PAD 10000,0 L1 -> 0 2", "SMD 20000,0 L1 -> 0 1", "TRACK 0,0 L1 route 0,1",
        "PAD 10000,50000 L1 g1 sel", "TRACK 0,50000 L1 g1 sel route -1,4"}},
      {"cut", componentsBoard, [](ClipboardTest& t) { choose(t, {9}); }, cutSelection,
       {kComponentsBoard.begin(), kComponentsBoard.begin() + 9}},
  };
  // A case whose before hook copies nothing leaves an empty clip, as for cut, which fills the
  // clipboard only during the command; the clipboard check is then skipped.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    build(k.board());
    k.before(*this);
    // The clipboard is read before the command, so the check below shows that pasting does not
    // consume it.
    const std::vector<std::string> clip = clipboardLines();
    expectEdit(k.command, k.after);
    // Each command, including a paste that was placed, ends back in Standard mode.
    EXPECT_EQ(editor.mode, MouseMode::Standard);
    if (!clip.empty()) {
      EXPECT_EQ(clipboardLines(), clip) << "the clipboard stays for the next paste";
    }
  }
}

TEST_F(ClipboardTest, CopyFillsTheClipboardWithUnselectedCopiesNumberedFromOne) {
  build(componentsBoard());
  selectElement(editor, 4, true);
  selectElement(editor, 9, true);
  const QByteArray before = file();
  copySelection(editor);
  // The copies drop their selection and are numbered from one: component 2 becomes c1 and group 2
  // becomes g1.
  EXPECT_EQ(clipboardLines(), (std::vector<std::string>{"PAD 0,50000 L1 c1", "ID 'R2' 0,30000 L2 c1",
                                                        "VALUE '1k' 0,30000 L2 c1", "TRACK 0,100000 L1 g1"}));
  // The copied ID label keeps the component data of its component.
  EXPECT_EQ(editor.clipboard[1].componentData().package, "P-R2");
  // Every copy has an id that is not on the board.
  for (const LayoutObject& o : editor.clipboard) EXPECT_EQ(objects().indexOf(o.id()), -1) << "fresh ids";
  EXPECT_EQ(file(), before);
  // Copying edits neither the board bytes nor the undo history.
  EXPECT_FALSE(editor.canUndo());

  deselectAll(editor);
  copySelection(editor);
  // Copying with nothing selected leaves the previous four copies in place.
  EXPECT_EQ(editor.clipboard.size(), 4u) << "copying nothing keeps the clipboard";

  choose(*this, {2});
  copySelection(editor);
  EXPECT_EQ(clipboardLines(), (std::vector<std::string>{"TEXT 'R1' 0,30000 L2"}));
  // A lone ID label is copied as a plain TEXT with no component data.
  EXPECT_FALSE(editor.clipboard[0].hasComponentData());
}

TEST_F(ClipboardTest, PasteStartsPlaceWithNothingSelectedAndDuplicateCopiesFirst) {
  build(componentsBoard());
  selectElement(editor, 7, true);
  // Duplicate copies the two group-1 tracks and starts Place with the board's selection cleared.
  duplicateSelection(editor);
  EXPECT_EQ(editor.mode, MouseMode::Place);
  EXPECT_EQ(editor.clipboard.size(), 2u);
  EXPECT_FALSE(hasSelection(board()));
  // Placing refuses undo until the copies are placed.
  EXPECT_FALSE(editor.undo()) << "no undo while placing";
  expectEdit([](Editor& e) { placeClipboard(e, {5000, 0}); },
             plus(kComponentsBoard, {"TRACK 5000,80000 L1 g3 sel", "TRACK 5000,90000 L1 g3 sel"}));

  build(componentsBoard());
  startPaste(editor);
  // With nothing to paste after the rebuild, startPaste is expected to stay in Standard mode.
  EXPECT_EQ(editor.mode, MouseMode::Standard) << "nothing to paste";
}

TEST_F(ClipboardTest, TheAnchorIsTheTopLeftPadThenVertexThenCircleThenGridPoint) {
  auto tr = [](std::vector<PointF> points) {
    LayoutObject t = track(0, 0);
    t.points = std::move(points);
    return t;
  };
  LayoutObject zone = LayoutObject::makeZone(1000, Layer::C1);
  zone.points = {{-7000, 100}, {-6000, 100}, {-6000, 9000}};
  struct AnchorCase {
    const char* name;
    std::vector<LayoutObject> list;
    PointF anchor;
  };
  // The cases show that a pad replaces the current anchor only when it is neither right of it nor
  // below it, so it must be left and above. Pads win over track and zone vertices, which win over
  // circle centres. Texts count only when nothing else is there, and an empty list gives 0,0.
  const std::vector<AnchorCase> cases = {
      {"left and above wins", {pad(0, 0), pad(-100, 100), pad(-100, 50)}, {-100, 100}},
      {"level in x and above", {pad(0, 0), pad(0, 100)}, {0, 100}},
      {"left but below loses", {pad(0, 0), pad(-100, -100)}, {0, 0}},
      {"above but right loses", {pad(0, 0), pad(100, 100)}, {0, 0}},
      {"an SMD pad by its centre; pads before vertices", {tr({{-900, 900}}), smd(500, 500)}, {500, 500}},
      {"track and zone vertices", {tr({{0, 0}, {-5000, 3000}, {-5000, 2000}}), zone, circle(-90000, 90000)},
       {-6000, 9000}},
      {"circle centres", {circle(100, 100), circle(50, 200), text(-90000, 90000, "x")}, {50, 200}},
      {"nothing", {}, {0, 0}},
  };
  for (const AnchorCase& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(placeAnchor(k.list, 1000), k.anchor);
  }

  // Only texts: the grid point nearest the top-left corner of their extent,
  // on grid lines through the origin.
  const std::vector<LayoutObject> texts = {text(12345, 23456, "ab"), text(-3000, 1000, "c")};
  // The union of both texts' bounds; its top-left corner is minX, maxY, since larger y is higher.
  Rect box = bounds(texts[0], {}).united(bounds(texts[1], {}));
  EXPECT_EQ(placeAnchor(texts, 10000),
            (PointF{float(10000 * std::round(box.minX / 10000.0)), float(10000 * std::round(box.maxY / 10000.0))}));
  // The grid lines through (2500, -17500) pass through (2500, -7500).
  EXPECT_EQ(placeAnchor(texts, 10000, {2500, -17500}),
            (PointF{float(2500 + 10000 * std::round((box.minX - 2500) / 10000.0)),
                    float(-7500 + 10000 * std::round((box.maxY + 7500) / 10000.0))}));
}

}  // namespace
}  // namespace tracora
