// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings/CustomColours.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>

#include "io/AtomicFileWrite.h"
#include "io/CustomColourFile.h"
#include "view/ColourScheme.h"

namespace tracora {
namespace {

QString customColoursFile(const QString& dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("COLORS.DAT")); }

}  // namespace

// An empty data folder loads nothing. A file that is missing, unreadable or larger than
// kCustomColourFileLimit leaves the picker's current custom colours as they are.
void loadCustomColours(const QString& dataFolder) {
  if (dataFolder.isEmpty()) return;
  QFile file(customColoursFile(dataFolder));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kCustomColourFileLimit) return;
  // At most one byte past the limit is read. A slot the parse leaves without a value keeps the
  // colour the dialog already holds.
  const CustomColours colours = parseCustomColours(file.read(kCustomColourFileLimit + 1));
  // The smaller of the file's slot count and the dialog's slot count bounds both the parsed array
  // and the custom-colour indices.
  const int count = std::min(kCustomColourCount, QColorDialog::customCount());
  for (int i = 0; i < count; ++i)
    if (colours[size_t(i)]) QColorDialog::setCustomColor(i, fromWindowsColour(*colours[size_t(i)]));
}

void saveCustomColours(const QString& dataFolder) {
  if (dataFolder.isEmpty()) return;
  // Slots past the dialog's custom count stay zero in the written file.
  std::array<std::uint32_t, kCustomColourCount> colours{};
  const int count = std::min(kCustomColourCount, QColorDialog::customCount());
  for (int i = 0; i < count; ++i) colours[size_t(i)] = toWindowsColour(QColorDialog::customColor(i));
  writeFileAtomically(customColoursFile(dataFolder), formatCustomColours(colours), nullptr);
}

}  // namespace tracora
