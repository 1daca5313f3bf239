// SPDX-License-Identifier: GPL-3.0-or-later
// The design rule check panel: its settings, a run over a board, the list,
// the markers drawn and the zoom rectangle of a finding.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "settings/DrcSettingsIni.h"
#include "app/drc/DrcPanel.h"

using namespace tracora;

// Registers Rect with the meta-type system so the rectangle recorded by the zoomRequested spy can
// be taken back out of its QVariant with value<Rect>().
Q_DECLARE_METATYPE(tracora::Rect)

namespace {

Board boardWithFindings() {
  Board b("Panel", BoardHeader::forSize(400000, 300000));
  LayoutObject t1 = LayoutObject::makeTrack(3000, Layer::C1);
  t1.points = {{10000, -50000}, {100000, -50000}};
  LayoutObject t2 = LayoutObject::makeTrack(3000, Layer::C1);
  t2.points = {{10000, -54000}, {100000, -54000}};
  b.objects.append(t1);
  b.objects.append(t2);
  b.objects.append(LayoutObject::makePad({200000, -200000}, Layer::C1, 1, 1400, 8000));  // drill too small
  return b;
}

}  // namespace

class DrcPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks that settings survive an INI file and the panel's own controls, including a switch of
  // the display unit.
  void settingsRoundTripThroughIniAndControls() {
    QTemporaryDir dir;
    DrcSettings s;
    s.copperDistance = 2500;
    s.silkOnPad = false;
    s.drillMaximum = 63000;
    {
      QSettings ini(dir.filePath("t.ini"), QSettings::IniFormat);
      writeDrcSettings(ini, s);
    }
    QSettings ini(dir.filePath("t.ini"), QSettings::IniFormat);
    // The stored keys and encodings are fixed: copperDistance 2500 goes out as the integer 2500,
    // and the false silkOnPad flag goes out as 0.
    QCOMPARE(ini.value("DRC/WKupfer").toInt(), 2500);
    QCOMPARE(ini.value("DRC/SilkOnPad").toInt(), 0);
    QVERIFY(readDrcSettings(ini) == s);

    DrcPanel panel(Language::English);
    panel.setSettings(s);
    QVERIFY(panel.settings() == s);
    auto* copper = panel.findChild<QDoubleSpinBox*>("SE_Kupfer");
    QVERIFY(copper);
    // The spin box shows millimetres, so the 2500 stored units appear as 0.25.
    QCOMPARE(copper->value(), 0.25);
    // After the switch to mil the controls show other numbers, but settings() must still give back
    // exactly the stored values, with nothing lost to rounding.
    panel.setMil(true);
    QVERIFY(panel.settings() == s);
    QVERIFY(!panel.findChild<QCheckBox*>("CB_SilkOnPad")->isChecked());
  }

  void runListsFindingsAndDrawsMarkers() {
    Board board = boardWithFindings();
    DrcPanel panel(Language::German);
    // The lambda holds the board by reference; the panel is declared after the board, so it is
    // destroyed first and never reads a board that is gone.
    panel.setBoardSource([&board]() -> const Board* { return &board; });
    QSignalSpy markers(&panel, &DrcPanel::markersChanged);
    panel.findChild<QPushButton*>("B_Komplett")->click();
    // One drill finding and one copper-distance finding, and the drill finding comes first in the
    // list.
    QCOMPARE(panel.entries().size(), size_t(2));
    auto* list = panel.findChild<QListWidget*>("LB_DRC");
    QCOMPARE(list->count(), 2);
    // The y shown counts up from the bottom edge: the pad at y -200000 on a board 300000 high is
    // listed at 10,000 mm, and the track at -50000 at 25,000 mm.
    QCOMPARE(list->item(0)->text(), QString("Bohrung 0,28 mm < 0,30 mm: Pad bei (20,000; 10,000)"));
    QCOMPARE(list->item(1)->text(),
             QString("Abstand 0,10 mm < 0,15 mm: Leiterbahn bei (1,000; 25,000) – Leiterbahn bei (1,000; 24,600)"));
    QCOMPARE(panel.findChild<QLabel*>("L_DRC")->text(), QString("2 Einträge"));
    QCOMPARE(panel.selectedEntries().size(), size_t(2));
    // At least one signal is required, because a run may send markersChanged more than once.
    QVERIFY(markers.count() >= 1);
    QVERIFY(panel.findChild<QPushButton*>("B_SelectAll")->isEnabled());

    // Markers: the pixels inside the copper finding's rectangle change.
    QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    const ScreenTransform t{0.001, 0, 0};
    panel.paintMarkers(picture, t);
    // With scale 0.001 the 400000 x 300000 board fits the 400 x 300 picture; this point lies
    // midway between the two track centre lines (-50000 and -54000), inside the copper finding.
    const QPoint inside = t.map(50000, -52000).toPoint();
    bool marked = false;
    // Seven pixels across the point are tested, so a marker edge that passes near the point, not
    // exactly through it, still counts.
    for (int dx = -3; dx <= 3; ++dx)
      marked = marked || picture.pixelColor(inside + QPoint(dx, 0)) != QColor(Qt::black);
    QVERIFY(marked);
    // Markers are drawn only for selected entries, so once the selection is cleared the same pixel
    // must stay black.
    list->clearSelection();
    picture.fill(Qt::black);
    panel.paintMarkers(picture, t);
    QCOMPARE(picture.pixelColor(inside), QColor(Qt::black));

    // Double-click: zoom to the finding, enlarged and kept on the board.
    QSignalSpy zoom(&panel, &DrcPanel::zoomRequested);
    // The signal is emitted directly, standing in for a real double-click on the copper finding.
    emit list->itemDoubleClicked(list->item(1));
    QCOMPARE(zoom.count(), 1);
    const Rect r = zoom.at(0).at(0).value<Rect>();
    const Rect m = panel.entries()[1].marker;
    // The zoom rectangle must hold the whole marker across and stay within the board's y range,
    // from -300000 to 0.
    QVERIFY(r.minX <= m.minX && r.maxX >= m.maxX && r.minY >= -300000 && r.maxY <= 0);

    panel.clearEntries();
    QCOMPARE(list->count(), 0);
  }

  // Pads a and b are joined by a rubberband but by no track, so they give an unrouted row; the
  // third pad sits at x 6000 and is listed 0,20 mm from the edge, under the default 0,3 mm.
  void boardEdgeAndUnroutedRowsHaveTheirOwnSwitchAndValue() {
    Board board("Open", BoardHeader::forSize(400000, 300000));
    LayoutObject& a = board.objects.append(LayoutObject::makePad({100000, -150000}, Layer::C1, 1, 4000, 8000));
    LayoutObject& b = board.objects.append(LayoutObject::makePad({200000, -150000}, Layer::C1, 1, 4000, 8000));
    a.name = "IC1-1";
    a.connections.push_back(b.id());
    b.connections.push_back(a.id());
    board.objects.append(LayoutObject::makePad({6000, -150000}, Layer::C1, 1, 1500, 4000));  // 0.2 mm from the edge
    DrcPanel panel(Language::French);
    panel.setBoardSource([&board]() -> const Board* { return &board; });
    QCOMPARE(panel.findChild<QCheckBox*>("CB_Platinenrand")->text(), QString("Bord de carte :"));
    QCOMPARE(panel.findChild<QCheckBox*>("CB_Unverdrahtet")->text(), QString("Connexions non routées"));
    auto* edge = panel.findChild<QDoubleSpinBox*>("SE_Platinenrand");
    QCOMPARE(edge->value(), 0.3);
    panel.checkWholeBoard();
    QStringList texts;
    const auto* list = panel.findChild<QListWidget*>("LB_DRC");
    // Rows are read by entry index, which relies on the list showing the entries in the same
    // order.
    for (size_t i = 0; i < panel.entries().size(); ++i) texts << list->item(int(i))->text();
    // The named pad is listed by its name, IC1-1; the unnamed one is listed by its position, so x
    // 200000 and y -150000 read (20,000; 15,000).
    QCOMPARE(texts, (QStringList{"Distance au bord de la carte 0,20 mm < 0,30 mm: pastille à (0,600; 15,000)",
                                 "Connexion non routée: pastille IC1-1 – pastille à (20,000; 15,000)"}));
    // 0.1 mm lets the pad pass; without its switch the connection is not listed.
    edge->setValue(0.1);
    panel.findChild<QCheckBox*>("CB_Unverdrahtet")->setChecked(false);
    // Setting 0.1 mm in the spin box stores 1000 units.
    QCOMPARE(panel.settings().boardEdgeDistance, 1000);
    QVERIFY(!panel.settings().unrouted);
    panel.checkWholeBoard();
    QVERIFY(panel.entries().empty());
  }

  // A clean check says so, in each language, and the list has room for ten
  // findings.
  void cleanCheckSaysNoFindings() {
    Board board("Clean", BoardHeader::forSize(400000, 300000));
    const std::pair<Language, QString> cases[] = {
        {Language::German, "Keine Befunde"}, {Language::English, "No findings"}, {Language::French, "Aucune anomalie"}};
    // A fresh panel is built for each language, because the verdict text is fixed by the language
    // the panel was made with.
    for (const auto& [language, expected] : cases) {
      DrcPanel panel(language);
      panel.setBoardSource([&board]() -> const Board* { return &board; });
      panel.checkWholeBoard();
      QVERIFY(panel.entries().empty());
      QCOMPARE(panel.findChild<QLabel*>("L_DRC")->text(), expected);
    }
    // Twelve holes too small: ten rows fit the list at its smallest.
    for (int i = 0; i < 12; ++i)
      board.objects.append(LayoutObject::makePad({float(20000 + 20000 * i), -100000}, Layer::C1, 1, 1400, 8000));
    DrcPanel panel(Language::English);
    panel.setBoardSource([&board]() -> const Board* { return &board; });
    panel.checkWholeBoard();
    auto* list = panel.findChild<QListWidget*>("LB_DRC");
    QCOMPARE(list->count(), 12);
    // Sizing the panel to its minimum size hint tests the smallest layout; the window has to be
    // exposed before the list viewport has a real height.
    panel.resize(panel.minimumSizeHint());
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY2(list->viewport()->height() >= 10 * list->visualItemRect(list->item(0)).height(),
             qPrintable(QStringLiteral("%1 < 10 x %2").arg(list->viewport()->height())
                            .arg(list->visualItemRect(list->item(0)).height())));
  }

  void uncheckedChecksDoNotRun() {
    Board board = boardWithFindings();
    DrcPanel panel(Language::English);
    panel.setBoardSource([&board]() -> const Board* { return &board; });
    panel.findChild<QCheckBox*>("CB_KupferAbstand")->setChecked(false);
    panel.checkWholeBoard();
    // With the copper-distance switch off, only the drill finding of boardWithFindings is left.
    QCOMPARE(panel.entries().size(), size_t(1));
    QCOMPARE(panel.entries()[0].kind, DrcKind::DrillTooSmall);
  }

  void zoomRectIsClippedAndRefusesTinyAreas() {
    BoardHeader h = BoardHeader::forSize(400000, 300000);
    DrcEntry e;
    // This marker is 1000 x 2000 at the board's top-left corner.
    e.marker = Rect{0, -2000, 1000, 0};  // at the corner: clipped to 3000 x 2000
    QVERIFY(!DrcPanel::zoomRect(e, h));
    // A marker 3000 wide, from x 100000 to 103000, with its centre at 101500.
    e.marker = Rect{100000, -103000, 103000, -100000};
    const auto r = DrcPanel::zoomRect(e, h);
    QVERIFY(r);
    // The result spans 94000 to 109000: 15000 wide, five times the marker's width, around the same
    // centre of 101500.
    QCOMPARE(r->minX, 94000);
    QCOMPARE(r->maxX, 109000);
  }
};

QTEST_MAIN(DrcPanelTest)
#include "DrcPanelTest.moc"
