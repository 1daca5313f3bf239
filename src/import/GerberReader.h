// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading RS-274X Gerber files into layout objects of one layer.
//
// Every file is hostile input: limits are checked, numbers of any length
// are read without overflow, and a feature outside the supported subset
// (image rotation, incremental coordinates, unsupported macro primitives)
// stops the read with a message naming the feature and the line, instead of
// giving a board that silently differs from the file. Clear polarity is
// imported as the layer's final image. A broken aperture or macro
// definition is an error only where a flash or draw uses it. An aperture's
// function (.AperFunction) decides between pad and zone where the file
// gives it (see FlashShapes.h).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "model/LayoutObject.h"

namespace tracora {

inline constexpr qsizetype kMaxGerberBytes = 9000000;
inline constexpr int kMaxRegionVertices = 99999;
inline constexpr int kMaxMacroNameLength = 100;
// Far beyond any real aperture; only a bound on memory.
inline constexpr int kMaxApertureParameters = 100000;
inline constexpr int kMaxMacroPrimitives = 1000;
inline constexpr int kMaxMacroVariables = 100000;
inline constexpr int kMaxMacros = 1000;
// Coordinates and sizes beyond this (1 m) cannot belong to a board.
inline constexpr double kMaxImportCoordinate = 10000000.0;

struct GerberReadResult {
  std::vector<LayoutObject> objects;
  QString error;  // empty when read; then objects hold the file's image
  // "line N: reason" of every statement left out (nothing of it imported).
  QStringList skipped;
  bool ok() const { return error.isEmpty(); }
};

// True when the file holds a format statement (%FS).
bool looksLikeGerber(const QByteArray& bytes);

// Objects of the file on `layer`, in file coordinates converted to internal
// units (x right, y up). On error no objects are returned.
GerberReadResult readGerber(const QByteArray& bytes, std::uint8_t layer);

// Joins the vertices of every zone that lie closer than 50 units.
void tidyImportedZones(std::vector<LayoutObject>& objects);

}  // namespace tracora
