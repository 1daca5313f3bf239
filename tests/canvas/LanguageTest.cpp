// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing area's menus and dialogs, the tool bar and Qt's own buttons and
// dialogs speak the user's language.

#include <QColorDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "WindowFixture.h"
#include "app/window/QtTranslations.h"
#include "app/canvas/DrawingArea.h"
#include "app/board/GridDialogs.h"
#include "app/canvas/MainWindowDrawingArea.h"

using namespace tracora;

namespace {

// Depth-first walk that appends each caption and then, straight after it, the captions of its
// submenu, so a submenu's items follow its title. An action with empty text is skipped together
// with any submenu it carries.
void addMenu(const QMenu* menu, QStringList& out) {
  for (const QAction* a : menu->actions()) {
    if (a->text().isEmpty()) continue;  // a plain separator
    out << a->text();
    if (a->menu()) addMenu(a->menu(), out);
  }
}

// Appends the OK caption and then the Cancel caption, found by the buttons' object names, so every
// dialog adds its two buttons in the same order.
void addButtons(const QWidget* dialog, QStringList& out) {
  for (const char* name : {"B_OK", "B_Cancel"}) out << dialog->findChild<QPushButton*>(name)->text();
}

// Every caption of the tool bar, the grid menu, the origin menu and the two
// grid dialogs, in a fixed order.
QStringList captions(Language language) {
  // A new window is built on each call. Because the order is fixed, index i names the same item in
  // every language, which germanAndFrenchCaptions relies on.
  QStringList out;
  WindowFixture fixture;
  auto window = fixture.makeWindow(language);
  DrawingArea* area = installDrawingArea(*window);
  out << window->toolPanel()->windowTitle();

  area->setUserGrids({10000156});  // so that "Remove" is there too
  QMenu* gridMenu = area->findChild<QToolButton*>("SB_Raster")->menu();
  // Emitted by hand so whatever the menu does on opening runs without showing it; the items are
  // read afterwards.
  emit gridMenu->aboutToShow();
  addMenu(gridMenu, out);

  // The context menu is modal: read its origin submenu while it is open.
  QStringList context;
  // The right click below blocks in the popup's own event loop, so this 10 ms timer does the
  // reading. The first time a popup is active, the timer stops, copies the origin submenu's title
  // and items, and closes the menu so that sendEvent returns. If no submenu of that name exists,
  // nothing is added and the list comes out shorter.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      poll.stop();
      if (auto* origin = menu->findChild<QMenu*>("Nullpunktsetzen1")) {
        context << origin->title();
        addMenu(origin, context);
      }
      menu->close();
    }
  });
  poll.start(10);
  QWidget* surface = area->canvas().QAbstractScrollArea::viewport();
  QMouseEvent rightClick(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(surface->mapToGlobal(QPoint(50, 50))),
                         Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(surface, &rightClick);
  // Runs only after the menu has closed, so context is complete by now.
  out << context;

  CustomGridDialog newGrid(language);
  out << newGrid.windowTitle();
  addButtons(&newGrid, out);

  // Nine values, one per key 1..9, give nine table rows. Each row has a button in column 2, which
  // accounts for the nine "Change..." entries in englishCaptions.
  GridHotkeysDialog hotkeys(language, {10002545, 10001275, 10006354, 10031753, 10158752, 20793754, 23968753,
                                       10001005, 10000105},
                            LengthUnit::Mm);
  out << hotkeys.windowTitle();
  auto* table = hotkeys.findChild<QTableWidget*>();
  for (int column : {0, 1}) out << table->horizontalHeaderItem(column)->text();
  for (int row = 0; row < table->rowCount(); ++row)
    out << qobject_cast<QPushButton*>(table->cellWidget(row, 2))->text();
  addButtons(&hotkeys, out);
  return out;
}

// Grid values and numbers read the same in every language.
bool languageNeutral(const QString& caption) { return caption.front().isDigit() || caption == "OK"; }

QStringList words(const QStringList& all) {
  QStringList out;
  for (const QString& c : all)
    if (!languageNeutral(c)) out << c;
  return out;
}

// The Yes text of a standard message box comes from Qt's own translations, not the application's,
// so it shows which Qt catalogue is installed.
QString yesButtonText() {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  return box.button(QMessageBox::Yes)->text();
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void englishCaptions() {
    // The two "OK" captions are dropped by words(), so each dialog adds only "Cancel" here.
    const QStringList change(9, "Change...");
    const QStringList expected = QStringList{"Tools",
                                             "Default grids",
                                             "Metric grids",
                                             "User grids",
                                             "Add new grid value...",
                                             "Remove",
                                             "Hotkeys...",
                                             "Grid style",
                                             "Lines",
                                             "Dots",
                                             "Subdivisions",
                                             "Off",
                                             "Show grid",
                                             "Set origin",
                                             "Set to top/left",
                                             "Set to bottom/left",
                                             "Set to click-position",
                                             "New grid",
                                             "Cancel",
                                             "Grid values for Keys 1..9",
                                             "Key",
                                             "Grid"} +
                                 change + QStringList{"Cancel"};
    QCOMPARE(words(captions(Language::English)), expected);
  }

  void germanAndFrenchCaptions_data() {
    QTest::addColumn<Language>("language");
    QTest::newRow("German") << Language::German;
    QTest::newRow("French") << Language::French;
  }

  void germanAndFrenchCaptions() {
    QFETCH(Language, language);
    const QStringList english = captions(Language::English);
    const QStringList shown = captions(language);
    // The comparison below pairs captions by index, so both lists must hold the same items in the
    // same order.
    QCOMPARE(shown.size(), english.size());
    QStringList stillEnglish;
    // A caption counts as untranslated if it is empty or equals any English caption at all, not
    // only the one at the same index. Positions whose English caption is language neutral are
    // skipped.
    for (qsizetype i = 0; i < shown.size(); ++i)
      if (!languageNeutral(english[i]) && (shown[i].isEmpty() || english.contains(shown[i]))) stillEnglish << shown[i];
    QVERIFY2(stillEnglish.isEmpty(), qPrintable(stillEnglish.join(" | ")));
  }

  void qtOwnTextsFollowTheLanguage_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("yes");
    QTest::newRow("German") << Language::German << "&Ja";
    QTest::newRow("French") << Language::French << "&Oui";
  }

  void qtOwnTextsFollowTheLanguage() {
    QFETCH(Language, language);
    QFETCH(QString, yes);
    // A false return fails the test with a hint about the missing package rather than a confusing
    // text mismatch.
    QVERIFY2(installQtTranslations(language), "Qt's translations (qt6-translations-l10n) are not installed");
    QCOMPARE(yesButtonText(), yes);

    QFileDialog files;
    // The non-native dialog is Qt's widget dialog, whose child label with that object name can be
    // inspected.
    files.setOption(QFileDialog::DontUseNativeDialog);
    const QLabel* lookIn = files.findChild<QLabel*>("lookInLabel");
    QVERIFY(lookIn);
    QVERIFY2(lookIn->text() != "Look in:", qPrintable(lookIn->text()));

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    QStringList buttons;
    // Every push button of the colour dialog is gathered; the two English captions must be missing
    // from the list, which is printed if the check fails.
    for (const QPushButton* b : colours.findChildren<QPushButton*>()) buttons << b->text();
    QVERIFY2(!buttons.contains("&Add to Custom Colors") && !buttons.contains("&Pick Screen Color"),
             qPrintable(buttons.join(", ")));

    // English takes Qt's own texts back.
    QVERIFY(installQtTranslations(Language::English));
    // After English is installed, Qt's default texts must come back, so a language switch also
    // removes the earlier catalogue.
    QCOMPARE(yesButtonText(), QString("&Yes"));
  }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
