// SPDX-License-Identifier: GPL-3.0-or-later
// The macro library's logic: reference point, making and placing macros,
// turning and flipping them, and the folder tree.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EditorTestBoard.h"
#include "editor/ComponentIds.h"
#include "editor/MacroLibrary.h"
#include "io/MacroFile.h"

using namespace tracora;
using namespace tracora::test;

namespace {

LayoutObject text(const char* s, std::uint8_t form, std::uint16_t component, float x, float y) {
  LayoutObject t = LayoutObject::makeText({x, y}, s, false, false, Layer::S1, 1, 1, 13000, 0);
  t.form = form;
  t.component = component;
  LayoutObject stroke = LayoutObject::makeTrack(1500, Layer::S1);
  stroke.points = {{x, y}, {x + 8000, y + 13000}};  // files keep texts with strokes only
  t.strokes.push_back(stroke);
  return t;
}

// A two-pad part with an outline and labels, as a macro list at (0, 0).
ObjectList twoPadPart() {
  // The order is relied on by index throughout: [0] and [1] are the pads at x = 0 and x = 25400,
  // [2] is the outline, [3] the form 1 label and [4] the form 2 label, all in component 1.
  ObjectList m;
  for (float x : {0.0f, 25400.0f}) {
    LayoutObject p = pad(x, 0);
    // Pads sit on C2 here; the flip test moves them to C1 first so it can check that they come
    // back to C2.
    p.layer = Layer::C2;
    p.component = 1;
    m.append(p);
  }
  // The outline reaches 10000 units beyond both pads; it is the only element that later gets
  // groups.
  LayoutObject outline = track({{-10000, 10000}, {35400, 10000}}, Layer::S1);
  outline.component = 1;
  m.append(outline);
  m.append(text("R1", 1, 1, 0, 20000));
  m.append(text("10k", 2, 1, 0, 40000));
  return m;
}

// ASSERT_TRUE in a void helper only returns from the helper, so a failed open is reported but the
// calling test still runs on.
void write(const QString& path, const QByteArray& bytes = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Keeps only the names, so tree order can be compared as one vector.
std::vector<QString> names(const std::vector<MacroNode>& nodes) {
  std::vector<QString> out;
  for (const MacroNode& n : nodes) out.push_back(n.name);
  return out;
}

}  // namespace

// The list is strictly ascending, so every element must be irreflexive and every pair must compare
// one way only. "a1" < "a01b" < "a2" shows that digit runs compare by value, "r2" < "R9" shows
// that case is ignored, and the 300-digit run must still sort after "R10" and before "Rb".
TEST(MacroLibrary, NaturalOrder) {
  const std::vector<QString> sorted = {"", "a", "a1", "a01b", "a2", "a10", "b", "r2", "R9", "R10",
                                       "R" + QString(300, '9'), "Rb"};
  for (size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_FALSE(naturalLess(sorted[i], sorted[i]));
    for (size_t j = i + 1; j < sorted.size(); ++j) {
      EXPECT_TRUE(naturalLess(sorted[i], sorted[j])) << sorted[i].toStdString() << " < " << sorted[j].toStdString();
      EXPECT_FALSE(naturalLess(sorted[j], sorted[i])) << sorted[j].toStdString();
    }
  }
}

// Non-ASCII letters, spaces inside, digits and "-" are accepted; empty names, dot names, path
// separators, ":", "?", a leading or trailing space, a trailing dot and a 300-character name are
// all rejected.
TEST(MacroLibrary, NamesForTheTree) {
  for (const char* ok : {"SOT-23", "DIP 8", "pin header 1x10", "Widerstände"})
    EXPECT_TRUE(isValidLibraryName(QString::fromUtf8(ok))) << ok;
  for (const char* bad : {"", " ", "..", ".", "a/b", "a\\b", "x:y", "what?", " lead", "trail ", "dot."})
    EXPECT_FALSE(isValidLibraryName(QString::fromUtf8(bad))) << bad;
  EXPECT_FALSE(isValidLibraryName(QString(300, 'x')));
}

// Both selected pads share y = -50000, so the one with the smaller x, (100000, -50000), is the
// reference. The unselected pad at (0, 0) is ignored because the second argument limits the choice
// to the selection.
TEST(MacroLibrary, ReferencePointAndSavedPositions) {
  EditorBoard b;
  b.add(pad(125400, -50000)).selected = 1;
  b.add(pad(100000, -50000)).selected = 1;
  b.add(pad(0, 0));  // not selected: does not count
  EXPECT_EQ(macroReferencePoint(b.objects(), true, b.board().header), (PointF{100000, -50000}));
  // The macro keeps board order and holds positions relative to the reference: the first pad
  // becomes 125400 - 100000 = 25400, and the second becomes (0, 0).
  const ObjectList macro = macroFromBoard(b.objects(), true, b.board().header);
  ASSERT_EQ(macro.size(), 2u);
  EXPECT_EQ(macro[0].x, 25400.0f);
  EXPECT_EQ(macro[1].x, 0.0f);
  EXPECT_EQ(macro[1].y, 0.0f);
  EXPECT_FALSE(macro[0].selected);
  EXPECT_TRUE(b.objects()[0].selected) << "making a macro leaves the board alone";
  // Placed: its first pad lands on the drop point.
  placeMacro(b.editor, macro, {300000, -200000}, {});
  // Three objects were already on the board, so the drop appends at indices 3 and 4. Index 4 is
  // the pad at offset 0 and lands exactly on (300000, -200000); index 3 lands at 300000 + 25400.
  EXPECT_EQ(b.objects()[4].x, 300000.0f);
  EXPECT_EQ(b.objects()[4].y, -200000.0f);
  EXPECT_EQ(b.objects()[3].x, 325400.0f);
}

// With no pads the reference comes from track vertices. Of (30000, 10000), (20000, 20000) and
// (20000, 5000), the smallest x is 20000, and the tie goes to the larger y.
TEST(MacroLibrary, ReferencePointFallsBackToVerticesCirclesAndGrid) {
  EditorBoard b;
  b.board().header.grid = 10000;
  b.board().header.originX = 0;
  b.board().header.originY = 0;
  ObjectList list;
  list.append(LayoutObject::makeCircle({50000, 50000}, 5000, Layer::S1, 4000));
  list.append(track({{30000, 10000}, {20000, 20000}, {20000, 5000}}, Layer::S1));
  EXPECT_EQ(macroReferencePoint(list, false, b.board().header), (PointF{20000, 20000}));
  // Removing the track leaves only the circle, whose centre then becomes the reference.
  list.erase(1);
  EXPECT_EQ(macroReferencePoint(list, false, b.board().header), (PointF{50000, 50000}));
  ObjectList texts;
  texts.append(text("X", 0, 0, 12345, 23456));
  // A text alone gives neither a pad, a vertex nor a circle, so the result must be a point of the
  // 10000-unit grid through (0, 0); the exact point is left open.
  const PointF r = macroReferencePoint(texts, false, b.board().header);
  EXPECT_EQ(std::fmod(r.x, 10000.0f), 0.0f);
  EXPECT_EQ(std::fmod(r.y, 10000.0f), 0.0f);
}

// Each drop appends five objects, so indices 0..4 are the first part and 5..9 the second. Only the
// outline carries group 1, yet the two drops must end up with disjoint group numbers and different
// non-zero component numbers.
TEST(MacroLibrary, DroppingTwiceGivesTwoComponentsAndDisjointGroups) {
  EditorBoard b;
  ObjectList macro = twoPadPart();
  macro[2].groups = {1};
  const std::uint16_t first = placeMacro(b.editor, macro, {100000, -100000}, {});
  const std::uint16_t second = placeMacro(b.editor, macro, {300000, -100000}, {});
  EXPECT_NE(first, 0);
  EXPECT_NE(second, 0);
  EXPECT_NE(first, second);
  std::set<std::int32_t> firstGroups, secondGroups;
  for (size_t i = 0; i < 5; ++i) firstGroups.insert(b.objects()[i].groups.begin(), b.objects()[i].groups.end());
  for (size_t i = 5; i < 10; ++i) secondGroups.insert(b.objects()[i].groups.begin(), b.objects()[i].groups.end());
  for (std::int32_t g : firstGroups) EXPECT_EQ(secondGroups.count(g), 0u);
  // Only the second drop is selected.
  EXPECT_FALSE(b.objects()[0].selected);
  // Index 9 is the last object of the second drop.
  EXPECT_TRUE(b.objects()[9].selected);
}

// The macro's "R?" becomes the smallest free number of its prefix on the
// board, letter case ignored, and the label is drawn anew.
TEST(MacroLibrary, DroppedComponentsGetTheNextFreeId) {
  // The board already holds "r2", so the first resistor gets R1, the second skips 2 (case ignored)
  // and gets R3, the IC starts its own prefix at U1, and the last resistor gets R4.
  EditorBoard b;
  LayoutObject taken = text("r2", 1, 1, 0, 0);
  taken.component = 1;
  b.add(taken);
  ObjectList resistor = twoPadPart();
  resistor[3].text = "R?";
  ObjectList ic = twoPadPart();
  ic[3].text = "U?";
  int drawn = 0;
  MacroPlacement options;
  // The strokes callback runs once per drop here, four in all, which redraws each new label's
  // strokes.
  options.strokes = [&drawn](LayoutObject&) { ++drawn; };
  std::vector<std::string> ids;
  // After each drop, only the id text of the component number that placeMacro returned is
  // collected.
  for (const ObjectList* m : {&resistor, &resistor, &ic, &resistor}) {
    const std::uint16_t n = placeMacro(b.editor, *m, {100000, -100000}, options);
    for (const LayoutObject& o : b.objects())
      if (o.component == n && o.isIdText()) ids.push_back(o.text);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"R1", "R3", "U1", "R4"}));
  EXPECT_EQ(drawn, 4);
  // The prefix is the leading run of letters, so "REF**" gives "REF", "C12" gives "C" and "?"
  // gives an empty prefix.
  EXPECT_EQ(componentIdPrefix("REF**"), "REF");
  EXPECT_EQ(componentIdPrefix("C12"), "C");
  EXPECT_EQ(componentIdPrefix("?"), "");
}

// With asComponent off, placeMacro returns 0, the two labels are dropped, leaving the two pads and
// the outline, and no object keeps a component. The vias option turns the pads into vias.
TEST(MacroLibrary, WithoutComponentThereAreNoLabels) {
  EditorBoard b;
  MacroPlacement options;
  options.asComponent = false;
  options.vias = true;
  EXPECT_EQ(placeMacro(b.editor, twoPadPart(), {0, 0}, options), 0);
  ASSERT_EQ(b.objects().size(), 3u);
  for (const LayoutObject& o : b.objects()) {
    EXPECT_EQ(o.component, 0);
    EXPECT_FALSE(o.isComponentText());
  }
  EXPECT_TRUE(b.objects()[0].via);
}

TEST(MacroLibrary, PlacingIsOneUndoStepAndSurvivesAProjectFile) {
  EditorBoard b;
  b.add(pad(0, 0));
  // The whole placement must be a single undo step that restores the board exactly.
  expectUndoRedoExact(b, [&] { placeMacro(b.editor, twoPadPart(), {123456, -65432}, {}); });
  // The drop point 123456, -65432 is off the grid, and the positions are compared with exact float
  // equality, so the project format must keep them unrounded.
  ReadResult r = readProject(writeProject(b.project), "placed.trc6");
  ASSERT_TRUE(r.ok());
  const ObjectList& again = r.project->boards[0]->objects;
  ASSERT_EQ(again.size(), b.objects().size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].x, b.objects()[i].x);
    EXPECT_EQ(again[i].y, b.objects()[i].y);
    EXPECT_EQ(again[i].points, b.objects()[i].points);
  }
}

// Flipping moves copper C1 to C2 and silk S1 to S2, mirrors the label and negates its
// pick-and-place x offset (5000 becomes -5000).
TEST(MacroLibrary, FlipPutsCopperAndSilkOnTheOtherSide) {
  EditorBoard b;
  ObjectList m = twoPadPart();
  for (LayoutObject& o : m)
    if (o.layer == Layer::C2) o.layer = Layer::C1;
  m[3].componentData().pnpOffsetX = 5000;
  EXPECT_TRUE(macroOnTopSide(m));
  flipMacro(m, b.board().header);
  EXPECT_FALSE(macroOnTopSide(m));
  EXPECT_EQ(m[0].layer, Layer::C2);
  EXPECT_EQ(m[2].layer, Layer::S2);
  EXPECT_TRUE(m[3].mirrorHorizontal());
  EXPECT_EQ(m[3].componentData().pnpOffsetX, -5000.0f);
  // Mirrored: the second pad is now left of the first, and the top-left pad
  // is the reference point again.
  EXPECT_EQ(m[1].x, 0.0f);
  EXPECT_EQ(m[0].x, 25400.0f);
}

TEST(MacroLibrary, RotateTurnsClockwiseAndTheRotationWithIt) {
  EditorBoard b;
  ObjectList m = twoPadPart();
  m[3].componentData().pnpRotation = 0;
  // The second argument is true for clockwise. Pad 1 at (25400, 0) turns to (0, -25400), and the
  // component rotation goes from 0 to 270; turning back the other way returns it to 0.
  rotateMacro(m, true, true, b.board().header, {});
  // The row of pads now runs downwards from the reference point.
  EXPECT_EQ(m[0].x, 0.0f);
  EXPECT_EQ(m[0].y, 0.0f);
  EXPECT_NEAR(m[1].x, 0.0f, 0.01);
  EXPECT_NEAR(m[1].y, -25400.0f, 0.01);
  EXPECT_EQ(m[3].componentData().pnpRotation, 270.0);
  rotateMacro(m, false, true, b.board().header, {});
  EXPECT_EQ(m[3].componentData().pnpRotation, 0.0);
}

// The round trip is checked by serialising both lists with writeMacro, which compares every saved
// field at once.
TEST(MacroLibrary, SavedMacroReadsBackAsTheSameObjects) {
  EditorBoard b;
  QTemporaryDir dir;
  const QString path = dir.filePath("part.lmk");
  const ObjectList m = twoPadPart();
  QString error;
  ASSERT_TRUE(saveMacroFile(path, m, "RES", "axial", Language::English, &error));
  MacroReadResult r = readMacroFile(path);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.macro->objects.size(), m.size());
  EXPECT_EQ(writeMacro(r.macro->objects, "RES", "axial"), writeMacro(m, "RES", "axial"));
}

// The tree lists only .lmk files, matched in any letter case and shown without the extension. It
// skips dot names, other files, links to a folder or file outside the root, and the link that
// loops back to the root, and it sorts naturally with case ignored.
TEST(MacroLibrary, FolderTreeSkipsDotNamesAndLinks) {
  QTemporaryDir root, outside;
  QDir dir(root.path());
  dir.mkpath("Resistors/SMD");
  dir.mkpath(".hidden");
  write(dir.filePath("R10.lmk"));
  write(dir.filePath("r2.LMK"));
  write(dir.filePath("R9.lmk"));
  write(dir.filePath("notes.txt"));
  write(dir.filePath(".secret.lmk"));
  write(dir.filePath(".hidden/x.lmk"));
  write(dir.filePath("Resistors/SMD/0805.lmk"));
  write(QDir(outside.path()).filePath("escape.lmk"));
  ASSERT_TRUE(QFile::link(outside.path(), dir.filePath("Linked")));
  ASSERT_TRUE(QFile::link(QDir(outside.path()).filePath("escape.lmk"), dir.filePath("Escape.lmk")));
  ASSERT_TRUE(QFile::link(root.path(), dir.filePath("Resistors/Loop")));
  // Resistors must show SMD as its only child, because Resistors/Loop is a link back to the root
  // and is left out.
  const std::vector<MacroNode> tree = scanMacroFolder(root.path());
  EXPECT_EQ(names(tree), (std::vector<QString>{"r2", "R9", "R10", "Resistors"}));
  const MacroNode& folder = tree[3];
  EXPECT_TRUE(folder.folder);
  ASSERT_EQ(folder.children.size(), 1u);
  EXPECT_EQ(folder.children[0].name, "SMD");
  EXPECT_EQ(names(folder.children[0].children), std::vector<QString>{"0805"});
}

// A .pretty folder keeps its name and lists only its .kicad_mod files, marked as footprints and
// shown without extension. With the second argument false, the .pretty folder is listed without
// its children.
TEST(MacroLibrary, TreeListsKicadFootprintsAndCanStopAtOneLevel) {
  QTemporaryDir root;
  const QDir dir(root.path());
  dir.mkpath("Resistor_SMD.pretty");
  write(dir.filePath("Resistor_SMD.pretty/R_0805.kicad_mod"), "(footprint)");
  write(dir.filePath("Resistor_SMD.pretty/notes.txt"), "x");
  write(dir.filePath("R1.lmk"), "macro");
  const std::vector<MacroNode> tree = scanMacroFolder(root.path());
  ASSERT_EQ(names(tree), (std::vector<QString>{"R1", "Resistor_SMD.pretty"}));
  EXPECT_FALSE(tree[0].footprint);
  ASSERT_EQ(tree[1].children.size(), 1u);
  EXPECT_EQ(tree[1].children[0].name, "R_0805");
  EXPECT_TRUE(tree[1].children[0].footprint);
  EXPECT_TRUE(scanMacroFolder(root.path(), false)[1].children.empty());
}

// Only files missing in the target are copied. The return value counts copies: 1 for DIP8.lmk on
// the first run, 0 on the second. The user's Passive/R0805.lmk keeps its content.
TEST(MacroLibrary, InstallingNeverReplacesAUsersFile) {
  QTemporaryDir source, target;
  QDir(source.path()).mkpath("Passive");
  write(QDir(source.path()).filePath("Passive/R0805.lmk"), "starter");
  write(QDir(source.path()).filePath("DIP8.lmk"), "starter");
  QDir(target.path()).mkpath("Passive");
  write(QDir(target.path()).filePath("Passive/R0805.lmk"), "mine");
  EXPECT_EQ(installStarterMacros(source.path(), target.path()), 1);
  QFile mine(QDir(target.path()).filePath("Passive/R0805.lmk"));
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), QByteArray("mine"));
  EXPECT_TRUE(QFile::exists(QDir(target.path()).filePath("DIP8.lmk")));
  EXPECT_EQ(installStarterMacros(source.path(), target.path()), 0);
}
