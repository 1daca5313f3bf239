/*
 * Loads and saves the colour dialog's custom colour slots from a small text file in the data
 * folder. Loading keeps only well-formed lines whose letter names an existing slot and whose hex
 * value fits 24 bits, and converts each from the Windows colour ordering. Saving writes every slot
 * back as six upper-case hex digits through an atomic write. An empty data folder makes both calls
 * do nothing.
 */
#include "app/CustomColours.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <cctype>

#include "io/AtomicFileWrite.h"
#include "view/ColourScheme.h"

namespace tracora {
namespace {

QString customColoursFile(const QString& dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("COLORS.DAT")); }

// A sound file holds 16 short lines; anything far larger is not ours.
constexpr qint64 kLargestFile = 4096;

}  // namespace

void loadCustomColours(const QString& dataFolder) {
  if (dataFolder.isEmpty()) return;
  QFile file(customColoursFile(dataFolder));
  // An oversized file is skipped entirely rather than partly read.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) return;
  const QByteArray bytes = file.read(kLargestFile);
  for (QByteArray line : bytes.split('\n')) {
    line = line.trimmed();
    // "ColorA=BBGGRR": letter A..P, then one to six hex digits.
    if (line.size() < 8 || line.size() > 13 || !line.startsWith("Color") || line[6] != '=') continue;
    const int index = line[5] - 'A';
    if (index < 0 || index >= QColorDialog::customCount()) continue;
    const QByteArray digits = line.mid(7);
    bool hex = true;
    for (char c : digits) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    if (!hex) continue;
    const std::uint32_t value = digits.toUInt(nullptr, 16);
    if (value > 0xffffff) continue;
    QColorDialog::setCustomColor(index, fromWindowsColour(value));
  }
}

void saveCustomColours(const QString& dataFolder) {
  if (dataFolder.isEmpty()) return;
  QByteArray out;
  for (int i = 0; i < QColorDialog::customCount(); ++i) {
    const QString hex =
        QStringLiteral("%1").arg(toWindowsColour(QColorDialog::customColor(i)), 6, 16, QLatin1Char('0')).toUpper();
    // Slot 0 becomes "ColorA". The CRLF endings are harmless to the loader because it trims each
    // line.
    out += "Color" + QByteArray(1, char('A' + i)) + '=' + hex.toLatin1() + "\r\n";
  }
  writeFileAtomically(customColoursFile(dataFolder), out, nullptr);
}

}  // namespace tracora
