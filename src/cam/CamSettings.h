// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Gerber" and "Excellon" sections of the settings file.

#include <QSettings>
#include <QString>
#include <array>

#include "cam/ExcellonWriter.h"
#include "cam/GerberLayers.h"

namespace tracora {

struct GerberSettings {
  std::array<QString, kGerberKindCount> suffixes;  // file-name suffix per kind, in kind order
  GerberOptions options;                           // only the four offsets are stored

  static GerberSettings defaults();
  const QString& suffix(GerberKind kind) const { return suffixes[size_t(int(kind) - 1)]; }
};

// Missing keys keep their defaults; nothing is written.
GerberSettings readGerberSettings(QSettings& ini);
void writeGerberSettings(QSettings& ini, const GerberSettings& settings);

// The stored part of the drill options (unit, zeros, point, M71, G90,
// comments); the hole and side choices are not stored.
ExcellonOptions readExcellonSettings(QSettings& ini);
void writeExcellonSettings(QSettings& ini, const ExcellonOptions& options);

}  // namespace tracora
