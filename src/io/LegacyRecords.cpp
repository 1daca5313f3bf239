// SPDX-License-Identifier: GPL-3.0-or-later
// Object records and board headers of file versions 0 to 5. Their lengths
// are in units of 10 µm; everything is converted to the current units here.

#include <cmath>

#include "ReaderParts.h"
#include "RecordCodec.h"
#include "model/PadShape.h"

namespace tracora {
namespace {

// Old lengths count 10 µm steps and current ones 0.1 µm steps, so each old length is multiplied by
// this; for example 25 old units (250 µm) become 2500.
constexpr double kOldScale = 100.0;  // 10 µm -> 0.1 µm
// Old values whose magnitude exceeds this are read as 0, so a scaled value stays within 1e9 and
// still fits an int32.
constexpr double kOldLimit = 10000000.0;

// NaN, infinity and out-of-range magnitudes all become 0 rather than failing the read.
double sanitizedOld(double v) { return (std::isfinite(v) && std::fabs(v) <= kOldLimit) ? v : 0.0; }

bool isTextKind(int kind) { return kind == Kind::Text || kind == Kind::LegacyText; }

// Scales the old position, sizes, width and clearance to current units.
void scaleOldValues(ObjectRecord& o, double x, double y, double size1, double size2, double clearance) {
  o.x = float(sanitizedOld(x) * kOldScale);
  o.y = float(sanitizedOld(y) * kOldScale);
  o.size1 = float(sanitizedOld(size1) * kOldScale);
  // For text kinds, size2 is sanitized but kept unscaled; every other kind gets size2 scaled like
  // size1.
  o.size2 = float(isTextKind(o.type) ? sanitizedOld(size2) : sanitizedOld(size2) * kOldScale);
  o.clearance = static_cast<std::int32_t>(sanitizedOld(clearance) * kOldScale);
  // A circle's width holds an angle rather than a length, and text widths are not scaled either.
  // For other kinds, a width at or beyond the limit is left unscaled instead of being zeroed.
  if (o.type != Kind::Circle && !isTextKind(o.type) && std::abs(double(o.width)) < kOldLimit)
    o.width = static_cast<std::int32_t>(o.width * kOldScale);
}

// Unlike scaleOldValues, this does not sanitize the coordinates.
PointF oldPoint(double x, double y) { return {float(x * kOldScale), float(y * kOldScale)}; }

void readInt32Groups(ByteReader& in, LayoutObject& o) {
  // Each group number takes four bytes, and that per-item size is what the count is checked
  // against.
  const size_t g = in.count(in.i32(), 4, "groups");
  o.groups.resize(g);
  for (auto& n : o.groups) n = in.i32();
}

void readInt32Points(ByteReader& in, std::vector<PointF>& points) {
  // Each point is two i32 values, so it takes eight bytes.
  const size_t p = in.count(in.i32(), 8, "points");
  points.resize(p);
  for (auto& pt : points) {
    const double x = in.i32();
    const double y = in.i32();
    pt = oldPoint(x, y);
  }
}

// Defaults every object of the old versions gets before its own fields.
void applyOldDefaults(LayoutObject& o, int version) {
  if (o.type == Kind::Pad) o.option = 0;
  if (o.type == Kind::Track) o.form = 0;  // round caps
  if (o.type == Kind::Zone && version <= 4) {
    o.thermal = 0;
    o.hatchAuto = 1;
    o.spokePercent = 60;
  }
  // Only texts of versions 4 and 5 get this default; version 3 and older texts keep their decoded
  // form and option.
  if (o.type == Kind::Text && (version == 4 || version == 5)) {
    o.form = 0;
    o.option = 1;
  }
}

}  // namespace

// Records are 49 bytes with i16 fields and an i16 object count. A version-2 record is followed by
// its i16 groups, and a zone or track record by its i16 points, in that order.
void readObjectsV0to2(ByteReader& in, int version, BoardBlock& block) {
  constexpr size_t kRecord = 49;
  const size_t n = in.count(in.i16(), kRecord, "objects");
  ObjectList& list = block.board->objects;
  list.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    RecordView r(in.take(kRecord));
    LayoutObject o;
    o.type = r.u8(0);
    o.width = r.i16(9);
    o.layer = r.u8(12);
    o.form = r.u8(13);
    if (o.type == Kind::LegacyText) o.text = r.shortString(14, 15);
    o.component = static_cast<std::uint16_t>(r.i16(34));
    o.spokes = r.i16(37);
    // A clearance of 0 is passed here only to fill the argument; the default on the next line
    // replaces it.
    scaleOldValues(o, r.i16(1), r.i16(3), r.i16(5), r.i16(7), 0);
    o.clearance = kDefaultClearance;
    o.solderMask = o.isPadLike() ? 1 : 0;
    // Circles of these versions start with no angles or option; later repairs treat a circle's
    // spokes and width as its arc angles.
    if (o.type == Kind::Circle) {
      o.spokes = 0;
      o.width = 0;
      o.option = 0;
    }
    applyOldDefaults(o, version);
    if (version == 2) {
      const size_t g = in.count(in.i16(), 2, "groups");
      o.groups.resize(g);
      for (auto& gn : o.groups) gn = in.i16();
    }
    if (o.type == Kind::Zone || o.type == Kind::Track) {
      // Each point is two i16 values, so it takes four bytes.
      const size_t p = in.count(in.i16(), 4, "points");
      o.points.resize(p);
      for (auto& pt : o.points) {
        const double x = in.i16();
        const double y = in.i16();
        pt = oldPoint(x, y);
      }
    }
    list.append(std::move(o));
    // partnerIndex must gain exactly one entry per object, because mergeLegacyVias indexes it by
    // list position. These versions store no partners, so each entry is -1.
    block.partnerIndex.push_back(-1);
  }
}

// Records are 74 bytes with i32 fields. After each record the stream holds its groups, then its
// points if it is a zone or track, then a partner index if it is a pad.
void readObjectsV3(ByteReader& in, BoardBlock& block) {
  constexpr size_t kRecord = 74;
  const size_t n = in.count(in.i32(), kRecord, "objects");
  ObjectList& list = block.board->objects;
  list.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    RecordView r(in.take(kRecord));
    LayoutObject o;
    o.type = r.u8(0);
    o.width = r.i32(17);
    o.layer = r.u8(22);
    o.form = r.u8(23);
    if (o.type == Kind::LegacyText) o.text = r.shortString(24, 15);
    o.spokes = r.i32(47);
    o.option = r.u8(56);
    scaleOldValues(o, r.i32(1), r.i32(5), r.i32(9), r.i32(13), r.i32(57));
    o.solderMask = o.isPadLike() ? 1 : 0;
    applyOldDefaults(o, 3);
    readInt32Groups(in, o);
    if (o.type == Kind::Zone || o.type == Kind::Track) readInt32Points(in, o.points);
    // The partner index is read only for pads, and only after the groups and points, to follow the
    // stream order. Mutually pointing pad pairs are merged into vias later.
    block.partnerIndex.push_back(o.type == Kind::Pad ? in.i32() : -1);
    list.append(std::move(o));
  }
}

namespace {

// Objects and text strokes of version 4 share this 75-byte layout, so a stroke also gets defaulted
// and scaled here.
void decodeV4Record(RecordView r, ObjectRecord& o) {
  o.type = r.u8(0);
  o.width = r.i32(17);
  o.layer = r.u8(22);
  o.form = r.u8(23);
  o.spokes = r.i32(31);
  o.option = r.u8(40);
  o.autorouted = r.u8(53);
  o.cutout = r.u8(56);
  scaleOldValues(o, r.i32(1), r.i32(5), r.i32(9), r.i32(13), r.i32(41));
  o.solderMask = o.isPadLike() ? 1 : 0;
  // In a text record, the bytes at 54 and 55 are taken as mirror flags. The spokes field holds a
  // rotation code: code 2 becomes 180 degrees, and a code outside 0..3 becomes 0.
  if (o.type == Kind::Text) {
    o.thermal = r.u8(54);    // mirror horizontal
    o.hatchAuto = r.u8(55);  // mirror vertical
    const std::int32_t code = o.spokes;
    o.spokePercent = (code >= 0 && code <= 3) ? code * 90 : 0;
    o.spokes = 0;
  }
}

}  // namespace

void readObjectsV4(ByteReader& in, BoardBlock& block) {
  constexpr size_t kRecord = 75;
  const size_t n = in.count(in.i32(), kRecord, "objects");
  ObjectList& list = block.board->objects;
  list.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    LayoutObject o;
    decodeV4Record(RecordView(in.take(kRecord)), o);
    applyOldDefaults(o, 4);
    // Every object, not just text, carries a counted string after its record.
    o.text = in.countedString(kMaxStringBytes);
    readInt32Groups(in, o);
    if (o.type == Kind::Zone || o.type == Kind::Track) readInt32Points(in, o.points);
    if (o.type == Kind::Text) {
      // Each stroke takes at least its record plus a four-byte point count.
      const size_t s = in.count(in.i32(), kRecord + 4, "strokes");
      o.strokes.resize(s);
      for (TextStroke& stroke : o.strokes) {
        decodeV4Record(RecordView(in.take(kRecord)), stroke);
        readInt32Points(in, stroke.points);
      }
    }
    block.partnerIndex.push_back(o.type == Kind::Pad ? in.i32() : -1);
    list.append(std::move(o));
  }
}

// Version 5 already uses the current object image, but its lengths are still in old units. decode
// therefore rescales the decoded fields in place, and points are stored as f32.
void readObjectsV5(ByteReader& in, BoardBlock& block) {
  const size_t n = in.count(in.i32(), kObjectImageSize, "objects");
  ObjectList& list = block.board->objects;
  list.reserve(n);
  auto readFloatPoints = [&](std::vector<PointF>& points) {
    const size_t p = in.count(in.i32(), 8, "points");
    points.resize(p);
    for (auto& pt : points) {
      const double x = in.f32();
      const double y = in.f32();
      pt = oldPoint(x, y);
    }
  };
  auto decode = [&](ObjectRecord& o) {
    decodeObjectImage(in.take(kObjectImageSize), o);
    o.component = 0;
    // The object's own decoded fields are fed back through scaleOldValues, so they are sanitized
    // and multiplied by 100 exactly once.
    scaleOldValues(o, o.x, o.y, o.size1, o.size2, o.clearance);
  };
  for (size_t i = 0; i < n; ++i) {
    LayoutObject o;
    decode(o);
    applyOldDefaults(o, 5);
    o.text = in.countedString(kMaxStringBytes);
    o.name = in.countedString(kMaxStringBytes);
    readInt32Groups(in, o);
    if (hasPoints(o.type)) readFloatPoints(o.points);
    if (o.type == Kind::Text) {
      const size_t s = in.count(in.i32(), kObjectImageSize + 4, "strokes");
      o.strokes.resize(s);
      for (TextStroke& stroke : o.strokes) {
        decode(stroke);
        readFloatPoints(stroke.points);
      }
    }
    list.append(std::move(o));
    block.partnerIndex.push_back(-1);
  }
}

namespace {

// Header fields common to versions 3 to 5 that are stored in old units.
void scaleOldHeader(BoardHeader& h) {
  // Widths and heights are scaled in double and clamped, because the product can exceed int32. For
  // example, 30 000 000 × 100 = 3e9, which is clamped to INT32_MAX. The zoom is divided rather
  // than multiplied.
  h.width = static_cast<std::int32_t>(std::clamp<double>(h.width * kOldScale, INT32_MIN, INT32_MAX));
  h.height = static_cast<std::int32_t>(std::clamp<double>(h.height * kOldScale, INT32_MIN, INT32_MAX));
  h.grid *= kOldScale;
  h.zoom /= kOldScale;
}

// Reads the parts that versions 3 and 4 store at the same offsets.
BoardHeader decodeOldHeaderCommon(RecordView r) {
  BoardHeader h;
  h.width = r.i32(4);
  h.height = r.i32(8);
  h.groundPlane = {};
  // Only the C1 and C2 ground-plane flags exist in these headers; every other layer's flag stays
  // zero.
  h.groundPlane[Layer::C1 - 1] = r.u8(12);
  h.groundPlane[Layer::C2 - 1] = r.u8(13);
  h.grid = r.f64(14);
  h.zoom = r.f64(22);
  h.scrollX = r.i32(30);
  h.scrollY = r.i32(34);
  h.activeLayer = r.u32(38);
  // All seven layers start visible; readHeaderV4 then overrides the first four from the file.
  h.layerVisible = {1, 1, 1, 1, 1, 1, 1};
  h.templateShown = {r.u8(46), r.u8(47)};
  h.templateFile = {r.shortString(48, kMaxTemplateFileBytes), r.shortString(249, kMaxTemplateFileBytes)};
  for (int t = 0; t < 2; ++t) {
    h.templateResolution[t] = r.i32(450 + 4 * t);
    h.templateOffsetX[t] = r.i32(458 + 4 * t);
    h.templateOffsetY[t] = r.i32(466 + 4 * t);
    h.templateColour[t] = r.i32(474 + 4 * t);
  }
  h.originX = 0;
  h.originY = 0;
  h.innerLayers = 0;
  return h;
}

}  // namespace

BoardHeader readHeaderV3(ByteReader& in) {
  // A version-3 header is 482 bytes and holds only the common part.
  BoardHeader h = decodeOldHeaderCommon(RecordView(in.take(482)));
  scaleOldHeader(h);
  return h;
}

BoardHeader readHeaderV4(ByteReader& in) {
  // The version-4 header adds four layer-visibility bytes at 42..45 and the origin at 482 and 486,
  // for 490 bytes in all.
  RecordView r(in.take(490));
  BoardHeader h = decodeOldHeaderCommon(r);
  for (int i = 0; i < 4; ++i) h.layerVisible[i] = r.u8(42 + i);
  // The origin is divided by 10 and not multiplied by kOldScale, since scaleOldHeader leaves it
  // untouched. For example, 25 becomes 2 and −25 becomes −2.
  h.originX = r.i32(482) / 10;  // integer division truncates toward zero
  h.originY = r.i32(486) / 10;
  scaleOldHeader(h);
  return h;
}

BoardHeader readHeaderV5(ByteReader& in) {
  // The current header decoder is reused, and only the origin and the old-unit fields are adjusted
  // afterwards.
  BoardHeader h = decodeBoardHeader(in.take(kBoardHeaderSize));
  h.originX /= 10;
  h.originY /= 10;
  scaleOldHeader(h);
  return h;
}

}  // namespace tracora
