// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog's colour panels, clipboard picture, rulers and guide
// grid, tile dialog and centring, driven through its named controls.

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QSettings>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "WindowFixture.h"
#include "app/print/PrintDialog.h"
#include "app/canvas/BoardViews.h"
#include "app/canvas/MainWindowDrawingArea.h"

using namespace tracora;

namespace {

// Searches any QObject by object name, so it also works on the dialogs passed to a DialogWatch. It
// warns with the name when nothing is found and returns null.
template <class T>
T* child(QObject* w, const char* name) {
  auto* c = w->findChild<T*>(QString::fromLatin1(name));
  if (!c) qWarning("missing %s", name);
  return c;
}

// Colour panels are judged by their rendering: the widget is grabbed and its middle pixel is
// returned.
QColor centreColour(QWidget* w) {
  const QImage i = w->grab().toImage();
  return i.pixelColor(i.width() / 2, i.height() / 2);
}

// A4 portrait with 5 mm margins all round.
QPageLayout a4() {
  // The 5 mm margins leave a printable area of 200 × 287 mm. The ruler, grid and centring tests
  // derive their positions from this.
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

// A 160 x 100 mm board with a 100 mm track on C1 (0.2 mm wide) at y = -50 mm
// from x = 10 mm, and an SMD pad of 5 x 5 mm on S1 centred at (50, -20) mm.
Board testBoard() {
  // 10000 board units make one millimetre, and y is negative downward from the top edge. The track
  // is 0.2 mm wide, so each round cap adds 0.1 mm, and the printed track measures 100.2 mm.
  Board b;
  b.header = BoardHeader::forSize(1600000, 1000000);
  LayoutObject t = LayoutObject::makeTrack(2000, Layer::C1);
  t.addPoint({100000, -500000});
  t.addPoint({1100000, -500000});
  b.objects.append(t);
  b.objects.append(LayoutObject::makeSmd({500000, -200000}, 50000, Layer::S1, 50000));
  return b;
}

}  // namespace

// board_ is built once with the test object and only read or copied by the slots. f_ is rebuilt
// for each slot.
class PrintDialogTest : public QObject {
  Q_OBJECT
  std::unique_ptr<WindowFixture> f_;
  Board board_ = testBoard();

  // The dialog reads and writes COLORS.DAT in the fixture's data folder. It is prepared with
  // board_, default settings and A4, so every test starts from the same sheet.
  std::unique_ptr<PrintDialog> dialog() {
    auto d = std::make_unique<PrintDialog>(Language::English, f_->prompts);
    d->setDataFolder(f_->folders().data);
    d->prepare(board_, PrintSettings{}, QStringLiteral("test.trc6 [Board 1]"), a4());
    return d;
  }

 private slots:
  // The data folder must exist before a test writes COLORS.DAT into it. QColorDialog's custom
  // colours are shared by the whole process, so they are reset to white. Otherwise colours loaded
  // in one test would show up in the next, and the comparisons with white below rely on this.
  void init() {
    f_ = std::make_unique<WindowFixture>();
    QDir().mkpath(f_->folders().data);
    for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
  }
  void cleanup() { f_.reset(); }

  // The bad lines cover non-hex digits, seven digits, a lower-case letter, a letter past the 16
  // slots, binary bytes, trailing text and a truncated last line. Only ColorC=0000FF loads, into
  // custom slot 2. It is read as BBGGRR, so it shows as red. After blue is picked, the file is
  // rewritten with all 16 slots: 17 elements after splitting, counting the empty one after the
  // last newline. ColorA is written as FFFFFF, from the reset white, and ColorC is kept.
  void colourPanelPicksAndKeepsCustomColours() {
    // Only the well-formed line counts; the rest must neither crash nor load.
    QFile file(f_->folders().data + "/COLORS.DAT");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ColorA=GGGGGG\r\nColorB=1000000\r\nColora=00FF00\r\nColorZ=00FF00\r\n\x01\x02\xff\r\n"
               "ColorC=0000FF\r\nColorD=00FF00 junk\r\nColor");
    file.close();
    auto d = dialog();
    d->show();
    QCOMPARE(centreColour(child<QWidget>(d.get(), "P_K1")), QColor(Qt::black));
    QCOMPARE(centreColour(child<QWidget>(d.get(), "P_B1")), QColor(Qt::red));
    QColor loadedC, loadedA, loadedB, loadedD;
    {
      const DialogWatch watch = whenDialogOpens([&](QWidget* w) {
        auto* picker = qobject_cast<QColorDialog*>(w);
        QVERIFY(picker);
        loadedA = QColorDialog::customColor(0);
        loadedB = QColorDialog::customColor(1);
        loadedC = QColorDialog::customColor(2);
        loadedD = QColorDialog::customColor(3);
        picker->setCurrentColor(QColor(0, 0, 255));
        picker->accept();
      });
      QTest::mouseClick(child<QWidget>(d.get(), "P_K1"), Qt::LeftButton);
      QVERIFY(watch.handled());
    }
    QCOMPARE(loadedC, QColor(255, 0, 0));  // BBGGRR
    for (const QColor& c : {loadedA, loadedB, loadedD}) QCOMPARE(c, QColor(Qt::white));
    QCOMPARE(d->settings().colours[0], QColor(0, 0, 255));
    QCOMPARE(centreColour(child<QWidget>(d.get(), "P_K1")), QColor(0, 0, 255));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines[2], QByteArray("ColorC=0000FF\r"));
    QCOMPARE(lines[0], QByteArray("ColorA=FFFFFF\r"));

    // The PDF carries the chosen colour.
    child<QCheckBox>(d.get(), "CB_Infozeile")->setChecked(false);
    f_->prompts.paths = {f_->path("blue.pdf")};
    child<QAbstractButton>(d.get(), "B_PDF")->click();
    QProcess p;
    p.start("pdftoppm", {"-r", "254", "-png", "-singlefile", f_->path("blue.pdf"), f_->path("blue")});
    QVERIFY2(p.waitForFinished(60000) && p.exitCode() == 0, "pdftoppm (poppler-utils) is needed");
    const QImage page(f_->path("blue.png"));
    // The sheet of the preview: A4 with the artwork 0.1 mm inside the 5 mm margin.
    QCOMPARE(page.width(), 2100);
    QVERIFY(std::abs(page.height() - 2970) <= 1);
    // The probe at (5.1 + 50, 5.1 + 50) mm lands on the track at x = 50 mm on the board. At 10
    // pixels per millimetre it must be exactly the picked blue.
    QCOMPARE(page.pixelColor(int((5.1 + 50) * 10), int((5.1 + 50) * 10)), QColor(0, 0, 255));

    // Black and white: every panel black, and a click opens nothing.
    child<QCheckBox>(d.get(), "CB_SW")->setChecked(true);
    // Black and white only changes what is shown. The stored colour of panel B1 stays red, and the
    // panels no longer open the picker.
    QCOMPARE(centreColour(child<QWidget>(d.get(), "P_B1")), QColor(Qt::black));
    const DialogWatch none = whenDialogOpens([](QWidget*) {});
    QTest::mouseClick(child<QWidget>(d.get(), "P_B1"), Qt::LeftButton);
    // The wait gives a picker the chance to open before the watch is checked.
    QTest::qWait(50);
    QVERIFY(!none.handled());
    QCOMPARE(d->settings().colours[1], QColor(Qt::red));
  }

  // The first window is closed and destroyed inside the block before the settings file is read.
  // The picker's watch is nested because the picker opens from within the print dialog. The second
  // window must show the stored blue and the unticked grid.
  void fromTheMenuColourAndGridAreKeptInTheSettings() {
    {
      auto w = f_->makeWindow();
      Board* b = w->project().active();
      b->objects.append(board_.objects[0]);
      const DialogWatch watch = whenDialogOpens([](QWidget* d) {
        const DialogWatch picker = whenDialogOpens([](QWidget* c) {
          qobject_cast<QColorDialog*>(c)->setCurrentColor(QColor(0, 0, 255));
          qobject_cast<QColorDialog*>(c)->accept();
        });
        QTest::mouseClick(child<QWidget>(d, "P_K1"), Qt::LeftButton);
        QVERIFY(picker.handled());
        child<QCheckBox>(d, "CB_Gitter")->setChecked(false);
      });
      actionNamed(w.get(), "M_Print")->trigger();
      QVERIFY(watch.handled());
      QVERIFY(w->close());
    }
    QSettings ini(f_->iniPath(), QSettings::IniFormat);
    // Colours are stored as 0x00BBGGRR, so pure blue (0, 0, 255) is stored as 0xff0000.
    QCOMPARE(ini.value("Drucken/K1").toLongLong(), 0xff0000);  // blue as 0x00BBGGRR
    QVERIFY(ini.contains("Drucken/Gitter"));
    QCOMPARE(ini.value("Drucken/Gitter").toBool(), false);
    QVERIFY(QFile::exists(f_->folders().data + "/COLORS.DAT"));
    // The next start shows the stored colour and grid.
    auto w = f_->makeWindow();
    const DialogWatch again = whenDialogOpens([](QWidget* d) {
      QCOMPARE(centreColour(child<QWidget>(d, "P_K1")), QColor(0, 0, 255));
      QVERIFY(!child<QCheckBox>(d, "CB_Gitter")->isChecked());
    });
    actionNamed(w.get(), "M_Print")->trigger();
    QVERIFY(again.handled());
  }

  // A valid first line followed by 10000 bytes of 'x' makes the whole file ignored. Custom slot 0
  // therefore keeps the white set in init, instead of loading the first line.
  void oversizedColourFileIsIgnored() {
    QFile file(f_->folders().data + "/COLORS.DAT");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ColorA=0000FF\r\n" + QByteArray(10000, 'x'));
    file.close();
    auto d = dialog();
    QColor loaded;
    const DialogWatch watch = whenDialogOpens([&](QWidget*) { loaded = QColorDialog::customColor(0); });
    QTest::mouseClick(child<QWidget>(d.get(), "P_K1"), Qt::LeftButton);
    QVERIFY(watch.handled());
    QCOMPARE(loaded, QColor(Qt::white));
  }

  // At 300 dpi, 160 mm is 1889.8 → 1890 pixels and 100 mm is 1181.1 → 1181. Side by side gives 330
  // mm → 3898. Below gives 210 mm → 2480.
  void clipboardHoldsThePageAt300Dpi_data() {
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QSize>("size");
    QTest::newRow("side 1") << "RB_Seite1" << QSize(1890, 1181);
    QTest::newRow("side by side") << "RB_Nebeneinander" << QSize(3898, 1181);  // 2 x 160 mm + 10 mm
    QTest::newRow("below") << "RB_Untereinander" << QSize(1890, 2480);         // 2 x 100 mm + 10 mm
  }
  // Row 591 is 50 mm down, across the 0.2 mm (2.4 pixel) track. Only the first image's 1890
  // columns are counted. 100 mm should be about 1181 dark pixels, and the ±3 covers the round caps
  // and anti-aliasing.
  void clipboardHoldsThePageAt300Dpi() {
    QFETCH(QString, arrangement);
    QFETCH(QSize, size);
    auto d = dialog();
    child<QRadioButton>(d.get(), arrangement.toLatin1())->setChecked(true);
    QGuiApplication::clipboard()->clear();
    child<QAbstractButton>(d.get(), "B_Clipboard")->click();
    QCOMPARE(f_->prompts.texts(), QStringList{"The bitmap of the preview has been copied to the clipboard."});
    const QImage image = QGuiApplication::clipboard()->image();
    QCOMPARE(image.size(), size);
    // The track: 100 mm from x = 10 mm at y = 50 mm, in black on white.
    const int row = int(std::lround(50 / 25.4 * 300));
    int ink = 0;
    for (int x = 0; x < 1890; ++x) ink += qGray(image.pixel(x, row)) < 128;
    QVERIFY2(std::abs(ink - 100 / 25.4 * 300) <= 3, qPrintable(QString::number(ink)));
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
  }

  // 3000 mm at 300 dpi is 3000 / 25.4 × 300 = 35433 pixels a side. The message must name that
  // size. The clipboard's earlier text stays, so nothing was put there.
  void clipboardRefusesAPictureBeyondItsLimit() {
    Board huge = testBoard();
    huge.header = BoardHeader::forSize(30000000, 30000000);  // 3 m square: 35433 x 35433 pixels, 3.8 GB
    PrintDialog d(Language::English, f_->prompts);
    d.prepare(huge, PrintSettings{}, QStringLiteral("huge"), a4());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    child<QAbstractButton>(&d, "B_Clipboard")->click();
    QCOMPARE(f_->prompts.texts(), QStringList{"There is not enough memory for a picture of 35433 x 35433 pixels."});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  }

  // The scale k fits the 210 × 297 mm sheet into the preview less 40 pixels and centres it. The
  // horizontal ruler shares the preview's x, so millimetre positions map to the same columns.
  // Every centimetre gets a short tick reaching 2 pixels up; multiples of 50 mm get a long one
  // reaching 12 pixels. The pointer 33 mm in draws a navy line at its x in the top ruler and at
  // its y in the side ruler. Leaving the preview removes the line.
  void rulersTickEveryCentimetreAndFollowThePointer() {
    auto d = dialog();
    d->resize(1100, 760);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    auto* preview = child<QWidget>(d.get(), "PaintBox1");
    auto* ruler = child<QWidget>(d.get(), "PB_HRuler");
    auto* vruler = child<QWidget>(d.get(), "PB_VRuler");
    QCOMPARE(ruler->x(), preview->x());
    const double k = std::min((preview->width() - 40) / 210.0, (preview->height() - 40) / 297.0);
    const double left = (preview->width() - 210 * k) / 2;
    const QImage h = ruler->grab().toImage();
    auto dark = [](const QImage& i, int x, int y) { return qGray(i.pixel(x, y)) < 100; };
    const int bottom = h.height() - 1;
    for (int mm : {0, 50, 100, 150, 200}) {
      const int x = int(std::round(left + mm * k));
      QVERIFY2(dark(h, x, bottom - 12), qPrintable(QString("long tick at %1 mm").arg(mm)));
    }
    for (int mm : {10, 20, 30, 40, 60}) {
      const int x = int(std::round(left + mm * k));
      QVERIFY2(dark(h, x, bottom - 2), qPrintable(QString("short tick at %1 mm").arg(mm)));
      QVERIFY2(!dark(h, x, bottom - 12), qPrintable(QString("no long tick at %1 mm").arg(mm)));
    }
    // The pointer shows as a navy line in both rulers.
    const QPoint at(int(left + 33 * k) + 1, 200);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), preview->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(preview, &move);
    QCOMPARE(ruler->grab().toImage().pixelColor(at.x(), 3), QColor(0, 0, 128));
    QCOMPARE(vruler->grab().toImage().pixelColor(3, at.y()), QColor(0, 0, 128));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(preview, &leave);
    QVERIFY(ruler->grab().toImage().pixelColor(at.x(), 3) != QColor(0, 0, 128));
  }

  // The grid lies over the printable area, 200 × 287 mm starting 5 mm in. It is probed at 90 % of
  // its height, where the test board has no ink. Silver lines stand at a quarter, half and three
  // quarters of the width, and 0.6 stays white. Unticking the box clears settings().aidGrid and
  // the line.
  void guideGridAtQuartersOfThePrintableArea() {
    auto d = dialog();
    d->resize(1100, 760);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    auto* preview = child<QWidget>(d.get(), "PaintBox1");
    const double k = std::min((preview->width() - 40) / 210.0, (preview->height() - 40) / 297.0);
    const QPointF origin((preview->width() - 210 * k) / 2 + 5 * k, (preview->height() - 297 * k) / 2 + 5 * k);
    const double w = 200 * k, hgt = 287 * k;
    const int y = int(origin.y() + 0.9 * hgt);
    auto pixel = [&](double fx) {
      return preview->grab().toImage().pixelColor(int(std::round(origin.x() + fx * w)), y);
    };
    QVERIFY(child<QCheckBox>(d.get(), "CB_Gitter")->isChecked());
    for (double f : {0.25, 0.5, 0.75}) QCOMPARE(pixel(f), QColor(192, 192, 192));
    QCOMPARE(pixel(0.6), QColor(Qt::white));
    child<QCheckBox>(d.get(), "CB_Gitter")->setChecked(false);
    QVERIFY(!d->settings().aidGrid);
    QCOMPARE(pixel(0.5), QColor(Qt::white));
  }

  // The option stays disabled until the settings carry a picture. 500 pixels at 254 dpi make a 50
  // mm square from the board's corner. Ticking the option draws it in the preview at once. The
  // probe at 30.1 mm includes the 0.1 mm artwork inset and lies off the grid's 50 mm quarter line.
  void scannedCopyOnlyWithAPictureAndDrawnInThePreview() {
    auto d = dialog();
    auto* option = child<QCheckBox>(d.get(), "CB_Vorlage");
    QCOMPARE(option->text(), QStringLiteral("Scanned copy"));
    QVERIFY(!option->isEnabled());
    // A 50 x 50 mm blue picture at the board's top-left corner.
    Board board = testBoard();
    board.header.templateResolution[0] = 254;
    PrintSettings s;
    s.templates[0] = QImage(500, 500, QImage::Format_RGB32);
    s.templates[0].fill(Qt::blue);
    d->prepare(board, s, QStringLiteral("test.trc6 [Board 1]"), a4());
    QVERIFY(option->isEnabled());
    QVERIFY(!option->isChecked());
    d->resize(1100, 760);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    auto* preview = child<QWidget>(d.get(), "PaintBox1");
    const double k = std::min((preview->width() - 40) / 210.0, (preview->height() - 40) / 297.0);
    const QPointF origin((preview->width() - 210 * k) / 2 + 5 * k, (preview->height() - 297 * k) / 2 + 5 * k);
    // 30 mm into the board, clear of the aid grid.
    auto pixel = [&] {
      return preview->grab().toImage().pixelColor(int(origin.x() + 30.1 * k), int(origin.y() + 30.1 * k));
    };
    QCOMPARE(pixel(), QColor(Qt::white));
    option->setChecked(true);
    QVERIFY(d->settings().scannedCopy);
    QCOMPARE(pixel(), QColor(Qt::blue));
    option->setChecked(false);
    QCOMPARE(pixel(), QColor(Qt::white));
  }

  // A picture set through the window's TemplateControl must reach the dialog opened from the menu,
  // which shows up as the enabled option.
  void printFromTheMenuReceivesTheBoardsScannedCopy() {
    auto w = f_->makeWindow();
    DrawingArea* area = installDrawingArea(*w);
    installBoardViews(*w, *area);
    auto* templates = w->findChild<TemplateControl*>(QStringLiteral("TemplateControl"));
    QVERIFY(templates);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    templates->pictures().set(1, picture);
    const DialogWatch watch = whenDialogOpens([](QWidget* d) {
      QVERIFY(child<QCheckBox>(d, "CB_Vorlage")->isEnabled());
    });
    actionNamed(w.get(), "M_Print")->trigger();
    QVERIFY(watch.handled());
  }

  // With S1 and the info line off, only the track prints. Centring must put its ink centre at the
  // printable area's middle: 105 mm across and 148.5 mm down, which is pixel row 1485 at 10 pixels
  // per millimetre. The centroid weights each column by its darkness at its centre (x + 0.5). The
  // 3 mm column through pixel 1050 must hold about 0.2 mm of ink, the track's width.
  void centredTrackSitsMidSheetInThePdf() {
    auto d = dialog();
    child<QCheckBox>(d.get(), "CB_S1")->setChecked(false);
    child<QCheckBox>(d.get(), "CB_Infozeile")->setChecked(false);
    child<QAbstractButton>(d.get(), "B_Zentrieren")->click();
    f_->prompts.paths = {f_->path("centred.pdf")};
    child<QAbstractButton>(d.get(), "B_PDF")->click();
    QProcess p;
    p.start("pdftoppm", {"-r", "254", "-gray", "-png", "-singlefile", f_->path("centred.pdf"), f_->path("centred")});
    QVERIFY2(p.waitForFinished(60000) && p.exitCode() == 0, "pdftoppm (poppler-utils) is needed");
    const QImage page = QImage(f_->path("centred.png")).convertToFormat(QImage::Format_Grayscale8);
    // The printable area's middle is (5 + 100, 5 + 143.5) mm; the track (with
    // its round caps 100.2 mm long, 0.2 mm wide) must lie around it.
    const int row = 1485;
    double ink = 0, moment = 0;
    for (int x = 0; x < page.width(); ++x) {
      const double v = (255 - qGray(page.pixel(x, row))) / 255.0;
      ink += v;
      moment += v * (x + 0.5);
    }
    QVERIFY2(std::abs(ink / 10 - 100.2) < 0.2, qPrintable(QString::number(ink / 10)));
    QVERIFY2(std::abs(moment / ink / 10 - 105) < 0.1, qPrintable(QString::number(moment / ink / 10)));
    double column = 0;
    for (int y = 1470; y < 1500; ++y) column += (255 - qGray(page.pixel(1050, y))) / 255.0;
    QVERIFY2(std::abs(column / 10 - 0.2) < 0.1, qPrintable(QString::number(column / 10)));
  }

  // Tiles are set in a separate dialog, so the print dialog has no KachelX of its own. OK copies
  // the spin box values into the settings. Cancel keeps the earlier 2.
  void tilesInTheirOwnDialog() {
    auto d = dialog();
    QVERIFY(!d->findChild<QSpinBox*>("KachelX"));
    const DialogWatch watch = whenDialogOpens([](QWidget* w) {
      QCOMPARE(w->objectName(), QStringLiteral("TKachel_Dlg"));
      QCOMPARE(child<QSpinBox>(w, "KachelX")->maximum(), 20);
      child<QSpinBox>(w, "KachelX")->setValue(2);
      child<QSpinBox>(w, "KachelY")->setValue(3);
      child<QDoubleSpinBox>(w, "Abstand")->setValue(5);
      child<QAbstractButton>(w, "B_OK")->click();
    });
    child<QAbstractButton>(d.get(), "KachelBtn")->click();
    QVERIFY(watch.handled());
    const PrintSettings s = d->settings();
    QCOMPARE(s.tilesX, 2);
    QCOMPARE(s.tilesY, 3);
    QCOMPARE(s.tileDistanceMm, 5.0);
    // A cancelled dialog changes nothing.
    const DialogWatch cancel = whenDialogOpens([](QWidget* w) {
      child<QSpinBox>(w, "KachelX")->setValue(7);
      child<QAbstractButton>(w, "B_Cancel")->click();
    });
    child<QAbstractButton>(d.get(), "KachelBtn")->click();
    QVERIFY(cancel.handled());
    QCOMPARE(d->settings().tilesX, 2);
  }

  // Each value is the board point, in print units of 1 µm, that centring puts at the area's
  // middle. Track and pad span y from -50.1 to -17.5 mm, whose middle is -33.8 mm. Mirroring maps
  // x to 160 - x, so the track's middle of 60 mm becomes 100 mm. The frame centres the whole 160 ×
  // 100 mm board at (80, -50) mm.
  void centreOnPrintedObjectsOrTheWholeArtwork_data() {
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<double>("centreX");  // print units (µm) of board x that land mid-area
    QTest::addColumn<double>("centreY");
    // Track C1: x 9.9..110.1 mm, y -50.1..-49.9 mm; pad S1: x 47.5..52.5, y -22.5..-17.5 mm.
    QTest::newRow("track and pad") << QStringList{} << 60000.0 << -33800.0;
    QTest::newRow("track only") << QStringList{"CB_S1"} << 60000.0 << -50000.0;
    QTest::newRow("mirrored") << QStringList{"CB_S1", "CB_Spiegeln"} << 100000.0 << -50000.0;
    QTest::newRow("frame: whole board") << QStringList{"CB_Rahmen"} << 80000.0 << -50000.0;
  }
  // Each named box is flipped from its default rather than set. CB_S1 starts ticked, so listing it
  // turns S1 off.
  void centreOnPrintedObjectsOrTheWholeArtwork() {
    QFETCH(QStringList, ticks);
    QFETCH(double, centreX);
    QFETCH(double, centreY);
    auto d = dialog();
    for (const QString& name : ticks) {
      auto* b = child<QCheckBox>(d.get(), name.toLatin1());
      b->setChecked(!b->isChecked());
    }
    child<QAbstractButton>(d.get(), "B_Zentrieren")->click();
    const PrintSettings s = d->settings();
    // The printable area is 200 x 287 mm; its middle in board print units:
    QCOMPARE(s.positionX + 100000, centreX);
    // Board y grows upward, so the area's middle lies 143.5 mm (half of 287) below positionY and
    // 100 mm right of positionX.
    QCOMPARE(s.positionY - 143500, centreY);
  }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PrintDialogTest)
#include "PrintDialogTest.moc"
