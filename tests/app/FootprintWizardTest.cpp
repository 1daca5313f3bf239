// SPDX-License-Identifier: GPL-3.0-or-later
// The footprint wizard in the window: one dialog for the run that keeps
// what was typed, reset only by "Default", opened in Standard mode.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "WindowFixture.h"
#include "app/components/FootprintWizardDialog.h"
#include "app/canvas/CanvasEditing.h"
#include "app/canvas/DrawingArea.h"
#include "app/canvas/MainWindowDrawingArea.h"

using namespace tracora;

namespace {

template <class T>
T* child(QWidget* w, const char* name) {
  return w->findChild<T*>(QString::fromLatin1(name));
}

// Types a length as the user does: the text, then Enter.
void typeLength(QWidget* dialog, const char* name, const QString& text) {
  auto* field = child<QLineEdit>(dialog, name);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

class FootprintWizardTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;
  std::unique_ptr<MainWindow> w_;
  CanvasEditing* editing_ = nullptr;

  // Opens the wizard from the menu and runs `handle` on it.
  void openWizard(std::function<void(QWidget*)> handle) {
    const DialogWatch watch = whenDialogOpens(std::move(handle));
    actionNamed(w_.get(), "M_FootprintWizard")->trigger();
    QVERIFY(watch.handled());
  }

 private slots:
  void init() {
    f_ = std::make_unique<WindowFixture>();
    w_ = f_->makeWindow();
    DrawingArea* area = installDrawingArea(*w_);
    editing_ = area->findChild<CanvasEditing*>();
    w_->resize(1000, 700);
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
  }
  void cleanup() {
    w_.reset();
    f_.reset();
  }

  // What was typed stays from one opening to the next, a new type keeps
  // it too; only "Default" goes back to the type's defaults.
  void valuesStayUntilDefault() {
    QWidget* first = nullptr;
    openWizard([&first](QWidget* d) {
      first = d;
      QCOMPARE(d->objectName(), QString("TBTWizardDlg"));
      QCOMPARE(child<QLineEdit>(d, "SE_XPad")->text(), QString("1.600"));
      typeLength(d, "SE_XPad", "2.2");
      child<QSpinBox>(d, "SE_HAnz")->setValue(5);
      child<QComboBox>(d, "CB_Typ")->setCurrentIndex(1);  // DIP
      QCOMPARE(child<QLineEdit>(d, "SE_XPad")->text(), QString("2.2"));
      QCOMPARE(child<QSpinBox>(d, "SE_HAnz")->value(), 5);
      child<QAbstractButton>(d, "B_Cancel")->click();
    });
    openWizard([first](QWidget* d) {
      QCOMPARE(d, first);
      QCOMPARE(child<QComboBox>(d, "CB_Typ")->currentIndex(), 1);
      QCOMPARE(child<QLineEdit>(d, "SE_XPad")->text(), QString("2.200"));
      QCOMPARE(child<QSpinBox>(d, "SE_HAnz")->value(), 5);
      QCOMPARE(child<QWidget>(d, "L_Total")->property("text").toString(), QString("10"));
      child<QAbstractButton>(d, "B_Default")->click();
      QCOMPARE(child<QLineEdit>(d, "SE_XPad")->text(), QString("1.600"));
      QCOMPARE(child<QSpinBox>(d, "SE_HAnz")->value(), 8);
      QCOMPARE(child<QComboBox>(d, "CB_Typ")->currentIndex(), 1);
      child<QAbstractButton>(d, "B_Cancel")->click();
    });
  }

  // The fields follow the display unit of each opening without rounding
  // the values kept.
  void unitChangeKeepsTheValues() {
    openWizard([](QWidget* d) {
      typeLength(d, "SE_D", "5.08");
      child<QAbstractButton>(d, "B_Cancel")->click();
    });
    w_->settings().mil = true;
    openWizard([](QWidget* d) {
      QCOMPARE(child<QLineEdit>(d, "SE_D")->text(), QString("200.0"));
      QCOMPARE(child<QLineEdit>(d, "SE_YPad")->text(), QString("31.5"));
      child<QAbstractButton>(d, "B_OK")->click();
    });
    // The drill of 0.8 mm shown as 31.5 mil is still 0.8 mm.
    const std::vector<LayoutObject>& pads = w_->editor().clipboard;
    QVERIFY(!pads.empty());
    QCOMPARE(pads[0].size2, 4000.0f);
    QCOMPARE(pads[1].x - pads[0].x, 50800.0f);
  }

  // Opening the wizard ends what a tool draws and shows Standard.
  void openingSwitchesToStandard() {
    editing_->modes().setMouseMode(MouseMode::Track);
    MouseMode during = MouseMode::Track;
    openWizard([this, &during](QWidget* d) {
      during = w_->editor().mode;
      child<QAbstractButton>(d, "B_Cancel")->click();
    });
    QCOMPARE(during, MouseMode::Standard);
    QVERIFY(editing_->currentTool() == nullptr);
  }
};

QTEST_MAIN(FootprintWizardTest)
#include "FootprintWizardTest.moc"
