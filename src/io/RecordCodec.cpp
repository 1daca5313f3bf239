// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordCodec.h"

#include <cstring>

namespace tracora {

// Offsets are byte positions in the 77-byte image. Fields are packed, so x spans bytes 1..4 and y
// spans 5..8. Bytes 21, 24..27, 30, 35..38, 45..48, 59..61, 66..73 and 75..76 are never read.
// These offsets must match encodeObjectImage field for field, or a save and reload moves values
// between fields.
void decodeObjectImage(const unsigned char* p, ObjectRecord& o) {
  RecordView r(p);
  o.type = r.u8(0);
  o.x = r.f32(1);
  o.y = r.f32(5);
  o.size1 = r.f32(9);
  o.size2 = r.f32(13);
  o.width = r.i32(17);
  o.selected = 0;  // view state never comes from a file
  o.layer = r.u8(22);
  o.form = r.u8(23);
  o.component = r.u16(28);
  o.outputMark = 0;  // a working mark, meaningless in a file
  o.spokes = r.i32(31);
  o.reserved39 = r.u8(39);
  o.option = r.u8(40);
  o.clearance = r.i32(41);
  o.autorouted = r.u8(49);
  o.thermal = r.u8(50);
  o.hatchAuto = r.u8(51);
  o.cutout = r.u8(52);
  o.spokePercent = r.i32(53);
  o.via = r.u8(57);
  o.solderMask = r.u8(58);
  o.thermalMarker = r.u32(62);
  o.maskOnly = r.u8(74);
}

void encodeObjectImage(const ObjectRecord& o, unsigned char* p) {
  // Only this memset writes the gaps between fields, including the bytes of selected and
  // outputMark, which nothing below puts. Without it they would keep whatever the buffer held.
  std::memset(p, 0, kObjectImageSize);
  RecordBuilder w(p);
  w.put<std::uint8_t>(0, o.type);
  w.put<float>(1, o.x);
  w.put<float>(5, o.y);
  w.put<float>(9, o.size1);
  w.put<float>(13, o.size2);
  w.put<std::int32_t>(17, o.width);
  w.put<std::uint8_t>(22, o.layer);
  w.put<std::uint8_t>(23, o.form);
  w.put<std::uint16_t>(28, o.component);
  w.put<std::int32_t>(31, o.spokes);
  w.put<std::uint8_t>(39, o.reserved39);
  w.put<std::uint8_t>(40, o.option);
  w.put<std::int32_t>(41, o.clearance);
  w.put<std::uint8_t>(49, o.autorouted);
  w.put<std::uint8_t>(50, o.thermal);
  w.put<std::uint8_t>(51, o.hatchAuto);
  w.put<std::uint8_t>(52, o.cutout);
  w.put<std::int32_t>(53, o.spokePercent);
  w.put<std::uint8_t>(57, o.via);
  w.put<std::uint8_t>(58, o.solderMask);
  w.put<std::uint32_t>(62, o.thermalMarker);
  w.put<std::uint8_t>(74, o.maskOnly);
}

// Bytes 0..3 are skipped. Fields not stored here, such as planeNet, keep the defaults of
// BoardHeader. groundPlane and layerVisible take one byte per layer 1..7, at 12..18 and 47..53.
BoardHeader decodeBoardHeader(const unsigned char* p) {
  RecordView r(p);
  BoardHeader h;
  h.width = r.i32(4);
  h.height = r.i32(8);
  for (int i = 0; i < 7; ++i) h.groundPlane[i] = r.u8(12 + i);
  h.grid = r.f64(19);
  h.zoom = r.f64(27);
  h.scrollX = r.i32(35);
  h.scrollY = r.i32(39);
  h.activeLayer = r.u32(43);
  for (int i = 0; i < 7; ++i) h.layerVisible[i] = r.u8(47 + i);
  h.templateShown = {r.u8(54), r.u8(55)};
  // The two file names start 201 bytes apart, which is kMaxTemplateFileBytes (200) plus one byte,
  // so the second one ends just before offset 458.
  h.templateFile = {r.shortString(56, kMaxTemplateFileBytes), r.shortString(257, kMaxTemplateFileBytes)};
  for (int t = 0; t < 2; ++t) {
    // The two values of each template field sit side by side. Resolution is at 458 for template 0
    // and 462 for template 1, offset X at 466 and 470, and so on up to colour at 482 and 486.
    h.templateResolution[t] = r.i32(458 + 4 * t);
    h.templateOffsetX[t] = r.i32(466 + 4 * t);
    h.templateOffsetY[t] = r.i32(474 + 4 * t);
    h.templateColour[t] = r.i32(482 + 4 * t);
  }
  h.originX = r.i32(490);
  h.originY = r.i32(494);
  // The last byte of the header: offset 498 of 499.
  h.innerLayers = r.u8(498);
  return h;
}

void encodeBoardHeader(const BoardHeader& h, unsigned char* p) {
  // Nothing below writes bytes 0..3, so they stay zero from this memset.
  std::memset(p, 0, kBoardHeaderSize);
  RecordBuilder w(p);
  w.put<std::int32_t>(4, h.width);
  w.put<std::int32_t>(8, h.height);
  for (int i = 0; i < 7; ++i) w.put<std::uint8_t>(12 + i, h.groundPlane[i]);
  w.put<double>(19, h.grid);
  w.put<double>(27, h.zoom);
  w.put<std::int32_t>(35, h.scrollX);
  w.put<std::int32_t>(39, h.scrollY);
  w.put<std::uint32_t>(43, h.activeLayer);
  for (int i = 0; i < 7; ++i) w.put<std::uint8_t>(47 + i, h.layerVisible[i]);
  w.put<std::uint8_t>(54, h.templateShown[0]);
  w.put<std::uint8_t>(55, h.templateShown[1]);
  w.shortString(56, h.templateFile[0], kMaxTemplateFileBytes);
  w.shortString(257, h.templateFile[1], kMaxTemplateFileBytes);
  for (int t = 0; t < 2; ++t) {
    w.put<std::int32_t>(458 + 4 * t, h.templateResolution[t]);
    w.put<std::int32_t>(466 + 4 * t, h.templateOffsetX[t]);
    w.put<std::int32_t>(474 + 4 * t, h.templateOffsetY[t]);
    w.put<std::int32_t>(482 + 4 * t, h.templateColour[t]);
  }
  w.put<std::int32_t>(490, h.originX);
  w.put<std::int32_t>(494, h.originY);
  w.put<std::uint8_t>(498, h.innerLayers);
}

}  // namespace tracora
