// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse modes in the main window: the tool panel's buttons and keys,
// drawing with the real canvas's mouse events, moves, the layer and
// ground-plane panels and the solder-mask reset.
#include <QAbstractScrollArea>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include "BoardWindow.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/toolpanel/LengthSpin.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/canvas/toolpanel/ModePanel.h"
#include "editor/ModeController.h"
#include "model/TextStrokes.h"

using namespace tracora;

namespace {

// The board window with the origin at the bottom left and nothing modified.
struct ModeWindow : BoardWindow {
  ModeWindow() { window->project().modified = false; }
  void click(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = pixel(x, y);
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, button, button);
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  void drag(double x0, double y0, double x1, double y1) {
    send(QEvent::MouseMove, pixel(x0, y0), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, pixel(x0, y0), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, pixel((x0 + x1) / 2, (y0 + y1) / 2), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, pixel(x1, y1), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pixel(x1, y1), Qt::LeftButton, Qt::NoButton);
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    surface->setFocus();
    QTest::keyClick(&area->canvas(), Qt::Key(k), m);
  }
  void press(const char* name) {
    QAction* a = actionNamed(window.get(), name);
    QVERIFY2(a, name);
    a->trigger();
  }
  QToolButton* button(const char* name) { return window->findChild<QToolButton*>(QString::fromLatin1(name)); }
  QString helpLine() { return window->findChild<QLabel*>("L_Hilfetext")->text(); }
};

}  // namespace

class CanvasModesTest : public QObject {
  Q_OBJECT

 private slots:
  // The copper of a plane's net is built once per state of the board: a
  // second picture reuses it; while a drag holds its change open the
  // objects move before the edit count does, so every picture then builds
  // its own and the picture at the end of the drag is the one after it.
  void planeNetCopperIsKeptBetweenPicturesButNotDuringADrag() {
    ModeWindow w;
    Board& b = w.board();
    b.header.groundPlane[Layer::C1 - 1] = 1;
    b.header.planeNet[Layer::C1 - 1] = "GND";
    LayoutObject pad = LayoutObject::makePad({40000, -40000}, Layer::C1, 1, 3000, 12000);
    pad.clearance = 10000;
    pad.net = "GND";
    w.objects().append(pad);
    LayoutObject track = LayoutObject::makeTrack(4000, Layer::C1);
    track.points = {{100000, -40000}, {100000, -200000}};
    track.clearance = 10000;
    w.objects().append(track);
    w.editor().noteEdit();
    BoardCanvas& canvas = w.area->canvas();
    auto picture = [&w] { return w.surface->grab().toImage(); };
    picture();
    const std::uint64_t builds = canvas.planeNetCache().builds();
    QVERIFY(builds >= 1);
    const QImage before = picture();
    QCOMPARE(canvas.planeNetCache().builds(), builds);
    // The track dragged onto the GND pad while the change is held open.
    BoardChange drag = w.editor().holdChange();
    drag.reposition(w.objects().back()).points[0] = {40000, -40000};
    const QImage during = picture();
    drag.finish();
    const QImage after = picture();
    QCOMPARE(canvas.planeNetCache().builds(), builds + 1);
    QVERIFY(after != before);
    QCOMPARE(during, after);
  }

  // A rubberband whose pads a track already joins disappears while the
  // setting is on (the default) and in every mode but Connection; an open
  // one stays.
  void joinedRubberbandsAreHidden() {
    ModeWindow w;
    ObjectList& list = w.objects();
    auto pad = [&list](float x, float y) -> LayoutObject& {
      return list.append(LayoutObject::makePad({x, y}, Layer::C1, 1, 3000, 8000));
    };
    auto connect = [](LayoutObject& a, LayoutObject& b) {
      a.connections.push_back(b.id());
      b.connections.push_back(a.id());
    };
    connect(pad(20000, -20000), pad(60000, -20000));  // joined by the track below
    connect(pad(20000, -60000), pad(60000, -60000));  // open
    LayoutObject track = LayoutObject::makeTrack(3000, Layer::C1);
    track.points = {{20000, -20000}, {20000, -40000}, {60000, -40000}, {60000, -20000}};
    list.append(track);
    w.editor().selectionChanged();
    const QColor band = w.area->canvas().colourScheme().colour(SchemeEntry::Rubberband);
    // Whether the band's colour shows on the straight line between two pads.
    auto drawn = [&](double y) {
      const QImage shot = w.surface->grab().toImage();
      const QPoint mid = w.pixel(40000, y);
      // The 1-pixel line is antialiased over two rows: a pixel clearly
      // nearer the band's colour than the background 8 rows away is enough.
      auto distance = [&band](const QColor& c) {
        return std::abs(c.red() - band.red()) + std::abs(c.green() - band.green()) + std::abs(c.blue() - band.blue());
      };
      const int background = distance(shot.pixelColor(mid + QPoint(0, 8)));
      for (int dy = -2; dy <= 2; ++dy)
        if (distance(shot.pixelColor(mid + QPoint(0, dy))) * 4 < background * 3) return true;
      return false;
    };
    QVERIFY(drawn(-60000));
    QVERIFY(!drawn(-20000));
    w.press("SB_Connect");
    QVERIFY(drawn(-20000));
    w.press("SB_Standard");
    QVERIFY(!drawn(-20000));
    w.window->settings().hideJoinedRubberbands = false;
    w.area->canvas().refresh();
    QVERIFY(drawn(-20000));
  }

  // The options' "test follows rubberbands" reaches the Test mode.
  void testModeFollowsConnectionsAsSet() {
    ModeWindow w;
    QVERIFY(!w.editing->modes().options.testFollowsConnections);
    w.window->settings().testRubberbands = true;
    emit w.window->settingsChanged();
    QVERIFY(w.editing->modes().options.testFollowsConnections);
  }

  // A double click on a text opens the text dialog on it; OK changes the
  // text as one undo step.
  void aDoubleClickOnATextOpensItsDialog() {
    ModeWindow w;
    LayoutObject t = LayoutObject::makeText({300000, -250000}, "AB", false, false, Layer::C1, 1, 1, 40000, 0);
    generateStrokes(t);
    QVERIFY(!t.strokes.empty());
    const ObjectId id = t.id();
    w.objects().append(std::move(t));
    const TextStroke& first = w.objects()[0].strokes.front();
    const PointF onStroke = first.points.front();
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->objectName(), QStringLiteral("TLinienText_Dlg"));
      auto* text = d->findChild<QLineEdit*>("E_Text");
      QCOMPARE(text->text(), QStringLiteral("AB"));
      text->setText(QStringLiteral("ABC"));
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    const QPoint at = w.pixel(onStroke.x, onStroke.y);
    w.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    w.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    w.send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    w.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QVERIFY(dialog.handled());
    QCOMPARE(QString::fromStdString(w.objects().find(id)->text), QStringLiteral("ABC"));
    QVERIFY(w.editor().undo());
    QCOMPARE(QString::fromStdString(w.objects().find(id)->text), QStringLiteral("AB"));
  }

  void everyModeHasItsButtonHotkeyAndHelpLine() {
    ModeWindow w;
    struct Case {
      const char* button;
      MouseMode mode;
      int key;
      const char* help;
    } cases[] = {
        {"SB_Line", MouseMode::Track, Qt::Key_T, "TRACK:  Click left to select start point"},
        {"SB_Circle", MouseMode::Pad, Qt::Key_P, "PAD:  Place with left mouse button, abort with right mouse button"},
        {"SB_Zoom", MouseMode::Zoom, Qt::Key_Z, "ZOOM:  Left=Zoom +  |  Right=Zoom -  |  Press left and draw frame = Select zoom range"},
        {"SB_Polygon", MouseMode::Zone, Qt::Key_F, "ZONE:  Click left to select start point"},
        {"SB_Ring", MouseMode::Circle, Qt::Key_R, "CIRCLE:  Left click to select center, hold button and draw radius"},
        {"SB_Test", MouseMode::Test, Qt::Key_X, "TEST:  Click to highlight connected elements"},
        {"SB_Connect", MouseMode::Connection, Qt::Key_C, "CONNECTION:  Select first pad"},
        {"SB_AutoRoute", MouseMode::Autoroute, Qt::Key_A,
         "AUTOROUTE:  Click on a connection to autoroute, or on an existing autoroute to resolve it"},
        {"SB_Messen", MouseMode::Measure, Qt::Key_M, "DISTANCE:  Click to starting point, hold button and move the mouse"},
        {"SB_SMDPad", MouseMode::SmdPad, Qt::Key_S, "SMD-PAD:  Place with left mouse button, abort with right mouse button"},
        {"SB_Loetstopp", MouseMode::SolderMask, Qt::Key_O,
         "SOLDER-MASK:  Select an element to add or delete it from the solder mask"},
        {"SB_Rechteck", MouseMode::Rectangle, Qt::Key_Q,
         "RECTANGLE:  Left click to select start point, hold button and draw rectangle"},
    };
    for (const Case& c : cases) {
      w.press(c.button);
      QCOMPARE(w.editor().mode, c.mode);
      QVERIFY(actionNamed(w.window.get(), c.button)->isChecked());
      QCOMPARE(w.helpLine(), QString::fromLatin1(c.help));
      w.key(Qt::Key_Escape);
      QCOMPARE(w.editor().mode, MouseMode::Standard);
      QCOMPARE(w.helpLine(), QStringLiteral("EDIT:  Click, select, move, delete, copy or paste objects"));
      w.key(c.key);
      QCOMPARE(w.editor().mode, c.mode);
      QVERIFY(actionNamed(w.window.get(), c.button)->isChecked());
      w.key(Qt::Key_Escape);
    }
    // The photo view zooms like the Zoom mode but says what it is.
    w.press("SB_RealAnsicht");
    QCOMPARE(w.editor().mode, MouseMode::PhotoView);
    QCOMPARE(w.helpLine(), QStringLiteral("PHOTOVIEW:  Left=Zoom +  |  Right=Zoom -  |  Choose another mode to edit again"));
    w.press("SB_Standard");
    QCOMPARE(w.helpLine(), QStringLiteral("EDIT:  Click, select, move, delete, copy or paste objects"));
    // Zoom, Test and the circle have cursors of their own.
    w.press("SB_Zoom");
    QVERIFY(w.surface->cursor().shape() == Qt::BitmapCursor);
    w.press("SB_Standard");
    QVERIFY(w.surface->cursor().shape() == Qt::ArrowCursor);
    for (const char* name : {"SB_Vieleck", "SB_LineText", "SB_RealAnsicht"}) QVERIFY2(actionNamed(w.window.get(), name), name);
  }

  void drawsATrackAPadAZoneAndMovesAndUndoes() {
    ModeWindow w;
    w.press("SB_Line");
    w.click(10000, -10000);
    QCOMPARE(w.helpLine(), QStringLiteral("TRACK:  Click left to place next node or abort with right mouse button"));
    w.editor().bendMode = 4;
    w.click(40000, -10000);
    w.click(40000, -30000);
    w.click(0, 0, Qt::RightButton);
    QCOMPARE(w.objects().size(), size_t(1));
    QCOMPARE(w.objects()[0].type, Kind::Track);
    QCOMPARE(w.objects()[0].points.size(), size_t(3));
    QCOMPARE(w.editor().mode, MouseMode::Track);
    w.click(0, 0, Qt::RightButton);  // idle: back to Standard
    QCOMPARE(w.editor().mode, MouseMode::Standard);

    w.press("SB_Circle");
    w.click(70000, -20000);
    QCOMPARE(w.objects().size(), size_t(2));
    QCOMPARE(w.objects()[1].type, Kind::Pad);
    QCOMPARE(w.objects()[1].x, 70000.f);

    w.press("SB_Polygon");
    for (auto [x, y] : {std::pair{10000, -40000}, {30000, -40000}, {30000, -48000}, {10000, -40000}}) w.click(x, y);
    QCOMPARE(w.objects().size(), size_t(3));
    QCOMPARE(w.objects()[2].type, Kind::Zone);
    QCOMPARE(w.objects()[2].points.size(), size_t(3));

    // Standard: drag the pad by 10.3 mm: it moves by whole grid steps.
    w.key(Qt::Key_Escape);
    w.drag(70000, -20000, 80300, -20000);
    QCOMPARE(w.objects()[1].x, 80000.f);
    QVERIFY(w.objects()[1].selected);
    QCOMPARE(w.objects()[1].visible, std::uint8_t(1));
    // The arrow keys move the selection, the view does not scroll.
    const int scroll = w.area->canvas().horizontalScrollBar()->value();
    w.key(Qt::Key_Left);
    QCOMPARE(w.objects()[1].x, 70000.f);
    QCOMPARE(w.area->canvas().horizontalScrollBar()->value(), scroll);
    QVERIFY(w.editor().undo());
    QCOMPARE(w.objects()[1].x, 80000.f);
    QVERIFY(w.editor().undo());
    QCOMPARE(w.objects()[1].x, 70000.f);
    QVERIFY(w.editor().undo());  // the zone
    QCOMPARE(w.objects().size(), size_t(2));
  }

  void layerButtonsAndTheGroundPlanePanel() {
    ModeWindow w;
    QToolButton* c2 = w.button("RB_Layer3");
    QVERIFY(c2);
    c2->click();
    QCOMPARE(int(w.board().header.activeLayerCode()), int(Layer::C2));
    w.key(Qt::Key_F9);
    QCOMPARE(int(w.board().header.activeLayerCode()), int(Layer::C1));
    QVERIFY(w.button("RB_Layer1")->isChecked());
    // Hiding S1 from its button.
    w.button("SB_Layer2")->click();
    QVERIFY(!w.board().header.visible(Layer::S1));

    QToolButton* plane = w.button("SB_AutoMasse");
    QToolButton* keepOut = w.button("SB_Sperrflaeche_Rect");
    QVERIFY(plane->isEnabled());
    QVERIFY(keepOut->isHidden());
    plane->click();
    QVERIFY(w.board().header.groundPlaneOn(Layer::C1));
    QVERIFY(w.board().history.undo.empty());
    QVERIFY(w.window->project().modified);
    QVERIFY(!keepOut->isHidden());
    keepOut->click();
    QCOMPARE(w.editor().mode, MouseMode::Rectangle);
    w.drag(20000, -20000, 50000, -40000);
    QCOMPARE(w.objects().size(), size_t(1));
    QCOMPARE(w.objects()[0].type, Kind::Zone);
    QCOMPARE(w.objects()[0].cutout, std::uint8_t(1));
    w.key(Qt::Key_Escape);
    QVERIFY(!keepOut->isChecked());
    // On silkscreen the plane button is off.
    w.key(Qt::Key_F11);
    QVERIFY(!plane->isEnabled());
  }

  void resetSolderMaskAsksAndCanBeUndone() {
    ModeWindow w;
    LayoutObject t = LayoutObject::makeTrack(2000, Layer::C1);
    t.points = {{10000, -10000}, {20000, -10000}};
    t.solderMask = 1;
    w.objects().append(std::move(t));
    w.objects().append(LayoutObject::makePad({50000, -20000}, Layer::C1, 1, 4000, 8000)).solderMask = 0;
    w.fixture.prompts.answers = {Answer::Ok, Answer::Ok};
    w.press("M_ResetSolderMask");
    QCOMPARE(w.objects()[0].solderMask, std::uint8_t(0));
    QCOMPARE(w.objects()[1].solderMask, std::uint8_t(1));
    QVERIFY(w.editor().undo());
    QCOMPARE(w.objects()[0].solderMask, std::uint8_t(1));
    // Cancelled: nothing changes.
    w.fixture.prompts.answers = {Answer::Cancel};
    w.press("M_ResetSolderMask");
    QCOMPARE(w.objects()[0].solderMask, std::uint8_t(1));
  }

  void toolValuesShowAndChangeTheSelection() {
    ModeWindow w;
    for (std::int32_t width : {2000, 3000}) {
      LayoutObject t = LayoutObject::makeTrack(width, Layer::C1);
      t.points = {{10000, -10000.f * float(width / 1000)}, {40000, -10000.f * float(width / 1000)}};
      w.objects().append(std::move(t));
    }
    auto* spin = w.window->findChild<LengthSpin*>("SE_Breite");
    QVERIFY(spin);
    w.click(20000, -20000);  // the 0.2 mm track
    QCOMPARE(spin->units(), std::int64_t(2000));
    QVERIFY(spin->styleSheet().contains("#c00000"));
    spin->setValue(0.5);  // typed: 0.5 mm
    QCOMPARE(w.objects()[0].width, 5000);
    QCOMPARE(w.objects()[1].width, 3000);
    QCOMPARE(w.board().history.undo.size(), size_t(1));
    QCOMPARE(w.editor().settings.trackWidth, 5000);
    w.click(90000, -45000);  // empty canvas: the tool value again
    QVERIFY(spin->styleSheet().contains("yellow"));
  }

  void favouritesSetTheToolValuesAndAreKept() {
    ModeWindow w;
    auto* button = w.button("SB_LineContainer");
    QVERIFY(button && button->menu());
    emit button->menu()->aboutToShow();
    QAction* first = button->menu()->actions().value(0);
    QVERIFY(first);
    QCOMPARE(first->text(), QStringLiteral("0.15   mm"));
    first->trigger();
    QCOMPARE(w.editor().settings.trackWidth, 1500);
    // The width not in the list is added and written into the settings file.
    w.editor().settings.trackWidth = 1700;
    emit button->menu()->aboutToShow();
    QAction* add = nullptr;
    for (QAction* a : button->menu()->actions())
      if (a->text() == QStringLiteral("+")) add = a;
    QVERIFY(add && add->isEnabled());
    add->trigger();
    QCOMPARE(w.window->settingsFile()->value("L_POPUP/T1").toInt(), 1700);
  }

  void badHotkeysInTheSettingsFileFallBackToTheDefault() {
    WindowFixture fixture;
    QDir().mkpath(fixture.folders().data);
    {
      QSettings ini(fixture.iniPath(), QSettings::IniFormat);
      ini.setValue("Optionen/Hotkeys", "ZZPSRQFNTCAXMVO");  // Z twice
    }
    auto window = fixture.makeWindow(Language::English);
    QCOMPARE(window->settings().hotkeys, QStringLiteral("ZTPSRQFNLCAXMVO"));
  }

  void lengthsRoundTripBetweenMmAndMil() {
    // Every value shown in mil and read back is the value it came from.
    for (std::int64_t units : {8000, 18000, 6000, 254, 1, 12345, 999999}) {
      const double mil = unitsToShown(units, LengthUnit::Mil);
      QCOMPARE(shownToUnits(mil, LengthUnit::Mil), units);
    }
    LengthSpin spin(0, 99.99, 2, 0.05);
    spin.setUnits(8001);
    int edits = 0;
    QObject::connect(&spin, &LengthSpin::unitsEdited, [&](qint64) { ++edits; });
    spin.setUnit(LengthUnit::Mil);
    spin.setUnit(LengthUnit::Mm);
    QCOMPARE(spin.units(), std::int64_t(8001));
    QCOMPARE(edits, 0);
  }
};

QTEST_MAIN(CanvasModesTest)
#include "CanvasModesTest.moc"
