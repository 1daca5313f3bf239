// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Gerber file as the primitives it draws: flashes with their aperture's
// shape and size, straight and circular draws with their width, and region
// contours, each dark or clear; step and repeat expanded. Coordinates are
// output units (0.1 µm) of the file, y up. This is the reader of the
// fabrication self-check: it keeps what the file says, shape by shape, where
// the import turns files into board objects.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/GeometryPoints.h"

namespace tracora {

enum class PrimitiveKind : std::uint8_t { Flash, Draw, Arc, Region };
enum class ApertureShape : std::uint8_t { Circle, Rectangle, Obround, Polygon, Macro };

// Small flags first: a file may hold millions of these.
struct GerberPrimitive {
  PrimitiveKind kind = PrimitiveKind::Flash;
  bool clear = false;
  ApertureShape shape = ApertureShape::Circle;  // flashes
  bool area = false;             // expected only: a plane area, compared by its area
  double sizeX = 0, sizeY = 0;   // flash aperture; draws and arcs: width in sizeX
  PointD a, b, c;                // flash at a; draw a to b; arc a to b counter-clockwise about c
  std::vector<PointD> contour;   // regions, arcs as chords
};

struct GerberPrimitives {
  std::vector<GerberPrimitive> primitives;
  QString error;  // empty when the file was read to its end
  bool ok() const { return error.isEmpty(); }
};

// A big file is read in pieces on every core when there are four or more,
// with the one reader's result.
GerberPrimitives readGerberPrimitives(const QByteArray& bytes);
// In up to `pieces` pieces on `jobs` threads; 1 piece: one reader.
GerberPrimitives readGerberPrimitivesInPieces(const QByteArray& bytes, size_t pieces, unsigned jobs);

// Points of the counter-clockwise arc from a to b about c, both ends
// included, chords at most `chordError` units (0.5 µm) from the arc; a == b
// is the full circle.
std::vector<PointD> arcChordPoints(PointD a, PointD b, PointD c, double chordError = 5);

}  // namespace tracora
