// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the command line decides between the window and the headless
// commands, which never need a display.

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <iostream>

#include "app/BatchExport.h"
#include "app/CommandLine.h"
#include "app/DrcCommand.h"
#include "app/InfoCommand.h"
#include "app/LanguageFile.h"
#include "app/MainWindow.h"
#include "app/PhotoCommand.h"
#include "app/OutputCommands.h"
#include "app/FabricationCommand.h"
#include "app/MillingCommand.h"
#include "app/QtTranslations.h"
#include "app/canvas/ComponentTools.h"
#include "import/ConvertFootprintsCommand.h"
#include "import/ImportCommand.h"
#include "import/NetlistCommand.h"
#include "app/canvas/MainWindowDrawingArea.h"
#include "app/drc/DrcWindow.h"
#include "app/drc/AutoRouterWindow.h"
#include "platform/Folders.h"
#include "platform/QtPrompts.h"

namespace {

void nameApplication() {
  // The data folder is named after this: ~/.local/share/Tracora60.
  QCoreApplication::setApplicationName(QStringLiteral("Tracora60"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TRACORA_VERSION));
}

int runWindow(int argc, char** argv, const QString& file) {
  QApplication app(argc, argv);
  nameApplication();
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
  window.showAsConfigured();
  QTimer::singleShot(0, &window, [&window, file] { window.openFromCommandLine(file); });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const tracora::CommandLine commandLine = tracora::parseCommandLine(arguments);

  using Mode = tracora::CommandLine::Mode;
  switch (commandLine.mode) {
    case Mode::Help:
      std::fputs(tracora::usageText().toLocal8Bit().constData(), stdout);
      return 0;
    case Mode::ManPage:
      std::fputs(tracora::manPage().toUtf8().constData(), stdout);
      return 0;
    case Mode::Version:
      std::printf("tracora %s\n", TRACORA_VERSION);
      return 0;
    case Mode::Invalid:
      std::fprintf(stderr, "tracora: %s\nTry 'tracora --help'.\n", qPrintable(commandLine.error));
      return 2;
    case Mode::Info: {
      QCoreApplication app(argc, argv);
      nameApplication();
      return tracora::runInfoCommand(commandLine.file);
    }
    case Mode::BatchExport: {
      QCoreApplication app(argc, argv);
      nameApplication();
      return tracora::runBatchExport(commandLine.file, commandLine.exportFolder);
    }
    case Mode::Photo: {
      QCoreApplication app(argc, argv);
      nameApplication();
      return tracora::runPhotoCommand(commandLine.file, commandLine.photoPicture, commandLine.photoBottom);
    }
    case Mode::Drc: {
      QCoreApplication app(argc, argv);
      nameApplication();
      return tracora::runDrcCommand({commandLine.file, commandLine.drcDefaults, commandLine.drcJson});
    }
    case Mode::ImportGerber: {
      QCoreApplication app(argc, argv);
      nameApplication();
      return tracora::runGerberImportCommand(commandLine.importOutput, commandLine.importAssignments, std::cerr);
    }
    case Mode::Output: {
      // Painting needs the GUI classes but no display.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      QGuiApplication app(argc, argv);
      nameApplication();
      return tracora::runOutputCommands(commandLine.file, commandLine.outputSwitches);
    }
    case Mode::Fabrication: {
      // The check paints the layers: GUI classes, but no display.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      QGuiApplication app(argc, argv);
      nameApplication();
      return tracora::runFabricationCommand(commandLine);
    }
    case Mode::Mill: {
      QCoreApplication app(argc, argv);
      nameApplication();
      return tracora::runMillingCommand(commandLine);
    }
    case Mode::ConvertFootprints: {
      QCoreApplication app(argc, argv);
      nameApplication();
      return tracora::runConvertFootprintsCommand(commandLine.footprintOutput, commandLine.footprintPaths, std::cout,
                                                  std::cerr);
    }
    case Mode::ImportNetlist: {
      QCoreApplication app(argc, argv);
      nameApplication();
      return tracora::runNetlistImportCommand(commandLine.netlistFile, commandLine.file, commandLine.netlistOutput,
                                              std::cout, std::cerr);
    }
    case Mode::Window:
      break;
  }
  return runWindow(argc, argv, commandLine.file);
}
