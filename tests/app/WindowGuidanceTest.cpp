// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells a newcomer: the keys its menus show, what is
// active, what a control sets, what Undo takes back, whether the board
// has changed.

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "WindowFixture.h"
#include "app/canvas/ComponentTools.h"
#include "app/canvas/ContextMenus.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/drc/AutoRouterWindow.h"
#include "app/drc/DrcWindow.h"
#include "editor/Clipboard.h"
#include "editor/LayerKeys.h"
#include "editor/Selection.h"
#include "editor/TransformCommands.h"

using namespace tracora;

namespace {

// Members are built in declaration order, so the fixture's temporary folder and prompts exist
// before makeWindow uses them, and area is set only after window. On destruction the window goes
// first, while its folder and prompts are still alive.
struct Window {
  WindowFixture fixture;
  std::unique_ptr<MainWindow> window;
  DrawingArea* area;

  // `complete`: built as the program builds it, with every button of the
  // tool bars (the check and autorouter panels take seconds to build).
  explicit Window(Language language = Language::English, bool complete = false)
      : window(fixture.makeWindow(language)), area(installDrawingArea(*window)) {
    if (complete) {
      // Each panel is installed against the drawing area, so they can only come after
      // installDrawingArea has run in the initializer list.
      installDrcPanel(*window, *area);
      installAutoRouter(*window, *area);
      installComponentTools(*window, *area);
    }
    // The width matches the 1366-pixel tool bar test. The window is shown and waited on until
    // exposed so that grab(), geometry and visibility checks see laid-out widgets.
    window->resize(1366, 700);
    window->show();
    QTest::qWaitForWindowExposed(window.get());
  }
  // findChild returns null when no child has that object name, and the tests dereference the
  // result straight away, so every name they pass must exist in the window.
  QAction* action(const char* name) const { return actionNamed(window.get(), name); }
  template <class T = QWidget>
  T* widget(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  // The board the project has active; after M_AddBoard this becomes the new board.
  Board& board() { return *window->project().active(); }
};

// The share of the widget's pixels within a small distance of the colour.
double shareOf(QWidget* w, QColor colour) {
  // The widget is rendered off screen through grab(), so the widget must already be laid out.
  const QImage image = w->grab().toImage();
  int near = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // A pixel counts as near when the summed absolute differences of red, green and blue stay
      // under 40; alpha is ignored.
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) < 40)
        ++near;
    }
  // For example, a 20 × 10 button with 90 near pixels gives 90 / 200 = 0.45.
  return double(near) / (image.width() * image.height());
}

// Pads go in a row at y = -200000, starting at x = 100000 with a 50000 step, so three pads sit at
// 100000, 150000 and 200000. The last two arguments are half-diameters, as addPad in the CAM
// fixture passes them.
void addPads(Board& board, int count) {
  for (int i = 0; i < count; ++i)
    board.objects.append(LayoutObject::makePad({float(100000 + 50000 * i), -200000}, Layer::C1, 1, 4000, 9000));
}

}  // namespace

class WindowGuidanceTest : public QObject {
  Q_OBJECT

 private slots:
  // The check runs in three parts: the expected keys on the menu bar, no key owned twice, and the
  // context menu showing the same keys as the menu bar.
  void menuItemsShowTheirKeys() {
    Window w;
    const std::pair<const char*, QKeySequence> keys[] = {
        {"M_SaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"M_Exit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"M_Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"M_Rotate", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"M_MirrorHorizontal", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
        {"M_MirrorVertical", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
        {"M_SnapToGrid", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)},
        {"M_ZoomBoard", QKeySequence(Qt::Key_Home)},
        {"M_ZoomObjects", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {"M_ZoomSelection", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Home)},
        {"M_ZoomPrevious", QKeySequence(Qt::ALT | Qt::Key_Left)},
    };
    for (const auto& [name, key] : keys) {
      // The guard catches a table entry whose key sequence came out empty, which would otherwise
      // match an action that has no key.
      QVERIFY2(!key.isEmpty(), name);
      QCOMPARE(w.action(name)->shortcut(), key);
    }
    // One key, one command: a key given twice would do nothing at all.
    QMap<QKeySequence, QString> owner;
    // findChildren searches recursively, so the actions of every submenu are covered. The map
    // remembers the first owner, and the failure message names both actions.
    for (QAction* a : w.window->menuBar()->findChildren<QAction*>()) {
      for (const QKeySequence& k : a->shortcuts()) {
        QVERIFY2(!owner.contains(k), qPrintable(owner.value(k) + " and " + a->objectName()));
        owner.insert(k, a->objectName());
      }
    }
    // The context menu shows the keys of the menu bar's items.
    QMenu popup;
    // The popup is filled the way the canvas fills it, with plain edit hooks, so its actions can
    // be compared with the menu bar's.
    fillPopupMenu(popup, w.window->editor(), *w.area, {}, EditHooks::plain(w.window->editor(), w.fixture.prompts,
                                                                           Language::English),
                  Language::English);
    // Each pair maps a context-menu item's object name to the menu-bar action whose key it must
    // show.
    const std::pair<const char*, const char*> same[] = {
        {"Kopieren2", "M_Copy"},       {"Ausschneiden2", "M_Cut"},       {"Einfgen2", "M_Paste"},
        {"Duplizieren2", "M_Duplicate"}, {"Lschen2", "M_Delete"},       {"Rotieren2", "M_Rotate"},
        {"HSpiegeln2", "M_MirrorHorizontal"}, {"VSpiegeln2", "M_MirrorVertical"},
        {"AmRasterausrichten3", "M_SnapToGrid"}};
    for (const auto& [item, menuItem] : same) {
      QAction* a = popup.findChild<QAction*>(item);
      QVERIFY2(a, item);
      QVERIFY2(!a->shortcut().isEmpty(), item);
      QCOMPARE(a->shortcut(), w.action(menuItem)->shortcut());
      // Qt may leave shortcuts out of context menus depending on platform and style, so each item
      // has to ask for them itself.
      QVERIFY(a->isShortcutVisibleInContextMenu());
    }
  }

  void zoomBoardKeyAndANewBoardShowTheWholeBoard() {
    Window w;
    BoardCanvas& canvas = w.area->canvas();
    // The check maps the board corners (0, 0) and (width, -height) to screen. Both must lie inside
    // the viewport, and the span must exceed 90% of the width or the height. For example, 950
    // pixels of a 1000-pixel-wide viewport gives 0.95 and passes.
    const auto wholeBoardShows = [&] {
      const Board& b = *w.window->project().active();
      const QRect inside = canvas.QAbstractScrollArea::viewport()->rect();
      const QPointF a = canvas.viewport().boardToScreen(0, 0);
      // Board y runs upwards: the board spans 0 … -height.
      const QPointF c = canvas.viewport().boardToScreen(b.header.width, -b.header.height);
      // Whole, and filling the canvas in one direction.
      return inside.contains(a.toPoint()) && inside.contains(c.toPoint()) &&
             std::max((c.x() - a.x()) / inside.width(), (c.y() - a.y()) / inside.height()) > 0.9;
    };
    // At this zoom the whole-board check fails, so a later pass can only come from the Home key.
    canvas.setZoom(0.02);
    QVERIFY(!wholeBoardShows());
    // The key click reaches the canvas only while the window is active and the canvas has focus.
    w.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    canvas.setFocus();
    // The canvas is a scroll area, so keys are sent to its viewport widget, which receives the
    // input.
    QTest::keyClick(canvas.QAbstractScrollArea::viewport(), Qt::Key_Home);
    QVERIFY(wholeBoardShows());

    canvas.setZoom(0.02);
    // The watch must exist before the trigger, because the trigger runs the modal dialog. The
    // watch's timer fires inside the dialog's own event loop, fills in the name and presses OK.
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      d->findChild<QLineEdit*>("E_Name")->setText("Second");
      d->findChild<QPushButton*>("B_OK")->click();
    });
    w.action("M_AddBoard")->trigger();
    // Without this check, a dialog that never opened would let the test pass on checks that never
    // ran.
    QVERIFY(dialog.handled());
    QCOMPARE(w.window->project().activeBoard, 1);
    // The new board's fit may be applied only after queued events, so the check is retried until
    // it holds or times out.
    QTRY_VERIFY(wholeBoardShows());
  }

  void theActiveLayerShowsPlainly() {
    const struct {
      Language language;
      QString c2Note;
      QString c1Tip;
    } cases[] = {
        {Language::English, "Active layer: C2 - Copper Bottom", "C1 - Copper Top\nVisible; click the name to make it active\nKey: F9 (C1 ↔ C2)"},
        {Language::German, "Aktiver Layer: K2 - Kupfer unten", "K1 - Kupfer oben\nSichtbar; Klick auf den Namen macht ihn aktiv\nTaste: F9 (K1 ↔ K2)"},
        {Language::French, "Couche active : C2 - Cuivre dessous", "C1 - Cuivre dessus\nVisible ; cliquer sur le nom pour la rendre active\nTouche : F9 (C1 ↔ C2)"},
    };
    // Each language gets a fresh window, so every case starts from a new board.
    for (const auto& c : cases) {
      Window w(c.language);
      const ColourScheme& scheme = w.area->canvas().colourScheme();
      // A new board starts on C2, and says so.
      QCOMPARE(int(w.board().header.activeLayerCode()), int(Layer::C2));
      // The test treats RB_Layer1 as the C1 button and RB_Layer3 as the C2 button; SB_Layer1 and
      // SB_Layer3 are the matching visibility buttons.
      auto* c1 = w.widget<QToolButton>("RB_Layer1");
      auto* c2 = w.widget<QToolButton>("RB_Layer3");
      QVERIFY(c2->isChecked() && !c1->isChecked());
      QCOMPARE(w.widget<QLabel>("L_ActiveLayer")->text(), c.c2Note);
      QCOMPARE(c1->toolTip(), c.c1Tip);
      QCOMPARE(w.widget<QToolButton>("SB_Layer1")->toolTip(), c.c1Tip);
      QVERIFY(c2->toolTip().contains('\n'));
      // Pressed, the active layer's button is in its colour; the others are not.
      QVERIFY2(shareOf(c2, scheme.colour(Layer::C2)) > 0.4, qPrintable(QString::number(shareOf(c2, scheme.colour(Layer::C2)))));
      QVERIFY(shareOf(c1, scheme.colour(Layer::C1)) < 0.1);
      // The visibility button of the active layer cannot be pressed, but keeps its colour.
      auto* shown = w.widget<QToolButton>("SB_Layer3");
      QVERIFY(!shown->isEnabled());
      QVERIFY(shareOf(shown, scheme.colour(Layer::C2)) > 0.02);
      // The click changes the header's active layer, the checked buttons and the label, all
      // checked below.
      c1->click();
      QCOMPARE(int(w.board().header.activeLayerCode()), int(Layer::C1));
      QVERIFY(c1->isChecked() && !c2->isChecked());
      QVERIFY(shareOf(c1, scheme.colour(Layer::C1)) > 0.4);
      // section('\n', 0, 0) takes the tooltip's first line, for example "C1 - Copper Top", which
      // the label must end with.
      QVERIFY(w.widget<QLabel>("L_ActiveLayer")->text().endsWith(c.c1Tip.section('\n', 0, 0)));
      // The inner layers and the outline have their own key or none.
      QVERIFY(w.widget<QToolButton>("RB_Layer7")->toolTip().contains("F11"));
      QVERIFY(!w.widget<QToolButton>("RB_Layer5")->toolTip().contains("F"));
    }
  }

  // The same field, SE_Breite, says something different in each mode. A field that does not belong
  // to the current mode, such as SE_SMDPad_Y in line mode, adds "(for later objects and the
  // selected ones)".
  void lengthFieldsSayWhatTheySetInTheMode() {
    const struct {
      const char* modeButton;
      const char* field;
      QString text;
    } cases[] = {
        {"SB_Line", "SE_Breite", "Track width"},
        {"SB_Ring", "SE_Breite", "Line width of circles and arcs"},
        {"SB_Polygon", "SE_Breite", "Outline width of the zone"},
        {"SB_Circle", "SE_Aussen", "Pad diameter (outer)"},
        {"SB_Circle", "SE_Innen", "Drill diameter of pads"},
        {"SB_Circle", "SE_Breite",
         "Width of tracks, circles, rectangles and zone outlines (for later objects and the selected ones)"},
        {"SB_SMDPad", "SE_SMDPad_X", "SMD pad width (X)"},
        {"SB_SMDPad", "SE_SMDPad_Y", "SMD pad height (Y)"},
        {"SB_Line", "SE_SMDPad_Y", "SMD pad height (Y) (for later objects and the selected ones)"},
    };
    Window w;
    for (const auto& c : cases) {
      // One window serves every case, and each case sets its own mode first, so the earlier cases
      // leave nothing behind.
      w.action(c.modeButton)->trigger();
      QWidget* field = w.widget<QToolBar>("P_ToolValues")->findChild<QWidget*>(c.field);
      QCOMPARE(field->toolTip(), c.text);
      // Under the pointer, the help line says it.
      QEvent enter(QEvent::Enter);
      QCoreApplication::sendEvent(field, &enter);
      QCOMPARE(w.window->statusBar()->currentMessage(), c.text);
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(field, &leave);
    }
    // One spot check per translation is enough here, because the per-mode logic was already
    // checked in English.
    Window german(Language::German);
    german.action("SB_Line")->trigger();
    QCOMPARE(german.widget<QToolBar>("P_ToolValues")->findChild<QWidget*>("SE_Breite")->toolTip(),
             QString("Leiterbahnbreite"));
    Window french(Language::French);
    french.action("SB_Circle")->trigger();
    QCOMPARE(french.widget<QToolBar>("P_ToolValues")->findChild<QWidget*>("SE_Innen")->toolTip(),
             QString("Diamètre de perçage des pastilles"));
  }

  void everyToolBarFitsAWindow1366PixelsWide() {
    for (Language language : {Language::German, Language::English, Language::French}) {
      // A complete window is needed, because only then are the check, autorouter and component
      // buttons in the tool bars.
      Window w(language, true);
      // Everything the tool bars can show at once: inner layers, a ground plane with its tools.
      w.board().header.innerLayers = 1;
      w.board().header.activeLayer = Layer::C1;
      toggleGroundPlane(w.window->editor());
      QVERIFY(w.widget("SE_FreistanzOffset")->isVisible());
      QVERIFY(w.widget("RB_Layer5")->isVisible());
      // Processing events lets the tool bars lay out the newly shown controls before they are
      // measured.
      QApplication::processEvents();
      const QList<QToolBar*> bars = w.window->findChildren<QToolBar*>();
      QVERIFY(bars.size() >= 4);
      for (QToolBar* bar : bars) {
        // Qt shows a tool bar's extension button, named qt_toolbar_ext_button, only when not all
        // of the bar's items fit.
        auto* overflow = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
        QVERIFY2(!overflow || !overflow->isVisible(),
                 qPrintable(bar->objectName() + QStringLiteral(" overflows: %1 > %2")
                                                    .arg(bar->sizeHint().width())
                                                    .arg(bar->width())));
      }
      // The layer and ground-plane controls are on screen.
      for (const char* name : {"SB_AutoMasse", "SE_FreistanzOffset", "SB_Sperrflaeche_Rect", "RB_Layer5", "RB_Layer6"}) {
        QWidget* part = w.widget(name);
        // The control's top-left corner is mapped into window coordinates, and the whole rectangle
        // must lie inside the window.
        const QRect r(part->mapTo(w.window.get(), QPoint(0, 0)), part->size());
        QVERIFY2(w.window->rect().contains(r), name);
      }
    }
  }

  void undoAndRedoNameTheirStep() {
    const struct {
      Language language;
      QString move, rotateUndo, rotateRedo, pasteOne, deleteOne;
    } cases[] = {
        {Language::English, "&Undo: move 3 objects", "&Undo: rotate 3 objects", "&Redo: rotate 3 objects",
         "&Undo: paste 1 object", "&Undo: delete 1 object"},
        {Language::German, "&Rückgängig: 3 Objekte verschieben", "&Rückgängig: 3 Objekte drehen",
         "&Wiederherstellen: 3 Objekte drehen", "&Rückgängig: 1 Objekt einfügen", "&Rückgängig: 1 Objekt löschen"},
        {Language::French, "&Annuler : déplacer 3 objets", "&Annuler : pivoter 3 objets", "&Rétablir : pivoter 3 objets",
         "&Annuler : coller 1 objet", "&Annuler : supprimer 1 objet"},
    };
    for (const auto& c : cases) {
      Window w(c.language);
      Editor& editor = w.window->editor();
      QAction* undo = w.action("M_Undo");
      QAction* redo = w.action("M_Redo");
      // With nothing to undo, the text names no step, so it has no colon.
      const QString plainUndo = undo->text();
      QVERIFY(!plainUndo.contains(':'));
      addPads(w.board(), 3);
      selectAll(editor);
      // The three selected pads are moved 10000 units along x as one recorded step.
      commitMove(editor, {10000, 0});
      QCOMPARE(undo->text(), c.move);
      // The tool bar button says it too, without the accelerator.
      QCOMPARE(w.widget<QToolBar>("ToolBar1")->findChild<QAction*>("TB_Undo")->text(), QString(c.move).remove('&'));
      w.action("M_Rotate")->trigger();
      QCOMPARE(undo->text(), c.rotateUndo);
      // After one undo, the rotation moves to the redo side and the move is next to undo. Redo
      // then restores the rotation as the step to undo.
      undo->trigger();
      QCOMPARE(redo->text(), c.rotateRedo);
      QCOMPARE(undo->text(), c.move);
      redo->trigger();
      QCOMPARE(undo->text(), c.rotateUndo);
      // A step a command did not name says what the record shows.
      editor.clipboard = {LayoutObject::makePad({0, 0}, Layer::C1, 1, 4000, 9000)};
      // The clipboard holds exactly one pad, so the paste is counted as one object.
      placeClipboard(editor, {0, 0});
      QCOMPARE(undo->text(), c.pasteOne);
      // Deleting is not named by its command: the record shows it.
      w.action("M_Delete")->trigger();
      QCOMPARE(undo->text(), c.deleteOne);
      while (editor.canUndo()) undo->trigger();
      QCOMPARE(undo->text(), plainUndo);
    }
  }

  void theTitleMarksAChangedBoardAtOnce() {
    Window w;
    // In a title, "[*]" is Qt's placeholder, and it shows a mark only while isWindowModified() is
    // true.
    QVERIFY(w.window->windowTitle().endsWith("[*]"));
    QVERIFY(!w.window->isWindowModified());
    addPads(w.board(), 1);
    selectAll(w.window->editor());
    commitMove(w.window->editor(), {10000, 0});
    // No event loop in between: the mark is there the moment the board changed.
    QVERIFY(w.window->isWindowModified());
    // The scripted prompts are given saved.trc6 as the path to answer with when the save asks for
    // one.
    w.fixture.prompts.paths = {w.fixture.path("saved.trc6")};
    w.action("M_Save")->trigger();
    QVERIFY(!w.window->isWindowModified());
    // After saving, the title carries the file name before the placeholder.
    QVERIFY(w.window->windowTitle().endsWith("saved.trc6][*]"));
  }

  void thePadShapeMenuNamesItsShapesAndOpensOnAClick() {
    const QStringList english = {"Round", "Octagon", "Square", "Rounded-horizontal", "Octagon-horizontal",
                                 "Rectangle-horizontal", "Rounded-vertical", "Octagon-vertical", "Rectangle-vertical"};
    for (Language language : {Language::English, Language::German, Language::French}) {
      Window w(language);
      auto* menu = w.widget<QMenu>("LAForm_Popup");
      // The items are named LAForm1 to LAForm9, and the English names are indexed from form - 1.
      for (int form = 1; form <= 9; ++form) {
        QAction* a = menu->findChild<QAction*>(QStringLiteral("LAForm%1").arg(form));
        QVERIFY(!a->icon().isNull());
        // Because && binds tighter than ||, a translated name passes if it is neither a bare
        // number nor an English name, or if it starts with "Rect".
        if (language == Language::English) QCOMPARE(a->text(), english[form - 1]);
        else QVERIFY(a->text() != QString::number(form) && !english.contains(a->text()) || a->text().startsWith("Rect"));
      }
      if (language == Language::German) QCOMPARE(menu->findChild<QAction*>("LAForm2")->text(), QString("Achteck"));
      if (language == Language::French) QCOMPARE(menu->findChild<QAction*>("LAForm3")->text(), QString("Carré"));
      // The arrow beside the button opens the menu with one click.
      QToolButton* pad = nullptr;
      // The pad button is found by its default action, SB_Circle, not by its name.
      for (auto* b : w.window->findChildren<QToolButton*>())
        if (b->defaultAction() == w.action("SB_Circle")) pad = b;
      QVERIFY(pad);
      // MenuButtonPopup gives the button a separate arrow part that opens the menu on a single
      // click.
      QCOMPARE(pad->popupMode(), QToolButton::MenuButtonPopup);
      bool opened = false;
      // The menu runs its own blocking loop once it opens, so the timer has to be set before the
      // click. It records that the menu is visible, then closes the menu so that mouseClick
      // returns.
      QTimer::singleShot(300, menu, [&] {
        opened = menu->isVisible();
        menu->close();
      });
      // Four pixels from the right edge lands on the arrow part, not on the button itself.
      QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(pad->width() - 4, pad->height() / 2));
      QTRY_VERIFY(opened);
    }
  }
};

QTEST_MAIN(WindowGuidanceTest)
#include "WindowGuidanceTest.moc"
