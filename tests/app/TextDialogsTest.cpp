// SPDX-License-Identifier: GPL-3.0-or-later
// The text dialog, the special-shape dialog and the tile command.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "WindowFixture.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/text/ShapeDialog.h"
#include "app/text/TextCommands.h"
#include "app/text/TextDialog.h"
#include "editor/Editor.h"
#include "model/BoardOps.h"
#include "model/TextStrokes.h"

using namespace tracora;

namespace {

// Unlike the milling test's helper, this lookup returns null silently when no control has that
// name.
template <class T>
T* child(QWidget* w, const char* name) {
  return w->findChild<T*>(QString::fromLatin1(name));
}

// Builds a single 100 x 50 mm board holding a selected pad at index 0 and an unselected silkscreen
// text reading OLD at index 1; the tests rely on this order and on the count of two objects.
Project oneSelectedPad() {
  Project p;
  addBoard(p, "B", 1000000, 500000);
  p.activeBoard = 0;
  LayoutObject pad = LayoutObject::makePad({200000, -200000}, Layer::C1, 1, 4000, 8000);
  pad.selected = 1;
  p.board(0).objects.append(std::move(pad));
  LayoutObject t = LayoutObject::makeText({300000, -300000}, "OLD", false, false, Layer::S1, 1, 1, 20000, 0);
  // Strokes are generated before the text is stored, as the text dialog test later edits this
  // object.
  generateStrokes(t);
  p.board(0).objects.append(std::move(t));
  return p;
}

}  // namespace

class TextDialogsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;
  std::unique_ptr<MainWindow> w_;

 private slots:
  void init() {
    f_ = std::make_unique<WindowFixture>();
    w_ = f_->makeWindow();
    // The fixture's window gets this project in place of its own, and the refresh makes the window
    // follow it.
    w_->project() = oneSelectedPad();
    w_->refresh();
  }
  void cleanup() {
    w_.reset();
    f_.reset();
  }

  // Settings put into the dialog must come back unchanged, and weight 2 and style 0 must show as
  // the matching radio buttons.
  void textDialogShowsAndReturnsEveryField() {
    TextDialog d(Language::English);
    QCOMPARE(d.objectName(), QStringLiteral("TLinienText_Dlg"));
    TextToolSettings s;
    s.text = "Hello";
    s.heightMm = 3.5;
    s.weight = 2;
    s.style = 0;
    s.mirrorHorizontal = true;
    s.rotation = 270;
    s.addNumber = true;
    s.startAt = 12;
    d.setSettings(s);
    QVERIFY(d.settings() == s);
    QVERIFY(child<QRadioButton>(&d, "RB_Dick")->isChecked());
    QVERIFY(child<QRadioButton>(&d, "RB_Stil_Eng")->isChecked());
    // The 90-degree button overrides the 270 set above.
    child<QAbstractButton>(&d, "B_W90")->click();
    QCOMPARE(d.settings().rotation, 90);
    QCOMPARE(child<QLineEdit>(&d, "E_Text")->maxLength(), 99);
  }

  // With the height limit on, a 1.0 mm height at weight 0 is raised to 2.5 mm when the field loses
  // focus. Sending the focus-out event directly avoids showing the dialog.
  void heightLimitRaisesThinTextsOnLeavingTheField() {
    TextDialog d(Language::English);
    d.setLimitHeight(true);
    TextToolSettings s;
    s.heightMm = 1.0;
    s.weight = 0;
    d.setSettings(s);
    auto* height = child<QDoubleSpinBox>(&d, "SE_Hoehe");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(height, &out);
    QCOMPARE(height->value(), 2.5);
  }

  // The board header is 20 x 20 mm. A radius of 12 mm gives a shape 24 mm across, so accept is
  // refused with one message through the prompts and the dialog stays rejected.
  void specialShapeLargerThanTheBoardIsRefused() {
    BoardHeader small = BoardHeader::forSize(200000, 200000);  // 20 x 20 mm
    ShapeDialog d(Language::German, f_->prompts, small, 4000);
    QCOMPARE(d.objectName(), QStringLiteral("TVielEckDlg"));
    child<QDoubleSpinBox>(&d, "SE_Radius")->setValue(12);  // 24 mm across
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    QCOMPARE(f_->prompts.asked[0].text, QString::fromUtf8("Obekt zu groß für die momentane Arbeitsfläche."));
    // A radius of 5 mm gives 10 mm across, which fits, so the dialog accepts and yields one object
    // of seven points.
    child<QDoubleSpinBox>(&d, "SE_Radius")->setValue(5);
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.shape().size(), size_t(1));
    QCOMPARE(d.shape()[0].points.size(), size_t(7));
  }

  // Tiling must not touch the clipboard. A track with a remembered id is placed there, and both a
  // cancel after a preview change and an OK must leave it as it was.
  void tileCancelKeepsTheClipboardAndOkCopiesInOneStep() {
    auto* commands = w_->findChild<TextCommands*>("TextCommands");
    QVERIFY(commands);
    QAction* tile = w_->findChild<QAction*>("M_TileArrange");
    QVERIFY(tile);
    // The tile action is enabled only once the command states have followed the selected pad.
    w_->editor().selectionChanged();  // the command states follow the selection
    QVERIFY(tile->isEnabled());
    Editor& e = w_->editor();
    e.clipboard = {LayoutObject::makeTrack(100, Layer::C1)};
    const ObjectId kept = e.clipboard[0].id();
    {
      auto watch = whenDialogOpens([](QWidget* d) {
        QCOMPARE(d->objectName(), QStringLiteral("TKachel2Dlg"));
        child<QSpinBox>(d, "SE_X")->setValue(4);  // previews on the way
        static_cast<QDialog*>(d)->reject();
      });
      tile->trigger();
      QVERIFY(watch.handled());
    }
    QCOMPARE(e.clipboard.size(), size_t(1));
    QCOMPARE(e.clipboard[0].id(), kept);
    // The cancelled preview leaves the board with just the pad and the text.
    QCOMPARE(w_->project().active()->objects.size(), size_t(2));
    {
      auto watch = whenDialogOpens([](QWidget* d) {
        child<QSpinBox>(d, "SE_X")->setValue(3);
        child<QAbstractButton>(d, "B_OK")->click();
      });
      tile->trigger();
      QVERIFY(watch.handled());
    }
    // Three tiles along X add two copies of the pad, making four objects, and a single undo takes
    // both away.
    QCOMPARE(w_->project().active()->objects.size(), size_t(4));
    QVERIFY(e.undo());
    QCOMPARE(w_->project().active()->objects.size(), size_t(2));
  }

  // The context menu has the tile item too, enabled with a selection, and
  // it runs the same dialog and copies as the menu bar.
  void tileFromTheContextMenu() {
    // The context menu needs a drawing area and an exposed window, and the right click is aimed at
    // the pad's screen position.
    DrawingArea* area = installDrawingArea(*w_);
    auto* editing = area->findChild<CanvasEditing*>();
    QVERIFY(editing);
    w_->resize(1000, 700);
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    const LayoutObject& pad = w_->project().active()->objects[0];
    const QPoint at = area->canvas().viewport().boardToScreen(pad.x, pad.y).toPoint();
    bool offered = false;
    // The menu hook replaces showing the menu. It checks the tile item and triggers it directly,
    // which opens the dialog that the watch below answers.
    editing->showMenu = [&offered](QMenu& menu, QPoint) {
      QAction* item = menu.findChild<QAction*>("Kacheln2");
      QVERIFY(item);
      QCOMPARE(item->text(), QStringLiteral("Tile / Arrange circular ..."));
      QVERIFY(item->isEnabled());
      offered = true;
      item->trigger();
    };
    auto watch = whenDialogOpens([](QWidget* d) {
      QCOMPARE(d->objectName(), QStringLiteral("TKachel2Dlg"));
      child<QSpinBox>(d, "SE_X")->setValue(3);
      child<QAbstractButton>(d, "B_OK")->click();
    });
    // The QAbstractScrollArea qualifier picks the widget that receives mouse events, not the
    // canvas's board-to-screen viewport used above.
    QWidget* surface = area->canvas().QAbstractScrollArea::viewport();
    QTest::mouseClick(surface, Qt::RightButton, Qt::NoModifier, at);
    QVERIFY(offered);
    QVERIFY(watch.handled());
    QCOMPARE(w_->project().active()->objects.size(), size_t(4));  // the pad and two copies, the text
  }

  // Edits the text at index 1 by its id through the dialog. The dialog opens with the old text,
  // the new one is stored with the position kept, and one undo restores OLD.
  void editingATextThroughItsDialog() {
    auto* commands = w_->findChild<TextCommands*>("TextCommands");
    QVERIFY(commands);
    const ObjectId id = w_->project().active()->objects[1].id();
    auto watch = whenDialogOpens([](QWidget* d) {
      QCOMPARE(child<QLineEdit>(d, "E_Text")->text(), QStringLiteral("OLD"));
      child<QLineEdit>(d, "E_Text")->setText(QStringLiteral("NEW 2"));
      child<QAbstractButton>(d, "B_OK")->click();
    });
    QVERIFY(commands->editText(id));
    QVERIFY(watch.handled());
    // The object is looked up again by id after the edit.
    const LayoutObject& t = *w_->project().active()->objects.find(id);
    QCOMPARE(QString::fromStdString(t.text), QStringLiteral("NEW 2"));
    QCOMPARE(t.x, 300000.0f);
    QVERIFY(w_->editor().undo());
    QCOMPARE(QString::fromStdString(w_->project().active()->objects.find(id)->text), QStringLiteral("OLD"));
  }
};

// QTEST_MAIN runs every private slot in order, with init and cleanup around each.
QTEST_MAIN(TextDialogsTest)
#include "TextDialogsTest.moc"
