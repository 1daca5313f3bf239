// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the command line decides between the window and the headless
// commands, which never need a display.

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "app/canvas/ComponentTools.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/drc/AutoRouterWindow.h"
#include "app/drc/DrcWindow.h"
#include "app/window/MainWindow.h"
#include "app/window/QtPrompts.h"
#include "app/window/QtTranslations.h"
#include "app/window/WindowProbe.h"
#include "cli/CommandLine.h"
#include "cli/HeadlessRun.h"
#include "platform/Folders.h"
#include "settings/LanguageFile.h"

namespace {

int runWindow(int argc, char** argv, const QString& file) {
  QApplication app(argc, argv);
  tracora::nameApplication();
  tracora::Folders folders = tracora::Folders::locate();
  const tracora::Language language = tracora::readLanguage(folders.program);
  if (!tracora::installQtTranslations(language))
    std::fputs("tracora: Qt's own translation for the chosen language is not installed\n", stderr);
  // Our data folder is the user's own application-data folder, which no
  // installer creates; without it no setting would ever be kept.
  QDir().mkpath(folders.data);
  tracora::QtPrompts prompts;
  tracora::MainWindow window(language, folders, tracora::openSettingsFile(folders.data), prompts);
  prompts.setParent(&window);
  tracora::DrawingArea* area = tracora::installDrawingArea(window);
  tracora::installDrcPanel(window, *area);
  tracora::installAutoRouter(window, *area);
  tracora::installComponentTools(window, *area);
  if (const QString probe = tracora::WindowProbe::folderFromEnvironment(); !probe.isEmpty())
    new tracora::WindowProbe(probe, &window);
  window.showAsConfigured();
  QTimer::singleShot(0, &window, [&window, file] { window.openFromCommandLine(file); });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const tracora::CommandLine commandLine = tracora::parseCommandLine(arguments);

  if (commandLine.mode != tracora::CommandLine::Mode::Window)
    return tracora::runHeadless(commandLine, argc, argv);
  return runWindow(argc, argv, commandLine.file);
}
