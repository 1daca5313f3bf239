// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/RouteSettingsIni.h"

#include <optional>

#include "checks/RouterGrid.h"
#include "model/Units.h"

namespace tracora {

namespace {

QString key(const char* name) { return QStringLiteral("AutoRouter/") + QLatin1String(name); }

// Returns nullopt for a missing or non-numeric key, so callers can tell an absent value from a
// stored 0.
std::optional<int> readInt(QSettings& ini, const char* name) {
  bool ok = false;
  const int v = ini.value(key(name)).toString().trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

// Both bounds are inclusive: 500 and 99900 pass, while 499 and 100000 leave the default in place.
bool inRange(int v) { return v >= kAutoRouterMinLength && v <= kAutoRouterMaxLength; }

}  // namespace

AutoRouterSettings readAutoRouterSettings(QSettings& ini) {
  AutoRouterSettings s;
  if (auto v = readInt(ini, "Width"); v && inRange(*v)) s.width = *v;
  if (auto v = readInt(ini, "Abstand"); v && inRange(*v)) s.distance = *v;
  // Raster has no range check: any nonzero number turns the option on and 0 turns it off.
  if (auto v = readInt(ini, "Raster")) s.onEditorGrid = *v != 0;
  return s;
}

// Values are written as decimal text, which readInt trims and parses back.
void writeAutoRouterSettings(QSettings& ini, const AutoRouterSettings& s) {
  ini.setValue(key("Width"), QString::number(s.width));
  ini.setValue(key("Abstand"), QString::number(s.distance));
  ini.setValue(key("Raster"), QString::number(s.onEditorGrid ? 1 : 0));
}

// Example: a width of 4000 and a distance of 2000 units become 0.4 and 0.2 mm at 10000 units per
// mm (0.1 µm units). They are rounded to float before routerGridPitch sees them.
RouteSettings routeSettingsFrom(const AutoRouterSettings& s, double editorGrid) {
  // The pitch from the values in mm as the single-precision controls hold them.
  const double pitch = routerGridPitch(float(double(s.width) / kUnitsPerMm), float(double(s.distance) / kUnitsPerMm),
                                       editorGrid, s.onEditorGrid);
  return {s.width, s.distance, pitch, s.onEditorGrid};
}

ToolValues storedToolValues(const AppSettings& s, ToolValues base) {
  const ToolValues fallback;
  // Accepts low <= value < kToolSizeLimit; anything else gives the value of a fresh ToolValues,
  // not base's value. Track width and drill may be 0, but pad and SMD sizes must be at least 1.
  const auto size = [](int value, std::int32_t low, std::int32_t otherwise) {
    return value >= low && value < kToolSizeLimit ? std::int32_t(value) : otherwise;
  };
  base.trackWidth = size(s.trackWidth, 0, fallback.trackWidth);
  base.padOuterDiameter = size(s.padOuter, 1, fallback.padOuterDiameter);
  base.padDrillDiameter = size(s.padDrill, 0, fallback.padDrillDiameter);
  // A drill wider than its pad resets both sizes to the defaults together. For example, outer 5000
  // with drill 6000 gives the default pair, never a mix of stored and default values.
  if (base.padDrillDiameter > base.padOuterDiameter) {
    base.padOuterDiameter = fallback.padOuterDiameter;
    base.padDrillDiameter = fallback.padDrillDiameter;
  }
  base.smdSizeX = size(s.smdX, 1, fallback.smdSizeX);
  base.smdSizeY = size(s.smdY, 1, fallback.smdSizeY);
  return base;
}

}  // namespace tracora
