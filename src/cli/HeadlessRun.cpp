// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HeadlessRun.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <iostream>
#include <optional>

#include "cli/AutorouteCommand.h"
#include "cli/KicadBoardCommand.h"
#include "cli/CommandLineHelp.h"
#include "cli/ConvertFootprintsCommand.h"
#include "cli/DrcCommand.h"
#include "cli/ExportCommand.h"
#include "cli/FabricationCommand.h"
#include "cli/ImportCommand.h"
#include "cli/InfoCommand.h"
#include "cli/MillingCommand.h"
#include "cli/NetlistCommand.h"
#include "cli/OutputCommands.h"
#include "cli/PhotoCommand.h"
#include "platform/Folders.h"
#include "settings/DrcSettingsIni.h"
#include "settings/NetlistLibraries.h"
#include "settings/Settings.h"

namespace tracora {

// Folders::locate() depends on this name, which is why startCommand sets it before looking up the
// settings file.
void nameApplication() {
  // The data folder is named after this: ~/.local/share/Tracora60.
  QCoreApplication::setApplicationName(QStringLiteral("Tracora60"));
  // The same macro that --version prints.
  QCoreApplication::setApplicationVersion(QStringLiteral(TRACORA_VERSION));
}

namespace {

// Once the command's application exists: its name (which names the data
// folder) and the stored board-edge distance, which the plane keeps from the
// outline in every output as in the window (the check then sets its own).
void startCommand() {
  // Must come first: the settings file below is looked up in the data folder that the application
  // name decides.
  nameApplication();
  // Without a settings file the plane edge distance is left untouched.
  if (const std::unique_ptr<QSettings> ini = openExistingSettingsFile(Folders::locate().data))
    usePlaneEdgeDistanceOf(*ini);
}

}  // namespace

int runHeadless(const CommandLine& commandLine, int argc, char** argv) {
  using Mode = CommandLine::Mode;
  // Help, ManPage, Version and Invalid return without any Qt application. Each other case
  // constructs its application on the stack inside its own block, so it lives exactly as long as
  // the command and is destroyed when the case returns.
  switch (commandLine.mode) {
    case Mode::Help:
      // The help text is written in the local 8-bit encoding, the manual page in UTF-8.
      std::fputs(usageText().toLocal8Bit().constData(), stdout);
      return 0;
    case Mode::ManPage:
      std::fputs(manPage().toUtf8().constData(), stdout);
      return 0;
    case Mode::Version:
      std::printf("tracora %s\n", TRACORA_VERSION);
      return 0;
    case Mode::Invalid:
      // A parse error exits 2 with the parser's reason and a pointer to --help.
      std::fprintf(stderr, "tracora: %s\nTry 'tracora --help'.\n", qPrintable(commandLine.error));
      return 2;
    case Mode::Info: {
      QCoreApplication app(argc, argv);
      startCommand();
      return runInfoCommand(commandLine.file);
    }
    case Mode::BatchExport: {
      QCoreApplication app(argc, argv);
      startCommand();
      return runBatchExport(commandLine.file, commandLine.exportFolder);
    }
    case Mode::Photo: {
      QCoreApplication app(argc, argv);
      startCommand();
      return runPhotoCommand(commandLine.file, commandLine.photoPicture, commandLine.photoBottom);
    }
    case Mode::Drc: {
      QCoreApplication app(argc, argv);
      startCommand();
      // Brace initialisation follows the field order of DrcCommandOptions (file, defaults, json,
      // jobs); reordering that struct would silently mismatch these values.
      return runDrcCommand({commandLine.file, commandLine.drcDefaults, commandLine.drcJson, commandLine.drcJobs});
    }
    case Mode::Autoroute: {
      QCoreApplication app(argc, argv);
      startCommand();
      // Filled by position; fabBoard serves as the board number here. readStoredRouteOptions
      // receives a null pointer when no settings file exists.
      AutorouteCommandOptions options{commandLine.file, commandLine.autorouteOutput, commandLine.fabBoard};
      readStoredRouteOptions(options, openExistingSettingsFile(Folders::locate().data).get());
      return runAutorouteCommand(options, std::cout, std::cerr);
    }
    case Mode::KicadBoard: {
      QCoreApplication app(argc, argv);
      startCommand();
      return runKicadBoardCommand({commandLine.file, commandLine.kicadBoardOutput, commandLine.fabBoard}, std::cerr);
    }
    case Mode::ImportGerber: {
      QCoreApplication app(argc, argv);
      startCommand();
      return runGerberImportCommand(commandLine.importOutput, commandLine.importAssignments, std::cerr);
    }
    case Mode::Output: {
      // Painting needs the GUI classes but no display.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      QGuiApplication app(argc, argv);
      startCommand();
      return runOutputCommands(commandLine.file, commandLine.outputSwitches);
    }
    case Mode::Fabrication: {
      // The check paints the layers: GUI classes, but no display.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      QGuiApplication app(argc, argv);
      startCommand();
      return runFabricationCommand(commandLine);
    }
    case Mode::Mill: {
      QCoreApplication app(argc, argv);
      startCommand();
      return runMillingCommand(commandLine);
    }
    case Mode::ConvertFootprints: {
      QCoreApplication app(argc, argv);
      startCommand();
      return runConvertFootprintsCommand(commandLine.footprintOutput, commandLine.footprintPaths, std::cout,
                                                  std::cerr);
    }
    case Mode::ImportNetlist: {
      QCoreApplication app(argc, argv);
      startCommand();
      std::optional<FootprintLibraries> libraries;
      // Footprint libraries are loaded only when placing missing parts was asked for; otherwise a
      // null pointer is passed.
      if (commandLine.netlistPlaceMissing) libraries = storedNetlistFootprintLibraries(Folders::locate());
      return runNetlistImportCommand(commandLine.netlistFile, commandLine.file, commandLine.netlistOutput,
                                     std::cout, std::cerr, libraries ? &*libraries : nullptr);
    }
    // The window mode leaves the switch and falls through to the error below, which exits 2.
    case Mode::Window:
      break;
  }
  std::fputs("tracora: the window is not a headless command\n", stderr);
  return 2;}

}  // namespace tracora
