// SPDX-License-Identifier: GPL-3.0-or-later
#include "MacroFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AtomicFileWrite.h"
#include "ReaderParts.h"
#include "SlotBlock.h"

namespace tracora {

MacroReadResult readMacro(const QByteArray& data, const ReadOptions& options) {
  MacroReadResult result;
  const VersionCheck check = checkVersionWord(data);
  if (check.status != VersionStatus::Readable) {
    result.error = text(TextId::MacroCannotBeLoaded, options.language);
    return result;
  }
  // The first four bytes are the version word; the reader skips them.
  const int version = static_cast<int>(check.version);
  try {
    ByteReader in(data.constData(), static_cast<size_t>(data.size()));
    in.skip(4);
    // The object list is read into a temporary board block with the project file's decoders, and
    // its objects are then moved into the macro.
    BoardBlock block;
    block.board = std::make_unique<Board>();
    readObjectList(in, version, block);
    Macro macro;
    macro.version = version;
    macro.objects = std::move(block.board->objects);
    // Only version 4 and later files hold the two description lines.
    if (version >= 4) {
      macro.description1 = in.shortString(kMacroDescriptionBytes);
      macro.description2 = in.shortString(kMacroDescriptionBytes);
    }
    // Only current-version files carry a slot block, and it uses the ids in the order they were
    // read.
    if (version == kCurrentVersion) {
      std::vector<std::vector<ObjectId>> order{std::move(block.fileOrder)};
      if (!readSlotBlock(in, {&macro.objects}, order)) throw ReadFailure("damaged slots");
    }
    // Any trailing bytes refuse the whole macro, so no partial result is returned.
    if (!in.atEnd()) throw ReadFailure("bytes after the end of the macro");
    // Versions below 6 pass a factor of 100, the same factor kOldScale applies to old lengths.
    finishObjectList(macro.objects, options.legacyText, version < 6 ? 100.0 : 1.0);
    if (version < 5) {
      for (LayoutObject& o : macro.objects) {
        // In versions below 5, inner layer I1 maps to C2 and I2 maps to S1. Objects on any other
        // layer keep their layer. A text's strokes move along with it.
        const std::uint8_t to = o.layer == Layer::I1 ? Layer::C2 : o.layer == Layer::I2 ? Layer::S1 : 0;
        if (!to) continue;
        o.layer = to;
        for (TextStroke& s : o.strokes) s.layer = to;
      }
    }
    result.macro = std::move(macro);
  } catch (const ReadFailure&) {
    result.error = text(TextId::MacroCannotBeLoaded, options.language);
  } catch (const std::bad_alloc&) {
    result.error = text(TextId::MacroCannotBeLoaded, options.language);
  }
  return result;
}

MacroReadResult readMacroFile(const QString& path, const ReadOptions& options) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, text(TextId::MacroCannotBeLoaded, options.language)};
  return readMacro(file.readAll(), options);
}

QByteArray writeMacro(const ObjectList& objects, const std::string& description1, const std::string& description2) {
  ByteWriter out;
  // The size reserved is only an estimate; the writer is free to grow past it.
  out.reserve(256 + objects.size() * 140);
  // The version word is kVersionBase plus the version, the same word checkVersionWord reads back.
  out.u32(kVersionBase + kCurrentVersion);
  writeObjectList(out, objects);
  out.shortString(description1, kMacroDescriptionBytes);
  out.shortString(description2, kMacroDescriptionBytes);
  writeSlotBlock(out, {&objects});
  return QByteArray(out.bytes().data(), static_cast<qsizetype>(out.bytes().size()));
}

bool saveMacroFile(const QString& path, const ObjectList& objects, const std::string& description1,
                   const std::string& description2, Language language, QString* error) {
  QString reason;
  if (writeFileAtomically(path, writeMacro(objects, description1, description2), &reason)) return true;
  if (error) *error = text(TextId::MacroWriteFailed, language).arg(QDir::toNativeSeparators(path), reason);
  return false;
}

// Only the version word is checked, so a file whose body is damaged can still report a version
// here.
int macroFileVersion(const QByteArray& firstBytes) {
  const VersionCheck check = checkVersionWord(firstBytes);
  return check.status == VersionStatus::Readable ? static_cast<int>(check.version) : -1;
}

}  // namespace tracora
