// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One element of a board: pad, SMD pad, track, zone, circle/arc or text.
//
// The fields of the 77-byte stored image keep their file types so a board
// round-trips byte for byte; the rest is memory state. Copying a
// LayoutObject with the copy constructor keeps its identity (undo snapshots
// rely on that); copyAsNew() makes a distinct object.

#include <cstdint>
#include <string>
#include <vector>

#include "DeepCopyPtr.h"
#include "ObjectId.h"
#include "Units.h"

namespace tracora {

struct PointF {
  float x = 0;
  float y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

// Pick-and-place data, carried by a component's ID text.
struct ComponentData {
  float pnpOffsetX = 0;
  float pnpOffsetY = 0;
  std::uint8_t pnpCenterMode = 0;  // 0 copper, 1 silkscreen, 2 both
  double pnpRotation = 0;          // degrees
  std::string package;             // ANSI bytes
  std::string comment;             // ANSI bytes
  std::uint8_t usePickPlace = 0;
  friend bool operator==(const ComponentData&, const ComponentData&) = default;
};

// The stored record of an object: the fields of its 77-byte image, its
// memory flags and its points. A text's strokes are plain records (tracks)
// without identity, names or references: a large board holds several strokes
// per text, and a full LayoutObject each would triple their memory.
struct ObjectRecord {
  // --- role tests ---
  bool isIdText() const { return type == Kind::Text && (form & 1); }
  bool isValueText() const { return type == Kind::Text && (form & 2); }
  bool isComponentText() const { return isIdText() || isValueText(); }
  bool isHiddenComponentText() const { return isComponentText() && option == 0; }
  bool isVia() const { return type == Kind::Pad && via && isCopperLayer(layer); }
  bool isBareHole() const;
  bool getsSolderMaskOpening() const;
  bool hasFlatStart() const { return form & 1; }
  bool hasFlatEnd() const { return form & 2; }
  bool isMaskOnlyZone() const { return type == Kind::Zone && maskOnly && isOuterCopperLayer(layer); }
  bool isPadLike() const { return type == Kind::Pad || type == Kind::Smd; }

  // --- per-kind readings of shared slots ---
  bool hatched() const { return thermal != 0; }               // zones
  std::int32_t hatchGrid() const { return spokePercent; }     // zones
  std::int32_t startAngle() const { return spokes; }          // circles, 1/1000 degree
  std::int32_t stopAngle() const { return width; }            // circles, 1/1000 degree
  bool filled() const { return option != 0; }                 // circles
  bool mirrorHorizontal() const { return thermal != 0; }      // texts
  bool mirrorVertical() const { return hatchAuto != 0; }      // texts
  std::int32_t textRotation() const { return spokePercent; }  // texts, degrees
  bool shown() const { return option != 0; }                  // ID and value texts

  // Spoke byte for copper layer index 0..3 (layers 1, 3, 5, 6).
  std::uint8_t spokeByte(int copperIndex) const {
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(spokes) >> (8 * copperIndex)) & 255u);
  }
  void setSpokeByte(int copperIndex, std::uint8_t value);
  // Sets spokePercent, spokes, thermal and the marker when the marker is missing.
  void applyThermalDefaultsIfUnmarked();

  void addPoint(PointF p) { points.push_back(p); }

  // --- the stored 77-byte image (RecordCodec knows the byte offsets; the
  // fields are ordered by size here so that the hundreds of thousands of
  // records of a large board carry no padding) ---
  float x = 0;
  float y = 0;
  float size1 = 0;
  float size2 = 0;
  std::int32_t width = 0;
  std::int32_t spokes = 0;
  std::int32_t clearance = 0;
  std::int32_t spokePercent = 0;
  std::uint32_t thermalMarker = 0;
  std::uint16_t component = 0;
  std::uint8_t type = 0;
  std::uint8_t selected = 0;
  std::uint8_t layer = 0;
  std::uint8_t form = 0;
  std::uint8_t outputMark = 0;
  std::uint8_t reserved39 = 0;  // carried along unchanged
  std::uint8_t option = 0;
  std::uint8_t autorouted = 0;
  std::uint8_t thermal = 0;
  std::uint8_t hatchAuto = 0;
  std::uint8_t cutout = 0;
  std::uint8_t via = 0;
  std::uint8_t solderMask = 0;
  std::uint8_t maskOnly = 0;

  // --- memory state, never stored ---
  std::uint8_t drawMark = 0;
  std::uint8_t closed = 1;
  std::uint8_t copied = 0;
  std::uint8_t visible = 1;
  std::int32_t importIndex = -1;

  std::vector<PointF> points;
};

// A stroke of a text: a track.
using TextStroke = ObjectRecord;

class LayoutObject : public ObjectRecord {
 public:
  LayoutObject();  // an empty record of kind 0 with a fresh id

  // --- constructors per kind, with the defaults of each kind ---
  static LayoutObject makeTrack(std::int32_t width, std::uint8_t layer);
  static LayoutObject makeZone(std::int32_t width, std::uint8_t layer);
  // Pad reference points come from the pad geometry (rebuildPadPoints).
  static LayoutObject makePad(PointF centre, std::uint8_t layer, std::uint8_t form, float drillRadius,
                              float outerRadius);
  static LayoutObject makeSmd(PointF centre, float sizeX, std::uint8_t layer, float sizeY);
  static LayoutObject makeCircle(PointF centre, float outerRadius, std::uint8_t layer, float innerRadius);
  // Strokes are generated by the text tool; the constructor leaves them empty.
  static LayoutObject makeText(PointF position, std::string text, bool mirrorVertical, bool mirrorHorizontal,
                               std::uint8_t layer, std::int32_t style, float weight, float height,
                               std::int32_t rotation);
  // An object of the stroke's fields and points with a fresh id, for code
  // that handles every kind of object.
  static LayoutObject fromStroke(const TextStroke& stroke);

  ObjectId id() const { return id_; }
  // Used by readers that must keep several lists consistent; rarely needed.
  void assignFreshId() { id_ = ObjectId::fresh(); }

  // A distinct deep copy with a fresh id: same references (the caller rewires
  // them, see rewireCopies), drawMark 0, no net. Marks the source as copied.
  LayoutObject copyAsNew();

  // A pad whose hole is oblong: a slot from centre - slot to centre + slot,
  // as wide as the drill.
  bool hasSlot() const { return type == Kind::Pad && (slot.x != 0 || slot.y != 0) && size2 > 0; }

  // Pick-and-place data; only ID texts carry them, so they are kept apart
  // from the record and made on first write access.
  const ComponentData& componentData() const;
  ComponentData& componentData();
  bool hasComponentData() const { return bool(componentData_); }
  void clearComponentData() { componentData_.reset(); }

  // Pads: the name of the netlist net the pad belongs to (set by the
  // netlist import, kept in the project file after the boards). UTF-8.
  // A distinct copy (copyAsNew) belongs to no net: a pasted pad must not
  // silently join the nets of its original.
  std::string net;
  // Pads: half the centre line of an oblong hole, from the pad's centre to
  // one end (units); (0, 0) for a round hole. Kept in the project file
  // after the boards, like the nets.
  PointF slot;

  // --- variable parts ---
  std::vector<std::int32_t> groups;        // innermost first
  std::vector<ObjectId> connections;       // pads and SMD pads
  ObjectId routeStart;                     // autorouted tracks
  ObjectId routeEnd;
  std::vector<TextStroke> strokes;         // texts: stroke tracks
  std::string text;                        // ANSI bytes, at most 255
  std::string name;                        // ANSI bytes, at most 255


 private:
  ObjectId id_;
  DeepCopyPtr<ComponentData> componentData_;
};

// Largest string a file may hold.
inline constexpr size_t kMaxStringBytes = 255;

}  // namespace tracora
