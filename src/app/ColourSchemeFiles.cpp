/*
 * Keeps colour schemes as twelve little-endian 32-bit values in 0x00BBGGRR form, one 48-byte file
 * per user scheme, and converts between that form and QColor. Reading falls back to the Standard
 * colours whenever a file cannot be used, and writing goes through QSaveFile. The colour picker's
 * custom colours live in QColorDialog's list for the whole process: loadCustomColours fills it
 * from a text file and saveCustomColours writes it back.
 */
#include "app/ColourSchemeFiles.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QtEndian>

namespace tracora {
namespace {

// Red goes in the low byte, so rgb(30, 106, 249) is 0xF96A1E.
constexpr std::uint32_t rgb(int r, int g, int b) { return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16; }

// Entries whose negative value (a system colour in the old files) is not usable.
constexpr int kPlainColourEntries[] = {0, 1, 2, 3, 4, 8, 9};

QString customColoursFile(const QString& dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("COLORS.DAT")); }

}  // namespace

// The twelve values follow the entry order of SchemeColours: background first, dot grid last.
SchemeColours standardSchemeColours() {
  return {rgb(0, 0, 0),       rgb(30, 106, 249),  rgb(255, 0, 0),    rgb(0, 186, 0),
          rgb(225, 215, 4),   rgb(194, 124, 20),  rgb(238, 182, 98), rgb(255, 255, 255),
          rgb(215, 215, 215), rgb(81, 227, 253),  rgb(70, 70, 70),   rgb(170, 170, 170)};
}

// Reverses rgb; the high byte is ignored, so 0xFF0000FF still gives pure red.
QColor schemeToQColor(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

std::uint32_t qColorToScheme(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

QString userSchemeFile(const QString& dataFolder, int n) {
  return QDir(dataFolder).filePath(QStringLiteral("C_USER%1.DAT").arg(n));
}

SchemeColours readUserScheme(const QString& dataFolder, int n) {
  QFile file(userSchemeFile(dataFolder, n));
  if (!file.open(QIODevice::ReadOnly)) return standardSchemeColours();
  // Asks for one byte more than a scheme needs, so a longer file also fails the size check: 49
  // bytes read gives the Standard colours, just as 47 does.
  const QByteArray bytes = file.read(kSchemeColourCount * 4 + 1);
  if (bytes.size() != kSchemeColourCount * 4) return standardSchemeColours();
  SchemeColours colours{};
  for (int i = 0; i < kSchemeColourCount; ++i)
    colours[size_t(i)] = qFromLittleEndian<std::uint32_t>(bytes.constData() + 4 * i);
  // The cast tests the top bit: 0x80000005 in the background entry becomes 0, while the same value
  // in another entry is kept.
  for (int i : kPlainColourEntries)
    if (std::int32_t(colours[size_t(i)]) < 0) colours[size_t(i)] = 0;
  return colours;
}

// QSaveFile replaces the file only when commit succeeds; the result is false if opening or
// committing fails.
bool writeUserScheme(const QString& dataFolder, int n, const SchemeColours& colours) {
  QByteArray bytes(kSchemeColourCount * 4, '\0');
  for (int i = 0; i < kSchemeColourCount; ++i) qToLittleEndian(colours[size_t(i)], bytes.data() + 4 * i);
  QSaveFile file(userSchemeFile(dataFolder, n));
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  return file.commit();
}

void loadCustomColours(const QString& dataFolder) {
  QFile file(customColoursFile(dataFolder));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  // Lines "ColorA=BBGGRR" .. "ColorP=BBGGRR", the form of the Windows colour dialog.
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    // "ColorA=0" is the shortest line accepted: the letter sits at index 5 and '=' at index 6.
    if (line.size() < 8 || !line.startsWith(QLatin1String("Color")) || line[6] != QLatin1Char('=')) continue;
    // 'A' gives 0 and 'P' gives 15; other characters fall outside the range and are skipped by the
    // check below.
    const int index = line[5].unicode() - 'A';
    bool ok = false;
    const std::uint32_t value = line.mid(7).toUInt(&ok, 16);
    if (ok && index >= 0 && index < QColorDialog::customCount()) QColorDialog::setCustomColor(index, schemeToQColor(value));
  }
}

void saveCustomColours(const QString& dataFolder) {
  QSaveFile file(customColoursFile(dataFolder));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  QTextStream out(&file);
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    out << "Color" << QChar(char16_t('A' + i)) << '='
        << QStringLiteral("%1").arg(qColorToScheme(QColorDialog::customColor(i)), 6, 16, QLatin1Char('0')).toUpper()
        << "\r\n";
  out.flush();
  // The commit result is not reported; a failed save leaves the old file in place.
  file.commit();
}

}  // namespace tracora
