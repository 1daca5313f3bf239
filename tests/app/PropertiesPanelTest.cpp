// SPDX-License-Identifier: GPL-3.0-or-later
// The properties panel in the window: docking, the ways to show it, edits
// that reach the selection with one undo step, and the board page.

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include "WindowFixture.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/window/EditActions.h"
#include "app/properties/PropertiesPanel.h"
#include "editor/Selection.h"
#include "io/ProjectFile.h"

namespace tracora {

class PropertiesPanelTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> f_;
  std::unique_ptr<MainWindow> w_;

  Board& board() { return *w_->project().active(); }
  QDockWidget* dock() { return w_->findChild<QDockWidget*>("P_Eigenschaften"); }
  template <class T>
  T* child(const char* name) {
    T* c = w_->findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no %s", name);
    return c;
  }
  LayoutObject& addTrack(std::int32_t width, float y) {
    LayoutObject t = LayoutObject::makeTrack(width, Layer::C1);
    t.points = {{0, y}, {100000, y}};
    return board().objects.append(std::move(t));
  }
  void typeInto(const char* field, const QString& value) {
    auto* f = child<QLineEdit>(field);
    f->setFocus();
    f->selectAll();
    QTest::keyClicks(f, value);
    QTest::keyClick(f, Qt::Key_Return);
  }

  void showPropertiesOnce() {
    if (dock()->isHidden()) actionNamed(w_.get(), "TB_Eigenschaften")->trigger();
    QVERIFY(dock()->isVisible());
  }

 private slots:
  void init() {
    f_ = std::make_unique<WindowFixture>();
    w_ = f_->makeWindow();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    showPropertiesOnce();
  }
  void cleanup() {
    w_.reset();
    f_.reset();
  }

  // Each of the three switches hides and shows the dock, and all follow it.
  void switchesShowAndHide() {
    for (const char* name : {"M_PropertiesPanel", "TB_Eigenschaften", "SB_Eigenschaften"}) {
      QAction* a = actionNamed(w_.get(), name);
      QVERIFY2(a && a->isEnabled(), name);
      a->trigger();
      QVERIFY2(dock()->isHidden(), name);
      for (const char* other : {"M_PropertiesPanel", "TB_Eigenschaften", "SB_Eigenschaften"})
        QVERIFY2(!actionNamed(w_.get(), other)->isChecked(), other);
      a->trigger();
      QVERIFY2(dock()->isVisible(), name);
    }
    // Floated and docked again, it keeps working.
    dock()->setFloating(true);
    QVERIFY(dock()->isFloating());
    dock()->setFloating(false);
    QCOMPARE(w_->dockWidgetArea(dock()), Qt::RightDockWidgetArea);
  }

  // With nothing selected the board page shows; a selection of two kinds
  // lists both and shows the first.
  void pagesFollowTheSelection() {
    LayoutObject& t = addTrack(3000, 0);
    LayoutObject p = LayoutObject::makePad({50000, 50000}, Layer::C1, 1, 4000, 9000);
    LayoutObject& pad = board().objects.append(std::move(p));
    w_->editor().selectionChanged();
    QCOMPARE(child<QStackedWidget>("Notebook1")->currentIndex(), kBoardPage);
    QCOMPARE(child<QLabel>("L_Typ")->text(), QStringLiteral("Board"));
    QVERIFY(!child<QWidget>("P_Multi")->isVisible());

    t.selected = pad.selected = 1;
    w_->editor().selectionChanged();
    auto* rows = child<QListWidget>("LB1");
    QVERIFY(child<QWidget>("P_Multi")->isVisible());
    QCOMPARE(rows->count(), 2);
    QCOMPARE(rows->item(0)->text(), QStringLiteral("1; Pad"));
    QCOMPARE(rows->item(1)->text(), QStringLiteral("1; Track"));
    QCOMPARE(child<QStackedWidget>("Notebook1")->currentIndex(), 0);
    rows->setCurrentRow(1);
    QCOMPARE(child<QStackedWidget>("Notebook1")->currentIndex(), 1);
    QCOMPARE(child<QLineEdit>("SE_Breite1")->text(), QStringLiteral("0.300"));
  }

  // Typing a width writes it to every selected track in one undo step; the
  // mixed field was empty and the other properties stay.
  void aWidthTypedReachesEveryTrack() {
    LayoutObject& a = addTrack(3000, 0);
    LayoutObject& b = addTrack(5000, 20000);
    b.form = 1;  // flat start, only this one
    a.selected = b.selected = 1;
    w_->editor().selectionChanged();
    QCOMPARE(child<QLineEdit>("SE_Breite1")->text(), QString());
    typeInto("SE_Breite1", "0.8");
    QCOMPARE(a.width, 8000);
    QCOMPARE(b.width, 8000);
    QCOMPARE(int(b.form), 1);
    QCOMPARE(board().history.undo.size(), size_t(1));
    QVERIFY(w_->project().modified);
    w_->editor().undo();
    QCOMPARE(board().objects[0].width, 3000);
    QCOMPARE(board().objects[1].width, 5000);
  }

  // A value that cannot be applied is marked and not written.
  void anInvalidValueIsNotWritten() {
    LayoutObject& t = addTrack(3000, 0);
    t.selected = 1;
    w_->editor().selectionChanged();
    for (const char* typed : {"abc", "150"}) {
      typeInto("SE_Breite1", typed);
      QCOMPARE(board().objects[0].width, 3000);
      QVERIFY(board().history.undo.empty());
      QVERIFY(child<QLineEdit>("SE_Breite1")->styleSheet().contains("background"));
    }
  }

  void aCheckBoxWritesAndAMixedOneIsIndeterminate() {
    LayoutObject& a = addTrack(3000, 0);
    LayoutObject& b = addTrack(3000, 20000);
    b.cutout = 1;
    a.selected = b.selected = 1;
    w_->editor().selectionChanged();
    auto* cutout = child<QCheckBox>("CB_TrackSperrflaeche");
    QCOMPARE(cutout->checkState(), Qt::PartiallyChecked);
    cutout->click();
    QCOMPARE(int(board().objects[0].cutout), int(board().objects[1].cutout));
    QCOMPARE(board().history.undo.size(), size_t(1));
  }

  // A pad's slot: ticked, its length and angle typed (in the panel's unit),
  // each one undo step; undo brings the slot back as it was, and the saved
  // file carries it.
  void aSlotIsSetChangedUndoneAndSaved() {
    LayoutObject& pad = board().objects.append(LayoutObject::makePad({50000, 50000}, Layer::C1, 1, 5000, 15000));
    pad.selected = 1;
    w_->editor().selectionChanged();
    auto* slot = child<QCheckBox>("CB_Slot");
    QCOMPARE(slot->checkState(), Qt::Unchecked);
    QCOMPARE(child<QLineEdit>("SE_SlotLength")->text(), QString());
    slot->click();
    QCOMPARE(board().objects[0].slot, (PointF{5000, 0}));
    QCOMPARE(child<QLineEdit>("SE_SlotLength")->text(), QStringLiteral("2.000"));
    QCOMPARE(child<QLineEdit>("SE_SlotAngle")->text(), QStringLiteral("0.00"));
    typeInto("SE_SlotAngle", "90");
    QCOMPARE(board().objects[0].slot, (PointF{0, 5000}));
    typeInto("SE_SlotLength", "-2");  // refused by the field
    QCOMPARE(board().objects[0].slot, (PointF{0, 5000}));
    typeInto("SE_SlotLength", "3");
    QCOMPARE(board().objects[0].slot, (PointF{0, 10000}));
    QCOMPARE(board().history.undo.size(), size_t(3));
    QVERIFY(w_->project().modified);
    QVERIFY(w_->editor().undo());
    QCOMPARE(board().objects[0].slot, (PointF{0, 5000}));
    board().objects[0].selected = 1;  // undo leaves nothing selected
    w_->editor().selectionChanged();
    QCOMPARE(child<QLineEdit>("SE_SlotLength")->text(), QStringLiteral("2.000"));
    QVERIFY(w_->editor().redo());
    QCOMPARE(board().objects[0].slot, (PointF{0, 10000}));

    w_->project().fileName = f_->path("slot.trc6");
    actionNamed(w_.get(), "M_Save")->trigger();
    QVERIFY(!w_->project().modified);
    ReadResult saved = readProjectFile(f_->path("slot.trc6"));
    QVERIFY(saved.ok());
    const LayoutObject& back = saved.project->boards[0]->objects[0];
    QCOMPARE(back.slot, (PointF{0, 10000}));

    // Removed, and undone.
    board().objects[0].selected = 1;
    w_->editor().selectionChanged();
    slot->click();
    QVERIFY(!board().objects[0].hasSlot());
    QVERIFY(!child<QLineEdit>("SE_SlotLength")->text().size());
    QVERIFY(w_->editor().undo());
    QCOMPARE(board().objects[0].slot, (PointF{0, 10000}));
  }

  // The slot's captions in the panel's three languages.
  void slotCaptionsInEveryLanguage() {
    const struct {
      Language language;
      const char *slot, *length, *angle;
    } rows[] = {{Language::German, "Langloch", "Langlochlänge:", "Langlochwinkel:"},
                {Language::English, "Slot", "Slot length:", "Slot angle:"},
                {Language::French, "Trou oblong", "Longueur du trou oblong :", "Angle du trou oblong :"}};
    for (const auto& r : rows) {
      PropertiesPanel panel(w_->editor(), r.language, f_->prompts, {});
      QCOMPARE(panel.findChild<QCheckBox*>("CB_Slot")->text(), QString::fromUtf8(r.slot));
      auto* form = qobject_cast<QFormLayout*>(panel.findChild<QWidget*>("TS_Pad")->layout());
      QVERIFY(form);
      for (auto [name, caption] : {std::pair{"SE_SlotLength", r.length}, std::pair{"SE_SlotAngle", r.angle}}) {
        auto* label = qobject_cast<QLabel*>(form->labelForField(panel.findChild<QWidget*>(name)));
        QVERIFY(label);
        QCOMPARE(label->text(), QString::fromUtf8(caption));
      }
    }
  }

  // The board page renames at once and resizes with undo.
  void theBoardPage() {
    w_->editor().selectionChanged();
    typeInto("SE_BoardX", "120");
    QCOMPARE(board().header.width, 1200000);
    auto* name = child<QLineEdit>("E_Board");
    name->selectAll();
    QTest::keyClicks(name, "Main");
    QCOMPARE(QString::fromStdString(board().name).trimmed(), QStringLiteral("Main"));
    QVERIFY(child<QLabel>("L_FlaecheWert")->text().endsWith(QStringLiteral("cm²")));
  }

  // Each copper layer's plane names its net on the board page, from the
  // board's nets or typed; one undo step each; I1 and I2 only with inner
  // layers.
  void theBoardPageNamesThePlaneNets() {
    LayoutObject& p = board().objects.append(LayoutObject::makePad({10000, -10000}, Layer::C2, 1, 4000, 8000));
    p.net = "GND";
    w_->editor().selectionChanged();
    auto* bottom = child<QComboBox>("CB_PlaneNet3");
    QVERIFY(bottom->isVisible());
    QVERIFY(!child<QComboBox>("CB_PlaneNet5")->isVisible());
    const int gnd = bottom->findText(QStringLiteral("GND"));
    QVERIFY(gnd > 0);
    bottom->setCurrentIndex(gnd);
    emit bottom->activated(gnd);
    QCOMPARE(board().header.planeNetOf(Layer::C2), std::string("GND"));
    QCOMPARE(board().history.undo.size(), size_t(1));
    auto* top = child<QComboBox>("CB_PlaneNet1");
    top->setFocus();
    top->lineEdit()->selectAll();
    QTest::keyClicks(top->lineEdit(), "AGND");
    QTest::keyClick(top->lineEdit(), Qt::Key_Return);
    QCOMPARE(board().header.planeNetOf(Layer::C1), std::string("AGND"));
    QCOMPARE(board().history.undo.size(), size_t(2));
    QVERIFY(w_->editor().undo());
    QCOMPARE(board().header.planeNetOf(Layer::C1), std::string());
    QCOMPARE(top->currentText(), QString());
  }

  // Beside the ground-plane button the box names the active layer's plane
  // net, shown while that plane is on; a net chosen there is one undo step
  // that the board page shows too, and undo brings the former net back.
  void theGroundPlaneControlNamesItsNet() {
    installDrawingArea(*w_);
    w_->resize(1366, 700);  // the tool bars fit, none folds the panel away
    QApplication::processEvents();
    board().objects.append(LayoutObject::makePad({10000, -10000}, Layer::C2, 1, 4000, 8000)).net = "GND";
    w_->editor().selectionChanged();
    child<QToolButton>("RB_Layer3")->click();
    QCOMPARE(int(board().header.activeLayerCode()), int(Layer::C2));
    auto* plane = child<QToolButton>("SB_AutoMasse");
    auto* net = child<QComboBox>("CB_AutoMasseNetz");
    QVERIFY(plane->isVisible());
    QVERIFY(!net->isVisible());
    plane->click();
    QVERIFY(board().header.groundPlaneOn(Layer::C2));
    QVERIFY(net->isVisible());
    QCOMPARE(net->currentText(), QString());
    QVERIFY(net->findText(QStringLiteral("GND")) > 0);
    // Chosen from the list with the keyboard: the entry after "no net".
    net->setFocus();
    QTest::keyClick(net, Qt::Key_Down);
    QCOMPARE(board().header.planeNetOf(Layer::C2), std::string("GND"));
    QCOMPARE(board().history.undo.size(), size_t(1));
    QCOMPARE(child<QComboBox>("CB_PlaneNet3")->currentText(), QStringLiteral("GND"));
    plane->setFocus();  // the box shows the board's net again once left
    QVERIFY(w_->editor().undo());
    QCOMPARE(board().header.planeNetOf(Layer::C2), std::string());
    QCOMPARE(net->currentText(), QString());
    QVERIFY(w_->editor().redo());
    QCOMPARE(net->currentText(), QStringLiteral("GND"));
    plane->click();
    QVERIFY(!board().header.groundPlaneOn(Layer::C2));
    QVERIFY(!net->isVisible());
  }

  // In mil the size fields show rounded values (6299.2 mil for 160 mm):
  // typing in the name field writes the name alone, without an undo step.
  void theBoardNameAloneIsAppliedInMil() {
    w_->settings().mil = true;
    w_->editor().selectionChanged();
    const std::int32_t width = board().header.width, height = board().header.height;
    const size_t steps = board().history.undo.size();
    auto* name = child<QLineEdit>("E_Board");
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, "X");
    QVERIFY(QString::fromStdString(board().name).endsWith(QLatin1Char('X')));
    QCOMPARE(board().header.width, width);
    QCOMPARE(board().header.height, height);
    QCOMPARE(board().history.undo.size(), steps);
    // Ticking the inner layers leaves the size as it is, too.
    child<QCheckBox>("CB_InnerLayer")->click();
    QCOMPARE(board().header.innerLayers, std::uint8_t(1));
    QCOMPARE(board().header.width, width);
  }

  // The dock's place survives a restart.
  void theDockStateIsKept() {
    w_->removeDockWidget(dock());
    w_->addDockWidget(Qt::LeftDockWidgetArea, dock());
    dock()->show();
    w_->writeAllSettings();
    w_.reset();
    w_ = f_->makeWindow();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    QVERIFY(dock()->isVisible());
    QCOMPARE(w_->dockWidgetArea(dock()), Qt::LeftDockWidgetArea);
  }
};

}  // namespace tracora

QTEST_MAIN(tracora::PropertiesPanelTest)
#include "PropertiesPanelTest.moc"
