// SPDX-License-Identifier: GPL-3.0-or-later
// Components in the window: a macro dragged from the library tree onto the
// canvas, the component dialog with its apply-to-several question, the
// component list, and the starter library in a new user's macro folder.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QDockWidget>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QToolBar>
#include <QTest>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/ComponentTools.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/components/ComponentDialog.h"
#include "app/components/ComponentListPanel.h"
#include "app/components/MacroLibraryPanel.h"
#include "editor/LabelStrokes.h"
#include "io/MacroFile.h"
#include "model/BoardOps.h"

using namespace tracora;

namespace {

LayoutObject labelOf(const char* s, std::uint8_t form, std::uint16_t n, float x, float y) {
  LayoutObject t = LayoutObject::makeText({x, y}, s, false, false, Layer::S1, 1, 1, 13000, 0);
  t.form = form;
  t.component = n;
  labelStrokeGenerator()(t);
  return t;
}

void addPart(Board& b, std::uint16_t n, const char* id, float x) {
  for (float dx : {0.0f, 25400.0f}) {
    LayoutObject p = LayoutObject::makePad({x + dx, -200000}, Layer::C2, 1, 4000, 8000);
    p.component = n;
    p.selected = 1;
    b.objects.append(std::move(p));
  }
  LayoutObject i = labelOf(id, 1, n, x, -180000);
  i.selected = 1;
  b.objects.append(std::move(i));
  LayoutObject v = labelOf("10k", 2, n, x, -160000);
  v.selected = 1;
  b.objects.append(std::move(v));
}

}  // namespace

class ComponentsWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;
  std::unique_ptr<MainWindow> w_;
  DrawingArea* area_ = nullptr;
  ComponentTools* tools_ = nullptr;

  Board& board() { return *w_->project().active(); }
  QWidget* surface() { return static_cast<QAbstractScrollArea&>(area_->canvas()).viewport(); }
  QString macroPath(const char* relative) { return QDir(w_->settings().macroRoot).filePath(relative); }
  void makeWindow() {
    w_ = f_->makeWindow();
    area_ = installDrawingArea(*w_);
    tools_ = installComponentTools(*w_, *area_);
    w_->resize(1000, 700);
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
  }
  // Drags the macro file onto the canvas and drops it there.
  void dropMacro(const QString& path, QPoint pixel) {
    QMimeData mime;
    mime.setData(kMacroMimeType, path.toUtf8());
    QDragEnterEvent enter(pixel, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(pixel), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface(), &drop);
  }
  void click(QPoint at) { QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at); }
  void trigger(const char* name) {
    QAction* a = actionNamed(w_.get(), name);
    QVERIFY(a && a->isEnabled());
    a->trigger();
  }

 private slots:
  void init() {
    f_ = std::make_unique<WindowFixture>();
    makeWindow();
  }
  void cleanup() {
    w_.reset();
    f_.reset();
  }

  // A new user's macro folder gets the starter library; the tree shows it.
  void starterLibraryIsInstalled() {
    const QString root = w_->settings().macroRoot;
    int files = 0;
    QDirIterator it(root, {"*.lmk"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      ++files;
    }
    QVERIFY(files >= 60);
    QVERIFY(tools_->macros().itemForPath(QDir(root).filePath("ICs THT/DIP-8.lmk")) != nullptr);
  }

  // The macro travels from the tree to the canvas: the tree's own drag data
  // dropped on the canvas places it at the snapped drop point, and the
  // component dialog opens for the new part.
  void dragMacroFromTreeOntoCanvas() {
    MacroLibraryPanel& panel = tools_->macros();
    QTreeWidgetItem* item = panel.itemForPath(QDir(w_->settings().macroRoot).filePath("Resistors THT/R-axial-10.16.lmk"));
    QVERIFY(item);
    panel.tree()->setCurrentItem(item);
    QCOMPARE(panel.macro().empty(), false);
    const QModelIndex index = panel.tree()->currentIndex();
    std::unique_ptr<QMimeData> mime(panel.tree()->model()->mimeData({index}));
    QVERIFY(mime && mime->hasFormat(kMacroMimeType));

    QWidget* target = static_cast<QAbstractScrollArea&>(area_->canvas()).viewport();
    const QPoint pixel(300, 250);
    QDragEnterEvent enter(pixel, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    // The macro's "R?" arrives numbered, focused and selected for typing over.
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->objectName(), QString("BezWertDlg"));
      auto* id = d->findChild<QLineEdit*>("E_Bez");
      QCOMPARE(id->text(), QString("R1"));
      QCOMPARE(d->focusWidget(), id);
      QCOMPARE(id->selectedText(), QString("R1"));
      QVERIFY(d->findChild<QAbstractButton*>("B_Aufloesen")->isEnabled());
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    QDropEvent drop(QPointF(pixel), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(dialog.handled());

    const PointF expected = area_->canvas().viewport().screenToBoard(QPointF(pixel), true);
    std::vector<const LayoutObject*> pads;
    std::string id;
    for (const LayoutObject& o : board().objects) {
      if (o.type == Kind::Pad) pads.push_back(&o);
      if (o.isIdText()) id = o.text;
      QCOMPARE(int(o.component), 1);
    }
    QCOMPARE(int(pads.size()), 2);
    QCOMPARE(pads[0]->x, expected.x);  // the reference pad lands on the drop point
    QCOMPARE(pads[0]->y, expected.y);
    QCOMPARE(id, std::string("R1"));
    QVERIFY(w_->project().modified);
    // The list (rebuilt only while shown) shows the new part.
    QCOMPARE(tools_->list().model().rowCount(), 0);
    w_->findChild<QAction*>("M_ComponentsPanel")->setChecked(true);
    QVERIFY(tools_->list().isVisible());
    QCOMPARE(tools_->list().model().rowCount(), 1);
    QCOMPARE(tools_->list().model().entries()[0].id, std::string("R1"));
    // The next one is R2.
    const DialogWatch second = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->findChild<QLineEdit*>("E_Bez")->text(), QString("R2"));
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    dropMacro(panel.currentFile(), QPoint(500, 250));
    QVERIFY(second.handled());
    QCOMPARE(tools_->list().model().rowCount(), 2);
    QCOMPARE(tools_->list().model().entries()[1].id, std::string("R2"));
  }

  // After a drop from the library, its component dialog and a click on a
  // tool button, the keys go to the drawing area: "C" starts a connection
  // instead of searching the library's tree.
  void keysGoToTheCanvasAfterDropDialogAndToolButton() {
    QTreeWidget* tree = tools_->macros().tree();
    auto typeC = [] {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus);
      QTest::keyClick(focus, Qt::Key_C);
    };
    w_->activateWindow();
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) { d->findChild<QAbstractButton*>("B_OK")->click(); });
    dropMacro(macroPath("Resistors THT/R-axial-10.16.lmk"), QPoint(300, 250));
    QVERIFY(dialog.handled());
    QTRY_VERIFY(area_->canvas().hasFocus());
    typeC();
    QCOMPARE(w_->editor().mode, MouseMode::Connection);

    // A tool button: the mode changes and the keys stay with the canvas.
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    QAction* editMode = w_->findChild<QAction*>("SB_Standard");
    QVERIFY(editMode);
    QWidget* edit = nullptr;
    for (QToolBar* bar : w_->findChildren<QToolBar*>())
      if (!edit) edit = bar->widgetForAction(editMode);
    QVERIFY(edit && edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(w_->editor().mode, MouseMode::Standard);
    QTRY_VERIFY(area_->canvas().hasFocus());
    typeC();
    QCOMPARE(w_->editor().mode, MouseMode::Connection);
  }

  // Two selected components: a changed value goes to both after "Yes", and
  // one Undo takes the whole opening back.
  void dialogAppliesChangesToSeveral() {
    addPart(board(), 1, "R1", 100000);
    addPart(board(), 2, "R2", 300000);
    const QByteArray before = writeProject(w_->project());
    f_->prompts.answers = {Answer::Yes};
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      // Neither the first part's ID nor its value stands for all of them.
      auto* id = d->findChild<QLineEdit*>("E_Bez");
      auto* value = d->findChild<QLineEdit*>("E_Wert");
      QCOMPARE(id->text(), QString());
      QCOMPARE(id->placeholderText(), QString("various"));
      QCOMPARE(value->text(), QString());
      QCOMPARE(value->placeholderText(), QString("various"));
      value->setFocus();
      value->selectAll();
      QTest::keyClicks(value, "4k7");
      QCOMPARE(value->palette().color(QPalette::Base), QColor(135, 206, 235));  // marked as changed
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    tools_->editComponent(1);
    QVERIFY(dialog.handled());
    QCOMPARE(f_->prompts.texts().back(), QString("Apply changes for all selected components ?"));
    int changed = 0;
    std::vector<std::string> ids;
    for (const LayoutObject& o : board().objects) {
      if (o.isValueText()) changed += o.text == "4k7";
      if (o.isIdText()) ids.push_back(o.text);
    }
    QCOMPARE(changed, 2);
    QCOMPARE(ids, (std::vector<std::string>{"R1", "R2"}));  // untouched, so unchanged
    QVERIFY(w_->editor().undo());
    QCOMPARE(writeProject(w_->project()), before);
    // The next opening starts at the ID again, whatever had the focus last.
    const DialogWatch again = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->focusWidget(), d->findChild<QLineEdit*>("E_Bez"));
      d->findChild<QAbstractButton*>("B_Cancel")->click();
    });
    tools_->editComponent(1);
    QVERIFY(again.handled());
  }

  // Cancel leaves nothing behind; a refused text keeps the last good one.
  void cancelRestoresAndRefusedTextIsKept() {
    addPart(board(), 1, "R1", 100000);
    const QByteArray before = writeProject(w_->project());
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      auto* id = d->findChild<QLineEdit*>("E_Bez");
      id->setFocus();
      id->selectAll();
      QTest::keyClicks(id, "R9");
      QTest::keyClick(id, Qt::Key_Z, Qt::NoModifier);  // fine
      id->setText(QString::fromUtf8("R9Ω"));
      emit id->textEdited(id->text());
      QCOMPARE(id->text(), QString("R9z"));
      d->findChild<QAbstractButton*>("B_Cancel")->click();
    });
    tools_->editComponent(1);
    QVERIFY(dialog.handled());
    QVERIFY(f_->prompts.texts().back().contains("cannot be stored"));
    QCOMPARE(writeProject(w_->project()), before);
  }

  // "Save as macro...": the selection relative to its top-left pad, then
  // selected in the tree; an empty board and a refused name are reported.
  void saveSelectionAsMacro() {
    MacroLibraryPanel& panel = tools_->macros();
    trigger("M_SaveAsMacro");
    QCOMPARE(f_->prompts.texts().back(), QString("There are no elements on the board."));
    board().objects.append(LayoutObject::makePad({100000, -50000}, Layer::C2, 1, 4000, 8000)).selected = 1;
    board().objects.append(LayoutObject::makePad({125400, -50000}, Layer::C2, 1, 4000, 8000)).selected = 1;
    board().objects.append(LayoutObject::makePad({0, 0}, Layer::C2, 1, 4000, 8000));
    const QString path = QDir(w_->settings().macroRoot).filePath("Connectors/Mine.lmk");
    f_->prompts.paths = {path};
    trigger("M_SaveAsMacro");
    MacroReadResult r = readMacroFile(path);
    QVERIFY(r.ok());
    QCOMPARE(int(r.macro->objects.size()), 2);
    QCOMPARE(r.macro->objects[0].x, 0.0f);
    QCOMPARE(r.macro->objects[1].x, 25400.0f);
    QCOMPARE(panel.currentFile(), path);
    QCOMPARE(panel.tree()->currentItem()->text(0), QString("Mine"));
    QVERIFY(!panel.renameItem(panel.tree()->currentItem(), "../escape"));
    QVERIFY(!panel.renameItem(panel.tree()->currentItem(), "USB-B"));  // exists
    QCOMPARE(f_->prompts.texts().back(), QString("Name \"USB-B\" already exists."));
    QVERIFY(panel.renameItem(panel.tree()->currentItem(), "Mine 2"));
    QVERIFY(QFile::exists(QDir(w_->settings().macroRoot).filePath("Connectors/Mine 2.lmk")));
  }

  // The list: rows sorted, a cell edit is one undo step.
  void listEditsWithUndo() {
    addPart(board(), 1, "R10", 100000);
    addPart(board(), 2, "R2", 300000);
    ComponentListPanel& list = tools_->list();
    list.rebuild(true);
    QCOMPARE(list.model().rowCount(), 2);
    QCOMPARE(list.model().index(0, 1).data().toString(), QString("R2"));
    QCOMPARE(list.model().index(1, 1).data().toString(), QString("R10"));
    QVERIFY(list.model().setData(list.model().index(0, 2), "47R", Qt::EditRole));
    QCOMPARE(board().objects[7].text, std::string("47R"));
    QVERIFY(!list.model().setData(list.model().index(0, 2), QString::fromUtf8("Ω"), Qt::EditRole));
    QVERIFY(w_->editor().undo());
    QCOMPARE(board().objects[7].text, std::string("10k"));
  }

  // "Edit component data" of a macro: "Add as component" goes on first, and
  // OK writes the edited labels into the macro file.
  void macroComponentDataIsWrittenToTheFile() {
    MacroLibraryPanel& panel = tools_->macros();
    const QString path = macroPath("Resistors THT/R-axial-10.16.lmk");
    panel.tree()->setCurrentItem(panel.itemForPath(path));
    QCOMPARE(panel.currentFile(), path);
    w_->findChild<QCheckBox*>("CB_Bauteil")->setChecked(false);
    const DialogWatch dialog = whenDialogOpens([&panel](QWidget* d) {
      QVERIFY(panel.asComponent());
      QVERIFY(!d->findChild<QAbstractButton*>("B_Aufloesen")->isEnabled());
      auto* value = d->findChild<QLineEdit*>("E_Wert");
      value->setText("4k7");
      emit value->textEdited("4k7");
      d->findChild<QAbstractButton*>("B_OK")->click();
    });
    emit panel.tree()->itemDoubleClicked(panel.tree()->currentItem(), 0);
    QVERIFY(dialog.handled());
    QVERIFY(!panel.modified());
    MacroReadResult r = readMacroFile(path);
    QVERIFY(r.ok());
    std::string value;
    for (const LayoutObject& o : r.macro->objects)
      if (o.isValueText()) value = o.text;
    QCOMPARE(value, std::string("4k7"));
    // The panel keeps showing the edited macro too.
    for (const LayoutObject& o : panel.macro())
      if (o.isValueText()) QCOMPARE(o.text, std::string("4k7"));
  }

  // A macro dropped while a track is being drawn: the track is finished
  // first, through the modes, and stays its own undo step.
  void dropEndsTheRunningTool() {
    auto* editing = area_->findChild<CanvasEditing*>();
    QVERIFY(editing);
    editing->modes().setMouseMode(MouseMode::Track);
    click(QPoint(100, 100));
    click(QPoint(200, 100));
    QVERIFY(w_->editor().busy);
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) { d->findChild<QAbstractButton*>("B_OK")->click(); });
    dropMacro(macroPath("Resistors THT/R-axial-10.16.lmk"), QPoint(300, 250));
    QVERIFY(dialog.handled());
    QCOMPARE(w_->editor().mode, MouseMode::Standard);
    QVERIFY(editing->currentTool() == nullptr);
    QVERIFY(!w_->editor().busy);
    const auto loose = [this] {
      return std::count_if(board().objects.begin(), board().objects.end(),
                           [](const LayoutObject& o) { return o.component == 0; });
    };
    QCOMPARE(loose(), 1);  // the track, finished
    QVERIFY(board().objects.size() > 1);
    // Undo takes the drop (its dialog, then the placing) back; the track stays.
    while (board().objects.size() > 1) QVERIFY(w_->editor().undo());
    QCOMPARE(board().objects[0].type, Kind::Track);
    QCOMPARE(board().objects[0].points.size(), size_t(2));
  }

  // The dialog after a drop offers the break-up of the dropped component:
  // its members stay together as one group, the labels go.
  void dropThenBreakUp() {
    f_->prompts.answers = {Answer::Ok};
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      auto* breakUp = d->findChild<QAbstractButton*>("B_Aufloesen");
      QVERIFY(breakUp->isEnabled());
      breakUp->click();
    });
    dropMacro(macroPath("Resistors THT/R-axial-10.16.lmk"), QPoint(300, 250));
    QVERIFY(dialog.handled());
    QVERIFY(!f_->prompts.asked.empty());
    QVERIFY(f_->prompts.texts().back().startsWith("Do you really want to break up the component ?"));
    QVERIFY(!board().objects.empty());
    const std::vector<std::int32_t> group = board().objects[0].groups;
    QCOMPARE(int(group.size()), 1);
    for (const LayoutObject& o : board().objects) {
      QVERIFY(!o.isComponentText());
      QCOMPARE(int(o.component), 0);
      QVERIFY(o.groups == group);
    }
  }

  // The list's "Export..." opens the component export with its rows.
  void listExportOpensTheComponentExport() {
    addPart(board(), 1, "R1", 100000);
    w_->findChild<QAction*>("M_ComponentsPanel")->setChecked(true);
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->objectName(), QString("TBT_ExportDlg"));
      static_cast<QDialog*>(d)->reject();
    });
    w_->findChild<QAbstractButton*>("B_Export")->click();
    QVERIFY(dialog.handled());
  }

  // "Add as component" comes back from the settings file.
  void addAsComponentIsRestored() {
    QVERIFY(tools_->macros().asComponent());
    w_->findChild<QCheckBox*>("CB_Bauteil")->setChecked(false);
    w_->writeAllSettings();
    w_.reset();
    makeWindow();
    QVERIFY(!tools_->macros().asComponent());
    QVERIFY(!w_->findChild<QCheckBox*>("CB_Bauteil")->isChecked());
  }

  // Another macro folder chosen in the settings shows at once.
  void changedMacroFolderTakesEffect() {
    MacroLibraryPanel& panel = tools_->macros();
    panel.setLibraryFolders({});  // only the macro folder's own entries below
    const QString other = f_->path("Other macros");
    QVERIFY(QDir().mkpath(other + "/Mine"));
    QVERIFY(QFile::copy(macroPath("Resistors THT/R-axial-10.16.lmk"), other + "/Mine/R.lmk"));
    panel.tree()->setCurrentItem(panel.itemForPath(macroPath("ICs THT/DIP-8.lmk")));
    QVERIFY(!panel.currentFile().isEmpty());
    f_->prompts.paths = {other};
    const DialogWatch dialog = whenDialogOpens([](QWidget* d) {
      d->findChild<QAbstractButton*>("B_MacroChange")->click();
      static_cast<QDialog*>(d)->accept();
    });
    w_->openGeneralSettings(SettingsPage::Directories);
    QVERIFY(dialog.handled());
    QCOMPARE(panel.root(), other);
    QCOMPARE(panel.tree()->topLevelItemCount(), 1);
    QCOMPARE(panel.tree()->topLevelItem(0)->text(0), QString("Mine"));
    QVERIFY(panel.itemForPath(other + "/Mine/R.lmk") != nullptr);
    QVERIFY(panel.currentFile().isEmpty());
  }

  // Double-click on a label: the component dialog; with ALT the text dialog.
  void doubleClickOnALabel() {
    addPart(board(), 1, "R1", 100000);
    for (LayoutObject& o : board().objects) o.selected = 0;
    area_->canvas().enterBoard();
    const LayoutObject* id = nullptr;
    for (const LayoutObject& o : board().objects)
      if (o.isIdText()) id = &o;
    QVERIFY(id && !id->strokes.empty());
    const TextStroke& stroke = id->strokes.front();
    const QPoint at = area_->canvas().viewport().boardToScreen(stroke.points[0].x, stroke.points[0].y).toPoint();
    struct Case {
      Qt::KeyboardModifiers modifiers;
      const char* dialog;
    };
    for (const Case& c : {Case{Qt::NoModifier, "BezWertDlg"}, Case{Qt::AltModifier, "TLinienText_Dlg"}}) {
      QString opened;
      const DialogWatch dialog = whenDialogOpens([&opened](QWidget* d) {
        opened = d->objectName();
        static_cast<QDialog*>(d)->reject();
      });
      QTest::mouseDClick(surface(), Qt::LeftButton, c.modifiers, at);
      QVERIFY2(dialog.handled(), c.dialog);
      QCOMPARE(opened, QString(c.dialog));
    }
  }
};

QTEST_MAIN(ComponentsWindowTest)
#include "ComponentsWindowTest.moc"
