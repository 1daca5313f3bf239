// SPDX-License-Identifier: GPL-3.0-or-later
// The picture, component-data and print dialogs from the window's menu,
// with message boxes and file dialogs answered by scripted prompts.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "WindowFixture.h"
#include "app/cam/ComponentExportDialog.h"
#include "app/print/PictureExportDialog.h"
#include "app/print/PrintDialog.h"

using namespace tracora;

namespace {

// Returns null after a warning that names the control, so a renamed or missing control is reported
// by its name in the test log.
template <class T>
T* child(QWidget* w, const char* name) {
  auto* c = w->findChild<T*>(QString::fromLatin1(name));
  if (!c) qWarning("missing %s", name);
  return c;
}

// Builds a text label on S1 tied to component n, with form and option set to 1; with pnp it also
// fills the component data with pick-and-place use, rotation 90 and package "0805". The
// component-data test gives this to R1 only, so C1 shows "---" for position and rotation.
LayoutObject idLabel(int n, const std::string& text, bool pnp) {
  LayoutObject t = LayoutObject::makeText({0, 0}, text, false, false, Layer::S1, 1, 1, 13000, 0);
  t.form = 1;
  t.component = std::uint16_t(n);
  t.option = 1;
  if (pnp) {
    t.componentData().usePickPlace = 1;
    t.componentData().pnpRotation = 90;
    t.componentData().package = "0805";
  }
  return t;
}

}  // namespace

// Each slot gets a new WindowFixture from init and loses it in cleanup, so scripted answers, paths
// and the questions asked never carry over from one test to the next.
class OutputDialogsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<WindowFixture> f_;

 private slots:
  void init() { f_ = std::make_unique<WindowFixture>(); }
  void cleanup() { f_.reset(); }

  // Columns are the slider position, the colour choice and the three labels expected. Pixel counts
  // follow millimetres / 25.4 × dpi, rounded: at 600 dpi the 160 × 100 mm board gives 3779.5 →
  // 3780 by 2362.2 → 2362, and at 100 dpi 629.9 → 630 by 393.7 → 394. Memory depends on colour:
  // the same 600 dpi size needs 26157 kB in colour but 1089 kB in black and white.
  void pictureDialogFigures_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QString>("pixels");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("resolution");
    QTest::newRow("600 dpi colour") << 6 << true << "3780 x 2362" << "26157 kB" << "600 dpi";
    QTest::newRow("600 dpi b/w") << 6 << false << "3780 x 2362" << "1089 kB" << "600 dpi";
    QTest::newRow("lowest") << 1 << true << "630 x 394" << "726 kB" << "100 dpi";
    QTest::newRow("highest") << 12 << false << "7559 x 4724" << "4359 kB" << "1200 dpi";
  }
  // The header of 1600000 × 1000000 units is shown as 160.0 mm × 100.0 mm, so 10000 units make one
  // millimetre. The last step moves the slider itself rather than calling setChoice, so the labels
  // must follow the slider's own signal.
  void pictureDialogFigures() {
    QFETCH(int, position);
    QFETCH(bool, colour);
    QFETCH(QString, pixels);
    QFETCH(QString, memory);
    QFETCH(QString, resolution);
    PictureExportDialog d(Language::English, f_->prompts);
    d.prepare(BoardHeader::forSize(1600000, 1000000), PictureFormat::Bmp);
    d.setChoice(position, colour);
    QCOMPARE(child<QLabel>(&d, "L_Groesse")->text(), QStringLiteral("160.0 mm x 100.0 mm"));
    QCOMPARE(child<QLabel>(&d, "L_Pixel")->text(), pixels);
    QCOMPARE(child<QLabel>(&d, "L_Speicher")->text(), memory);
    QCOMPARE(child<QLabel>(&d, "L_Aufloesung")->text(), resolution);
    // The trackbar itself drives the figures.
    child<QSlider>(&d, "TrackBar")->setValue(1);
    QCOMPARE(child<QLabel>(&d, "L_Aufloesung")->text(), QStringLiteral("100 dpi"));
  }

  // Colour at 600 dpi (26157 kB) must raise the large-bitmap question. Cancelling it leaves the
  // dialog open and Rejected. After switching to black and white (1089 kB), accept goes through
  // with no second question, so the count of questions asked stays at one.
  void largePictureAsksAndCancelKeepsTheDialog() {
    PictureExportDialog d(Language::English, f_->prompts);
    d.prepare(BoardHeader::forSize(1600000, 1000000), PictureFormat::Bmp);
    d.setChoice(6, true);
    d.show();
    f_->prompts.answers = {Answer::Cancel};
    d.accept();
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    QVERIFY(f_->prompts.asked[0].text.startsWith("You are about to create a large bitmap."));
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    child<QRadioButton>(&d, "RB_SW")->setChecked(true);  // 1089 kB: no question
    d.accept();
    QCOMPARE(f_->prompts.asked.size(), size_t(1));
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }

  // The pad gives the export something to draw. The picture dialog is answered by moving the
  // slider to position 1 (100 dpi) and pressing OK. The file dialog's answer "pic" has no
  // extension, and the file is expected as pic.png. The SVG answer carries its own extension, and
  // the file must state the board's size in millimetres.
  void menuWritesPngAndSvg() {
    auto w = f_->makeWindow();
    Board* b = w->project().active();
    QVERIFY(b);
    b->objects.append(LayoutObject::makeSmd({200000, -200000}, 100000, Layer::C1, 100000));
    QCOMPARE(actionNamed(w.get(), "M_ExportEmf")->text(), QStringLiteral("SVG (*.svg)..."));
    QVERIFY(actionNamed(w.get(), "M_ExportPng"));
    {
      // The watch lives only in this block, around the PNG export.
      const DialogWatch watch = whenDialogOpens([](QWidget* d) {
        child<QSlider>(d, "TrackBar")->setValue(1);
        child<QAbstractButton>(d, "B_OK")->click();
      });
      f_->prompts.paths = {f_->path("pic")};
      actionNamed(w.get(), "M_ExportPng")->trigger();
      QVERIFY(watch.handled());
    }
    QImage png(f_->path("pic.png"));
    QCOMPARE(png.size(), QSize(630, 394));  // the default 160 x 100 mm board at 100 dpi
    f_->prompts.paths = {f_->path("vec.svg")};
    actionNamed(w.get(), "M_ExportEmf")->trigger();
    QFile svg(f_->path("vec.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("width=\"160.0000mm\" height=\"100.0000mm\""));
    QVERIFY(w->close());
    // The choice is kept in the settings file.
    QSettings ini(f_->iniPath(), QSettings::IniFormat);
    // The stored value is the slider position chosen above, 1, not the 100 dpi it stands for.
    QCOMPARE(ini.value("Optionen/ExportBitmapDPI").toInt(), 1);
  }

  // Two SMD pads are tied to components 1 and 2, labelled R1 (with pick-and-place data) and C1
  // (without). The preview lists C1 first and numbers the rows in that order. R1's pad at (100000,
  // -300000) prints as 10.00 mm and 70.00 mm: 100 mm board height minus 30 mm. With pick-and-place
  // data ticked, only R1 is left, with the number column moved last. The file has six header lines
  // with CRLF endings, the column row at index 4, and the data row at index 6; the final newline
  // leaves an empty eighth element after the split.
  void componentPreviewIsWhatTheFileHolds() {
    auto w = f_->makeWindow();
    Board* b = w->project().active();
    for (int n : {1, 2}) {
      LayoutObject pad = LayoutObject::makeSmd({float(n * 100000), -300000}, 10000, Layer::C1, 10000);
      pad.component = std::uint16_t(n);
      b->objects.append(pad);
      b->objects.append(idLabel(n, n == 1 ? "R1" : "C1", n == 1));
    }
    const DialogWatch watch = whenDialogOpens([this](QWidget* d) {
      auto* preview = child<QPlainTextEdit>(d, "Memo1");
      QCOMPARE(preview->toPlainText(), QStringLiteral("1\tC1\t\tTop\t---\t---\t---\n2\tR1\t\tTop\t10.00\t70.00\t90"));
      // Unticking a column and ticking it again moves it to the end.
      child<QCheckBox>(d, "CB_Nummer")->setChecked(false);
      child<QCheckBox>(d, "CB_Nummer")->setChecked(true);
      child<QRadioButton>(d, "RB_Semikolon")->setChecked(true);
      child<QCheckBox>(d, "CB_PickPlaceData")->setChecked(true);
      QCOMPARE(preview->toPlainText(), QStringLiteral("R1;;Top;10.00;70.00;90;1"));
      QCOMPARE(child<QListWidget>(d, "LB1")->item(5)->text(), QStringLiteral("Number"));
      f_->prompts.paths = {f_->path("parts")};
      child<QAbstractButton>(d, "B_Exportieren")->click();
      QFile file(f_->path("parts.txt"));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QList<QByteArray> lines = file.readAll().split('\n');
      QCOMPARE(lines.size(), 8);  // 6 header lines, one row, the end of the last line
      QCOMPARE(lines[4], QByteArray("* Name;Value;Layer;Pos-X;Pos-Y;Rot;No\r"));
      QCOMPARE(lines[6], preview->toPlainText().toLatin1() + "\r");
    });
    actionNamed(w.get(), "M_ExportComponents")->trigger();
    QVERIFY(watch.handled());
  }

  // The track runs 100 mm along y = -50 mm and is 2 mm wide (20000 units). Only C1 and S1 hold
  // objects, and only their boxes are enabled. With S1 unticked the pad must leave no ink. The row
  // probed is the area's top plus the 0.1 mm artwork inset plus 50 mm, times 10 pixels per
  // millimetre. The ink summed along it, divided by 10, is 100 mm plus two 1 mm round caps, which
  // makes 102.
  void printDialogLayersAndPdf() {
    auto w = f_->makeWindow();
    Board* b = w->project().active();
    LayoutObject t = LayoutObject::makeTrack(20000, Layer::C1);
    t.addPoint({100000, -500000});
    t.addPoint({1100000, -500000});
    b->objects.append(t);
    b->objects.append(LayoutObject::makeSmd({500000, -200000}, 50000, Layer::S1, 50000));
    // The PDF is the sheet of the preview: the printer's paper and printable area.
    QRectF area;
    const DialogWatch watch = whenDialogOpens([this, &area](QWidget* d) {
      // The printable area is read from the dialog's page, so the probes below follow the paper
      // the printer reports rather than a fixed sheet.
      area = qobject_cast<PrintDialog*>(d)->page().paintRect(QPageLayout::Millimeter);
      QVERIFY(child<QCheckBox>(d, "CB_C1")->isEnabled());
      QVERIFY(child<QCheckBox>(d, "CB_C1")->isChecked());
      QVERIFY(child<QCheckBox>(d, "CB_S1")->isEnabled());
      QVERIFY(!child<QCheckBox>(d, "CB_C2")->isEnabled());
      QVERIFY(!child<QCheckBox>(d, "CB_BP")->isEnabled());
      child<QCheckBox>(d, "CB_S1")->setChecked(false);
      child<QCheckBox>(d, "CB_Infozeile")->setChecked(false);
      f_->prompts.paths = {f_->path("print.pdf")};
      child<QAbstractButton>(d, "B_PDF")->click();
    });
    actionNamed(w.get(), "M_Print")->trigger();
    QVERIFY(watch.handled());
    // pdftoppm at 254 dpi: 0.1 mm per pixel; the track is 102 mm of ink along its axis.
    QProcess p;
    p.start("pdftoppm", {"-r", "254", "-gray", "-png", "-singlefile", f_->path("print.pdf"), f_->path("page")});
    QVERIFY2(p.waitForFinished(60000) && p.exitCode() == 0, "pdftoppm (poppler-utils) is needed");
    const QImage page = QImage(f_->path("page.png")).convertToFormat(QImage::Format_Grayscale8);
    const int row = int((area.top() + 0.1 + 50) * 10);
    double ink = 0;
    for (int x = 0; x < page.width(); ++x) ink += (255 - qGray(page.pixel(x, row))) / 255.0;
    QVERIFY2(std::abs(ink / 10 - 102) < 0.1, qPrintable(QString::number(ink / 10)));
    // The pad on S1 is not printed: nothing dark at its place.
    QVERIFY(qGray(page.pixel(int((area.left() + 0.1 + 50) * 10), int((area.top() + 0.1 + 20) * 10))) > 200);
  }

  // The spin boxes show millimetres, while the settings hold 10000 units per millimetre. 0.25 mm
  // becomes a pad grow of 2500, and a text height of 20 is clamped to 9.9 mm, giving 99000.
  // applied returns the settings with the dialog's values put in.
  void maskOptionsInMillimetres() {
    PrintSettings s;
    PrintOptionsDialog d(Language::English, s);
    QCOMPARE(child<QDoubleSpinBox>(&d, "SE_LABreite")->value(), 0.3);
    QCOMPARE(child<QDoubleSpinBox>(&d, "SE_SMDBreite")->value(), 0.1);
    QCOMPARE(child<QDoubleSpinBox>(&d, "SE_SonstigeBreite")->value(), 0.01);
    child<QDoubleSpinBox>(&d, "SE_LABreite")->setValue(0.25);
    child<QDoubleSpinBox>(&d, "SE_Texthoehe")->setValue(20);  // clamped to 9.9 mm
    child<QCheckBox>(&d, "CB_SMDPads")->setChecked(false);
    const PrintSettings a = d.applied(s);
    QCOMPARE(a.maskPadGrow, 2500.0);
    QCOMPARE(a.drillPlanTextHeight, 99000.0);
    QVERIFY(!a.maskSmdPads);
  }

  // A value of 1.25 lies outside 0.8 to 1.2: accept shows the message and keeps the dialog open.
  // 1.02 is then accepted and returned by x().
  void calibrationRefusesValuesOutOfRange() {
    CalibrationDialog d(Language::English, f_->prompts, 1, 1);
    d.show();
    child<QLineEdit>(&d, "HKorrektur")->setText("1.25");
    d.accept();
    QCOMPARE(f_->prompts.texts(), QStringList{"Please enter values from 0.8 to 1.2"});
    QVERIFY(d.isVisible());
    child<QLineEdit>(&d, "HKorrektur")->setText("1.02");
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.x(), 1.02);
  }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(OutputDialogsTest)
#include "OutputDialogsTest.moc"
