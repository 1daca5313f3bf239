// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logic of the properties panel, without widgets: which selected
// elements each page shows, what a page shows for them (an empty optional
// where the elements differ) and how a page's values are written back.
//
// Values are in the panel's own terms: lengths in mm, angles in degrees,
// positions relative to the board origin. A value left empty is not
// written, so editing one property of a mixed selection keeps the others.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "model/Texts.h"

namespace tracora {

// The kinds of the panel, in the order of its kind list.
enum class PropertyKind { Pad, Smd, Text, Circle, Track, Zone };
inline constexpr int kPropertyKindCount = 6;
inline constexpr int kBoardPage = 6;
// The notebook page of a kind.
int propertyPage(PropertyKind kind);

// The selected elements of every kind, in board-list order. Ids, so that a
// list kept across a change never refers to a removed element.
struct KindLists {
  std::array<std::vector<ObjectId>, kPropertyKindCount> ids;
  const std::vector<ObjectId>& of(PropertyKind kind) const { return ids[static_cast<int>(kind)]; }
  // The kinds with at least one element, in list order.
  std::vector<PropertyKind> rows() const;
  bool empty() const { return rows().empty(); }
};
// Component ID and value texts count only while shown.
KindLists collectKindLists(const ObjectList& list);
// A row of the kind list, for example "3; Tracks".
QString kindRow(PropertyKind kind, size_t count, Language language);
QString kindTitle(PropertyKind kind, size_t count, Language language);

// --- spoke buttons: the mask turned by the pad's rotation in 45° steps ---
int spokeSteps(double rotationDegrees);
std::uint8_t turnSpokes(std::uint8_t mask, int steps);  // bit k -> bit k + steps

// --- pads ---
struct PadValues {
  std::optional<double> x, y;  // only for a single pad
  std::optional<int> form;
  std::optional<double> outer, drill;  // diameters
  std::optional<bool> via, thermal;
  // The thermal panel (a single thermal pad on copper).
  bool thermalPanel = false;
  std::optional<int> spokePercent;
  std::optional<std::uint8_t> spokeButtons;  // in screen directions
  std::optional<bool> layerIndividual;
  bool copperFlagsEnabled = false;  // at least one pad on copper
  std::optional<std::string> net;   // the netlist net ("" none), when all pads share it
  // The slot (oblong hole): whether the pads have one; its length end to
  // end, the drill included (mm), and its direction (degrees anticlockwise
  // from the x axis, 0 <= a < 180). Writing a length or an angle to a pad
  // without a slot gives it one (from a length of twice the drill, at 0°).
  // Refused: a length not longer than the drill, a value that is not a
  // number, a slot longer than the files hold (kMaxHalfSlot); pads without
  // a drill get no slot.
  std::optional<bool> slot;
  std::optional<double> slotLength, slotAngle;
  bool slotEnabled = false;  // at least one pad has a drill
};
PadValues padValues(const Board& board, const std::vector<ObjectId>& pads);
// The width label of the thermal panel in mm.
double padSpokeWidthMm(double outerDiameterMm, int percent);

// --- SMD pads ---
struct SmdValues {
  std::optional<double> x, y;
  std::optional<double> sizeX, sizeY;
  std::optional<bool> thermal;
  bool thermalPanel = false;
  std::optional<int> spokePercent;
  std::optional<std::uint8_t> spokeButtons;
  bool copperFlagsEnabled = false;
  std::optional<std::string> net;  // as for pads
};
SmdValues smdValues(const Board& board, const std::vector<ObjectId>& smds);
double smdSpokeWidthMm(double sizeXMm, double sizeYMm, int percent);

// --- texts ---
struct TextValues {
  std::optional<std::string> text;
  std::optional<double> height;
  std::optional<int> angle;
  std::optional<bool> mirrorHorizontal, mirrorVertical;
  std::optional<int> style;   // 0 narrow, 1 normal, 2 wide
  std::optional<int> weight;  // 0 thin, 1 normal, 2 bold
  std::optional<bool> cutout;
};
TextValues textValues(const Board& board, const std::vector<ObjectId>& texts);
// The smallest stroke width among the texts (the first stroke of each), in
// units; empty when no text has strokes.
std::optional<std::int32_t> thinnestStroke(const Board& board, const std::vector<ObjectId>& texts);
inline constexpr std::int32_t kThinStroke = 1500;  // below: shown as a warning
// The least height of a text weight (thin, normal, bold) in mm.
double minimumTextHeight(int weight);

// --- circles ---
struct CircleValues {
  std::optional<double> x, y;
  std::optional<double> diameter, width;
  std::optional<double> startAngle, stopAngle;
  std::optional<bool> filled, cutout;
};
CircleValues circleValues(const Board& board, const std::vector<ObjectId>& circles);

// --- tracks ---
struct TrackValues {
  std::optional<double> width;
  std::optional<bool> flatStart, flatEnd;
  std::optional<bool> cutout;
  // A single track only.
  std::optional<double> lengthMm;
  std::optional<size_t> nodes;
};
TrackValues trackValues(const Board& board, const std::vector<ObjectId>& tracks);
// Current capacity in ampere of a track of width w mm, copper t µm, rise dT K.
double currentCapacity(double widthMm, double copperMicrons, double riseKelvin);
// With three significant digits and " A".
std::string formatCurrent(double ampere);

// --- zones ---
struct ZoneValues {
  std::optional<double> width;
  std::optional<bool> cutout, maskOnly, hatched;
  std::optional<bool> hatchAuto;
  std::optional<double> hatchGrid;
  std::optional<size_t> nodes;  // a single zone
};
ZoneValues zoneValues(const Board& board, const std::vector<ObjectId>& zones);

// --- the board ---
struct BoardValues {
  double width = 0, height = 0;  // mm
  std::string name;
  bool multilayer = false;
};
BoardValues boardValues(const Board& board);
// The area line: cm² (in² with mil) with four significant digits.
std::string boardArea(double widthMm, double heightMm, bool mil);

// What applying a page needs beyond the values.
struct PropertyContext {
  // Makes a text's strokes anew; told whether the string changed.
  std::function<void(LayoutObject& text, bool textChanged)> regenerateText;
  // Raise a text's height to the least height of its weight.
  bool limitTextHeight = false;
};

// Each writes the values to every element of the list in one change (one
// undo step unless snapshots are suppressed). Nothing changes when every
// value is empty or equal to what the elements hold.
void applyPadValues(Editor& editor, const std::vector<ObjectId>& pads, const PadValues& v);
void applySmdValues(Editor& editor, const std::vector<ObjectId>& smds, const SmdValues& v);
void applyTextValues(Editor& editor, const std::vector<ObjectId>& texts, const TextValues& v,
                     const PropertyContext& context);
void applyCircleValues(Editor& editor, const std::vector<ObjectId>& circles, const CircleValues& v);
void applyTrackValues(Editor& editor, const std::vector<ObjectId>& tracks, const TrackValues& v);
void applyZoneValues(Editor& editor, const std::vector<ObjectId>& zones, const ZoneValues& v);

}  // namespace tracora
