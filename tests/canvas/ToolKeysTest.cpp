// SPDX-License-Identifier: GPL-3.0-or-later
// The tool bar and the keys in the main window: pad shape, via option and
// SMD sides into the selection, the SMD side swap, the double click that
// takes sizes over, the key panel, the pending connection line and the
// blinking of the Test mode's set.
#include <QAbstractScrollArea>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QtTest>

#include "BoardWindow.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/toolpanel/LengthSpin.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/canvas/ModeCursors.h"
#include "app/properties/PropertiesDock.h"
#include "checks/ObjectBounds.h"
#include "editor/ModeController.h"
#include "editor/TextTool.h"
#include "model/PadShape.h"
#include "view/ColourScheme.h"

using namespace tracora;

namespace {

// Wraps the board window with helpers that turn board coordinates into widget pixels through
// pixel() and feed synthetic mouse and key events to it, so each test drives the canvas the way a
// user would.
struct Window : BoardWindow {
  // Sends a move with no button held. Modifiers given here reach the canvas with the move, which
  // is how the key-panel test presents SHIFT without a key event.
  void move(double x, double y, Qt::KeyboardModifiers m = Qt::NoModifier) {
    send(QEvent::MouseMove, pixel(x, y), Qt::NoButton, Qt::NoButton, m);
  }
  // Moves to the spot before pressing, so hover state such as capture and cursor is set up there
  // first, as with a real pointer.
  void click(double x, double y) {
    move(x, y);
    send(QEvent::MouseButtonPress, pixel(x, y), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pixel(x, y), Qt::LeftButton, Qt::NoButton);
  }
  // Follows Qt's order for a real double click: a full click, then the double-click event and a
  // second release.
  void doubleClick(double x, double y) {
    click(x, y);
    send(QEvent::MouseButtonDblClick, pixel(x, y), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pixel(x, y), Qt::LeftButton, Qt::NoButton);
  }
  // Sends the key straight to the canvas, so the result does not depend on which widget has focus.
  void key(QEvent::Type type, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(type, k, m);
    QCoreApplication::sendEvent(&area->canvas(), &e);
  }
  // Looks the child up by object name and returns null when no child has that name, so the tests
  // check the pointers before they use them.
  template <class T>
  T* named(const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  // The size of the undo stack; the tests use it to check that one edit, one drag or one flip adds
  // exactly one step.
  size_t undoSteps() { return board().history.undo.size(); }
  // Grabs the whole surface and reads one pixel, so the colour reflects what is actually painted
  // after any pending update.
  QColor shot(QPoint at) { return QColor(surface->grab().toImage().pixel(at)); }
};

// An SMD pad on C1, sx wide and sy high. makeSmd takes the layer between the two sizes.
LayoutObject smdAt(float x, float y, float sx, float sy) { return LayoutObject::makeSmd({x, y}, sx, Layer::C1, sy); }

// A form-1 pad on C1. Its outer size shows as 1.800 mm in the properties test.
LayoutObject padAt(float x, float y) {
  LayoutObject p = LayoutObject::makePad({x, y}, Layer::C1, 1, 3000, 9000);
  // Rebuilds the outline points after construction, so the pad carries the same kind of points the
  // shape test counts with padPointCount.
  rebuildPadPoints(p, -1);
  return p;
}

}  // namespace

// Each private slot is one QtTest case and builds its own window, so no state carries from one
// case to the next.
class ToolKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void smdSidesAndTheirSwapChangeTheSelectedPad() {
    Window w;
    // Only the first SMD gets clicked. The second one shows that edits touch the selection alone.
    w.objects().append(smdAt(30000, -25000, 10000, 20000));
    w.objects().append(smdAt(60000, -25000, 30000, 30000));  // not selected
    auto* x = w.named<LengthSpin>("SE_SMDPad_X");
    auto* y = w.named<LengthSpin>("SE_SMDPad_Y");
    auto* flip = w.named<QToolButton>("SE_FlipSMD");
    QVERIFY(x && y && flip);
    // Selecting the SMD loads its sizes into the tool fields. The red style marks values taken
    // from the selection; tool values are yellow.
    w.click(30000, -25000);
    QCOMPARE(x->units(), std::int64_t(10000));
    QCOMPARE(y->units(), std::int64_t(20000));
    QVERIFY(x->styleSheet().contains("#c00000"));
    // 0.6 mm becomes 6000 units (10000 units per mm). Only size1 of the selected pad changes, and
    // the edit is one undo step.
    x->setValue(0.6);  // typed: 0.6 mm
    QCOMPARE(w.objects()[0].size1, 6000.f);
    QCOMPARE(w.objects()[0].size2, 20000.f);
    QCOMPARE(w.objects()[1].size1, 30000.f);
    QCOMPARE(w.undoSteps(), size_t(1));
    // The flip swaps size1 and size2 of the selection, and both fields follow (20000 and 6000) as
    // a second undo step.
    flip->click();
    QCOMPARE(w.objects()[0].size1, 20000.f);
    QCOMPARE(w.objects()[0].size2, 6000.f);
    QCOMPARE(x->units(), std::int64_t(20000));
    QCOMPARE(y->units(), std::int64_t(6000));
    QCOMPARE(w.undoSteps(), size_t(2));
    // Undoing the flip brings size1 back to 6000 and leaves one step on the stack, which the
    // unselected flip below must not add to.
    QVERIFY(w.editor().undo());
    QCOMPARE(w.objects()[0].size1, 6000.f);
    // Nothing selected: only the tool values swap, without an undo step.
    w.click(90000, -80000);
    const ToolValues before = w.editor().settings;
    flip->click();
    QCOMPARE(w.editor().settings.smdSizeX, before.smdSizeY);
    QCOMPARE(w.editor().settings.smdSizeY, before.smdSizeX);
    QCOMPARE(x->units(), std::int64_t(before.smdSizeY));
    QCOMPARE(w.undoSteps(), size_t(1));
  }

  void padShapeAndViaGoIntoTheSelectedPads() {
    Window w;
    w.objects().append(padAt(30000, -25000));
    // The actions are found by their object names as they stand.
    QAction* square = actionNamed(w.window.get(), "LAForm3");
    QAction* round = actionNamed(w.window.get(), "LAForm1");
    QAction* via = actionNamed(w.window.get(), "Durchkontaktierung1");
    QVERIFY(square && round && via);
    QAction* padButton = actionNamed(w.window.get(), "SB_Circle");
    // The pad tool's icon is captured before the shape changes, so the test can see that it
    // redraws.
    const QImage roundGlyph = padButton->icon().pixmap(24, 24).toImage();
    // Selecting the round pad makes the form menu show the pad's form.
    w.click(30000, -25000);
    QVERIFY(round->isChecked());
    square->trigger();
    // The pad button shows the chosen shape.
    QVERIFY(padButton->icon().pixmap(24, 24).toImage() != roundGlyph);
    // Form 3 also rebuilds the outline to padPointCount(3) points, in one undo step.
    QCOMPARE(int(w.objects()[0].form), 3);
    QCOMPARE(w.objects()[0].points.size(), size_t(padPointCount(3)));
    QCOMPARE(w.undoSteps(), size_t(1));
    via->trigger();
    QCOMPARE(int(w.objects()[0].via), 1);
    QCOMPARE(w.undoSteps(), size_t(2));
    // The menu shows the tool values again once nothing is selected, and the
    // pad's again when it is.
    w.editor().settings.padForm = 1;
    w.editor().settings.via = false;
    w.click(90000, -80000);
    QVERIFY(round->isChecked());
    QVERIFY(!via->isChecked());
    w.click(30000, -25000);
    QVERIFY(square->isChecked());
    QVERIFY(via->isChecked());
    // A selection without a pad on copper has no via to set: the item is off.
    QVERIFY(via->isEnabled());
    w.objects().append(smdAt(60000, -25000, 10000, 10000));
    w.click(60000, -25000);
    QVERIFY(!via->isEnabled());
    w.click(90000, -80000);
    QVERIFY(via->isEnabled());
  }

  void aDoubleClickTakesTheSizesOfTheClickedElement() {
    Window w;
    w.objects().append(smdAt(30000, -25000, 12000, 7000));
    LayoutObject t = LayoutObject::makeTrack(5000, Layer::C1);
    t.points = {{50000, -60000}, {70000, -60000}};
    w.objects().append(std::move(t));
    // A double click copies the SMD's sizes into the tool settings. trackWidth keeps its default
    // of 8000 because no track was hit.
    w.doubleClick(30000, -25000);
    QCOMPARE(w.editor().settings.smdSizeX, 12000);
    QCOMPARE(w.editor().settings.smdSizeY, 7000);
    QCOMPARE(w.editor().settings.trackWidth, 8000);  // no track selected
    // The point (60000, -60000) lies on the track's segment from x 50000 to 70000, so its width of
    // 5000 is taken.
    w.doubleClick(60000, -60000);
    QCOMPARE(w.editor().settings.trackWidth, 5000);
    // Shown as the tool value once the selection is gone; the board is
    // unchanged.
    w.click(90000, -80000);
    QCOMPARE(w.named<LengthSpin>("SE_SMDPad_X")->units(), std::int64_t(12000));
    QVERIFY(w.named<LengthSpin>("SE_SMDPad_X")->styleSheet().contains("yellow"));
    QCOMPARE(w.undoSteps(), size_t(0));
    // Switched off in the options: a double click takes nothing.
    w.window->settings().doubleClickCapture = false;
    w.doubleClick(30000, -25000);
    w.doubleClick(60000, -60000);
    QCOMPARE(w.editor().settings.trackWidth, 5000);
  }

  void theKeyPanelNamesTheModifiersOverTheBoard() {
    Window w;
    auto* panel = w.named<QWidget>("KeyPanel");
    QVERIFY(panel);
    const auto label = [&](const char* name) { return w.named<QLabel>(name); };
    // In Edit mode with nothing being dragged, the panel stays hidden.
    w.move(10000, -10000);
    QVERIFY(panel->isHidden());  // Edit, nothing dragged
    // Track mode shows the panel with the meanings of CTRL and SHIFT. The SPACE row stays hidden
    // until drawing starts.
    w.editing->modes().setMouseMode(MouseMode::Track);
    w.move(10000, -10000);
    QVERIFY(!panel->isHidden());
    QCOMPARE(label("L_Key_Strg")->text(), QStringLiteral(" CTRL "));
    QCOMPARE(label("L_Key_Strg2")->text(), QStringLiteral(" = Grid off   "));
    QCOMPARE(label("L_Key_Shift2")->text(), QStringLiteral(" = 1/2 grid   "));
    QVERIFY(label("L_Key_Leer")->isHidden());
    QVERIFY(!label("L_Key_Strg")->styleSheet().contains("green"));
    // Holding CTRL turns its label green and changes what SHIFT means, so the SHIFT row depends on
    // the other modifier.
    w.key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(label("L_Key_Strg")->styleSheet().contains("green"));
    QCOMPARE(label("L_Key_Shift2")->text(), QStringLiteral(" = Capture off   "));
    w.key(QEvent::KeyRelease, Qt::Key_Control);
    QVERIFY(!label("L_Key_Strg")->styleSheet().contains("green"));
    // SHIFT arrives only as a modifier on a move, so the panel also reads modifiers from mouse
    // events.
    w.move(10000, -10000, Qt::ShiftModifier);
    QVERIFY(label("L_Key_Shift")->styleSheet().contains("green"));
    QCOMPARE(label("L_Key_Shift2")->text(), QStringLiteral(" = 1/2 grid   "));
    // Drawing: SPACE and the bend-mode counter.
    w.click(10000, -10000);
    QVERIFY(!label("L_Key_Leer")->isHidden());
    QCOMPARE(label("L_Key_Leer2")->text(), QStringLiteral(" = Change bend mode  "));
    QCOMPARE(label("L_Key_Leer3")->text(), QStringLiteral("[1/5]"));
    w.surface->setFocus();
    // SPACE cycles the bend mode, and the counter advances to 2 of 5.
    QTest::keyClick(&w.area->canvas(), Qt::Key_Space);
    QCOMPARE(label("L_Key_Leer3")->text(), QStringLiteral("[2/5]"));
    // The pointer leaves the board.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w.surface, &leave);
    QVERIFY(panel->isHidden());
  }

  void theConnectionModeDrawsTheLineToThePointer() {
    Window w;
    w.objects().append(padAt(20000, -25000));
    w.objects().append(padAt(80000, -25000));
    w.editing->modes().setMouseMode(MouseMode::Connection);
    // Halfway between the start pad (20000, -25000) and the pointer (60000, -10000) is (40000,
    // -17500).
    const QPoint middle = w.pixel(40000, -17500);  // halfway to the pointer
    w.move(60000, -10000);
    // The colour there before any pad is chosen serves as the baseline without a line.
    const QColor without = w.shot(middle);
    // Clicking the first pad starts a pending connection, and the help text asks for the second
    // pad.
    w.click(20000, -25000);
    QCOMPARE(w.named<QLabel>("L_Hilfetext")->text(),
             QStringLiteral("CONNECTION:  Select second pad for connection, abort with right mouse button"));
    w.move(60000, -10000);
    const QColor rubberband = ColourScheme::standard().colour(SchemeEntry::Rubberband);
    // The midpoint must be closer to the rubberband colour than the baseline is, measured as the
    // sum of absolute RGB differences. This tolerates antialiasing.
    const QColor with = w.shot(middle);
    QVERIFY2(with != without, "no line drawn");
    QVERIFY(std::abs(with.red() - rubberband.red()) + std::abs(with.green() - rubberband.green()) +
                std::abs(with.blue() - rubberband.blue()) <
            std::abs(without.red() - rubberband.red()) + std::abs(without.green() - rubberband.green()) +
                std::abs(without.blue() - rubberband.blue()));
    // The right button drops it; nothing was connected.
    w.send(QEvent::MouseButtonPress, w.pixel(60000, -10000), Qt::RightButton, Qt::RightButton);
    w.send(QEvent::MouseButtonRelease, w.pixel(60000, -10000), Qt::RightButton, Qt::NoButton);
    QCOMPARE(w.editor().mode, MouseMode::Connection);
    QCOMPARE(w.shot(middle), without);
    QVERIFY(w.objects()[0].connections.empty());
    // Over a connection the cursor cuts.
    const auto cursorIs = [&](CursorShape shape) {
      return w.surface->cursor().pixmap().toImage() == shapeCursor(shape).pixmap().toImage();
    };
    QVERIFY(cursorIs(CursorShape::Connect));
    // The connection is added on both pads, as the connectivity test does, and a refresh makes the
    // canvas draw it.
    w.objects()[0].connections.push_back(w.objects()[1].id());
    w.objects()[1].connections.push_back(w.objects()[0].id());
    w.area->canvas().refresh();
    // (40000, -25000) lies on the straight line between the two pads at y -25000.
    const QColor plain = w.shot(w.pixel(40000, -25000));
    // Hovering on the connection line switches to the cut cursor and marks the line.
    w.move(50000, -25000);
    QVERIFY(cursorIs(CursorShape::Cut));
    // Marked in magenta, its pads not selected.
    const QColor marked = w.shot(w.pixel(40000, -25000));
    // Magenta here means less green than the unmarked line and more red than green. Marking must
    // not select the pads.
    QVERIFY2(marked.green() < plain.green() && marked.red() > marked.green(), qPrintable(marked.name() + plain.name()));
    QVERIFY(!w.objects()[0].selected && !w.objects()[1].selected);
    // 20000 units off the line, the cursor goes back to Connect.
    w.move(50000, -45000);
    QVERIFY(cursorIs(CursorShape::Connect));
  }

  void aKnobDragIsOneUndoStepAndItsClickOneFineStepWithCtrl() {
    Window w;
    LayoutObject t = LayoutObject::makeTrack(2000, Layer::C1);
    t.points = {{10000, -20000}, {40000, -20000}};
    w.objects().append(std::move(t));
    auto* spin = w.named<LengthSpin>("SE_Breite");
    auto* knob = w.named<QWidget>("SE_Breite_Knob");
    QVERIFY(spin && knob);
    // Selecting the 0.2 mm track loads 2000 into the width field that the knob drives.
    w.click(20000, -20000);
    QCOMPARE(spin->units(), std::int64_t(2000));
    // Sends a mouse event at x 7 and the given y in the knob's own coordinates, with a matching
    // global position.
    const auto mouse = [&](QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers m = Qt::NoModifier) {
      const QPointF at(7, y);
      QMouseEvent e(type, at, knob->mapToGlobal(at), button, buttons, m);
      QCoreApplication::sendEvent(knob, &e);
    };
    // Hovered, the status bar shows the knob's hint.
    QStatusTipEvent tip(knob->statusTip());
    QCoreApplication::sendEvent(knob, &tip);
    QCOMPARE(w.window->statusBar()->currentMessage(), QStringLiteral("Click and move mouse to adjust the value"));
    mouse(QEvent::MouseButtonPress, 11, Qt::LeftButton, Qt::LeftButton);
    // Up by 8, 16 and 24 pixels: coarse steps of 0.5 mm, faster and faster.
    for (int y : {3, -5, -13}) mouse(QEvent::MouseMove, y, Qt::NoButton, Qt::LeftButton);
    auto* panel = w.named<QWidget>("KeyPanel");
    // During the drag the panel shows that CTRL means fine adjustment, the help text explains the
    // drag, and the status tip is cleared.
    QVERIFY(!panel->isHidden());
    QCOMPARE(w.named<QLabel>("L_Key_Strg2")->text(), QStringLiteral(" = Fine adjustment   "));
    QCOMPARE(w.named<QLabel>("L_Hilfetext")->text(), QStringLiteral("Move mouse up/down to adjust value"));
    QVERIFY(w.window->statusBar()->currentMessage().isEmpty());
    mouse(QEvent::MouseButtonRelease, -13, Qt::LeftButton, Qt::NoButton);
    QVERIFY(panel->isHidden());
    // 2000 rounds up to 5000 on the first coarse step, then goes to 15000 and 30000. The whole
    // drag is one undo step, and snapshot suppression ends with the release.
    QCOMPARE(w.objects()[0].width, 30000);  // 0.2 -> 0.5 (rounded), 1.5, 3.0 mm
    QCOMPARE(w.undoSteps(), size_t(1));
    QVERIFY(!w.editor().snapshotsSuppressed());
    QVERIFY(w.editor().undo());
    QCOMPARE(w.objects()[0].width, 2000);
    // A click with CTRL: one fine step, its own undo step.
    w.click(20000, -20000);
    // A CTRL click without movement makes one fine step of 500 units (0.05 mm). It is the only
    // step on the stack, which the undo emptied.
    mouse(QEvent::MouseButtonPress, 11, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    mouse(QEvent::MouseButtonRelease, 11, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(w.objects()[0].width, 2500);
    QCOMPARE(w.undoSteps(), size_t(1));
  }

  void trackModeShowsWhereAHoveredPadsConnectionsLead() {
    Window w;
    LayoutObject a = padAt(20000, -25000), b = padAt(80000, -25000);
    // The two pads are joined by connections on both sides before they go into the board.
    a.connections.push_back(b.id());
    b.connections.push_back(a.id());
    w.objects().append(std::move(a));
    w.objects().append(std::move(b));
    w.editing->modes().setMouseMode(MouseMode::Track);
    // The point is 5000 above the partner's centre. That is on its copper ring, and off the
    // horizontal crosshair line, which runs through both pads at y -25000.
    const QPoint onPartner = w.pixel(80000, -25000 - 5000);  // on the copper ring, off the crosshair
    // The plain colour is sampled with the pointer away from both pads.
    w.move(50000, -45000);
    const QColor plain = w.shot(onPartner);
    // Hovering pad a captures it and draws its partner differently, without selecting either pad.
    w.move(20000, -25000);
    QVERIFY(w.editor().captured);
    const QColor marked = w.shot(onPartner);
    QVERIFY2(marked != plain, qPrintable(marked.name()));
    QVERIFY(!w.objects()[0].selected && !w.objects()[1].selected);
    w.move(50000, -45000);
    QCOMPARE(w.shot(onPartner), plain);
  }

  void theTestModesSetBlinksWhenTheOptionsSaySo() {
    Window w;
    BoardCanvas& canvas = w.area->canvas();
    QVERIFY(!canvas.blinking());
    // Test mode starts the blinking and Standard mode stops it.
    actionNamed(w.window.get(), "SB_Test")->trigger();
    QVERIFY(canvas.blinking());
    actionNamed(w.window.get(), "SB_Standard")->trigger();
    QVERIFY(!canvas.blinking());
    // The settings change only takes effect once settingsChanged is emitted. After that, test mode
    // no longer blinks.
    w.window->settings().blinkTest = false;
    emit w.window->settingsChanged();
    actionNamed(w.window.get(), "SB_Test")->trigger();
    QVERIFY(!canvas.blinking());
  }

  void theCaptureAndRubberbandButtonsSwitchTheirSettings() {
    Window w;
    auto* capture = w.named<QToolButton>("SB_Fang");
    auto* rubberband = w.named<QToolButton>("SB_Gummiband");
    QVERIFY(capture && rubberband);
    // Capture starts on. Each click toggles the button, the mode options and the stored settings
    // together.
    QVERIFY(capture->isChecked() && w.editing->modes().options.capture);
    capture->click();
    QVERIFY(!capture->isChecked() && !w.editing->modes().options.capture && !w.window->settings().capture);
    capture->click();
    QVERIFY(w.editing->modes().options.capture && w.window->settings().capture);
    // Off, small range, big range, off: the editor, the settings and the glyph follow.
    QCOMPARE(w.editor().settings.rubberband, 0);
    QList<QImage> glyphs{rubberband->icon().pixmap(20, 20).toImage()};
    // Each click steps the rubberband level 0 to 1 to 2 and back to 0. The editor and the settings
    // follow, and the glyph is distinct per level, so the first and last glyphs match.
    for (int level : {1, 2, 0}) {
      rubberband->click();
      QCOMPARE(w.editor().settings.rubberband, level);
      QCOMPARE(w.window->settings().rubberbandCapture, level);
      glyphs.append(rubberband->icon().pixmap(20, 20).toImage());
    }
    QVERIFY(glyphs[0] != glyphs[1] && glyphs[1] != glyphs[2] && glyphs[0] == glyphs[3]);
  }

  void aPadDraggedWithTheRubberbandOnTakesItsTrackAlong() {
    Window w;
    // One click from level 0 gives level 1, the small range.
    w.named<QToolButton>("SB_Gummiband")->click();  // small range
    w.objects().append(padAt(30000, -25000));
    LayoutObject t = LayoutObject::makeTrack(2000, Layer::C1);
    // The track starts at the pad's centre, so the rubberband finds its end on the pad.
    t.points = {{30000, -25000}, {80000, -25000}};
    w.objects().append(std::move(t));
    const QPoint from = w.pixel(30000, -25000), to = w.pixel(50000, -35000);
    w.send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    w.send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // An intermediate move comes first, so the drag is under way before it reaches its target.
    w.send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    // While dragged, the track is drawn following the pad (its old line is gone).
    const QPoint oldLine = w.pixel(40000, -25000), newLine = w.pixel(65000, -30000);
    w.send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // Empty board well below both lines gives the background colour.
    const QColor background = w.shot(w.pixel(40000, -45000));
    QCOMPARE(w.shot(oldLine), background);
    QVERIFY(w.shot(newLine) != background);
    // On release the pad's x becomes 50000. Only the track's end on the pad follows; its far end
    // stays at (80000, -25000).
    w.send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w.objects()[0].x, 50000.f);
    QCOMPARE(w.objects()[1].points[0], (PointF{50000, -35000}));
    QCOMPARE(w.objects()[1].points[1], (PointF{80000, -25000}));
    // Pad and track move together as one undo step, and one undo restores both.
    QCOMPARE(w.undoSteps(), size_t(1));
    QVERIFY(w.editor().undo());
    QCOMPARE(w.objects()[1].points[0], (PointF{30000, -25000}));
    QCOMPARE(w.objects()[0].x, 30000.f);
  }

  void theFloatingTextFollowsThePointer() {
    Window w;
    // The board origin, (20000, -45000), is where the checks below expect the text to start.
    w.board().header.originX = 20000;
    w.board().header.originY = -45000;
    TextSession session;
    session.settings.text = "HH";
    // askText returns true without touching the settings, so the tool starts with the text "HH"
    // and no dialog.
    session.askText = [](TextToolSettings&) { return true; };
    // The factory returns null when start() fails, which keeps the mode from getting a tool.
    w.editing->modes().setToolFactory(MouseMode::Text, [&session](Editor& e, const ModeOptions& o) {
      auto tool = std::make_unique<TextTool>(e, o, session);
      return tool->start() ? std::unique_ptr<MouseTool>(std::move(tool)) : nullptr;
    });
    const PointF p{60000, -20000};
    w.move(p.x, p.y);
    // This image is taken before the text tool exists, so every pixel of text in the later image
    // counts as a change.
    const QImage before = w.surface->grab().toImage();
    w.editing->modes().setMouseMode(MouseMode::Text);
    w.surface->grab();  // the board is drawn with the text at its start
    // Moving away and back makes the floating text follow the pointer rather than stay where it
    // was first drawn.
    w.move(p.x + 10000, p.y);
    w.move(p.x, p.y);
    // The floating text is the last object, and its x equals the pointer's.
    const LayoutObject& text = w.objects().back();
    QCOMPARE(text.x, p.x);
    const QImage after = w.surface->grab().toImage();
    // Pixels that differ within the text's box at a position, away from the
    // crosshair lines through the pointer.
    const Rect b = bounds(text, GeometryContext::forBoard(w.board().header));
    const auto changed = [&](double dx, double dy) {
      // Board y grows upward, so maxY gives the top edge in pixels.
      const QRect box = QRectF(w.pixel(b.minX + dx, b.maxY + dy), w.pixel(b.maxX + dx, b.minY + dy)).toRect();
      const QPoint c = w.pixel(p.x, p.y);
      int n = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
          if (std::abs(x - c.x()) > 2 && std::abs(y - c.y()) > 2 && before.pixel(x, y) != after.pixel(x, y)) ++n;
      return n;
    };
    QVERIFY(changed(0, 0) > 200);  // shown at the pointer
    // dx = 20000 - 60000 and dy = -45000 - (-20000) move the box onto the origin. Nothing may be
    // left drawn there.
    QCOMPARE(changed(20000 - p.x, -45000 - p.y), 0);  // not where it started
    // A click fixes it there and the next text floats.
    w.click(p.x, p.y);
    QCOMPARE(w.objects().size(), size_t(2));
    QCOMPARE(w.objects()[0].x, p.x);
    QCOMPARE(w.objects()[0].visible, std::uint8_t(1));
  }

  void arrowKeysSizeTheToolFieldsAtOnce() {
    Window w;
    auto* outer = w.named<LengthSpin>("SE_Aussen");
    auto* drill = w.named<LengthSpin>("SE_Innen");
    QVERIFY(outer && drill);
    // The pad tool's fields are shown, so the arrow keys size them.
    actionNamed(w.window.get(), "SB_Circle")->trigger();
    const std::int64_t before = outer->units(), drillBefore = drill->units();
    // Up adds 100 units (0.01 mm) to the outer size. CTRL+Left takes 1000 units (0.1 mm) from the
    // drill.
    w.key(QEvent::KeyPress, Qt::Key_Up);
    QCOMPARE(outer->units(), before + 100);
    w.key(QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(drill->units(), drillBefore - 1000);
  }

  void enterInAToolFieldTakesTheValueAndGivesTheKeysBack() {
    Window w;
    auto* outer = w.named<LengthSpin>("SE_Aussen");
    QVERIFY(outer);
    actionNamed(w.window.get(), "SB_Circle")->trigger();
    outer->setFocus();
    outer->selectAll();
    // 2.5 mm becomes 25000 units, and Return moves focus back to the canvas, so board keys work
    // again.
    QTest::keyClicks(outer, "2.5");
    QTest::keyClick(outer, Qt::Key_Return);
    QCOMPARE(w.editor().settings.padOuterDiameter, 25000);
    QCOMPARE(w.window->focusWidget(), static_cast<QWidget*>(&w.area->canvas()));
  }

  void thePropertiesPanelFollowsTheUnitSwitchAtOnce() {
    Window w;
    showPropertiesPanel(*w.window);
    w.objects().append(padAt(30000, -25000));
    w.click(30000, -25000);
    QLineEdit* x = nullptr;
    // Two widgets share the name SE_Aussen. The line edit inside the tool's spin box has the spin
    // box as its parent, so the other one is the properties field.
    for (auto* e : w.window->findChildren<QLineEdit*>(QStringLiteral("SE_Aussen")))
      if (!qobject_cast<QDoubleSpinBox*>(e->parentWidget())) x = e;
    QVERIFY(x);
    // padAt's outer size reads 1.800 in mm.
    QCOMPARE(x->text(), QStringLiteral("1.800"));
    w.area->setUnit(LengthUnit::Mil);
    // 1.8 mm / 0.0254 mm per mil = 70.87 mil, so the field reformats as soon as the unit switches.
    QVERIFY2(x->text().startsWith(QStringLiteral("70.")), qPrintable(x->text()));  // 1.8 mm = 70.87 mil
  }

  void oneDragOfTheSpokeSliderIsOneUndoStep() {
    Window w;
    showPropertiesPanel(*w.window);
    LayoutObject pad = padAt(30000, -25000);
    // A thermal pad with spokes at 100 percent makes the spoke slider appear.
    pad.thermal = 1;
    pad.spokePercent = 100;
    w.objects().append(std::move(pad));
    w.click(30000, -25000);
    auto* slider = w.named<QSlider>("TB_ThermalWidth");
    QVERIFY(slider);
    // setSliderDown brackets the three value changes as one drag, like a held handle, and the
    // release commits them as one undo step.
    slider->setSliderDown(true);
    for (int v : {slider->value() + 5, slider->value() + 10, slider->value() + 15}) slider->setValue(v);
    slider->setSliderDown(false);
    const int dragged = slider->value();
    QCOMPARE(int(w.objects()[0].spokePercent), dragged);
    QCOMPARE(w.undoSteps(), size_t(1));
    QVERIFY(!w.editor().snapshotsSuppressed());
    // A change while the slider is not held is its own undo step.
    slider->setValue(dragged - 5);  // a step of its own
    QCOMPARE(w.undoSteps(), size_t(2));
  }
};

QTEST_MAIN(ToolKeysTest)
#include "ToolKeysTest.moc"
