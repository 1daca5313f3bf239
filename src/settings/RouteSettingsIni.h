// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What Route all reads from the settings file, in the window and headless
// alike: the autorouter's section "AutoRouter" (track width, distance, grid
// option) and the tool values of section "Settings" (the via's pad and
// drill diameters, the track width of new tracks).

#include <QSettings>
#include <cstdint>

#include "checks/AutoRouter.h"
#include "editor/ToolValues.h"
#include "settings/Settings.h"

namespace tracora {

// The autorouter's length controls hold 0.05 .. 9.99 mm (units).
inline constexpr std::int32_t kAutoRouterMinLength = 500;
inline constexpr std::int32_t kAutoRouterMaxLength = 99900;

// What the autorouter panel keeps in the settings file, in units.
struct AutoRouterSettings {
  std::int32_t width = 4000;
  std::int32_t distance = 2000;
  bool onEditorGrid = true;
  friend bool operator==(const AutoRouterSettings&, const AutoRouterSettings&) = default;
};
// Section "AutoRouter": Width, Abstand (units), Raster (0/1). Values out of
// the controls' range are ignored.
AutoRouterSettings readAutoRouterSettings(QSettings& ini);
void writeAutoRouterSettings(QSettings& ini, const AutoRouterSettings& s);

// The route settings of a search: w, d and the routing grid, which follows
// the editor grid (units) when the option says so.
RouteSettings routeSettingsFrom(const AutoRouterSettings& s, double editorGrid);

// `base` (the values kept while the program runs, such as the clearance)
// with the stored sizes; a size out of range gives the default.
ToolValues storedToolValues(const AppSettings& s, ToolValues base = {});

}  // namespace tracora
