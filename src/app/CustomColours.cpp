#include "app/CustomColours.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include "view/ColourScheme.h"

namespace tracora {
namespace {

QString customColoursFile(const QString& dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("COLORS.DAT")); }

}  // namespace

void loadCustomColours(const QString& dataFolder) {
  QFile file(customColoursFile(dataFolder));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.size() < 8 || !line.startsWith(QLatin1String("Color")) || line[6] != QLatin1Char('=')) continue;
    const int index = line[5].unicode() - 'A';
    bool ok = false;
    const std::uint32_t value = line.mid(7).toUInt(&ok, 16);
    if (ok && index >= 0 && index < QColorDialog::customCount())
      QColorDialog::setCustomColor(index, fromWindowsColour(value));
  }
}

void saveCustomColours(const QString& dataFolder) {
  QSaveFile file(customColoursFile(dataFolder));
  if (!file.open(QIODevice::WriteOnly)) return;
  QByteArray out;
  for (int i = 0; i < QColorDialog::customCount(); ++i) {
    const QString hex =
        QStringLiteral("%1").arg(toWindowsColour(QColorDialog::customColor(i)), 6, 16, QLatin1Char('0')).toUpper();
    out += "Color" + QByteArray(1, char('A' + i)) + '=' + hex.toLatin1() + "\r\n";
  }
  file.write(out);
  file.commit();
}

}  // namespace tracora
