// SPDX-License-Identifier: GPL-3.0-or-later
// The photo view, the scanned templates and the layer info window in the
// main window.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <sys/stat.h>

#include "WindowFixture.h"
#include "app/canvas/BoardViews.h"
#include "app/canvas/DrawingArea.h"
#include "app/board/LayerInfoDialog.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/canvas/PhotoViewStrip.h"
#include "app/board/TemplateDialog.h"
#include "io/ProjectFile.h"
#include "view/PhotoView.h"

using namespace tracora;

namespace {

// A 40 x 25 mm board at 10 pixels per mm with one C1 track across it.
struct ViewsWindow {
  // These members are initialised in declaration order: the fixture before the window, and the
  // window before the drawing area and canvas taken from it.
  WindowFixture fixture;
  std::unique_ptr<MainWindow> window = fixture.makeWindow();
  DrawingArea* area = installDrawingArea(*window);
  BoardCanvas& canvas = area->canvas();

  // The board is 40 x 25 mm, with a 2 mm wide C1 track along 12.5 mm down from x = 2 to 38 mm. The
  // grid is hidden so probed pixels show only board drawing. The function returns whether the
  // window got exposed.
  bool open() {
    Board& board = *window->project().active();
    board.header = BoardHeader::forSize(400000, 250000);
    board.header.zoom = 0.001;
    board.header.activeLayer = Layer::C1;
    LayoutObject t = LayoutObject::makeTrack(20000, Layer::C1);
    t.points = {{20000, -125000}, {380000, -125000}};
    board.objects.append(std::move(t));
    canvas.enterBoard();
    GridOptions grid = canvas.gridOptions();
    grid.visible = false;
    canvas.setGridOptions(grid);
    window->resize(900, 700);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
  }
  Board& board() { return *window->project().active(); }
  // Pending events are processed, then the scroll area's viewport widget is grabbed, which renders
  // it afresh. The board point is mapped to a screen pixel through the canvas's coordinate
  // viewport.
  QColor at(double x, double y) {
    QApplication::processEvents();
    const QImage shot = canvas.QAbstractScrollArea::viewport()->grab().toImage();
    const QPointF p = canvas.viewport().boardToScreen(x, y);
    return QColor(shot.pixel(p.toPoint()));
  }
  template <class T>
  T* child(const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
};

// A 40 x 30 picture at 254 dpi (a pixel per 0.1 mm): white with a red block
// over pixels 10..19 x 5..14.
QString writePicture(const QString& path) {
  // The picture is saved at 10000 dots per metre, which is 254 dpi, so one pixel covers 0.1 mm.
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 5; y < 15; ++y)
    for (int x = 10; x < 20; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  image.setDotsPerMeterX(10000);
  image.setDotsPerMeterY(10000);
  image.save(path, "BMP");
  return path;
}

}  // namespace

class BoardViewsTest : public QObject {
  Q_OBJECT

 private slots:
  // The photo button docks the strip and switches the mouse mode, and the board shows photo
  // colours. A second trigger restores the mode and the earlier colour scheme. Only the options,
  // not the chosen side, are kept in the ini file.
  void photoButtonDocksTheStripAndLeavingRestoresEverything() {
    ViewsWindow w;
    QVERIFY(w.open());
    const ColourScheme before = w.canvas.colourScheme();
    const QColor c1 = before.colour(Layer::C1);
    QCOMPARE(w.at(200000, -125000), c1);
    auto* strip = w.child<PhotoViewStrip>("RealAnsichtDlg");
    QVERIFY(strip && !strip->isVisible());
    QAction* button = w.child<QAction>("SB_RealAnsicht");
    QVERIFY(button);
    button->trigger();
    QVERIFY(strip->isVisible());
    QCOMPARE(w.window->editor().mode, MouseMode::PhotoView);
    QCOMPARE(w.at(200000, -125000), QColor(0, 190, 0));  // copper under the mask
    QCOMPARE(w.at(200000, -60000), QColor(22, 117, 22));  // board material
    // From below the top copper shows only through X-Ray.
    w.child<QRadioButton>("RB_K2")->setChecked(true);
    w.child<QCheckBox>("CB_XRay")->setChecked(false);
    w.child<QComboBox>("CB_Platine")->setCurrentIndex(1);
    QCOMPARE(w.at(200000, -125000), QColor(36, 82, 200));
    button->trigger();
    QVERIFY(!strip->isVisible());
    QCOMPARE(w.window->editor().mode, MouseMode::Standard);
    QVERIFY(w.canvas.colourScheme() == before);
    QCOMPARE(w.at(200000, -125000), c1);
    // The options are kept in [RealAnsicht], the side is not.
    QSettings ini(w.fixture.iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("RealAnsicht/XRay").toInt(), 0);
    QCOMPARE(ini.value("RealAnsicht/PL_Color").toInt(), 1);
    QCOMPARE(ini.value("RealAnsicht/Best").toInt(), 1);
  }

  // Each row writes the four keys, then a new strip reads them. The second row's unparsable or
  // out-of-range values must give the listed fallback options.
  void stripReadsItsSectionAndFallsBackOnNonsense() {
    QTemporaryDir dir;
    QSettings ini(dir.filePath("t.ini"), QSettings::IniFormat);
    struct Case {
      const char *best, *xray, *board, *finish;
      PhotoOptions expected;
    } cases[] = {
        {"0", "1", "2", "1", {false, false, true, PhotoBoard::Copper, PhotoFinish::Silver}},
        {"x", "", "7", "-1", {false, true, true, PhotoBoard::Green, PhotoFinish::Gold}},
    };
    for (const Case& c : cases) {
      ini.setValue("RealAnsicht/Best", c.best);
      ini.setValue("RealAnsicht/XRay", c.xray);
      ini.setValue("RealAnsicht/PL_Color", c.board);
      ini.setValue("RealAnsicht/LS_Color", c.finish);
      PhotoViewStrip strip(Language::English);
      strip.readSettings(ini);
      QVERIFY(strip.options() == c.expected);
    }
  }

  // While the photo view is on, a left click zooms in more than 1.3 times without selecting the
  // track. A right click returns to within 1 % of the starting zoom. The strip's close button then
  // unchecks the action and ends the mode.
  void stripCloseButtonLeavesThePhotoView() {
    ViewsWindow w;
    QVERIFY(w.open());
    w.child<QAction>("SB_RealAnsicht")->trigger();
    // Meanwhile clicks zoom in on the point and out again, selecting nothing.
    QWidget* surface = w.canvas.QAbstractScrollArea::viewport();
    const double zoom = w.canvas.viewport().zoom();
    const QPoint onTrack = w.canvas.viewport().boardToScreen(200000, -125000).toPoint();
    QTest::mouseClick(surface, Qt::LeftButton, {}, onTrack);
    QVERIFY(w.canvas.viewport().zoom() > zoom * 1.3);
    QCOMPARE(w.board().objects[0].selected, std::uint8_t(0));
    QTest::mouseClick(surface, Qt::RightButton, {}, onTrack);
    QVERIFY(std::abs(w.canvas.viewport().zoom() - zoom) < zoom * 0.01);
    auto* close = w.child<PhotoViewStrip>("RealAnsichtDlg")->findChild<QToolButton*>("B_Close");
    close->click();
    QVERIFY(!w.child<QAction>("SB_RealAnsicht")->isChecked());
    QCOMPARE(w.window->editor().mode, MouseMode::Standard);
  }

  // The queued path answers the file chooser opened by B_Suchen1. The dialog watcher fills in and
  // accepts the template dialog while the menu item runs it.
  void templateDialogPlacesThePictureAndTheHeaderSurvivesSaving() {
    ViewsWindow w;
    QVERIFY(w.open());
    const QString picture = writePicture(w.fixture.path("scan.bmp"));
    w.fixture.prompts.paths.push_back(picture);
    DialogWatch watch([](QWidget* dialog) {
      QVERIFY(qobject_cast<TemplateDialog*>(dialog));
      dialog->findChild<QPushButton*>("B_Suchen1")->click();
      QVERIFY(dialog->findChild<QCheckBox*>("CB_Vorlage1")->isChecked());
      QCOMPARE(dialog->findChild<QSpinBox*>("SE_DPI1")->value(), 254);
      dialog->findChild<QSpinBox*>("SE_XOffset1")->setValue(100);  // 10 mm right
      dialog->findChild<QSpinBox*>("SE_YOffset1")->setValue(50);   // 5 mm down
      qobject_cast<QDialog*>(dialog)->accept();
    });
    QAction* item = actionNamed(w.window.get(), "M_ScannedCopy");
    QVERIFY(item && item->isEnabled());
    item->trigger();
    QVERIFY(watch.handled());
    const BoardHeader& h = w.board().header;
    QCOMPARE(h.templateOffsetX[0], 100);
    QCOMPARE(h.templateOffsetY[0], 50);
    QCOMPARE(h.templateResolution[0], 254);
    QCOMPARE(h.templateShown[0], 1);
    QVERIFY(w.window->project().modified);
    // Picture pixel (15, 10) lies at board (11.55 mm, -6.05 mm): red.
    QCOMPARE(w.at(115500, -60500), QColor(255, 0, 0));
    // These two probes fall inside the picture but outside the red block, at pixels (30, 25) and
    // (1, 1), so they are white.
    QCOMPARE(w.at(130500, -75500), QColor(255, 255, 255));
    QCOMPARE(w.at(101500, -51000), QColor(255, 255, 255));
    // Hidden while "Hide scanned copy" is held.
    auto* hide = w.child<QToolButton>("SB_HideVorlage");
    // Hiding lasts only while the button is held: pressed and released are emitted directly.
    emit hide->pressed();
    QVERIFY(w.at(115500, -60500) != QColor(255, 0, 0));
    emit hide->released();
    QCOMPARE(w.at(115500, -60500), QColor(255, 0, 0));
    // Not with another side's layer active.
    w.board().header.activeLayer = Layer::C2;
    QVERIFY(w.at(115500, -60500) != QColor(255, 0, 0));
    w.board().header.activeLayer = Layer::C1;

    // Saved and read back, the header writes the same bytes again.
    const QByteArray bytes = writeProject(w.window->project());
    ReadResult read = readProject(bytes, w.fixture.path("p.trc6"));
    QVERIFY(read.ok());
    Project again;
    applyLoadedProject(again, std::move(*read.project), false);
    QCOMPARE(again.active()->header.templateOffsetX[0], 100);
    QCOMPARE(QString::fromLatin1(again.active()->header.templateFile[0].c_str()), picture);
    QCOMPARE(writeProject(again), bytes);
  }

  // The offsets of 2 mm right and 12 mm down put picture pixel (15, 9), inside the red block, at
  // the probe (3.55, -12.95) mm. That point is also under the track and on the C1 plane.
  void showExclusiveDrawsTheTemplateAlone() {
    ViewsWindow w;
    QVERIFY(w.open());
    auto* templates = w.area->findChild<TemplateControl*>("TemplateControl");
    QVERIFY(templates);
    TemplateLoad load = loadTemplatePicture(writePicture(w.fixture.path("scan.bmp")), {});
    templates->pictures().set(0, load.picture);
    BoardHeader& h = w.board().header;
    h.templateShown[0] = 1;
    h.templateResolution[0] = 254;
    h.templateOffsetX[0] = 20;   // 2 mm: the red block under the track
    h.templateOffsetY[0] = 120;  // 12 mm down
    h.groundPlane[Layer::C1 - 1] = 1;
    const QPointF probe(35500, -129500);
    QCOMPARE(w.at(probe.x(), probe.y()), w.canvas.colourScheme().colour(Layer::C1));
    auto* alone = w.child<QToolButton>("SB_NurVorlage");
    emit alone->pressed();
    // While the button is held, only the template is drawn.
    QCOMPARE(w.at(probe.x(), probe.y()), QColor(255, 0, 0));  // neither track nor plane
    emit alone->released();
    QCOMPARE(w.at(probe.x(), probe.y()), w.canvas.colourScheme().colour(Layer::C1));
  }

  // Two missing pictures with out-of-range resolutions are stored. Opening still succeeds with a
  // single message that names both files. The two resolutions are brought into the allowed limits.
  void missingTemplateOpensTheProjectWithOneMessage() {
    ViewsWindow w;
    QVERIFY(w.open());
    w.board().header.templateFile = {"/gone/away/scan.bmp", "/gone/away/other.jpg"};
    w.board().header.templateShown = {1, 1};
    w.board().header.templateResolution = {6000, 3};
    const QString path = w.fixture.path("missing.trc6");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(writeProject(w.window->project()));
    f.close();
    w.fixture.prompts.asked.clear();
    QVERIFY(w.window->session().openFile(path));
    QCOMPARE(int(w.fixture.prompts.asked.size()), 1);
    const QString message = w.fixture.prompts.asked.front().text;
    QVERIFY(message.contains("Can not find the scanned-copy-bitmap: /gone/away/scan.bmp"));
    QVERIFY(message.contains("/gone/away/other.jpg"));
    QCOMPARE(w.window->project().fileName, path);
    // The header keeps its names; the slots are empty.
    QCOMPARE(w.board().header.templateFile[0], std::string("/gone/away/scan.bmp"));
    // Resolutions from the file are taken into the one range.
    QCOMPARE(w.board().header.templateResolution[0], kTemplateMaxDpi);
    QCOMPARE(w.board().header.templateResolution[1], kTemplateMinDpi);
  }

  // After one good picture is loaded, a FIFO, a directory and a missing file are each refused and
  // the picture stays. Three messages follow: the first says loading failed and the third says the
  // file was not found.
  void hostileFileInTheDialogKeepsThePicture() {
    WindowFixture fixture;
    BoardHeader header;
    TemplatePictures pictures;
    TemplateDialog dialog(Language::English, header, pictures, fixture.prompts, fixture.dir.path(), {});
    QVERIFY(dialog.loadFile(0, writePicture(fixture.path("scan.bmp"))));
    const QString fifo = fixture.path("pipe.bmp");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& bad : {fifo, fixture.dir.path(), fixture.path("nothing.bmp")}) {
      QVERIFY(!dialog.loadFile(0, bad));
      QVERIFY(!pictures.empty(0));
    }
    QCOMPARE(int(fixture.prompts.asked.size()), 3);
    QVERIFY(fixture.prompts.asked[0].text.startsWith("Error loading scanned-copy-bitmap: "));
    QVERIFY(fixture.prompts.asked[2].text.startsWith("Can not find the scanned-copy-bitmap: "));
    // Deleting frees the slot and unticks "show".
    dialog.findChild<QPushButton*>("B_Entfernen1")->click();
    QVERIFY(pictures.empty(0));
    QCOMPARE(header.templateShown[0], 0);
    QVERIFY(header.templateFile[0].empty());
    QVERIFY(!dialog.findChild<QCheckBox*>("CB_Vorlage1")->isEnabled());
  }

  // In French, the dialog's title and the colours of its layer stack come from the given scheme.
  void layerInfoShowsTheSchemeColours() {
    ColourScheme user = ColourScheme::standard();
    user.colours[Layer::C1] = toWindowsColour(QColor(10, 200, 30));
    user.colours[Layer::S2] = toWindowsColour(QColor(250, 250, 0));
    LayerInfoDialog dialog(Language::French, user);
    QCOMPARE(dialog.windowTitle(), QString("Information couches"));
    auto* stack = dialog.findChild<QWidget*>("PB_Stack");
    QVERIFY(stack);
    const QImage shot = stack->grab().toImage();
    // Bars from the top: S1, C1, ...
    QCOMPARE(QColor(shot.pixel(50, 4 + 18 + 9)), QColor(10, 200, 30));
    // The bottom-side silkscreen sample is the top one mirrored, in S2.
    const QImage top = silkscreenBox(user, 0, QSize(48, 20));
    const QImage bottom = silkscreenBox(user, 1, QSize(48, 20));
    const QColor s1 = user.colour(Layer::S1), s2 = user.colour(Layer::S2), bg = user.colour(SchemeEntry::Background);
    // Every top pixel is either S1 ink or background. The bottom sample must match it mirrored
    // left to right, with S2 in place of S1. More than 50 ink pixels show the sample is not blank.
    int print = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 48; ++x) {
        const bool inkTop = QColor(top.pixel(x, y)) == s1;
        QVERIFY(inkTop || QColor(top.pixel(x, y)) == bg);
        QCOMPARE(QColor(bottom.pixel(47 - x, y)), inkTop ? s2 : bg);
        print += inkTop;
      }
    QVERIFY(print > 50);
  }
};

// QTEST_MAIN supplies main and runs each private slot as a test. The moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(BoardViewsTest)
#include "BoardViewsTest.moc"
