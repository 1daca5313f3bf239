// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the parts of the KiCad footprint reader: numbers, points,
// layers and the state of one footprint being read. Internal.

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "import/KicadFootprint.h"
#include "import/SExpression.h"
#include "model/GeometryPoints.h"

namespace tracora::kicad {

// Lengths beyond one metre cannot belong to a footprint.
inline constexpr double kMaxMillimetres = 1000.0;

// KiCad's millimetres (y down) to board units (y up).
inline double units(double mm) { return mm * kUnitsPerMm; }
inline PointD boardPoint(double xMm, double yMm) { return {units(xMm), -units(yMm)}; }

// Math. counter-clockwise turn of p about the origin.
inline PointD turned(PointD p, double degrees) {
  if (degrees == 0) return p;
  const double a = degrees * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}
inline PointF toF(PointD p) { return {float(p.x), float(p.y)}; }

// A paste opening without copper (a KiCad pad on paste layers only): the
// SMD pad of the copper pad it lies in, since Tracora's paste openings are
// its SMD pads. The largest rectangle of its shape, on the board.
struct PasteWindow {
  PointD centre;
  double angle = 0;  // math. degrees
  double w = 0, h = 0;
  bool top = false, bottom = false;
  bool usable = true;  // a shape an SMD pad can stand for
  bool used = false;
};

// The state of one footprint being read.
struct ReadState {
  FootprintImportOptions options;
  std::int32_t clearance = kDefaultClearance;  // the footprint's own or the default
  double maskMargin = 0;                       // footprint level, mm
  double pasteMargin = 0;
  double pasteRatio = 0;
  ObjectList objects;
  std::set<std::string> losses;
  std::int32_t groups = 0;  // groups given out so far
  std::vector<PasteWindow> pasteWindows;
  // Pad numbers that have a pad object of their own: a through-hole pad, or
  // an SMD pad with paste.
  std::set<std::string> numbersWithPad;
  bool hasIdText = false, hasValueText = false;
  QString error;

  bool fail(const QString& message) {
    if (error.isEmpty()) error = message;
    return false;
  }
  void lose(std::string cause) { losses.insert(std::move(cause)); }
  LayoutObject& add(LayoutObject object) {
    object.component = 1;
    return objects.append(std::move(object));
  }
};

// Number i of a list (0 is the head); false with an error when missing,
// not a number or beyond one metre.
bool number(const SNode& list, size_t i, double& out, ReadState& state);
// A number that may be missing: `fallback` then.
double optionalNumber(const SNode& list, size_t i, double fallback, ReadState& state);
// The turn of (at x y [angle] [unlocked]) in degrees, 0 without one.
double angleOf(const SNode& at, ReadState& state);
// (head x y) as a board point; false with an error when missing.
bool pointOf(const SNode* node, PointD& out, ReadState& state);

// An angle in thousandths of a degree within 0 .. 359 999.
std::int32_t thousandths(double degrees);

// The Tracora layer of a KiCad layer name, 0 for layers without one.
std::uint8_t tracoraLayer(std::string_view kicadLayer);

// A KiCad text (UTF-8) as the ANSI bytes of a Tracora string, at most 255.
std::string ansiText(const std::string& utf8);

// The stroke width of a drawing: (width w) or (stroke (width w)), mm.
double strokeWidth(const SNode& item, ReadState& state);

// The circle through three points and the arc from a through b to c as
// counter-clockwise start and stop angles (degrees); false on a line.
bool arcThrough(PointD a, PointD b, PointD c, PointD& centre, double& radius, double& from, double& to);

// --- the parts ---
void readPad(const SNode& pad, ReadState& state);
// Notes, before the pads are read, a pad that is a paste opening only and
// the numbers that have a pad of their own.
void notePad(const SNode& pad, ReadState& state);
// Paste openings that no copper pad took are lost.
void loseUnusedPasteWindows(ReadState& state);
void readDrawing(const SNode& item, ReadState& state);
void readFootprintZone(const SNode& zone, ReadState& state);
void readText(const SNode& text, const std::string& footprintName, ReadState& state);
// Cuts silkscreen lines back from the lands (after all is read).
void clipSilkscreen(ReadState& state);
// Ensures an ID and a value text exist (hidden when the file has none).
void completeLabels(const std::string& footprintName, ReadState& state);

}  // namespace tracora::kicad
