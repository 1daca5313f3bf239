// SPDX-License-Identifier: GPL-3.0-or-later
// The edit commands of the window: every menu item and tool bar button runs
// its command of the editing core on the active board, and is enabled
// exactly when the command states say; the questions asked on the way.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "TestProjects.h"
#include "WindowFixture.h"
#include "app/window/EditActions.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "editor/BoardEditCommands.h"
#include "editor/Clipboard.h"
#include "editor/CommandStates.h"
#include "editor/GroupCommands.h"
#include "editor/Selection.h"
#include "editor/TransformCommands.h"

using namespace tracora;

namespace {

using Command = std::function<void(Editor&)>;
using StateOf = std::function<bool(const CommandStates&)>;

// Builds a track from LayoutObject::makeTrack with 2000 and the given layer, then replaces its
// point list with the given points. C1 is the default layer. The points are moved in, so the
// caller's vector is consumed.
LayoutObject trackAt(std::vector<PointF> points, std::uint8_t layer = Layer::C1) {
  LayoutObject t = LayoutObject::makeTrack(2000, layer);
  t.points = std::move(points);
  return t;
}

// Builds a pad centred on (x, y) on the given layer, C1 unless stated, from makePad with the fixed
// values 1, 4000 and 8000.
LayoutObject padAt(float x, float y, std::uint8_t layer = Layer::C1) {
  return LayoutObject::makePad({x, y}, layer, 1, 4000, 8000);
}

// Two boards. The first, a multilayer board, holds a group of a track (C2)
// and a pad (C1), a single pad, all selected and off the grid; an unselected pad
// sharing the name of the selected one; and an unselected component of two
// pads.
Project editFixture() {
  // The order of appends fixes the indices the tests use: 0 is the grouped track, 1 the grouped
  // pad, 2 the selected "GND" pad, 3 the unselected "GND" namesake on C2, and 4 and 5 the two
  // component pins.
  Project p;
  addBoard(p, "Edit", 1000000, 500000);
  addBoard(p, "Other", 1000000, 500000);
  p.activeBoard = 0;
  Board& b = p.board(0);
  // One inner layer pair with I1 and I2 visible makes the innerLayers command state true, so
  // M_SetToLayerI1 and M_SetToLayerI2 start enabled.
  b.header.innerLayers = 1;
  b.header.layerVisible[Layer::I1 - 1] = 1;
  b.header.layerVisible[Layer::I2 - 1] = 1;
  // x = 100300 and y = -100200 keep the track off the grid, so snapping it to the grid really
  // moves it.
  LayoutObject t = trackAt({{100300, -100200}, {180000, -100200}}, Layer::C2);
  t.groups = {1};
  t.selected = 1;
  b.objects.append(std::move(t));
  LayoutObject grouped = padAt(100300, -140000);
  grouped.groups = {1};
  grouped.selected = 1;
  b.objects.append(std::move(grouped));
  LayoutObject single = padAt(250700, -160900);
  single.selected = 1;
  single.name = "GND";
  b.objects.append(std::move(single));
  LayoutObject namesake = padAt(400000, -300000, Layer::C2);
  namesake.name = "GND";
  b.objects.append(std::move(namesake));
  for (float x : {500000.f, 560000.f}) {
    LayoutObject pin = padAt(x, -200000);
    pin.component = 1;
    b.objects.append(std::move(pin));
  }
  // The project starts unmodified, so a test can check whether a cancelled command left it that
  // way and whether an accepted one set the flag.
  p.modified = false;
  return p;
}

// Selects exactly the objects whose component is 1, which are the two pins, and deselects
// everything else. It sets the flags directly, so the caller must tell the editor afterwards, as
// componentWarning does with selectionChanged.
void selectComponent(Board& b) {
  for (LayoutObject& o : b.objects) o.selected = o.component == 1 ? 1 : 0;
}

// What a command can change: the file, the selection, the clipboard, the
// mode and the stacks.
QByteArray fingerprint(Project& p, const Editor& e) {
  // Begins with the serialised project, then adds one digit per object of the active board for its
  // selection flag, then the clipboard size, mode, undo count and redo count joined by '/'. For
  // the fixture the digits read "111000", followed by "0/<mode>/0/0".
  QByteArray f = writeProject(p);
  const Board& b = *p.active();
  for (const LayoutObject& o : b.objects) f += char('0' + o.selected);
  f += QByteArray::number(qulonglong(e.clipboard.size())) + '/' + QByteArray::number(int(e.mode)) + '/' +
       QByteArray::number(qulonglong(b.history.undo.size())) + '/' +
       QByteArray::number(qulonglong(b.history.redo.size()));
  return f;
}

// Every item that follows the command states, with the state it follows.
const std::pair<const char*, StateOf> kStatefulItems[] = {
    {"M_Undo", [](const CommandStates& s) { return s.undo; }},
    {"TB_Undo", [](const CommandStates& s) { return s.undo; }},
    {"M_Redo", [](const CommandStates& s) { return s.redo; }},
    {"TB_Redo", [](const CommandStates& s) { return s.redo; }},
    {"M_Copy", [](const CommandStates& s) { return s.selection; }},
    {"TB_Copy", [](const CommandStates& s) { return s.selection; }},
    {"M_Cut", [](const CommandStates& s) { return s.selection; }},
    {"TB_Cut", [](const CommandStates& s) { return s.selection; }},
    {"M_Paste", [](const CommandStates& s) { return s.paste; }},
    {"TB_Paste", [](const CommandStates& s) { return s.paste; }},
    {"M_Duplicate", [](const CommandStates& s) { return s.selection; }},
    {"TB_Duplizieren", [](const CommandStates& s) { return s.selection; }},
    {"M_Delete", [](const CommandStates& s) { return s.selection; }},
    {"TB_Delete", [](const CommandStates& s) { return s.selection; }},
    {"M_Rotate", [](const CommandStates& s) { return s.selection; }},
    {"TB_Rotieren", [](const CommandStates& s) { return s.selection; }},
    {"M_MirrorHorizontal", [](const CommandStates& s) { return s.selection; }},
    {"TB_HSpiegeln", [](const CommandStates& s) { return s.selection; }},
    {"M_MirrorVertical", [](const CommandStates& s) { return s.selection; }},
    {"TB_VSpiegeln", [](const CommandStates& s) { return s.selection; }},
    {"M_SnapToGrid", [](const CommandStates& s) { return s.selection; }},
    {"TB_AmRasterAusrichten", [](const CommandStates& s) { return s.selection; }},
    {"M_ChangeSide", [](const CommandStates& s) { return s.selection; }},
    {"M_SetToLayerC1", [](const CommandStates& s) { return s.selection; }},
    {"M_SetToLayerS1", [](const CommandStates& s) { return s.selection; }},
    {"M_SetToLayerC2", [](const CommandStates& s) { return s.selection; }},
    {"M_SetToLayerS2", [](const CommandStates& s) { return s.selection; }},
    {"M_SetToLayerI1", [](const CommandStates& s) { return s.selection && s.innerLayers; }},
    {"M_SetToLayerI2", [](const CommandStates& s) { return s.selection && s.innerLayers; }},
    {"M_SetToLayerO", [](const CommandStates& s) { return s.selection; }},
    {"Benennen1", [](const CommandStates& s) { return s.selection; }},
    {"M_BuildGroup", [](const CommandStates& s) { return s.group; }},
    {"TB_Gruppieren", [](const CommandStates& s) { return s.group; }},
    {"TB_Ausrichten", [](const CommandStates& s) { return s.group; }},
    {"M_SplitGroup", [](const CommandStates& s) { return s.ungroup; }},
    {"TB_GruppeAufloesen", [](const CommandStates& s) { return s.ungroup; }},
};

}  // namespace

// Each test slot gets a new WindowFixture and a new window through init and cleanup, so scripted
// prompt answers, settings and open projects never carry over from one slot to the next.
class EditCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;
  // The window made by f_; cleanup destroys it before the fixture.
  std::unique_ptr<MainWindow> w_;

  // Looks the action up by object name anywhere under the window; the result is null when no
  // action has that name.
  QAction* action(const QString& name) { return w_->findChild<QAction*>(name); }
  // A missing action fails the test. QVERIFY2 then returns from this helper only, so nothing is
  // triggered.
  void trigger(const char* name) {
    QAction* a = action(name);
    QVERIFY2(a, name);
    a->trigger();
  }
  // The board currently active in the window's project. It changes when the tab or the project
  // changes.
  Board& board() { return *w_->project().active(); }
  // Replaces the window's project with a new fixture and then refreshes the window, which must
  // happen after the assignment so that the window shows the new boards.
  void useFixture() {
    w_->project() = editFixture();
    w_->refresh();
  }
  // The items whose enabled state differs from what the command states say.
  QStringList itemsOutOfStep() {
    // Recomputes the states from the window's editor and lists every item whose enabled flag
    // disagrees. An item that cannot be found also counts as out of step.
    const CommandStates s = refreshCommandStates(w_->editor());
    QStringList wrong;
    for (const auto& [name, state] : kStatefulItems) {
      QAction* a = action(name);
      if (!a || a->isEnabled() != state(s)) wrong << name;
    }
    return wrong;
  }

 private slots:
  // Qt Test runs init before each test function, so every slot starts with a fresh window in its
  // default state.
  void init() {
    f_ = std::make_unique<WindowFixture>();
    w_ = f_->makeWindow();
  }
  // The window is released before the fixture that created it.
  void cleanup() {
    w_.reset();
    f_.reset();
  }

  // Checks the tool bar's buttons in their order, ignoring separators. Each button must have an
  // icon and a tool tip.
  void toolBarHoldsTheEditButtons() {
    auto* bar = w_->findChild<QToolBar*>("ToolBar1");
    QVERIFY(bar);
    QStringList names;
    for (QAction* a : bar->actions())
      if (!a->isSeparator()) names << a->objectName();
    QCOMPARE(names, (QStringList{"TB_Undo", "TB_Redo", "TB_Copy", "TB_Cut", "TB_Paste", "TB_Duplizieren",
                                 "TB_Delete", "TB_Rotieren", "TB_HSpiegeln", "TB_VSpiegeln",
                                 "TB_AmRasterAusrichten", "TB_Ausrichten", "TB_Gruppieren",
                                 "TB_GruppeAufloesen", "TB_Eigenschaften", "TB_Selector"}));
    for (QAction* a : bar->actions())
      if (!a->isSeparator()) QVERIFY2(!a->icon().isNull() && !a->toolTip().isEmpty(), qPrintable(a->objectName()));
    auto* angles = w_->findChild<QMenu*>("WinkelPopup");
    QVERIFY(angles);
    // The angle menu is read after its aboutToShow handlers have run, as they would when the menu
    // opens. The last caption carries the current user angle, 22.5 by default.
    emit angles->aboutToShow();
    QStringList captions;
    for (QAction* a : angles->actions()) captions << a->text();
    QCOMPARE(captions, (QStringList{"90°", "45°", "15°", "5°", "22.5° ..."}));
    auto* align = w_->findChild<QMenu*>("AusrichtenPopup");
    QVERIFY(align);
    QList<int> tags;
    // The align menu's data tags 1 to 6 are the same values itemRunsItsCommand passes as
    // AlignKind.
    for (QAction* a : align->actions()) tags << a->data().toInt();
    QCOMPARE(tags, (QList<int>{1, 2, 3, 4, 5, 6}));
  }

  // Rows: the item, what the editor must have done, and what happened just
  // before (on both sides). The reference runs the command on its own copy
  // of the project; the window must end in the same state, which must differ
  // from the state before.
  void itemRunsItsCommand_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<Command>("command");
    QTest::addColumn<Command>("before");
    // The "before" step for rows that need no preparation.
    const Command nothing = [](Editor&) {};
    // Captures the name, the command and the preparation by value into one data row named after
    // the item.
    const auto row = [&](const char* item, Command command, Command before) {
      QTest::newRow(item) << QString(item) << command << before;
    };
    // Adds one row for the menu item and one for its tool bar button, both with the same command
    // and preparation.
    const auto both = [&](const char* menu, const char* button, Command command, Command before) {
      row(menu, command, before);
      row(button, command, before);
    };
    // Undo needs a step to take back, so each Undo row first deletes the selection.
    const Command deleted = [](Editor& e) { deleteSelection(e); };
    both("M_Undo", "TB_Undo", [](Editor& e) { e.undo(); }, deleted);
    // Redo needs a step on the redo stack, so its row first deletes the selection and then undoes
    // that deletion.
    both("M_Redo", "TB_Redo", [](Editor& e) { e.redo(); }, [](Editor& e) { deleteSelection(e); e.undo(); });
    both("M_Copy", "TB_Copy", copySelection, nothing);
    both("M_Cut", "TB_Cut", cutSelection, nothing);
    // Paste needs something on the clipboard, so its row copies the selection first.
    both("M_Paste", "TB_Paste", startPaste, copySelection);
    both("M_Duplicate", "TB_Duplizieren", duplicateSelection, nothing);
    both("M_Delete", "TB_Delete", deleteSelection, nothing);
    row("M_SelectAll", selectAll, nothing);
    both("M_Rotate", "TB_Rotieren", [](Editor& e) { rotateSelection(e, false); }, nothing);
    both("M_MirrorHorizontal", "TB_HSpiegeln", [](Editor& e) { mirrorSelection(e, MirrorAxis::Horizontal); }, nothing);
    both("M_MirrorVertical", "TB_VSpiegeln", [](Editor& e) { mirrorSelection(e, MirrorAxis::Vertical); }, nothing);
    both("M_SnapToGrid", "TB_AmRasterAusrichten", alignToGrid, nothing);
    both("M_BuildGroup", "TB_Gruppieren", groupSelection, nothing);
    both("M_SplitGroup", "TB_GruppeAufloesen", ungroupSelection, nothing);
    row("M_ChangeSide", flipSide, nothing);
    // Layer number n from 1 to 7 selects item n - 1 of layerItems. For example, layer 5 becomes
    // the row "M_SetToLayerI1" running setLayer(e, 5).
    const char* layerItems[] = {"M_SetToLayerC1", "M_SetToLayerS1", "M_SetToLayerC2", "M_SetToLayerS2",
                                "M_SetToLayerI1", "M_SetToLayerI2", "M_SetToLayerO"};
    // Each lambda captures its own layer number by value, so each row keeps its own layer.
    for (int layer = 1; layer <= 7; ++layer)
      row(layerItems[layer - 1], [layer](Editor& e) { setLayer(e, std::uint8_t(layer)); }, nothing);
    const char* alignItems[] = {"AlignTop", "AlignBottom", "AlignLeft", "AlignRight", "AlignHorizontalCentre",
                                "AlignVerticalCentre"};
    // Kind 1 becomes "AlignTop" and kind 6 becomes "AlignVerticalCentre", matching the tags of the
    // align menu.
    for (int kind = 1; kind <= 6; ++kind)
      row(alignItems[kind - 1], [kind](Editor& e) { alignSelection(e, AlignKind(kind)); }, nothing);
    // Selecting by "GND" also selects the unselected namesake, so the selection digits of the
    // fingerprint change.
    row("MarkiereNamen1", [](Editor& e) { selectByName(e, "GND"); }, nothing);
  }
  // Runs the same preparation and command twice. The first run works on a private project through
  // a bare Editor to get the expected fingerprint. The second run works through the window's item.
  // The expected fingerprint must differ from the starting one, or a row would pass without
  // testing anything.
  void itemRunsItsCommand() {
    QFETCH(QString, item);
    QFETCH(Command, command);
    QFETCH(Command, before);

    Project reference = editFixture();
    Editor referenceEditor(reference);
    before(referenceEditor);
    const QByteArray start = fingerprint(reference, referenceEditor);
    command(referenceEditor);
    const QByteArray expected = fingerprint(reference, referenceEditor);
    QVERIFY2(expected != start, "the command itself changes nothing here");

    useFixture();
    before(w_->editor());
    // The preparation ran on the editor directly, so the item states and the context menu are
    // prepared again before triggering. With -1, as selectByNameShowsTheName shows, the name item
    // takes the first selected name, "GND".
    w_->editActions().updateStates();
    w_->editActions().prepareContextMenu(-1);
    trigger(qPrintable(item));
    // No question may be asked: the fixture's component is not selected, so mirroring or changing
    // side does not warn.
    QVERIFY(f_->prompts.asked.empty());
    QVERIFY(fingerprint(w_->project(), w_->editor()) == expected);
  }

  // Through a sequence of selections and commands, every item is enabled
  // exactly as the command states say, and those states do change.
  void itemsFollowTheCommandStates() {
    // Steps through selections and commands, checking after each that every item matches the
    // command states and that the particular items expected for that step are enabled or disabled.
    useFixture();
    const auto check = [this](const char* step) {
      const QStringList wrong = itemsOutOfStep();
      QVERIFY2(wrong.isEmpty(), qPrintable(QString(step) + ": " + wrong.join(", ")));
    };
    check("fixture");
    // The fixture has a selection and inner layers, but the clipboard is empty, so Paste starts
    // disabled.
    QVERIFY(action("M_Copy")->isEnabled());
    QVERIFY(action("M_SetToLayerI1")->isEnabled());
    QVERIFY(!action("M_Paste")->isEnabled());

    deselectAll(w_->editor());
    check("nothing selected");
    QVERIFY(!action("TB_Copy")->isEnabled());
    QVERIFY(!action("TB_GruppeAufloesen")->isEnabled());

    // Index 2 is the single "GND" pad. With only one unit selected, grouping stays disabled but
    // Delete is enabled.
    selectElement(w_->editor(), 2, true);
    check("one unit");
    QVERIFY(action("TB_Delete")->isEnabled());
    QVERIFY(!action("TB_Gruppieren")->isEnabled());

    // With everything selected there are several units, so the group state enables Ausrichten.
    trigger("M_SelectAll");
    check("select all");
    QVERIFY(action("TB_Ausrichten")->isEnabled());

    trigger("M_Copy");
    check("copy");
    QVERIFY(action("TB_Paste")->isEnabled());

    trigger("M_BuildGroup");
    check("group");
    QVERIFY(action("M_Undo")->isEnabled());
    QVERIFY(action("M_SplitGroup")->isEnabled());

    trigger("TB_Undo");
    check("undo");
    QVERIFY(!action("M_Copy")->isEnabled());  // nothing is selected after Undo
    QVERIFY(action("TB_Redo")->isEnabled());

    trigger("TB_Redo");
    check("redo");
    QVERIFY(!action("TB_Redo")->isEnabled());

    // The inner layers are switched off behind the editor's back. Triggering Select all afterwards
    // makes the items pick up the change.
    board().header.innerLayers = 0;
    trigger("M_SelectAll");
    check("no inner layers");
    QVERIFY(!action("M_SetToLayerI2")->isEnabled());

    // Switching the tab makes board 1 active. Its undo stack is empty even though board 0 has
    // steps.
    w_->findChild<QTabBar*>("TabSet1")->setCurrentIndex(1);
    QCOMPARE(w_->project().activeBoard, 1);
    check("other board");
    QVERIFY(!action("TB_Undo")->isEnabled());  // its own stacks

    w_->findChild<QTabBar*>("TabSet1")->setCurrentIndex(0);
    check("back");
    QVERIFY(action("TB_Undo")->isEnabled());
    QVERIFY(action("TB_Copy")->isEnabled());
    const QString file = f_->path("opened.trc6");
    QVERIFY(writeProjectFile(file, {"Opened"}));
    // The open command asks whether to save the modified project. The scripted No discards the
    // changes, and the new project has no steps and no selection.
    f_->prompts.answers = {Answer::No};  // do not save the changes
    w_->openFromCommandLine(file);
    QCOMPARE(w_->project().fileName, file);
    check("opened");
    QVERIFY(!action("TB_Undo")->isEnabled());
    QVERIFY(!action("TB_Copy")->isEnabled());
  }

  // resizeBoard is called on the editor, not through an item, yet the Undo and Redo items update
  // at once. Each undo and redo must restore the exact serialised project.
  void undoAndRedoFollowTheStacks() {
    useFixture();
    const QByteArray before = writeProject(w_->project());
    QVERIFY(!action("TB_Undo")->isEnabled());
    QVERIFY(!action("TB_Redo")->isEnabled());
    resizeBoard(w_->editor(), 900000, 400000);
    const QByteArray resized = writeProject(w_->project());
    QVERIFY(action("TB_Undo")->isEnabled());
    QVERIFY(!action("TB_Redo")->isEnabled());
    trigger("TB_Undo");
    QCOMPARE(writeProject(w_->project()), before);
    QVERIFY(!action("TB_Undo")->isEnabled());
    QVERIFY(action("M_Redo")->isEnabled());
    trigger("M_Redo");
    QCOMPARE(writeProject(w_->project()), resized);
    QVERIFY(action("M_Undo")->isEnabled());
    QVERIFY(!action("TB_Redo")->isEnabled());
  }

  // Mirroring or turning over a completely selected component asks; Cancel
  // leaves everything as it was, OK runs the command.
  void componentWarning_data() {
    // Rows cover a menu item, a tool bar button and changing side, each with the command the
    // reference runs directly.
    QTest::addColumn<QString>("item");
    QTest::addColumn<Command>("command");
    QTest::newRow("mirror horizontal") << "M_MirrorHorizontal"
                                       << Command([](Editor& e) { mirrorSelection(e, MirrorAxis::Horizontal); });
    QTest::newRow("mirror vertical button") << "TB_VSpiegeln"
                                            << Command([](Editor& e) { mirrorSelection(e, MirrorAxis::Vertical); });
    QTest::newRow("other side") << "M_ChangeSide" << Command(flipSide);
  }
  // Cancel must leave the fingerprint and the unmodified flag unchanged. Ok must produce what the
  // command alone produces on a reference whose component is selected the same way.
  void componentWarning() {
    QFETCH(QString, item);
    QFETCH(Command, command);
    useFixture();
    selectComponent(board());
    // The flags were changed directly by selectComponent, so the editor is told about the new
    // selection.
    w_->editor().selectionChanged();
    const QByteArray before = fingerprint(w_->project(), w_->editor());

    f_->prompts.answers = {Answer::Cancel};
    trigger(qPrintable(item));
    // The question is asked exactly once, in the program's caption, with OK and Cancel buttons.
    // The lines are separated by carriage returns.
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    const ScriptedPrompts::Asked& asked = f_->prompts.asked[0];
    QCOMPARE(asked.caption, QString("Tracora"));
    QCOMPARE(asked.buttons, Buttons::OkCancel);
    QCOMPARE(asked.text, QString("Mirroring or changing layers of components may result in components, which are not "
                                 "possible to insert.\rAlso the assigned rotation of the component (for Pick+Place "
                                 "data) may gets incorrect.\r\rDo you still want to continue?"));
    QVERIFY(fingerprint(w_->project(), w_->editor()) == before);
    QVERIFY(!w_->project().modified);

    Project reference = editFixture();
    selectComponent(reference.board(0));
    Editor referenceEditor(reference);
    // The reference runs the command on the editor directly, and no question is asked there.
    command(referenceEditor);
    f_->prompts.answers = {Answer::Ok};
    trigger(qPrintable(item));
    // The recorded questions accumulate, so the second trigger brings the count to 2.
    QCOMPARE(f_->prompts.asked.size(), size_t(2));
    QVERIFY(fingerprint(w_->project(), w_->editor()) == fingerprint(reference, referenceEditor));
    QVERIFY(fingerprint(w_->project(), w_->editor()) != before);
  }

  // The angle menu: a fixed angle is taken as it is; the user item asks with
  // the value entry dialog, which refuses values outside -360 ... 360.
  void rotationAngleMenu() {
    auto* angles = w_->findChild<QMenu*>("WinkelPopup");
    emit angles->aboutToShow();
    QVERIFY(action("Angle45")->isChecked());
    trigger("Angle15");
    QCOMPARE(w_->editor().settings.rotationAngle, 15.0);
    QCOMPARE(w_->settings().rotationAngle, 150);
    emit angles->aboutToShow();
    QVERIFY(action("Angle15")->isChecked());

    // The watch is installed before the item is triggered. Its callback drives the modal dialog
    // once it opens.
    const DialogWatch dialog = whenDialogOpens([this](QWidget* d) {
      QCOMPARE(d->windowTitle(), QString("Rotational angle [°]"));
      auto* edit = d->findChild<QLineEdit*>("Edit1");
      QVERIFY(edit);
      QCOMPARE(edit->text(), QString("22.5"));
      QCOMPARE(edit->selectedText(), QString("22.5"));
      // 400 is outside -360 ... 360, so OK shows the message and keeps the dialog open.
      edit->setText("400");
      d->findChild<QAbstractButton*>("B_OK")->click();
      QVERIFY(d->isVisible());
      QCOMPARE(f_->prompts.texts(), QStringList{"The value must be -360 ... 360 ."});
      // A comma is accepted as the decimal sign, and -12,3456 is kept as -12.346, with three
      // decimals.
      edit->setText("-12,3456");
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    trigger("AngleUser");
    QVERIFY(dialog.handled());
    QCOMPARE(w_->editor().settings.userRotationAngle, -12.346);
    QCOMPARE(w_->editor().settings.rotationAngle, -12.346);
    QCOMPARE(w_->settings().userRotationAngle, -123);
    emit angles->aboutToShow();
    QVERIFY(action("AngleUser")->isChecked());
    QCOMPARE(action("AngleUser")->text(), QString("-12.346° ..."));

    // Cancelling the user dialog leaves the angle set just before, 90, in force and still checked.
    const DialogWatch cancelled = whenDialogOpens([](QWidget* d) { d->findChild<QAbstractButton*>("B_Cancel")->click(); });
    trigger("Angle90");
    trigger("AngleUser");
    QVERIFY(cancelled.handled());
    QCOMPARE(w_->editor().settings.rotationAngle, 90.0);
    QVERIFY(action("Angle90")->isChecked());
  }

  void anglesComeFromTheSettings() {
    // The window is released first, and the settings object is closed at the end of the block
    // before a new window reads it. The stored tenths come back as 50 becomes 5.0 and 333 becomes
    // 33.3, and BezWertFlip 0 turns keepLabelsReadable off.
    w_.reset();
    {
      auto ini = openSettingsFile(f_->folders().data);
      ini->setValue("Optionen/RotWinkel", 50);
      ini->setValue("Optionen/UserRotWinkel", 333);
      ini->setValue("Optionen/BezWertFlip", 0);
    }
    w_ = f_->makeWindow();
    QCOMPARE(w_->editor().settings.rotationAngle, 5.0);
    QCOMPARE(w_->editor().settings.userRotationAngle, 33.3);
    QVERIFY(!w_->editor().settings.keepLabelsReadable);
  }

  void valueOutOfRangeMessage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::newRow("German") << 0 << "Drehwinkel [°]" << "Der Wert muss zwischen -360 ... 360 liegen.";
    QTest::newRow("English") << 1 << "Rotational angle [°]" << "The value must be -360 ... 360 .";
    QTest::newRow("French") << 2 << "Angle de rotation [°]" << "La valeur doit être comprise entre -360 ... 360 .";
  }
  void valueOutOfRangeMessage() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    // Builds a new window in the given language in place of the default one. Text that is not a
    // number, "x", gets the same range message as a value out of range.
    w_ = f_->makeWindow(Language(language));
    const DialogWatch dialog = whenDialogOpens([&](QWidget* d) {
      QCOMPARE(d->windowTitle(), caption);
      d->findChild<QLineEdit*>("Edit1")->setText("x");
      d->findChild<QAbstractButton*>("B_OK")->click();
      QVERIFY(d->isVisible());
    });
    trigger("AngleUser");
    QVERIFY(dialog.handled());
    QCOMPARE(f_->prompts.texts(), QStringList{message});
    // The refused entry leaves the user angle at its default of 22.5.
    QCOMPARE(w_->editor().settings.userRotationAngle, 22.5);
  }

  // The dialog starts with the name of the selected pad, index 2, "GND". The entry "  VCC " has no
  // range check and is stored trimmed as "VCC". The result must match naming the reference
  // directly.
  void namingAsksWithTheSelectedName() {
    useFixture();
    deselectAll(w_->editor());
    selectElement(w_->editor(), 2, true);
    Project reference = editFixture();
    Editor referenceEditor(reference);
    deselectAll(referenceEditor);
    selectElement(referenceEditor, 2, true);
    tracora::nameSelection(referenceEditor, "VCC");

    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->windowTitle(), QString("Name:"));
      auto* edit = d->findChild<QLineEdit*>("Edit1");
      QCOMPARE(edit->text(), QString("GND"));
      edit->setText("  VCC ");  // no range: any text
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    trigger("Benennen1");
    QVERIFY(dialog.handled());
    QVERIFY(f_->prompts.asked.empty());
    QCOMPARE(board().objects[2].name, std::string("VCC"));
    QVERIFY(fingerprint(w_->project(), w_->editor()) == fingerprint(reference, referenceEditor));
  }

  // The caption of the name item takes the name of the element passed in. Index 3 is the namesake
  // "GND". The track at index 0 has no name, so the first selected name is used. With no selection
  // and -1 the caption keeps only "Select: " and the item is disabled.
  void selectByNameShowsTheName() {
    useFixture();
    w_->editActions().prepareContextMenu(3);
    QCOMPARE(action("MarkiereNamen1")->text(), QString("Select: GND"));
    QVERIFY(action("MarkiereNamen1")->isEnabled());
    w_->editActions().prepareContextMenu(0);  // the track has no name: the first selected name
    QCOMPARE(action("MarkiereNamen1")->text(), QString("Select: GND"));
    deselectAll(w_->editor());
    w_->editActions().prepareContextMenu(-1);
    QCOMPARE(action("MarkiereNamen1")->text(), QString("Select: "));
    QVERIFY(!action("MarkiereNamen1")->isEnabled());
  }

  // Board > Properties: size, name and inner layers; the resize is one
  // Undo step and the canvas follows the size both ways.
  void boardPropertiesResizeIsUndone() {
    // The drawing area is installed before the fixture is loaded, and the canvas enters the board
    // so its viewport can be checked.
    DrawingArea* area = installDrawingArea(*w_);
    useFixture();
    area->canvas().enterBoard();
    const QByteArray before = writeProject(w_->project());
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->findChild<QLineEdit*>("E_Board")->text(), QString("Edit"));
      // The 1000000-unit board shows as 100.0, so entering 120.5 gives 1205000 and entering 80
      // gives 800000.
      QCOMPARE(d->findChild<QDoubleSpinBox*>("SE_BoardX")->value(), 100.0);
      QVERIFY(d->findChild<QCheckBox*>("CB_InnerLayer")->isChecked());
      d->findChild<QDoubleSpinBox*>("SE_BoardX")->setValue(120.5);
      d->findChild<QDoubleSpinBox*>("SE_BoardY")->setValue(80);
      d->findChild<QLineEdit*>("E_Board")->setText(" Main ");
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    trigger("M_BoardProperties");
    QVERIFY(dialog.handled());
    QCOMPARE(board().header.width, 1205000);
    QCOMPARE(board().header.height, 800000);
    QCOMPARE(board().name, std::string("Main"));
    // The tab shows "Main " with a trailing space, while the stored board name is trimmed to
    // "Main".
    QCOMPARE(w_->findChild<QTabBar*>("TabSet1")->tabText(0), QString("Main "));
    QCOMPARE(area->canvas().viewport().boardWidth(), 1205000);
    QVERIFY(w_->project().modified);

    trigger("M_Undo");
    QCOMPARE(board().header.width, 1000000);
    QCOMPARE(board().header.height, 500000);
    QCOMPARE(area->canvas().viewport().boardWidth(), 1000000);
    QCOMPARE(area->canvas().viewport().boardHeight(), 500000);
    // The name is not part of an undo step, so it is set back by hand before comparing the whole
    // project.
    board().name = "Edit";  // the name is not part of an undo step
    QCOMPARE(writeProject(w_->project()), before);
  }

  // In mil mode the width shows as 6299.21 for the board made by makeWindow. Entering 1000 mil
  // gives 1000 × 25.4 µm = 25.4 mm, which is 254000 units at 10000 units per mm.
  void boardPropertiesInMil() {
    w_->settings().mil = true;
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      auto* width = d->findChild<QDoubleSpinBox*>("SE_BoardX");
      QCOMPARE(width->suffix(), QString(" mil"));
      QCOMPARE(width->value(), 6299.21);  // 160 mm
      width->setValue(1000);
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    trigger("M_BoardProperties");
    QVERIFY(dialog.handled());
    QCOMPARE(board().header.width, 254000);
    // The untouched height is not converted through mil and back, so it stays exactly 1000000.
    QCOMPARE(board().header.height, 1000000);  // untouched: kept exactly
  }

  // Switching the inner layers off with elements on them asks first; Cancel
  // checks the box again and keeps the dialog open. Together with a new size
  // it is one step for Undo.
  void innerLayersOffAsksFirst() {
    // Adds one track on I1 and one on I2 so that switching the inner layers off must ask. The
    // answers Cancel and then Ok are scripted in the order the two questions come.
    useFixture();
    board().objects.append(trackAt({{0, 0}, {10000, 0}}, Layer::I1));
    board().objects.append(trackAt({{0, -5000}, {10000, -5000}}, Layer::I2));
    const size_t count = board().objects.size();
    f_->prompts.answers = {Answer::Cancel, Answer::Ok};
    const DialogWatch dialog = whenDialogOpens([this](QWidget* d) {
      auto* box = d->findChild<QCheckBox*>("CB_InnerLayer");
      box->setChecked(false);
      d->findChild<QAbstractButton*>("B_OK")->click();
      // After Cancel the dialog stays open and the box is checked again.
      QVERIFY(d->isVisible());
      QVERIFY(box->isChecked());
      QCOMPARE(f_->prompts.texts(),
               QStringList{"All elements on the inner layer I1 and I2 will be deleted.\r\rContinue ?"});
      box->setChecked(false);
      d->findChild<QDoubleSpinBox*>("SE_BoardY")->setValue(40);
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    trigger("M_BoardProperties");
    QVERIFY(dialog.handled());
    QCOMPARE(f_->prompts.asked.size(), size_t(2));
    QCOMPARE(board().header.innerLayers, std::uint8_t(0));
    QCOMPARE(board().header.layerVisible[Layer::I1 - 1], std::uint8_t(0));
    QCOMPARE(board().header.height, 400000);
    // The two inner-layer tracks are deleted and I1 is hidden. One Undo restores both the tracks
    // and the height, and leaves nothing more to undo.
    QCOMPARE(board().objects.size(), count - 2);
    QVERIFY(!action("M_SetToLayerI1")->isEnabled());
    trigger("M_Undo");
    QCOMPARE(board().objects.size(), count);
    QCOMPARE(board().header.height, 500000);
    QVERIFY(!action("M_Undo")->isEnabled());
  }

  // The fixture has no elements on I1 or I2, so no question is asked.
  void innerLayersOffWithoutElementsAsksNothing() {
    useFixture();
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      d->findChild<QCheckBox*>("CB_InnerLayer")->setChecked(false);
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    trigger("M_BoardProperties");
    QVERIFY(dialog.handled());
    QVERIFY(f_->prompts.asked.empty());
    QCOMPARE(board().header.innerLayers, std::uint8_t(0));
  }

  // The options dialog shows L + 1 and stores the value - 1; the editor
  // takes it at once, and at start from the settings.
  void undoDepthReachesTheEditor() {
    // The default limit is 50. The spin box shows 1 to 50, and the value 1 is stored as 0 in both
    // the settings and the editor.
    QCOMPARE(w_->editor().undoLimit(), 50);
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      auto* depth = d->findChild<QSpinBox*>("SE_Undo");
      QCOMPARE(depth->minimum(), 1);
      QCOMPARE(depth->maximum(), 50);
      depth->setValue(1);
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    w_->openGeneralSettings(SettingsPage::UndoDepth);
    QVERIFY(dialog.handled());
    QCOMPARE(w_->settings().undo, 0);
    QCOMPARE(w_->editor().undoLimit(), 0);
    // With the value 1 exactly one step can be taken back.
    resizeBoard(w_->editor(), 900000, 400000);
    // With limit 0, after two resizes only the second can be undone: the width goes back to 900000
    // and Undo is then disabled.
    resizeBoard(w_->editor(), 800000, 300000);
    trigger("M_Undo");
    QCOMPARE(board().header.width, 900000);
    QVERIFY(!action("M_Undo")->isEnabled());
    QVERIFY(w_->close());

    // A restarted window reads the stored value 0 again.
    auto restarted = f_->makeWindow();
    QCOMPARE(restarted->editor().undoLimit(), 0);
  }

  // The standard keys are unique and leave the mode letters and the grid
  // digits to the drawing area.
  void shortcutsDoNotClash() {
    // Each standard key must be among its item's shortcuts. Redo also answers to Ctrl+Shift+Z.
    const std::pair<const char*, QString> expected[] = {
        {"M_Undo", "Ctrl+Z"}, {"M_Redo", "Ctrl+Y"}, {"M_Cut", "Ctrl+X"},      {"M_Copy", "Ctrl+C"},
        {"M_Paste", "Ctrl+V"}, {"M_SelectAll", "Ctrl+A"}, {"M_Delete", "Del"}, {"M_Save", "Ctrl+S"}};
    for (const auto& [name, key] : expected)
      QVERIFY2(action(name)->shortcuts().contains(QKeySequence(key)), name);
    QVERIFY(action("M_Redo")->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));

    // Records which action owns each key sequence, so a second action with the same sequence fails
    // and both names are reported.
    QMap<QKeySequence, QString> owner;
    const QString modeLetters = w_->settings().hotkeys;
    for (QAction* a : w_->findChildren<QAction*>()) {
      for (const QKeySequence& k : a->shortcuts()) {
        QVERIFY2(!owner.contains(k), qPrintable(k.toString() + ": " + owner.value(k) + " and " + a->objectName()));
        owner.insert(k, a->objectName());
        const QString s = k.toString();
        // Only a sequence whose text is a single character counts as a bare key: "A" does, while
        // "F5" and "Del" do not. A bare key may be neither one of the mode letters from the
        // settings hotkeys nor a digit.
        const bool bareKey = s.size() == 1;
        QVERIFY2(!(bareKey && (modeLetters.contains(s) || s[0].isDigit())), qPrintable(a->objectName() + ": " + s));
      }
    }
  }
};

// QTEST_MAIN provides main, which runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(EditCommandsTest)
#include "EditCommandsTest.moc"
