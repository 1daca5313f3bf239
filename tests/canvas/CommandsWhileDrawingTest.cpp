// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the Edit and Functions menus, the edit tool bar, the
// context menu and the canvas keys, alone and after Select all, while a
// track or zone is drawn or a drag is in progress in the window: nothing
// crashes, the drawing ends as ESC would end it, nothing is lost and every
// user action is one undo step at most. The automatic backup meanwhile.

#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "BoardWindow.h"
#include "app/window/EditActions.h"
#include "app/canvas/ContextMenus.h"
#include "editor/PathTool.h"
#include "io/ProjectFile.h"

namespace tracora {

namespace {

std::vector<std::string> shape(const ObjectList& list) {
  std::vector<std::string> lines;
  for (const LayoutObject& o : list) {
    std::string s = std::to_string(int(o.type)) + " L" + std::to_string(o.layer);
    for (PointF p : o.points) s += " " + std::to_string(long(p.x)) + "," + std::to_string(long(p.y));
    s += " @" + std::to_string(long(o.x)) + "," + std::to_string(long(o.y));
    lines.push_back(s);
  }
  return lines;
}

template <class List>
bool hasPath(const List& list, const std::vector<PointF>& points) {
  for (const LayoutObject& o : list)
    if ((o.type == Kind::Track || o.type == Kind::Zone) && o.points == points) return true;
  return false;
}

void collect(QMenu* menu, std::vector<QAction*>& into) {
  for (QAction* a : menu->actions()) {
    if (a->menu())
      collect(a->menu(), into);
    else if (!a->isSeparator() && !a->objectName().isEmpty())
      into.push_back(a);
  }
}

// Items that open a dialog of their own; the dialogs have their own tests.
bool asksFirst(const QString& name) {
  static const QStringList names = {"M_TileArrange", "Kacheln2", "Benennen1", "Bauteil1", "Eigenschaften1", "AngleUser"};
  return names.contains(name);
}

}  // namespace

class CommandsWhileDrawingTest : public QObject {
  Q_OBJECT

  struct Interaction {
    const char* name;
    std::function<void()> start;
    std::vector<PointF> kept;  // the vertices the finished element keeps
    // Only Select all gives the commands something to act on while drawing.
    bool drawing = false;
  };
  struct Command {
    QString name;
    std::function<void()> run;
    bool editsDrawing = false;  // a key of the drawing tool, Undo, Redo
  };

  std::unique_ptr<BoardWindow> w_;

  void press(PointF p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    w_->send(QEvent::MouseMove, w_->pixel(p.x, p.y), Qt::NoButton, Qt::NoButton, m);
    w_->send(QEvent::MouseButtonPress, w_->pixel(p.x, p.y), Qt::LeftButton, Qt::LeftButton, m);
  }
  void release(PointF p) { w_->send(QEvent::MouseButtonRelease, w_->pixel(p.x, p.y), Qt::LeftButton, Qt::NoButton); }
  void drag(PointF p) { w_->send(QEvent::MouseMove, w_->pixel(p.x, p.y), Qt::NoButton, Qt::LeftButton); }
  void click(PointF p) {
    press(p);
    release(p);
  }
  // ESC, the button a drag held, ESC again (Standard).
  void finishUp() {
    key(Qt::Key_Escape);
    release({0, 0});
    key(Qt::Key_Escape);
  }
  void key(int k) { QTest::keyClick(&w_->area->canvas(), Qt::Key(k)); }
  ModeController& modes() { return w_->editing->modes(); }

  // A pad, an SMD pad, a track and a circle on the 100 x 50 mm board.
  void resetBoard() {
    modes().setMouseMode(MouseMode::Standard);
    release({0, 0});
    Board& b = w_->board();
    std::vector<size_t> all(b.objects.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    b.objects.takeAt(all);
    b.history.undo.clear();
    b.history.redo.clear();
    b.header = BoardHeader::forSize(1000000, 500000);
    b.header.zoom = 0.008;
    b.header.grid = 10000;
    b.header.activeLayer = Layer::C1;
    b.objects.append(LayoutObject::makePad({200000, -200000}, Layer::C1, 1, 40000, 80000));
    b.objects.append(LayoutObject::makeSmd({600000, -300000}, 100000, Layer::C1, 60000));
    LayoutObject t = LayoutObject::makeTrack(20000, Layer::C1);
    t.points = {{300000, -400000}, {500000, -400000}};
    b.objects.append(std::move(t));
    b.objects.append(LayoutObject::makeCircle({800000, -100000}, 60000, Layer::S1, 4000));
    w_->editor().clipboard.clear();
    w_->area->canvas().enterBoard();
    w_->editor().selectionChanged();
  }

  std::vector<Interaction> interactions() {
    return {
        {"a track with one vertex", [this] {
           modes().setMouseMode(MouseMode::Track);
           click({100000, -100000});
           w_->send(QEvent::MouseMove, w_->pixel(150000, -100000), Qt::NoButton, Qt::NoButton);
         }, {}, true},
        {"a track with two vertices", [this] {
           modes().setMouseMode(MouseMode::Track);
           click({100000, -100000});
           click({300000, -100000});
           w_->send(QEvent::MouseMove, w_->pixel(300000, -150000), Qt::NoButton, Qt::NoButton);
         }, {{100000, -100000}, {300000, -100000}}, true},
        {"a zone with three vertices", [this] {
           modes().setMouseMode(MouseMode::Zone);
           click({100000, -100000});
           click({400000, -100000});
           click({400000, -300000});
         }, {{100000, -100000}, {400000, -100000}, {400000, -300000}}, true},
        {"a selection being moved", [this] {
           click({200000, -200000});
           press({200000, -200000});
           drag({300000, -250000});
           drag({310000, -250000});
         }, {}},
        {"a node being dragged", [this] {
           click({400000, -400000});
           press({500000, -400000});
           drag({500000, -450000});
           drag({510000, -450000});
         }, {}},
        {"a rubber rectangle", [this] {
           press({50000, -450000});
           drag({450000, -150000});
         }, {}},
        {"the origin being dragged", [this] {
           const BoardHeader& h = w_->board().header;
           press({float(h.originX), float(h.originY)});
           drag({100000, -100000});
         }, {}},
        {"a circle being drawn", [this] {
           modes().setMouseMode(MouseMode::Circle);
           press({700000, -300000});
           drag({750000, -300000});
         }, {}, true},
    };
  }

  std::vector<Command> commands() {
    std::vector<QAction*> actions;
    const MainMenu& m = w_->window->menu();
    collect(m.edit, actions);
    collect(m.functions, actions);
    actions.push_back(m.deleteOutside);
    const EditToolBar& bar = w_->window->editActions().toolBar();
    for (QAction* a : bar.bar->actions())
      if (!a->menu() && !a->isSeparator() && !a->objectName().isEmpty()) actions.push_back(a);
    collect(bar.alignPopup, actions);
    std::vector<Command> out;
    for (QAction* a : actions) {
      if (asksFirst(a->objectName())) continue;
      const bool history = a->objectName().contains("Undo") || a->objectName().contains("Redo");
      out.push_back({a->objectName(), [a] { a->trigger(); }, history});
    }
    // The context menu as a right click at the pad would build it.
    QMenu probe;
    const PopupContext atPad{0, {200000, -200000}, false};
    fillPopupMenu(probe, w_->editor(), *w_->area, atPad, w_->editing->hooks(), Language::English);
    std::vector<QAction*> items;
    collect(&probe, items);
    for (QAction* a : items) {
      const QString name = a->objectName();
      if (asksFirst(name)) continue;
      out.push_back({name, [this, name, atPad] {
                       QMenu menu;
                       fillPopupMenu(menu, w_->editor(), *w_->area, atPad, w_->editing->hooks(), Language::English);
                       if (auto* a = menu.findChild<QAction*>(name); a && a->isEnabled()) a->trigger();
                     }});
    }
    for (int k : {int(Qt::Key_Delete), int(Qt::Key_Right), int(Qt::Key_0), int(Qt::Key_F9), int(Qt::Key_F11),
                  int(Qt::Key_F12), int(Qt::Key_Space)})
      out.push_back({QStringLiteral("key %1").arg(k), [this, k] { key(k); },
                     k == Qt::Key_Delete || k == Qt::Key_F9 || k == Qt::Key_F11});
    return out;
  }

 private slots:
  void init() { w_ = std::make_unique<BoardWindow>(); }
  void cleanup() { w_.reset(); }

  void everyCommandWhileDrawingOrDragging() {
    const std::vector<Interaction> all = interactions();
    const std::vector<Command> list = commands();
    QVERIFY(list.size() > 30);
    for (const Interaction& i : all) {
      // The interaction alone, ended as a command ends it.
      resetBoard();
      i.start();
      w_->editor().endInteraction();
      finishUp();
      const std::vector<std::string> drawn = shape(w_->objects());
      const size_t drawnSteps = w_->board().history.undo.size();
      for (const Command& c : list) {
        for (const bool selectAllFirst : {false, true}) {
          if (selectAllFirst && !i.drawing) continue;
          const QByteArray what = QByteArray(selectAllFirst ? "Select all, " : "") + c.name.toUtf8() + " during " +
                                  i.name;
          resetBoard();
          const std::vector<std::string> before = shape(w_->objects());
          i.start();
          if (selectAllFirst) w_->window->menu().selectAll->trigger();
          c.run();
          // The click that places what Paste or Duplicate took.
          if (w_->editor().mode == MouseMode::Place) click({700000, -400000});
          finishUp();

          Editor& e = w_->editor();
          QVERIFY2(!e.interactionHeld(), what);
          QVERIFY2(!e.busy, what);
          QVERIFY2(!w_->editing->dragging(), what);
          for (const LayoutObject& o : w_->objects()) {
            QVERIFY2(o.visible, what);
            if (o.type == Kind::Track) QVERIFY2(o.points.size() >= 2, what);
            if (o.type == Kind::Zone) QVERIFY2(o.points.size() >= 3, what);
          }
          for (const LayoutObject& o : e.clipboard)
            if (o.type == Kind::Track) QVERIFY2(o.points.size() >= 2, what);
          if (!i.kept.empty() && !selectAllFirst && !c.editsDrawing) QVERIFY2(hasPath(w_->objects(), i.kept), what);
          // The drawing, the command and the placing make a step each at
          // most. Undoing the command's steps leaves the board as the
          // interaction alone left it; undoing all brings back the start.
          const size_t added = w_->board().history.undo.size();
          QVERIFY2(added <= 3, what);
          size_t undone = 0;
          if (!c.editsDrawing) {
            QVERIFY2(added >= drawnSteps, what);
            for (; undone < added - drawnSteps; ++undone) QVERIFY2(e.undo(), what);
            QVERIFY2(shape(w_->objects()) == drawn, what + ": the drawing's step took the command along");
          }
          for (; undone < added; ++undone) QVERIFY2(e.undo(), what);
          QVERIFY2(shape(w_->objects()) == before, what);
        }
      }
    }
  }

  // The automatic backup never cuts a drawing or a drag short: it waits
  // until the tool is through and then writes what was finished.
  void theBackupWaitsForTheTool() {
    resetBoard();
    QTemporaryDir dir;
    w_->window->project().fileName = dir.filePath("drawn.trc6");
    const QString backup = dir.filePath("drawn.trc6.bak");
    auto* retry = w_->window->findChild<QTimer*>("BackupRetryTimer");
    QVERIFY(retry);

    modes().setMouseMode(MouseMode::Track);
    click({100000, -100000});
    click({300000, -100000});
    w_->window->autoSaveNow();
    const auto* path = dynamic_cast<const PathTool*>(w_->editing->currentTool());
    QVERIFY(path && path->drawing());
    QCOMPARE(path->element()->points.size(), size_t(2));
    QVERIFY(w_->editor().busy);
    QVERIFY(!QFile::exists(backup));
    QVERIFY(retry->isActive());
    click({300000, -300000});
    key(Qt::Key_Escape);
    w_->window->autoSaveNow();  // as the retry does
    const ReadResult written = readProjectFile(backup);
    QVERIFY(written.ok());
    QVERIFY(hasPath(written.project->boards[0]->objects,
                    {{100000, -100000}, {300000, -100000}, {300000, -300000}}));

    // A rubber rectangle goes on, and clicks are taken afterwards.
    QFile::remove(backup);
    press({50000, -450000});
    drag({450000, -150000});
    w_->window->autoSaveNow();
    release({450000, -150000});
    QVERIFY(!w_->editor().busy);
    QVERIFY(w_->objects()[0].selected);
    // So does a selection being moved.
    press({200000, -200000});
    drag({300000, -200000});
    drag({300000, -250000});
    w_->window->autoSaveNow();
    QVERIFY(w_->editing->dragging());
    release({300000, -250000});
    QCOMPARE(w_->objects()[0].x, 300000.0f);
    w_->window->autoSaveNow();
    QVERIFY(QFile::exists(backup));
  }
};

}  // namespace tracora

QTEST_MAIN(tracora::CommandsWhileDrawingTest)
#include "CommandsWhileDrawingTest.moc"
