// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>

#include "AtomicFileWrite.h"
#include "NetNameBlock.h"
#include "PlaneNetBlock.h"
#include "SlotBlock.h"
#include "ProjectFile.h"
#include "ReaderParts.h"
#include "RecordCodec.h"
#include "model/Ansi.h"

namespace tracora {
namespace {

void writeImage(ByteWriter& out, const ObjectRecord& o) {
  unsigned char image[kObjectImageSize];
  encodeObjectImage(o, image);
  out.raw(image, sizeof image);
}

void writePoints(ByteWriter& out, const std::vector<PointF>& points) {
  for (const PointF& p : points) {
    out.f32(p.x);
    out.f32(p.y);
  }
}

void writeObject(ByteWriter& out, const LayoutObject& o) {
  writeImage(out, o);
  out.countedString(o.text, kMaxStringBytes);
  out.countedString(o.name, kMaxStringBytes);
  out.i32(static_cast<std::int32_t>(o.groups.size()));
  for (std::int32_t g : o.groups) out.i32(g);
  if (hasPoints(o.type)) {
    // Mask-only zones store one more than they hold; readers rely on it.
    const std::int32_t extra = o.isMaskOnlyZone() ? 1 : 0;
    // The reader subtracts the extra point again for mask-only zones, so the two sides must agree
    // on which zones get it.
    out.i32(static_cast<std::int32_t>(o.points.size()) + extra);
    writePoints(out, o.points);
  }
  if (o.type == Kind::Text) {
    out.i32(static_cast<std::int32_t>(o.strokes.size()));
    for (const TextStroke& s : o.strokes) {
      writeImage(out, s);
      // Each stroke carries its own point count, with no extra point.
      out.i32(static_cast<std::int32_t>(s.points.size()));
      writePoints(out, s.points);
    }
  }
  // Component data follows only identification texts, in the same field order readObjectsV6 reads
  // it.
  if (o.isIdText()) {
    const ComponentData& c = o.componentData();
    out.f32(c.pnpOffsetX);
    out.f32(c.pnpOffsetY);
    out.u8(c.pnpCenterMode);
    out.f64(c.pnpRotation);
    out.countedString(c.package, kMaxStringBytes);
    out.countedString(c.comment, kMaxStringBytes);
    out.u8(c.usePickPlace);
  }
}

void writeBoard(ByteWriter& out, const Board& board) {
  out.shortString(board.name, kMaxBoardNameBytes);
  unsigned char header[kBoardHeaderSize];
  // The header is encoded as a fixed-size image in the current layout, whatever version the board
  // came from.
  encodeBoardHeader(board.header, header);
  out.raw(header, sizeof header);
  writeObjectList(out, board.objects);
}

}  // namespace

void writeObjectList(ByteWriter& out, const ObjectList& list) {
  out.i32(static_cast<std::int32_t>(list.size()));
  for (const LayoutObject& o : list) writeObject(out, o);

  // References are stored as list indices; ones that resolve to nothing are
  // left out (connections) or written as -1 (autorouter links).
  std::vector<std::int32_t> indices;
  // Connection lists follow the objects for pad-like objects only, in list order, so the reader
  // can pair each list with its object.
  for (const LayoutObject& o : list) {
    if (!o.isPadLike()) continue;
    indices.clear();
    for (ObjectId c : o.connections)
      if (long i = list.indexOf(c); i >= 0) indices.push_back(static_cast<std::int32_t>(i));
    out.i32(static_cast<std::int32_t>(indices.size()));
    for (std::int32_t i : indices) out.i32(i);
  }
  for (const LayoutObject& o : list) {
    if (o.type != Kind::Track || !o.autorouted) continue;
    // An unresolved route end gives indexOf a negative result, which is written as is.
    out.i32(static_cast<std::int32_t>(list.indexOf(o.routeStart)));
    out.i32(static_cast<std::int32_t>(list.indexOf(o.routeEnd)));
  }
}

QByteArray writeProject(const Project& project, bool onlyActiveBoard) {
  ByteWriter out;
  size_t objects = 0;
  for (const auto& b : project.boards) objects += b->objects.size();
  // The reservation is a guess of 140 bytes per object plus 1024 bytes, made to avoid regrowing
  // the buffer.
  out.reserve(1024 + objects * 140);

  // Files are always written in the current version, whatever version they were read from.
  out.u32(kVersionBase + kCurrentVersion);
  std::vector<const Board*> boards;
  if (onlyActiveBoard) {
    if (const Board* b = project.active()) boards.push_back(b);
  } else {
    for (const auto& b : project.boards) boards.push_back(b.get());
  }
  out.i32(static_cast<std::int32_t>(boards.size()));
  for (const Board* b : boards) writeBoard(out, *b);
  // With only the active board written, it is board 0 of the new file; a negative active index is
  // written as 0.
  out.i32(onlyActiveBoard ? 0 : std::max(project.activeBoard, 0));
  out.shortString(project.info.title, kMaxInfoFieldBytes);
  out.shortString(project.info.author, kMaxInfoFieldBytes);
  out.shortString(project.info.company, kMaxInfoFieldBytes);
  out.countedString(project.info.comment, kMaxCommentBytes);
  std::vector<const ObjectList*> lists;
  for (const Board* b : boards) lists.push_back(&b->objects);
  // Both checks are made before the pad-net block is written, because that block must be forced
  // whenever a later block follows.
  const bool planeNets = hasPlaneNets(boards);
  const bool withSlots = anySlot(lists);
  // Readers that know only the pad nets stop after their block: it comes
  // first whenever a later block follows.
  writeNetBlock(out, boards, planeNets || withSlots);
  writePlaneNetBlock(out, boards);
  // Each later block writes nothing when it has nothing to hold, so a project without them ends
  // after the pad-net block.
  writeSlotBlock(out, lists);
  return QByteArray(out.bytes().data(), static_cast<qsizetype>(out.bytes().size()));
}

bool saveProjectFile(Project& project, const QString& path, bool onlyActiveBoard, Language language,
                     QString* error) {
  QString reason;
  // The whole image is built in memory before the file is touched, and the write goes through
  // writeFileAtomically.
  if (!writeFileAtomically(path, writeProject(project, onlyActiveBoard), &reason)) {
    if (error) *error = text(TextId::CouldNotWriteFile, language).arg(QDir::toNativeSeparators(path), reason);
    return false;
  }
  // Saving only the active board leaves the modified flag alone, since the rest of the project is
  // still unsaved.
  if (!onlyActiveBoard) project.modified = false;
  return true;
}

}  // namespace tracora
