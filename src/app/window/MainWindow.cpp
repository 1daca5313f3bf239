// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MainWindow.h"
#include "app/print/OutputMenuCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QRegularExpression>
#include <QStyle>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/window/BackupName.h"
#include "app/window/EditActions.h"
#include "app/text/TextCommands.h"
#include "app/settings/GeneralSettingsDialog.h"
#include "editor/BoardEditCommands.h"
#include "app/board/NewBoardDialog.h"
#include "app/board/ProjectInfoDialog.h"
#include "app/properties/PropertiesDock.h"
#include "app/elements/ElementBrowserDock.h"
#include "app/window/RecentFiles.h"
#include "app/window/UiText.h"
#include "app/cam/CamCommands.h"
#include "app/cam/FabricationCommands.h"
#include "app/import/ImportCommands.h"
#include "app/import/NetlistImportCommand.h"
#include "app/cam/MillingCommands.h"
#include "model/Ansi.h"

namespace tracora {

// Members are initialised in their declaration order, so settings_ is read from the file (or made
// from the defaults when there is no file) before session_ takes a reference to it, and editor_ is
// built on the session's project; that declaration order has to be kept.
MainWindow::MainWindow(Language language, Folders folders, std::unique_ptr<QSettings> settingsFile,
                       Prompts& prompts, QWidget* parent)
    : QMainWindow(parent),
      language_(language),
      folders_(std::move(folders)),
      settingsFile_(std::move(settingsFile)),
      prompts_(prompts),
      settings_(settingsFile_ ? readSettings(*settingsFile_, language_, folders_)
                              : AppSettings::defaults(language_, folders_)),
      session_(language_, prompts_, settings_),
      editor_(session_.project()) {
  setObjectName(QStringLiteral("Form1"));
  // The session only calls these hooks on each board switch; turning them into signals lets the
  // canvas and the panels store or load their view state without the session knowing about them.
  session_.onLeaveBoard = [this](Board& board) { emit leavingBoard(board); };
  session_.onEnterBoard = [this](Board& board) { emit boardEntered(board); };
  // The end of the refresh chain: caption, tabs and menu states, then the picture.
  editor_.refresh.repaint.push_back([this](const ChangedArea&) {
    refresh();
    emit elementsChanged();
  });
  // editActions_ is created only further down, so a refresh that runs before then must find it
  // null and skip it.
  editor_.refresh.commandStates.push_back([this] {
    if (editActions_) editActions_->updateStates();
  });
  editor_.refresh.boardResized.push_back([this] { emit boardResized(); });

  // The menu is built first: the tool panel copies the captions of its actions, and connectMenu
  // wires them up.
  menu_ = MainMenu::build(menuBar(), language_);
  buildToolPanel();
  editActions_ = new EditActions(*this);
  buildCentralArea();
  installOutputCommands(*this);
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  connectMenu();
  installCamCommands(*this);
  installFabricationCommands(*this);
  installPropertiesPanel(*this);
  installElementBrowser(*this);
  installTextCommands(*this);
  installImportCommands(*this);
  installNetlistImportCommand(*this);
  installMillingCommands(*this);

  // The two timer pointers have no default value, and applySettings below stops and starts them,
  // so they must be created before applySettings runs.
  autoSaveTimer_ = new QTimer(this);
  autoSaveTimer_->setObjectName(QStringLiteral("AutoSaveTimer"));
  connect(autoSaveTimer_, &QTimer::timeout, this, &MainWindow::autoSaveNow);
  backupRetry_ = new QTimer(this);
  backupRetry_->setObjectName(QStringLiteral("BackupRetryTimer"));
  // Single shot: autoSaveNow starts it again each time it still finds a tool busy, so the backup
  // is retried every kBackupRetryMs until the tool is done, and then it stops.
  backupRetry_->setSingleShot(true);
  backupRetry_->setInterval(kBackupRetryMs);
  connect(backupRetry_, &QTimer::timeout, this, &MainWindow::autoSaveNow);

  setGeometry(settings_.windowX, settings_.windowY, settings_.windowW, settings_.windowH);
  // The angle menu keeps the angles in the settings from then on.
  editor_.settings.rotationAngle = settings_.rotationAngle / 10.0;
  // The stored angles are divided by ten, so a stored 450 becomes 45.0 in the editor.
  editor_.settings.userRotationAngle = settings_.userRotationAngle / 10.0;
  // refresh then brings the caption and tabs in line with the default board the session started
  // with.
  applySettings();
  refresh();
}

// Emitted in the destructor body, before editor_ and session_ are destroyed, so holders of
// references to them can let go while the objects still exist.
MainWindow::~MainWindow() { emit closing(); }

void MainWindow::buildToolPanel() {
  QToolBar* tools = addToolBar(uiText(TextId::ToolPanelTitle, language_));
  tools->setObjectName(QStringLiteral("P_Tools"));
  tools->setMovable(false);
  toolPanel_ = tools;
  // Each button shows the menu item's caption with its mnemonic marks removed ("&Open" becomes
  // "Open") and triggers the menu action, so the button runs exactly what the menu item runs.
  const auto button = [&](QAction* action, const char* name, QStyle::StandardPixmap icon) {
    QAction* b = tools->addAction(style()->standardIcon(icon), action->text().remove(QLatin1Char('&')));
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QAction::triggered, action, &QAction::trigger);
  };
  button(menu_.newProject, "SB_New", QStyle::SP_FileIcon);
  button(menu_.open, "SB_Open", QStyle::SP_DialogOpenButton);
  button(menu_.save, "SB_Save", QStyle::SP_DialogSaveButton);
}

// A vertical layout with no margins or spacing: the drawing area takes all extra height (stretch
// 1) and the tab bar keeps its own height below it.
void MainWindow::buildCentralArea() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("P_Central"));
  centralLayout_ = new QVBoxLayout(central);
  centralLayout_->setContentsMargins(0, 0, 0, 0);
  centralLayout_->setSpacing(0);

  // A black, framed placeholder that stands in until setDrawingArea installs the real canvas.
  auto* placeholder = new QFrame(central);
  placeholder->setFrameShape(QFrame::StyledPanel);
  placeholder->setAutoFillBackground(true);
  QPalette palette = placeholder->palette();
  palette.setColor(QPalette::Window, Qt::black);
  placeholder->setPalette(palette);
  placeholder->setObjectName(QStringLiteral("PaintBox1"));
  drawingArea_ = placeholder;
  centralLayout_->addWidget(drawingArea_, 1);

  tabs_ = new QTabBar(central);
  tabs_->setObjectName(QStringLiteral("TabSet1"));
  // RoundedSouth draws the tabs with their rounded side down, as is usual for tabs along the
  // bottom.
  tabs_->setShape(QTabBar::RoundedSouth);
  tabs_->setExpanding(false);
  tabs_->setDocumentMode(true);
  centralLayout_->addWidget(tabs_);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    // -1 arrives when there are no tabs left, and an index equal to the active board needs no
    // switch; enterBoard leaves the old board and enters the new one through the session hooks.
    if (index < 0 || index == project().activeBoard) return;
    session_.enterBoard(index);
    refresh();
  });
  setCentralWidget(central);
}

void MainWindow::setDrawingArea(QWidget* area) {
  // A null area or the current one is ignored: going on with the current widget would delete the
  // very widget being installed.
  if (!area || area == drawingArea_) return;
  area->setParent(centralWidget());
  centralLayout_->replaceWidget(drawingArea_, area);
  // The stretch is set again so that the new area takes the space the placeholder had.
  centralLayout_->setStretchFactor(area, 1);
  delete drawingArea_;
  drawingArea_ = area;
}

// Every menu command goes through here, so the tabs, caption and menu states are refreshed even
// when the command was cancelled or failed.
template <class Command>
void MainWindow::run(Command command) {
  command();
  refresh();
}

void MainWindow::connectMenu() {
  const MainMenu& m = menu_;
  // The recent-file items are rebuilt each time the File menu is about to open, so they always
  // show the current list in the settings.
  connect(m.file, &QMenu::aboutToShow, this, &MainWindow::rebuildRecentFiles);
  connect(m.newProject, &QAction::triggered, this, &MainWindow::newProject);
  connect(m.open, &QAction::triggered, this, [this] { run([this] { session_.openWithDialog(); }); });
  connect(m.save, &QAction::triggered, this, [this] { run([this] { session_.save(); }); });
  connect(m.saveAs, &QAction::triggered, this, [this] { run([this] { session_.saveAs(); }); });
  // Auto save and Directories open the same settings dialog as General settings, each at its own
  // page.
  connect(m.autoSave, &QAction::triggered, this, [this] { openGeneralSettings(SettingsPage::AutoSave); });
  connect(m.directories, &QAction::triggered, this, [this] { openGeneralSettings(SettingsPage::Directories); });
  connect(m.exit, &QAction::triggered, this, &QWidget::close);

  connect(m.addBoard, &QAction::triggered, this, &MainWindow::addBoard);
  connect(m.copyBoard, &QAction::triggered, this, [this] { run([this] { session_.copyActiveBoard(); }); });
  connect(m.deleteBoard, &QAction::triggered, this, [this] { run([this] { session_.deleteActiveBoard(); }); });
  // Returns one slot per direction; the move is captured by value, so each slot keeps its own
  // direction after mover returns.
  const auto mover = [this](BoardMove move) { return [this, move] { run([this, move] { session_.moveActiveBoard(move); }); }; };
  connect(m.boardToFarRight, &QAction::triggered, this, mover(BoardMove::ToFarRight));
  connect(m.boardToFarLeft, &QAction::triggered, this, mover(BoardMove::ToFarLeft));
  connect(m.boardOneRight, &QAction::triggered, this, mover(BoardMove::OneRight));
  connect(m.boardOneLeft, &QAction::triggered, this, mover(BoardMove::OneLeft));
  connect(m.importBoards, &QAction::triggered, this, [this] { run([this] { session_.importBoardsWithDialog(); }); });
  connect(m.saveBoard, &QAction::triggered, this, [this] { run([this] { session_.saveBoardToFileWithDialog(); }); });

  connect(m.projectInfo, &QAction::triggered, this, &MainWindow::editProjectInfo);
  connect(m.deleteOutside, &QAction::triggered, this, [this] {
    if (Board* board = project().active()) emit leavingBoard(*board);  // the header gets the active layer
    const size_t deleted = deleteOutsideBoard(editor_);
    // Said also when nothing was found, so that the user knows it ran.
    prompts_.message(MessageKind::Information, tracora::text(TextId::MessageCaption, language_),
                     textIn(language_, "Gelöschte Elemente außerhalb der Platine: %1",
                            "Elements outside the board deleted: %1", "Éléments hors de la carte effacés : %1")
                         .arg(deleted),
                     Buttons::Ok);
  });
  connect(m.generalSettings, &QAction::triggered, this, [this] { openGeneralSettings(SettingsPage::General); });
  connect(m.helpIndex, &QAction::triggered, this, [this] { showHelp(0); });
  connect(m.about, &QAction::triggered, this, &MainWindow::showAbout);
}

// The file name is appended in brackets when the project has one, e.g. "<caption> -
// [C:/work/x.trc6]"; a project never saved shows the bare caption.
QString MainWindow::caption() const {
  QString c = tracora::text(TextId::AppCaption, language_);
  if (!session_.project().fileName.isEmpty()) c += QStringLiteral(" - [") + session_.project().fileName + ']';
  return c;
}

void MainWindow::refresh() {
  const Project& p = session_.project();
  // Without the blocker, removeTab, addTab and setCurrentIndex would emit currentChanged, and that
  // handler calls enterBoard and refresh again.
  const QSignalBlocker block(tabs_);
  while (tabs_->count() > int(p.boardCount())) tabs_->removeTab(tabs_->count() - 1);
  for (size_t i = 0; i < p.boardCount(); ++i) {
    const QString tabCaption = fromAnsi(p.board(i).tabCaption());
    if (int(i) < tabs_->count())
      tabs_->setTabText(int(i), tabCaption);
    else
      tabs_->addTab(tabCaption);
  }
  tabs_->setCurrentIndex(p.activeBoard);
  // The [*] shows the mark of a changed project.
  setWindowTitle(caption() + QStringLiteral("[*]"));
  // Qt shows the [*] in the title only while the window is marked modified.
  setWindowModified(p.modified);
  // Another board, project or file brings its own selection and stacks.
  if (editActions_) editActions_->updateStates();
  drawingArea_->update();
}

void MainWindow::rebuildRecentFiles() {
  // pruneRecentFiles runs on the list first, so the menu is built from what is left.
  pruneRecentFiles(settings_.recentFiles);
  // The items made below are found again by their object names and deleted, so opening the menu
  // repeatedly does not pile up entries.
  for (QAction* old : findChildren<QAction*>(QRegularExpression(QStringLiteral("^MRU\\d$")))) {
    menu_.file->removeAction(old);
    delete old;
  }
  int n = 0;
  for (const QString& path : settings_.recentFiles) {
    // Captions count from 1 with a mnemonic and object names from 0: the first file shows "&1
    // <path>" and is named "MRU0".
    auto* a = new QAction(QStringLiteral("&%1 %2").arg(n + 1).arg(QDir::toNativeSeparators(path)), menu_.file);
    a->setObjectName(QStringLiteral("MRU%1").arg(n++));
    // path is captured by value because the loop variable does not outlive the loop.
    connect(a, &QAction::triggered, this, [this, path] { run([this, path] { session_.openFile(path); }); });
    // Each item goes just above Exit, so the items keep the order of the list.
    menu_.file->insertAction(menu_.exit, a);
  }
}

void MainWindow::openFromCommandLine(const QString& path) {
  // An empty path means no file was named on the command line, and nothing happens.
  if (path.isEmpty()) return;
  if (!QFileInfo(path).isFile()) {
    prompts_.message(MessageKind::Error, tracora::text(TextId::OpenCaption, language_),
                     tracora::text(TextId::FileNotFound, language_), Buttons::Ok);
    return;
  }
  // Capturing by reference is enough because run calls the command at once.
  run([&] { session_.openFile(path); });
}

void MainWindow::newProject() {
  // Refusing the save question leaves the current project untouched.
  if (!session_.saveChangesPrompt()) return;
  NewBoardDialog dialog(language_, settings_.mil, prompts_, this);
  // A cancelled dialog gives no choice, and the project is still replaced, by one with a default
  // board.
  const std::optional<NewBoardChoice> choice = dialog.ask();
  // What is drawn on the old boards ends before they go.
  if (Board* board = project().active()) emit leavingBoard(*board);
  run([&] { session_.newProject(choice); });
  // Emitted after run has refreshed, so the new board is already active when it is shown whole.
  emit boardMade();
}

void MainWindow::addBoard() {
  NewBoardDialog dialog(language_, settings_.mil, prompts_, this);
  const std::optional<NewBoardChoice> choice = dialog.ask();
  // Here a cancelled dialog adds nothing.
  if (!choice) return;
  run([&] { session_.addBoardFromChoice(*choice); });
  emit boardMade();
}

void MainWindow::editProjectInfo() {
  ProjectInfoDialog dialog(language_, project().info, this);
  // The session changes the info, and marks the project modified, only when the dialog returns a
  // result.
  if (const std::optional<ProjectInfo> info = dialog.ask()) session_.setProjectInfo(*info);
}

void MainWindow::openGeneralSettings(SettingsPage page) {
  GeneralSettingsDialog dialog(language_, settings_, folders_, prompts_, this);
  dialog.showPage(page);
  // A cancelled dialog changes nothing; only an accepted one replaces all settings at once.
  if (dialog.exec() != QDialog::Accepted) return;
  const AppSettings changed = dialog.settings();
  settings_ = changed;
  applySettings();
  // Emitted after applySettings, so listeners see the new settings already applied to the timers,
  // menu marks and editor.
  emit settingsChanged();
}

void MainWindow::applySettings() {
  // Both timers are stopped first so that a new interval, or turning auto save off, takes effect,
  // and so that a retry still pending from the old settings is dropped.
  autoSaveTimer_->stop();
  backupRetry_->stop();
  // QTimer takes the interval in milliseconds; a time of zero or below leaves auto save off even
  // when it is switched on.
  if (settings_.autoSave && settings_.autoSaveTime > 0) autoSaveTimer_->start(settings_.autoSaveTime);
  menu_.macroPanel->setChecked(settings_.showMacroPanel);
  menu_.propertiesPanel->setChecked(settings_.showPropertiesPanel);
  menu_.drcPanel->setChecked(settings_.showDrcPanel);
  menu_.componentsPanel->setChecked(settings_.showComponentPanel);
  menu_.selectorPanel->setChecked(settings_.showSelectorPanel);
  editor_.settings.keepLabelsReadable = settings_.idValueFlip;
  editor_.setUndoLimit(settings_.undo);
}

void MainWindow::autoSaveNow() {
  // When backupFileName gives no name for the current file name, there is nothing to back up.
  if (backupFileName(session_.project().fileName).isEmpty()) return;
  // A drawing, a drag or a floating text is never cut short by a backup,
  // and never written half done: the backup waits until the tool is through.
  if (editor_.busy || editor_.interactionHeld()) {
    // Starting the single-shot timer again while it is pending only moves its timeout later, so
    // retries never stack up.
    backupRetry_->start();
    return;
  }
  // A backup takes milliseconds: a hint cleared when it ends would never be
  // painted, so it stays a moment after the write.
  statusBar()->showMessage(tracora::text(TextId::AutosaveHint, language_), kAutosaveHintMs);
  // The backup blocks the event loop, so the hint is painted at once rather than on the next pass
  // of the loop.
  statusBar()->repaint();
  QString reason;
  const bool ok = session_.writeBackup(&reason);
  if (ok) {
    // Success resets the flag, so the next failure is reported again.
    backupFailureReported_ = false;
    return;
  }
  // On failure the hint is removed at once rather than left showing for its full time.
  statusBar()->clearMessage();
  if (!backupFailureReported_) {
    // Once per run of failures: a box on every tick would block the work.
    backupFailureReported_ = true;
    prompts_.message(MessageKind::Warning, tracora::text(TextId::MessageCaption, language_), reason, Buttons::Ok);
  }
}

void MainWindow::showHelp(int topic) {
  // The candidates are tried in order, and the first one that exists as a file is opened.
  const QStringList candidates = {
      QDir(folders_.program).filePath(QStringLiteral("manual/index.html")),
#ifdef TRACORA_MANUAL_DIR
      QDir(QStringLiteral(TRACORA_MANUAL_DIR)).filePath(QStringLiteral("index.html")),
#endif
  };
  for (const QString& page : candidates) {
    if (!QFileInfo(page).isFile()) continue;
    QUrl url = QUrl::fromLocalFile(page);
    // A topic above zero becomes a fragment, e.g. topic 5 opens "index.html#topic-5"; topic 0
    // opens the page itself.
    if (topic > 0) url.setFragment(QStringLiteral("topic-%1").arg(topic));
    // The result of openUrl is not checked, and when no candidate exists the loop ends without any
    // message.
    QDesktopServices::openUrl(url);
    return;
  }
}

void MainWindow::showAbout() {
  prompts_.message(MessageKind::Information, tracora::text(TextId::MessageCaption, language_),
                   tracora::text(TextId::AboutText, language_), Buttons::Ok);
}

ColourScheme MainWindow::currentColourScheme() const {
  const int n = settings_.colourScheme;
  // Numbers 1 to kUserSchemeCount load that user scheme from the data folder; 0 or any number out
  // of range gives the standard scheme.
  return n >= 1 && n <= kUserSchemeCount ? ColourScheme::loadUser(folders_.data, n) : ColourScheme::standard();
}

void MainWindow::showAsConfigured() {
  if (settings_.windowMax)
    showMaximized();
  else
    showNormal();
}

void MainWindow::rememberNormalGeometry() {
  settings_.windowMax = isMaximized();
  // The maximised flag is always recorded, but the bounds only in the normal state, so a maximised
  // or minimised size never overwrites the bounds the window goes back to.
  if (windowState() == Qt::WindowNoState) {
    const QRect r = geometry();
    settings_.windowX = r.x();
    settings_.windowY = r.y();
    settings_.windowW = r.width();
    settings_.windowH = r.height();
  }
}

void MainWindow::writeAllSettings() {
  // Without a settings file nothing is written, not even the geometry.
  if (!settingsFile_) return;
  rememberNormalGeometry();
  writeSettings(*settingsFile_, settings_);
  // The window's own settings are written first, then every other section through the signal, and
  // sync flushes them all to disk.
  emit writingSettings(*settingsFile_);
  settingsFile_->sync();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Cancelling the save question keeps the window open.
  if (!session_.saveChangesPrompt()) {
    event->ignore();
    return;
  }
  // The timers are stopped so that no backup fires while the window closes.
  autoSaveTimer_->stop();
  backupRetry_->stop();
  writeAllSettings();
  event->accept();
}

}  // namespace tracora
