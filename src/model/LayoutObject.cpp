// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutObject.h"

#include <atomic>

#include "PadShape.h"
#include "Rounding.h"

namespace tracora {

ObjectId ObjectId::fresh() {
  // The counter is a function static starting at 1, so the first id issued is 1. Relaxed ordering
  // is enough, because fetch_add still hands every caller a distinct value.
  static std::atomic<std::uint64_t> next{1};
  return ObjectId{next.fetch_add(1, std::memory_order_relaxed)};
}

// Every default-built object, and so every make* result, gets a new id.
LayoutObject::LayoutObject() : id_(ObjectId::fresh()) {}

const ComponentData& LayoutObject::componentData() const {
  static const ComponentData none;
  // Reading with no data returns a shared empty default instead of allocating.
  return componentData_ ? *componentData_.get() : none;
}

ComponentData& LayoutObject::componentData() {
  // Allocates on first use, so calling the non-const overload even just to read makes
  // hasComponentData() true.
  return componentData_.ensure();
}

LayoutObject LayoutObject::makeTrack(std::int32_t width, std::uint8_t layer) {
  LayoutObject o;
  o.type = Kind::Track;
  o.width = width;
  o.layer = layer;
  return o;
}

LayoutObject LayoutObject::makeZone(std::int32_t width, std::uint8_t layer) {
  LayoutObject o;
  o.type = Kind::Zone;
  o.width = width;
  o.layer = layer;
  o.hatchAuto = 1;
  // Zones reuse spokePercent as the hatch grid (hatchGrid()), which starts equal to the width.
  o.spokePercent = width;  // hatch grid
  return o;
}

LayoutObject LayoutObject::makePad(PointF centre, std::uint8_t layer, std::uint8_t form, float drillRadius,
                                   float outerRadius) {
  LayoutObject o;
  o.type = Kind::Pad;
  o.x = centre.x;
  o.y = centre.y;
  o.layer = layer;
  o.form = form;
  o.size1 = outerRadius;
  o.size2 = drillRadius;
  o.solderMask = 1;
  // Multiplying by 0x01010101 copies the default byte into all four copper-layer bytes; an SMD pad
  // sets only byte 0.
  o.spokes = kDefaultSpokeByte * 0x01010101;
  o.spokePercent = 100;
  o.thermalMarker = kThermalMarker;
  // The reference points are built last, because they are derived from the fields set above.
  rebuildPadPoints(o, -1);
  return o;
}

LayoutObject LayoutObject::makeSmd(PointF centre, float sizeX, std::uint8_t layer, float sizeY) {
  LayoutObject o;
  o.type = Kind::Smd;
  o.x = centre.x;
  o.y = centre.y;
  o.size1 = sizeX;
  o.size2 = sizeY;
  o.layer = layer;
  o.solderMask = 1;
  o.spokes = kDefaultSpokeByte;
  o.spokePercent = 100;
  o.thermalMarker = kThermalMarker;
  // The corners are laid out about the centre without rotation.
  o.points = smdCorners(centre, sizeX, sizeY);
  return o;
}

LayoutObject LayoutObject::makeCircle(PointF centre, float outerRadius, std::uint8_t layer, float innerRadius) {
  LayoutObject o;
  o.type = Kind::Circle;
  o.x = centre.x;
  o.y = centre.y;
  o.size1 = outerRadius;
  o.size2 = innerRadius;
  o.layer = layer;
  return o;
}

LayoutObject LayoutObject::makeText(PointF position, std::string text, bool mirrorVertical, bool mirrorHorizontal,
                                    std::uint8_t layer, std::int32_t style, float weight, float height,
                                    std::int32_t rotation) {
  LayoutObject o;
  o.type = Kind::Text;
  o.x = position.x;
  o.y = position.y;
  o.text = std::move(text);
  // The text is cut to the byte limit a file can hold.
  if (o.text.size() > kMaxStringBytes) o.text.resize(kMaxStringBytes);
  // Texts keep their settings in shared slots, read back by mirrorVertical(), mirrorHorizontal()
  // and textRotation(); the style goes in width, the weight in size2 and the height in size1.
  o.hatchAuto = mirrorVertical ? 1 : 0;
  o.thermal = mirrorHorizontal ? 1 : 0;
  o.layer = layer;
  o.width = style;
  o.size2 = weight;
  o.size1 = height;
  o.spokePercent = rotation;
  o.option = 1;  // shown
  return o;
}

LayoutObject LayoutObject::fromStroke(const TextStroke& stroke) {
  LayoutObject o;
  // Assigning through the base reference copies only the record fields and points; the id from the
  // default constructor stays, and the other LayoutObject members stay empty.
  static_cast<ObjectRecord&>(o) = stroke;
  return o;
}

LayoutObject LayoutObject::copyAsNew() {
  LayoutObject c(*this);
  // The copy constructor kept the source's id, so it is replaced here.
  c.id_ = ObjectId::fresh();
  c.drawMark = 0;
  c.net.clear();
  // This marks the source object, not the copy, which is why copyAsNew is not const.
  copied = 1;
  return c;
}

bool ObjectRecord::isBareHole() const {
  // Both radii are compared after rounding: a drill at least as large as the outer radius leaves
  // no copper ring.
  return type == Kind::Pad && roundHalfEven(size2) >= roundHalfEven(size1);
}

bool ObjectRecord::getsSolderMaskOpening() const {
  // The mask flag and the bare-hole test come first; only then do the layer and via decide.
  if (!solderMask || isBareHole()) return false;
  return isOuterCopperLayer(layer) || isVia();
}

void ObjectRecord::setSpokeByte(int copperIndex, std::uint8_t value) {
  auto u = static_cast<std::uint32_t>(spokes);
  const int shift = 8 * copperIndex;
  // The value is shifted as unsigned, so setting index 3 (shift 24) never shifts into a signed
  // sign bit.
  u = (u & ~(0xFFu << shift)) | (std::uint32_t(value) << shift);
  spokes = static_cast<std::int32_t>(u);
}

void ObjectRecord::applyThermalDefaultsIfUnmarked() {
  // Objects other than pads and SMD pads, and those already marked, are left as they are, so
  // calling this twice changes nothing.
  if (!isPadLike() || thermalMarker == kThermalMarker) return;
  spokePercent = 100;
  spokes = kDefaultSpokeByte;
  thermal = 0;
  thermalMarker = kThermalMarker;
}

}  // namespace tracora
