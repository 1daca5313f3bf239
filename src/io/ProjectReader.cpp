// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QFileInfo>

#include "NetNameBlock.h"
#include "PlaneNetBlock.h"
#include "SlotBlock.h"
#include "ReaderParts.h"
#include "RecordCodec.h"
#include "model/Ansi.h"
#include "model/BoardOps.h"

namespace tracora {

VersionCheck checkVersionWord(const QByteArray& firstBytes) {
  VersionCheck check;
  if (firstBytes.size() < 4) return check;
  std::uint32_t word;
  std::memcpy(&word, firstBytes.constData(), 4);
  // Both sides are widened before subtracting, so a word below the base gives a negative version
  // rather than wrapping; base plus 6 gives 6 and is Readable, base plus 9 gives Newer, base minus
  // 1 gives -1 and stays NotAProjectFile.
  check.version = static_cast<long long>(word) - static_cast<long long>(kVersionBase);
  // The word is copied in host byte order, so the comparison assumes the file and host agree on
  // it.
  if (check.version >= 0 && check.version <= kCurrentVersion)
    check.status = VersionStatus::Readable;
  else if (check.version > kCurrentVersion && check.version <= 11)
    check.status = VersionStatus::Newer;
  return check;
}

void readObjectsV6(ByteReader& in, BoardBlock& block) {
  // The smallest object block: image, two empty strings, no groups.
  constexpr size_t kMinObject = kObjectImageSize + 12;
  // The minimum object size lets count() weigh the stored count against the bytes that could hold
  // that many objects.
  const size_t n = in.count(in.i32(), kMinObject, "objects");
  ObjectList& list = block.board->objects;
  // Reserving for the existing size plus n keeps references into the list stable while objects are
  // appended in place below.
  list.reserve(list.size() + n);
  // Points and group numbers are stored as the host holds them
  // (little-endian float32 pairs, int32): copied in one go.
  static_assert(sizeof(PointF) == 8 && sizeof(std::int32_t) == 4);
  auto readPoints = [&](std::vector<PointF>& points, std::int64_t count) {
    const size_t k = in.count(count, 8, "points");
    const unsigned char* bytes = in.take(k * 8);
    points.resize(k);
    if (k) std::memcpy(points.data(), bytes, k * 8);
  };
  for (size_t i = 0; i < n; ++i) {
    // Filled where it stays (a failed read discards the whole list): an
    // object moved in whole would copy its every field once more.
    LayoutObject& o = list.append(LayoutObject());
    decodeObjectImage(in.take(kObjectImageSize), o);
    o.text = in.countedString(kMaxStringBytes);
    o.name = in.countedString(kMaxStringBytes);
    const size_t groups = in.count(in.i32(), 4, "groups");
    const unsigned char* groupBytes = in.take(groups * 4);
    o.groups.resize(groups);
    if (groups) std::memcpy(o.groups.data(), groupBytes, groups * 4);
    if (hasPoints(o.type)) {
      std::int64_t count = in.i32();
      // The writer stores one more point than a mask-only zone holds; removing it here, clamped at
      // 0, restores the real count.
      if (o.isMaskOnlyZone()) count = std::max<std::int64_t>(count - 1, 0);
      readPoints(o.points, count);
    }
    if (o.type == Kind::Text) {
      // Each stroke takes at least an image and a 4-byte point count, which is the minimum given
      // to count().
      o.strokes.resize(in.count(in.i32(), kObjectImageSize + 4, "strokes"));
      for (TextStroke& s : o.strokes) {
        decodeObjectImage(in.take(kObjectImageSize), s);
        readPoints(s.points, in.i32());
      }
    }
    if (o.isIdText()) {
      ComponentData& c = o.componentData();
      c.pnpOffsetX = in.f32();
      c.pnpOffsetY = in.f32();
      c.pnpCenterMode = in.u8();
      c.pnpRotation = in.f64();
      c.package = in.countedString(kMaxStringBytes);
      c.comment = in.countedString(kMaxStringBytes);
      c.usePickPlace = in.u8();
    }
  }
  // The partner table is sized to the whole list, including objects present before this call, with
  // -1 meaning no partner.
  block.partnerIndex.resize(list.size(), -1);
}

namespace {

// The per-board conversions of the older versions, then validation.
void convertBlock(BoardBlock& block, int version) {
  ObjectList& list = block.board->objects;
  // Only versions 3 and 4 stored vias as paired pads that must be merged before the line
  // conversion runs.
  if (version == 3 || version == 4) mergeLegacyVias(block);
  if (version <= 4) {
    convertLegacyLines(list);
    for (LayoutObject& o : list) {
      // Pad points are dropped so that validation rebuilds them for rotation 0.
      if (o.type == Kind::Pad) o.points.clear();  // rebuilt by validation, rotation 0
      if (o.type == Kind::Smd) o.points.clear();
    }
  }
  // Objects of versions up to 3 have C1 and C2 swapped; the loader reports this through
  // layersExchanged.
  if (version <= 3) exchangeCopperLayers(list);
  validateObjects(list);
  postProcessPads(list);
}

// Version 1 components were what later versions call groups.
void componentsToGroups(ObjectList& list) {
  // New group numbers start above the highest existing one so that they never collide with a group
  // already in use.
  std::int32_t next = 0;
  for (const LayoutObject& o : list)
    for (std::int32_t g : o.groups) next = std::max(next, g);
  std::map<std::uint16_t, std::int32_t> groupOf;
  for (LayoutObject& o : list) {
    if (!o.component) continue;
    // Objects sharing a component share one group: components 7, 7, 9 with highest group 4 become
    // groups 5, 5 and 6.
    auto [it, inserted] = groupOf.emplace(o.component, next + 1);
    if (inserted) ++next;
    o.groups.push_back(it->second);
    o.component = 0;
  }
}

}  // namespace

void readObjectList(ByteReader& in, int version, BoardBlock& block) {
  switch (version) {
    case 0: case 1: case 2: readObjectsV0to2(in, version, block); break;
    case 3: readObjectsV3(in, block); break;
    case 4: readObjectsV4(in, block); break;
    case 5: readObjectsV5(in, block); break;
    default: readObjectsV6(in, block); break;
  }
  // File order is captured before connections are read and repairs run, because later blocks
  // address objects by their position in the file.
  block.fileOrder.reserve(block.board->objects.size());
  for (const LayoutObject& o : block.board->objects) block.fileOrder.push_back(o.id());
  if (version >= 3) readConnections(in, block.board->objects, version >= 4);
  if (version >= 4) readRouteLinks(in, block.board->objects);
  convertBlock(block, version);
  // Components are turned into groups only after conversion and validation of the version-1 list.
  if (version == 1) componentsToGroups(block.board->objects);
}

void finishObjectList(ObjectList& list, const LegacyTextConverter& converter, double lengthScale) {
  convertLegacyTexts(list, converter, lengthScale);
  settleOrphanedComponentTexts(list);
  repairConnections(list);
  for (LayoutObject& o : list)
    if (o.type == Kind::Track && o.autorouted) {
      // A route reference that names no pad resolves to nothing.
      for (ObjectId* ref : {&o.routeStart, &o.routeEnd}) {
        const LayoutObject* p = list.find(*ref);
        // Only pad-like objects may be route ends; any other target, or none at all, clears the
        // reference.
        if (!p || !p->isPadLike()) *ref = {};
      }
    }
  // Group and component numbers are compacted last, after the repairs above may have removed
  // objects.
  compactGroupNumbers(list);
  renumberComponents(list);
}

namespace {

// Repairs header values that would make the board unusable.
void sanitizeHeader(BoardHeader& h) {
  constexpr std::int32_t kMaxSide = 50000000;  // 5 m
  h.width = std::clamp(h.width, 1, kMaxSide);
  h.height = std::clamp(h.height, 1, kMaxSide);
  // A grid or zoom that is not finite or out of range falls back to the value of a default header.
  if (!std::isfinite(h.grid) || h.grid <= 0 || h.grid > kMaxSide) h.grid = BoardHeader{}.grid;
  if (!std::isfinite(h.zoom) || h.zoom <= 0 || h.zoom > 1000) h.zoom = BoardHeader{}.zoom;
  if (!isValidLayer(h.activeLayerCode())) h.activeLayer = Layer::C2;
  // Ground plane flags survive only on copper layers; the rest are cleared.
  for (int layer = 1; layer <= 7; ++layer)
    if (!isCopperLayer(layer)) h.groundPlane[layer - 1] = 0;
}

class FileDecoder {
 public:
  FileDecoder(const QByteArray& data, const ReadOptions& options)
      : in_(data.constData(), static_cast<size_t>(data.size())), options_(options) {}

  LoadedProject decode(int version) {
    LoadedProject loaded;
    loaded.version = version;
    // The version word was already checked by checkVersionWord, so it is skipped here.
    in_.skip(4);
    if (version <= 2)
      decodeSingleBoard(loaded, version);
    else
      decodeBoards(loaded, version);
    // Lengths of versions before 6 are scaled by 100 to reach current units.
    for (auto& board : loaded.boards) finishBoard(*board, version < 6 ? 100.0 : 1.0);
    loaded.layersExchanged = version <= 3;
    // Only the current version can carry the net, plane-net and slot blocks after the project
    // info.
    if (version == kCurrentVersion) readNets(loaded);
    return loaded;
  }

 private:
  void decodeSingleBoard(LoadedProject& loaded, int version) {
    // Widening to 64 bits before multiplying by 100 keeps large stored sizes from overflowing
    // ahead of the clamp below.
    const std::int64_t width = std::int64_t(in_.i32()) * 100;
    const std::int64_t height = std::int64_t(in_.i32()) * 100;
    BoardBlock block;
    block.board = std::make_unique<Board>(toAnsi(text(TextId::DefaultBoardName, options_.language)), BoardHeader{});
    BoardHeader& h = block.board->header;
    h.width = static_cast<std::int32_t>(std::clamp<std::int64_t>(width, 1, INT32_MAX));
    h.height = static_cast<std::int32_t>(std::clamp<std::int64_t>(height, 1, INT32_MAX));
    readObjectList(in_, version, block);
    sanitizeHeader(h);
    h.scrollX = h.scrollY = 0;
    h.originX = 0;
    // The origin is placed at the board's lower edge, at minus the height.
    h.originY = -h.height;
    loaded.boards.push_back(std::move(block.board));
    loaded.activeBoard = 0;
  }

  void decodeBoards(LoadedProject& loaded, int version) {
    // Name, header and an object count at the least.
    const size_t minBoard = 31 + (version == 3 ? 482 : version == 4 ? 490 : kBoardHeaderSize) + 4;
    const size_t count = in_.count(in_.i32(), minBoard, "boards");
    // A zero board count is a read failure, so the loaded project never has an empty board list.
    if (count == 0) throw ReadFailure("the file holds no board");
    for (size_t b = 0; b < count; ++b) {
      BoardBlock block;
      std::string name = in_.shortString(kMaxBoardNameBytes);
      BoardHeader header = version == 3   ? readHeaderV3(in_)
                           : version == 4 ? readHeaderV4(in_)
                           : version == 5 ? readHeaderV5(in_)
                                          : decodeBoardHeader(in_.take(kBoardHeaderSize));
      sanitizeHeader(header);
      block.board = std::make_unique<Board>(std::move(name), header);
      readObjectList(in_, version, block);
      // One file-order list per board is kept, in board order, for the net and slot blocks read
      // after all boards.
      fileOrder_.push_back(std::move(block.fileOrder));
      // The header's ground plane flags get the same C1/C2 exchange that convertBlock applied to
      // the objects of version 3.
      if (version == 3) std::swap(block.board->header.groundPlane[Layer::C1 - 1], block.board->header.groundPlane[Layer::C2 - 1]);
      loaded.boards.push_back(std::move(block.board));
    }
    const std::int32_t active = in_.i32();
    // An active index out of range falls back to the first board.
    loaded.activeBoard = (active >= 0 && size_t(active) < count) ? active : 0;
    if (version == 3) {
      const std::int32_t x = in_.i32();
      const std::int32_t y = in_.i32();
      // The single origin is held apart; applyLoadedProject places it on the active board only
      // when the project is replaced.
      loaded.origin = {x, y};
    } else {
      ProjectInfo info;
      info.title = in_.shortString(kMaxInfoFieldBytes);
      info.author = in_.shortString(kMaxInfoFieldBytes);
      info.company = in_.shortString(kMaxInfoFieldBytes);
      info.comment = in_.countedString(kMaxCommentBytes);
      loaded.info = std::move(info);
    }
  }

  // The boards before the block are sound on their own: a damaged block
  // costs the net names, not the file.
  void readNets(LoadedProject& loaded) {
    std::vector<Board*> boards;
    for (auto& board : loaded.boards) boards.push_back(board.get());
    const NetBlockRead nets = readNetBlock(in_, boards, fileOrder_);
    loaded.netNamesLeftOut = nets == NetBlockRead::LeftOut;
    // A damaged pad-net block leaves the stream position unknown, so no later block is attempted.
    if (loaded.netNamesLeftOut) return;
    // The later blocks follow the block of pad nets, in this order, each
    // only when it has something to hold.
    if (readPlaneNetBlock(in_, boards) == PlaneNetBlockRead::LeftOut) {
      // What follows a damaged block cannot be found again: said, not guessed.
      loaded.netNamesLeftOut = true;
      // Slots count as left out only when bytes remain that could have held them.
      loaded.slotsLeftOut = !in_.atEnd();
      return;
    }
    std::vector<ObjectList*> lists;
    for (Board* b : boards) lists.push_back(&b->objects);
    // The slot block reads from wherever the plane-net block stopped, whether that block was
    // present or absent.
    loaded.slotsLeftOut = !readSlotBlock(in_, lists, fileOrder_);
  }

  void finishBoard(Board& board, double lengthScale) {
    finishObjectList(board.objects, options_.legacyText, lengthScale);
  }

  ByteReader in_;
  // Held by reference, so the options passed to the constructor must outlive the decoder.
  const ReadOptions& options_;
  // Filled by decodeBoards and read by readNets, so decode must run before the net blocks are
  // read.
  std::vector<std::vector<ObjectId>> fileOrder_;  // per board
};

QString fileNameOnly(const QString& name) { return QFileInfo(name).fileName(); }

}  // namespace

ReadResult readProject(const QByteArray& data, const QString& fileName, const ReadOptions& options) {
  ReadResult result;
  const QString shown = fileNameOnly(fileName);
  const VersionCheck check = checkVersionWord(data);
  // Files that are not project files and files of newer versions both fail before any decoding
  // starts.
  if (check.status == VersionStatus::NotAProjectFile) {
    result.error = text(TextId::NotATracoraFile, options.language).arg(shown);
    return result;
  }
  if (check.status == VersionStatus::Newer) {
    result.error = text(TextId::NewerVersion, options.language).arg(shown).arg(check.version);
    return result;
  }
  try {
    FileDecoder decoder(data, options);
    // A successful decode yields a project; a warning marks only data after the boards that could
    // not be read.
    result.project = decoder.decode(static_cast<int>(check.version));
    // Only one warning is set: when both the nets and the slots were left out, the net warning is
    // the one reported.
    if (result.project->netNamesLeftOut)
      result.warning = text(TextId::NetNamesLeftOut, options.language).arg(shown);
    else if (result.project->slotsLeftOut)
      result.warning = text(TextId::SlotsLeftOut, options.language).arg(shown);
  } catch (const ReadFailure& failure) {
    result.error = text(TextId::FileCorrupt, options.language).arg(shown, QString::fromUtf8(failure.what()));
  } catch (const std::bad_alloc&) {
    // Memory exhaustion while decoding is reported like a damaged file, with its own reason text.
    result.error = text(TextId::FileCorrupt, options.language).arg(shown, QStringLiteral("out of memory"));
  }
  return result;
}

ReadResult readProjectFile(const QString& path, const ReadOptions& options) {
  QFile file(path);
  // A missing file gets the not-found message, which carries no file name.
  if (!file.exists()) return {std::nullopt, text(TextId::FileNotFound, options.language)};
  if (!file.open(QIODevice::ReadOnly))
    return {std::nullopt, text(TextId::FileCorrupt, options.language).arg(fileNameOnly(path), file.errorString())};
  return readProject(file.readAll(), path, options);
}

void applyLoadedProject(Project& project, LoadedProject&& loaded, bool append) {
  if (!append) {
    project.clear();
    if (loaded.info) project.info = std::move(*loaded.info);
    if (loaded.origin && !loaded.boards.empty()) {
      // The file's origin is written into the loaded active board's header before the boards move
      // into the project.
      BoardHeader& h = loaded.boards[size_t(loaded.activeBoard)]->header;
      h.originX = loaded.origin->first;
      h.originY = loaded.origin->second;
    }
  }
  // The number of boards already present offsets the file's active index when the boards are
  // added.
  const int firstNew = static_cast<int>(project.boards.size());
  for (auto& board : loaded.boards) project.boards.push_back(std::move(board));
  // When appending, the last added board becomes active; when replacing, it is the file's active
  // board.
  project.activeBoard = append ? static_cast<int>(project.boards.size()) - 1 : firstNew + loaded.activeBoard;
  if (Board* active = project.active()) {
    BoardHeader& h = active->header;
    // Inner-layer visibility of the active board follows its multilayer flag, both inner layers
    // the same way.
    h.layerVisible[Layer::I1 - 1] = h.innerLayers;
    h.layerVisible[Layer::I2 - 1] = h.innerLayers;
  }
  // An appended project holds unsaved changes; a replaced one matches its file.
  project.modified = append;
}

}  // namespace tracora
