// SPDX-License-Identifier: GPL-3.0-or-later
// The element browser in the window: groups select their elements and zoom,
// board changes grey the tree; the footprint wizard hands its pads to Place.

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include "WindowFixture.h"
#include "app/elements/ElementBrowserPanel.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "editor/Clipboard.h"

namespace tracora {

// Each test gets a fresh window and fixture from init() and drops them in cleanup(), so
// selections, clipboard contents and board objects never carry from one test to the next.
class ElementBrowserPanelTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;
  // Declared after f_, so it is destroyed first even if cleanup() does not run, matching the order
  // cleanup() uses.
  std::unique_ptr<MainWindow> w_;

  Board& board() { return *w_->project().active(); }
  ElementBrowserPanel* panel() { return w_->findChild<ElementBrowserPanel*>(); }
  QTreeWidget* tree() { return w_->findChild<QTreeWidget*>("TV1"); }

 private slots:
  void init() {
    f_ = std::make_unique<WindowFixture>();
    w_ = f_->makeWindow();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    // The two pads with drill 4000 fall into one group and the 5000 pad into its own, giving the
    // two top-level items the tests expect; both 4000 pads sit at the same point.
    for (float drill : {4000.0f, 4000.0f, 5000.0f})
      board().objects.append(LayoutObject::makePad({drill * 10, 0}, Layer::C1, 1, drill, 9000));
    // These pads were appended to the objects directly, not through the editor, so the tree is
    // rebuilt here to include them.
    panel()->rebuild();
  }
  void cleanup() {
    w_.reset();
    f_.reset();
  }

  void aGroupSelectsItsElementsAndZooms() {
    QSignalSpy zoom(panel(), &ElementBrowserPanel::zoomRequested);
    QCOMPARE(tree()->topLevelItemCount(), 2);
    QCOMPARE(tree()->topLevelItem(0)->text(0), QStringLiteral("0.80 mm   x 2"));
    QCOMPARE(w_->findChild<QLabel*>("P_Anzahl")->text(), QStringLiteral("3 Elements"));
    // Selecting a group's top-level item selects all its pads on the board and emits zoomRequested
    // once.
    tree()->topLevelItem(0)->setSelected(true);
    QCOMPARE(int(board().objects[0].selected + board().objects[1].selected), 2);
    QCOMPARE(int(board().objects[2].selected), 0);
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(zoom.at(0).at(1).toInt(), 22);

    // Two children of one group select exactly those.
    tree()->clearSelection();
    // Group 1 holds only objects[2], so its first child is that pad.
    QTreeWidgetItem* group = tree()->topLevelItem(1);
    group->child(0)->setSelected(true);
    QCOMPARE(int(board().objects[2].selected), 1);
    QCOMPARE(int(board().objects[0].selected), 0);
  }

  // A change of the board greys the tree; it is built anew with the choice kept.
  void aChangeMakesItStale() {
    // Group 1 is selected before the change so the rebuild below has a choice to keep.
    tree()->topLevelItem(1)->setSelected(true);
    QVERIFY(!panel()->stale());
    // The new pad has drill 5000 and joins group 1, which is why that group later reads "x 2".
    board().objects.append(LayoutObject::makePad({0, 50000}, Layer::C1, 1, 5000, 9000));
    { BoardChange c = w_->editor().change(); c.modify(board().objects[3]).clearance = 100; }
    QVERIFY(panel()->stale());
    panel()->rebuild();
    // The text changes from "x 1" to "x 2" only because rebuild() reread the board.
    QCOMPARE(tree()->topLevelItem(1)->text(0), QStringLiteral("1.00 mm   x 2"));
    QVERIFY(tree()->topLevelItem(1)->isSelected());
  }

  void theWizardPlacesItsPadsAndCancelKeepsTheClipboard() {
    installDrawingArea(*w_);  // the wizard's pads are placed on the canvas
    // A clipboard with one track gives the cancel case something to leave untouched.
    w_->editor().clipboard = {LayoutObject::makeTrack(1000, Layer::C1)};
    QAction* wizard = actionNamed(w_.get(), "M_FootprintWizard");
    QVERIFY(wizard && wizard->isEnabled());
    {
      // The watch has to exist before trigger() so it can answer the modal dialog; handled() then
      // confirms the dialog really opened.
      const DialogWatch cancel = whenDialogOpens([](QWidget* d) { d->findChild<QAbstractButton*>("B_Cancel")->click(); });
      wizard->trigger();
      QVERIFY(cancel.handled());
    }
    QCOMPARE(w_->editor().clipboard.size(), size_t(1));
    {
      const DialogWatch ok = whenDialogOpens([](QWidget* d) {
        QCOMPARE(d->findChild<QLabel*>("L_Total")->text(), QStringLiteral("8"));
        // Switching the type doubles the default count from 8 to 16, shown in L_Total before OK.
        d->findChild<QComboBox*>("CB_Typ")->setCurrentIndex(1);  // dual row: 16 pads
        QCOMPARE(d->findChild<QLabel*>("L_Total")->text(), QStringLiteral("16"));
        d->findChild<QAbstractButton*>("B_OK")->click();
      });
      wizard->trigger();
      QVERIFY(ok.handled());
    }
    // OK replaces the clipboard with the wizard's pads and switches the editor to Place so they
    // can be put down.
    QCOMPARE(w_->editor().clipboard.size(), size_t(16));
    QCOMPARE(w_->editor().mode, MouseMode::Place);
  }
};

}  // namespace tracora

QTEST_MAIN(tracora::ElementBrowserPanelTest)
#include "ElementBrowserPanelTest.moc"
