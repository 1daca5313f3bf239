// SPDX-License-Identifier: GPL-3.0-or-later
// Components: the primitives, the component list, and the dialog's session
// through the editor's change path.

#include <gtest/gtest.h>

#include "EditorTestBoard.h"
#include "checks/ObjectBounds.h"
#include "editor/ComponentSession.h"
#include "editor/Components.h"
#include "model/GeometryTransform.h"

using namespace tracora;
using namespace tracora::test;

namespace {

// Builds a text member of a component. The tests below treat form 1 as the component's ID text and
// form 2 as its value text, as the session and setLabelText checks read them back.
LayoutObject label(const char* s, std::uint8_t form, std::uint16_t component, float x = 0, float y = 0,
                   std::uint8_t layer = Layer::S1) {
  LayoutObject t = LayoutObject::makeText({x, y}, s, false, false, layer, 1, 1, 13000, 0);
  t.form = form;
  t.component = component;
  return t;
}

// A component: two SMD pads, an ID and a value text.
std::uint16_t addResistor(EditorBoard& b, std::uint16_t n, const char* id, float x = 100000, float y = -100000) {
  // Members go in as pad, pad, ID, value. On an empty board the k-th resistor added (k from 0)
  // therefore sits at indices 4k to 4k+3, and the later tests index objects()[2], [6], [7], [10]
  // and [11] on that layout.
  LayoutObject a = LayoutObject::makeSmd({x, y}, 10000, Layer::C1, 12000);
  a.component = n;
  b.add(std::move(a));
  LayoutObject c = LayoutObject::makeSmd({x + 20000, y}, 10000, Layer::C1, 12000);
  c.component = n;
  b.add(std::move(c));
  // The ID text sits 20000 above the first pad and the value text 40000 above it, both on
  // Layer::S1 by the helper's default.
  b.add(label(id, 1, n, x, y + 20000));
  b.add(label("10k", 2, n, x, y + 40000));
  return n;
}

// Only id and component are set, which is all the ordering test compares; every other field keeps
// its default.
ComponentEntry entry(const char* id, std::int16_t n) {
  ComponentEntry e;
  e.id = id;
  e.component = n;
  return e;
}

}  // namespace

TEST(ComponentList, SortsByPrefixThenNumberOfAnyLength) {
  // A 400-digit run is far beyond any built-in integer, so the comparison has to order such
  // numbers without converting them.
  const std::string longRun(400, '9');
  // The expected order.
  const std::vector<std::pair<std::string, std::int16_t>> order = {
      {"", 7},      {"2R", 3},    {"C5", 9},   {"R1", 1},         {"r2", 2},
      {"R10", 4},   {"R10", 11},  {"r10", 12}, {"R" + longRun, 5}, {"R1" + longRun, 6},
      {"R10a", 8},  {"U1", 10},
  };
  std::vector<ComponentEntry> entries;
  // The entries keep the expected order, so for i < j entry i must sort before entry j.
  for (const auto& [id, n] : order) entries.push_back(entry(id.c_str(), n));
  // Every pair compares consistently (irreflexive, asymmetric, in order).
  for (size_t i = 0; i < entries.size(); ++i) {
    // No entry may be less than itself.
    EXPECT_FALSE(componentEntryLess(entries[i], entries[i])) << entries[i].id;
    for (size_t j = i + 1; j < entries.size(); ++j) {
      // With 12 entries this checks all 66 pairs in both directions, which is the strict ordering
      // std::sort relies on.
      EXPECT_TRUE(componentEntryLess(entries[i], entries[j])) << entries[i].id << " < " << entries[j].id;
      EXPECT_FALSE(componentEntryLess(entries[j], entries[i])) << entries[j].id << " !< " << entries[i].id;
    }
  }
  // "R01" and "R1" hold the same number but are different IDs: still ordered
  // both ways consistently, and both after "r" and before "R2".
  EXPECT_NE(componentEntryLess(entry("R01", 1), entry("R1", 2)), componentEntryLess(entry("R1", 2), entry("R01", 1)));
  // The leading zero does not stop R01 sorting before R2.
  EXPECT_TRUE(componentEntryLess(entry("R01", 1), entry("R2", 2)));
}

TEST(ComponentList, EntriesOfABoard) {
  EditorBoard b;
  // Added as R10, R2, r3, so the sorted result differs from the insertion order, and R2 before r3
  // needs letter case ignored.
  addResistor(b, 1, "R10");
  addResistor(b, 2, "R2", 300000);
  addResistor(b, 3, "r3", 500000);
  // Index 2 is the ID text of component 1. The pick-and-place fields live in its component data,
  // and the entry's rotation and package are read from there.
  LayoutObject& id1 = b.objects()[2];
  id1.componentData().usePickPlace = 1;
  // 12.46 appears as "12.5" in the list, one decimal.
  id1.componentData().pnpRotation = 12.46;
  id1.componentData().package = "0805";
  // A through-hole part with copper on C2 and no labels.
  LayoutObject p = pad(0, 0, Layer::C2);
  p.component = 4;
  b.add(p);
  const std::vector<ComponentEntry> entries = componentEntries(b.objects());
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].id, "");
  EXPECT_TRUE(entries[0].top);
  EXPECT_FALSE(entries[0].smd);
  EXPECT_FALSE(entries[0].hasIdText);
  EXPECT_EQ(entries[1].id, "R2");
  EXPECT_EQ(entries[2].id, "r3");
  EXPECT_EQ(entries[3].id, "R10");
  EXPECT_EQ(entries[3].value, "10k");
  EXPECT_EQ(entries[3].rotation, "12.5");
  EXPECT_EQ(entries[3].package, "0805");
  // R2 never had usePickPlace set, so its rotation column shows "---" instead of a number.
  EXPECT_EQ(entries[1].rotation, "---");
  EXPECT_TRUE(entries[1].smd);
  EXPECT_TRUE(entries[1].top);
  EXPECT_EQ(rotationText(90), "90");
  // 359.96 rounds to 360 and is shown without a trailing ".0", like 90.
  EXPECT_EQ(rotationText(359.96), "360");
}

TEST(ComponentList, CellEditIsOneUndoStep) {
  EditorBoard b;
  addResistor(b, 1, "R1");
  // The whole file is serialised so Undo can be compared byte for byte, not only the one text.
  const QByteArray before = writeProject(b.project);
  // value=false picks the ID text of component 1, not its value text.
  ASSERT_TRUE(setLabelText(b.editor, 1, /*value=*/false, "R7", {}));
  EXPECT_EQ(b.objects()[2].text, "R7");
  EXPECT_TRUE(b.project.modified);
  ASSERT_TRUE(b.editor.undo());
  EXPECT_EQ(b.objects()[2].text, "R1");
  // Undo leaves the project exactly as it was serialised before the edit.
  EXPECT_EQ(writeProject(b.project), before);
  ASSERT_TRUE(b.editor.redo());
  EXPECT_EQ(b.objects()[2].text, "R7");
  // This board has no component 2, so the edit is refused.
  EXPECT_FALSE(setLabelText(b.editor, 2, false, "x", {}));
}

TEST(ComponentText, RefusesWhatWindows1252CannotHoldOrWhatIsTooLong) {
  QString message;
  // µ and € exist in Windows-1252 as the single bytes 0xB5 and 0x80, so each of the five
  // characters becomes one byte.
  EXPECT_EQ(encodeComponentText(QString::fromUtf8("4µ7 €"), Language::English, &message),
            std::optional<std::string>("4\xB5" "7 \x80"));
  // Ω has no Windows-1252 byte, so encoding fails and the message says why.
  EXPECT_FALSE(encodeComponentText(QString::fromUtf8("R1 Ω"), Language::English, &message));
  EXPECT_TRUE(message.contains("cannot be stored"));
  // 255 characters pass and 256 are refused.
  EXPECT_TRUE(encodeComponentText(QString(255, 'x'), Language::English, &message));
  EXPECT_FALSE(encodeComponentText(QString(256, 'x'), Language::English, &message));
  // 255 characters of two bytes each in UTF-8 are 255 bytes of Windows-1252.
  EXPECT_TRUE(encodeComponentText(QString(255, QChar(0xE4)), Language::English, &message));
}

TEST(ComponentPrimitives, SmdTest) {
  LayoutObject s = LayoutObject::makeSmd({0, 0}, 1000, Layer::C1, 1000);
  LayoutObject p = pad(0, 0);
  LayoutObject inner = pad(0, 0, Layer::I1);
  // An empty member list counts as SMD.
  EXPECT_TRUE(isSmdComponent({}));
  // An SMD pad plus a through pad counts as SMD, while a through pad alone does not. An SMD pad
  // beside a pad on inner layer I1 is still SMD.
  EXPECT_TRUE(isSmdComponent({&s, &p}));
  EXPECT_FALSE(isSmdComponent({&p}));
  EXPECT_TRUE(isSmdComponent({&s, &inner}));
}

// A rectangular body turned clockwise by 10 degrees: the centre is the
// centre of the body's own rectangle, and the members are not touched.
TEST(ComponentPrimitives, ReferencePointOfATurnedBody) {
  // Only the pick-and-place rotation changes between the passes, and the body is turned by 10
  // degrees both times. The reference point therefore must not depend on pnpRotation.
  for (double rotation : {10.0, 100.0}) {
    EditorBoard b;
    const float cx = 200000, cy = -150000;
    LayoutObject body = LayoutObject::makeZone(0, Layer::C1);
    // An 80000 by 20000 rectangle centred on (cx, cy).
    body.points = {{cx - 40000, cy - 10000}, {cx + 40000, cy - 10000}, {cx + 40000, cy + 10000}, {cx - 40000, cy + 10000}};
    body.component = 1;
    // Turning it about its own centre keeps that centre at (cx, cy), so the expected point does
    // not change with the turn.
    rotate(body, {cx, cy}, 10);
    b.add(body);
    // The ID text lies 90000 to the right, so a result near (cx, cy) shows the point comes from
    // the body, not from the label.
    LayoutObject id = label("U1", 1, 1, cx + 90000, cy);
    id.componentData().pnpRotation = rotation;
    id.componentData().usePickPlace = 1;
    b.add(id);
    // Snapshot used to prove that the query writes nothing.
    const QByteArray before = writeProject(b.project);
    const PlacementCentre c = componentReferencePoint(b.objects(), 1, GeometryContext::forBoard(b.board().header));
    EXPECT_TRUE(c.hasData);
    EXPECT_NEAR(c.point.x, cx, 2.0) << rotation;
    EXPECT_NEAR(c.point.y, cy, 2.0) << rotation;
    EXPECT_EQ(writeProject(b.project), before) << "a query changed its input";
  }
}

TEST(ComponentPrimitives, ReferencePointOffsetsAndMissingIdText) {
  EditorBoard b;
  addResistor(b, 1, "R1");
  LayoutObject& id = b.objects()[2];
  id.componentData().pnpOffsetY = 10000;  // 1 mm down
  id.componentData().pnpOffsetX = 5000;
  const GeometryContext ctx = GeometryContext::forBoard(b.board().header);
  // The pads sit at x 100000 and 120000, so the centre is (110000, -100000). Offset X adds 5000
  // and offset Y is subtracted, giving (115000, -110000).
  const PlacementCentre c = componentReferencePoint(b.objects(), 1, ctx);
  // hasData stays false here, with usePickPlace unset, while the offsets are still applied to the
  // point.
  EXPECT_FALSE(c.hasData);
  EXPECT_NEAR(c.point.x, 110000 + 5000, 1);
  EXPECT_NEAR(c.point.y, -100000 - 10000, 1);
  // Erasing index 2 deletes the ID text, which carries the placement data. The result then falls
  // back to (0, 0) without data.
  b.objects().erase(2);
  const PlacementCentre none = componentReferencePoint(b.objects(), 1, ctx);
  EXPECT_EQ(none.point, (PointD{0, 0}));
  EXPECT_FALSE(none.hasData);
}

TEST(ComponentLabels, AutomaticPlacesBesideTheBody) {
  const Rect wide{0, 0, 100000, 20000};
  const Rect tall{0, 0, 20000, 100000};
  LayoutObject id = label("R1", 1, 1, 0, 0, Layer::S1);
  LayoutObject value = label("1k", 2, 1, 0, 0, Layer::S1);
  id.size1 = 12000;
  value.size1 = 8000;
  // g = (12000 + 8000) / 4 = 5000, a quarter of the two label heights together.
  const std::int32_t g = (12000 + 8000) / 4;
  LabelPlaces p = autoLabelPlaces(wide, id, value);
  // Beside a wide body the labels stack above it at x 0. The value goes to 20000 + 5000 = 25000
  // and the ID to 20000 + 8000 + 10000 = 38000.
  EXPECT_EQ(p.id, (PointF{0, float(20000 + 8000 + 2 * g)}));
  EXPECT_EQ(p.value, (PointF{0, float(20000 + g)}));
  p = autoLabelPlaces(tall, id, value);
  // Beside a tall body both go to the right at x 25000. The ID goes to 100000 - 12000 = 88000 and
  // the value to 100000 - 5000 - 20000 = 75000.
  EXPECT_EQ(p.id, (PointF{float(20000 + g), float(100000 - 12000)}));
  EXPECT_EQ(p.value, (PointF{float(20000 + g), float(100000 - g - 20000)}));
  // Mirrored labels on the bottom end at the body's right edge.
  id.layer = value.layer = Layer::S2;
  p = autoLabelPlaces(wide, id, value);
  // On the bottom layer both x positions are the body's right edge, 100000.
  EXPECT_EQ(p.id.x, 100000.0f);
  EXPECT_EQ(p.value.x, 100000.0f);
  autoPlaceLabels(wide, id, value, {});
  // Besides moving the labels, autoPlaceLabels mirrors a label that is on S2.
  EXPECT_TRUE(id.mirrorHorizontal());
  EXPECT_TRUE(labelsAtAutoPositions(wide, id, value));
  // A shift of 1500 is enough for the labels to count as moved.
  id.x += 1500;
  EXPECT_FALSE(labelsAtAutoPositions(wide, id, value));
}

// The Component command: a track and two pads become three members plus two
// hidden labels; Cancel removes the labels and restores numbers and groups.
TEST(ComponentSessionTest, CreateThenCancelLeavesNoTrace) {
  EditorBoard b;
  LayoutObject t = track({{0, 0}, {50000, 0}});
  // The track starts in group 3. Becoming a component clears every member's groups, and Cancel
  // must give them back.
  t.groups = {3};
  b.add(t).selected = 1;
  b.add(pad(0, 0)).selected = 1;
  b.add(pad(50000, 0)).selected = 1;
  const QByteArray before = writeProject(b.project);
  // Undo depth before the command; Cancel must leave it unchanged.
  const size_t steps = b.board().history.undo.size();
  {
    // The BoardChange lives until the end of this block, so the checks after the block see what
    // remains once it is gone.
    BoardChange change = b.editor.change();
    const std::uint16_t n = createComponent(change, LabelLook{}, {});
    EXPECT_EQ(n, 1);
    // Three selected members plus an ID and a value label make five objects, all numbered 1.
    ASSERT_EQ(b.objects().size(), 5u);
    for (const LayoutObject& o : b.objects()) {
      EXPECT_EQ(o.component, 1);
      EXPECT_TRUE(o.groups.empty());
    }
    // Index 3 is the first new label, and it is created hidden.
    EXPECT_FALSE(b.objects()[3].shown());
    // Constructed with 0, the session still reports component 1, the one just created.
    ComponentSession session(change, 0, {});
    EXPECT_EQ(session.component(), 1);
    EXPECT_TRUE(session.hasIdText());
    EXPECT_TRUE(session.hasValueText());
    EXPECT_FALSE(session.look().idVisible);
    // reject removes the labels and restores the old numbers and groups, so nothing of the
    // creation survives.
    session.reject();
  }
  EXPECT_EQ(writeProject(b.project), before);
  EXPECT_EQ(b.board().history.undo.size(), steps);
  // Cancelling also clears the modified flag that the creation had set.
  EXPECT_FALSE(b.project.modified);
}

TEST(ComponentSessionTest, LiveEditsFollowAutomaticPlacesAndOkIsOneStep) {
  EditorBoard b;
  addResistor(b, 1, "R1");
  const QByteArray before = writeProject(b.project);
  {
    BoardChange change = b.editor.change();
    ComponentSession session(change, 1, {});
    // Both labels are put at their automatic places first, so the height change below keeps them
    // there.
    session.alignLabels();
    LabelLook look = session.look();
    look.height = 20000;
    look.idText = "R9";
    look.idVisible = true;
    // setLook writes into the board at once, which is why the text and height can be checked
    // before accept.
    session.setLook(look);
    const LayoutObject& id = b.objects()[2];
    EXPECT_EQ(id.text, "R9");
    EXPECT_EQ(id.size1, 20000.0f);
    // At the taller height the labels are again at their automatic places for the session's body.
    EXPECT_TRUE(labelsAtAutoPositions(session.body(), id, b.objects()[3]));
    PlacementFields p = session.placement();
    p.use = true;
    p.rotation = 90;
    p.package = "0805";
    // false sends the fields only to this component. One Undo then removes the label edits and the
    // placement together.
    session.accept(p, false);
  }
  EXPECT_EQ(b.objects()[2].componentData().package, "0805");
  ASSERT_TRUE(b.editor.undo());
  EXPECT_EQ(writeProject(b.project), before);
}

TEST(ComponentSessionTest, MovedLabelsStayWhenTheHeightChanges) {
  EditorBoard b;
  addResistor(b, 1, "R1");
  BoardChange change = b.editor.change();
  ComponentSession session(change, 1, {});
  session.alignLabels();
  b.objects()[2].x += 50000;  // the user dragged the ID away
  const float x = b.objects()[2].x, y = b.objects()[3].y;
  LabelLook look = session.look();
  look.height = 25000;
  // With a label off its automatic place, a new height leaves both labels where they are, the
  // dragged ID and the untouched value alike.
  session.setLook(look);
  EXPECT_EQ(b.objects()[2].x, x);
  EXPECT_EQ(b.objects()[3].y, y);
  // Closing with accept ends the session normally.
  session.accept(session.placement(), false);
}

// Breaking up two selected components with "apply to all": two groups and
// no labels; one Undo restores both.
TEST(ComponentSessionTest, BreakingUpSeveralIsOneUndoStep) {
  EditorBoard b;
  addResistor(b, 1, "R1");
  addResistor(b, 2, "R2", 300000);
  // All eight objects of both components are selected.
  for (LayoutObject& o : b.objects()) o.selected = 1;
  expectUndoRedoExact(b, [&] {
    BoardChange change = b.editor.change();
    ComponentSession session(change, 1, {});
    // Two selected components make the session multi.
    EXPECT_TRUE(session.multi());
    // true applies the break-up to every selected component, not only to component 1.
    session.breakUp(true);
  });
  ASSERT_TRUE(b.editor.undo());
  ASSERT_TRUE(b.editor.redo());
  // The four labels are gone, leaving the four pads.
  ASSERT_EQ(b.objects().size(), 4u);
  std::set<std::int32_t> groups;
  for (const LayoutObject& o : b.objects()) {
    EXPECT_EQ(o.component, 0);
    ASSERT_EQ(o.groups.size(), 1u);
    groups.insert(o.groups.back());
  }
  // Each former component becomes its own group, numbered 1 and 2.
  EXPECT_EQ(groups, (std::set<std::int32_t>{1, 2}));
}

TEST(ComponentSessionTest, ChangedFieldsGoToTheOtherSelectedComponents) {
  EditorBoard b;
  addResistor(b, 1, "R1");
  addResistor(b, 2, "R2", 300000);
  addResistor(b, 3, "R3", 600000);  // not selected: untouched
  // Indices 0 to 7 are components 1 and 2, while component 3 at 8 to 11 stays unselected.
  for (size_t i = 0; i < 8; ++i) b.objects()[i].selected = 1;
  BoardChange change = b.editor.change();
  ComponentSession session(change, 1, {});
  LabelLook look = session.look();
  look.valueText = "4k7";
  look.idLayer = Layer::S2;
  session.setLook(look);
  PlacementFields p = session.placement();
  p.package = "0603";
  // true copies the fields changed in the dialog to the other selected components.
  session.accept(p, true);
  // Index 7 is the value text of component 2.
  EXPECT_EQ(b.objects()[7].text, "4k7");
  EXPECT_EQ(b.objects()[6].text, "R2");  // the ID string was not changed
  EXPECT_EQ(b.objects()[6].layer, Layer::S2);
  // Moving the ID to S2 also mirrors it.
  EXPECT_TRUE(b.objects()[6].mirrorHorizontal());
  EXPECT_EQ(b.objects()[6].componentData().package, "0603");
  // Component 3 keeps its value text and keeps its ID on S1.
  EXPECT_EQ(b.objects()[11].text, "10k");
  EXPECT_EQ(b.objects()[10].layer, Layer::S1);
}

TEST(ComponentSessionTest, CancelOnAnotherListRestoresItWithReferences) {
  ObjectList list;
  LayoutObject& a = list.append(pad(0, 0));
  LayoutObject& c = list.append(pad(25400, 0));
  // The pads refer to each other by id, so the restored list must keep those references resolving
  // to the same objects.
  a.connections = {c.id()};
  c.connections = {a.id()};
  list.append(label("J1", 1, 1));
  list.append(label("CONN", 2, 1));
  for (LayoutObject& o : list) o.component = 1;
  // This session works directly on a plain ObjectList, with no editor or undo history.
  ComponentSession session(list, {});
  LabelLook look = session.look();
  look.idText = "J2";
  session.setLook(look);
  EXPECT_EQ(list[2].text, "J2");
  session.reject();
  EXPECT_EQ(list[2].text, "J1");
  ASSERT_EQ(list[0].connections.size(), 1u);
  // After the restore, the stored id still finds the second pad.
  EXPECT_EQ(list.find(list[0].connections[0]), &list[1]);
}

TEST(ComponentSelection, CompleteComponentMarksItsRow) {
  EditorBoard b;
  addResistor(b, 1, "R1");
  addResistor(b, 2, "R2", 300000);
  // Selects all four objects of component 2.
  selectComponent(b.editor, 2);
  EXPECT_EQ(completelySelectedComponent(b.objects()), 2);
  // Index 4 is the first pad of component 2; with it unselected, no component is complete.
  b.objects()[4].selected = 0;
  EXPECT_EQ(completelySelectedComponent(b.objects()), 0);
  // Adding a member of component 1 to that partial selection still gives no complete component.
  b.objects()[0].selected = 1;
  EXPECT_EQ(completelySelectedComponent(b.objects()), 0);
}
